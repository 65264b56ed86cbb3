// What Save does with an editor's cells before anything is written, without a
// window: the score texts a cell may hold, and the collect step that copies the
// cells into the table and stops at the first score that does not convert.

#include "collect_scores.h"
#include "score_test_support.h"
#include "score_text.h"

#include <QTest>

using namespace quillrank;
using namespace quillrank::testing;

class test_collect : public QObject {
    Q_OBJECT

private slots:
    void score_text_data();
    void score_text();
    void collect_stops_at_the_first_bad_score_data();
    void collect_stops_at_the_first_bad_score();
};

void test_collect::score_text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<int>("value");

    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << true << -2147483647 - 1;
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("minus zero") << "-0" << true << 0;
    QTest::newRow("plus sign") << "+5" << true << 5;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("blanks around") << " 42 " << true << 42;
    QTest::newRow("tabs around") << "\t-12\t" << true << -12;
    // Pasted from a web page or a word processor.
    QTest::newRow("no-break spaces around") << "\u00A01000\u00A0" << true << 1000;
    QTest::newRow("narrow and ideographic spaces") << "\u202F+7\u3000" << true << 7;
    QTest::newRow("no-break space inside") << "1\u00A0000" << false << 0;
    QTest::newRow("zero-width space") << "\u200B5" << false << 0;

    QTest::newRow("one past largest") << "2147483648" << false << 0;
    QTest::newRow("one past smallest") << "-2147483649" << false << 0;
    QTest::newRow("far too large") << "99999999999999999999" << false << 0;
    QTest::newRow("letters") << "Keen" << false << 0;
    QTest::newRow("minus alone") << "-" << false << 0;
    QTest::newRow("plus alone") << "+" << false << 0;
    QTest::newRow("two signs") << "+-5" << false << 0;
    QTest::newRow("sign then blank") << "- 5" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blanks only") << "  " << false << 0;
    QTest::newRow("blank inside") << "1 000" << false << 0;
    QTest::newRow("fraction") << "1.5" << false << 0;
    QTest::newRow("exponent") << "1e3" << false << 0;
    QTest::newRow("hexadecimal") << "0x10" << false << 0;
    QTest::newRow("group separator") << "1,000" << false << 0;
    QTest::newRow("stray letters") << "12abc" << false << 0;
    QTest::newRow("unicode minus") << "\u22125" << false << 0;
    QTest::newRow("fullwidth digits") << "\uFF11\uFF12" << false << 0;
}

void test_collect::score_text()
{
    QFETCH(QString, text);
    QFETCH(bool, converts);
    QFETCH(int, value);

    const auto score = score_from_text(text);
    QCOMPARE(score.has_value(), converts);
    if (converts) {
        QCOMPARE(*score, value);
        // What the cell shows after a load reads back as the same score.
        QCOMPARE(score_from_text(text_of_score(value)), score);
    }
}

void test_collect::collect_stops_at_the_first_bad_score_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<bool>("cities"); // whether the kind carries the cities saved
    QTest::addColumn<int>("bad_row"); // -1: every score converts
    for (const episode &e : episodes) {
        for (int bad_row : {-1, 0, 3, 6}) {
            QTest::addRow("%s, bad row %d", e.name, bad_row)
                << e.kind << (e.kind == game_kind::k2) << bad_row;
        }
    }
}

void test_collect::collect_stops_at_the_first_bad_score()
{
    QFETCH(game_kind, kind);
    QFETCH(bool, cities);
    QFETCH(int, bad_row);

    const score_table before = loaded_table();
    editor_cells cells;
    for (int r = 0; r < row_count; ++r) {
        cells.names[r] = QStringLiteral("row %1").arg(r);
        cells.scores[r] = QString::number(-1000 * (r + 1));
        cells.cities[r] = r + 1;
    }
    if (bad_row >= 0)
        cells.scores[bad_row] = QStringLiteral("12abc");

    score_table table = before;
    recording_notifier notes;
    const std::optional<int> stopped_at = collect_scores(table, kind, cells, notes);

    score_table expected = before;
    const int collected = bad_row < 0 ? row_count : bad_row;
    for (int r = 0; r < collected; ++r) {
        expected.names[r] = cells.names[r];
        expected.scores[r] = -1000 * (r + 1);
        if (cities)
            expected.cities_saved[r] = std::uint8_t(r + 1);
    }
    if (bad_row >= 0)
        expected.names[bad_row] = cells.names[bad_row];
    QCOMPARE(table, expected);
    QCOMPARE(stopped_at, bad_row < 0 ? std::nullopt : std::optional<int>(bad_row));
    QCOMPARE(notes.warnings, bad_row < 0 ? QStringList() : QStringList{bad_score_text});
    QCOMPARE(notes.notices, QStringList());
}

QTEST_GUILESS_MAIN(test_collect)
#include "test_collect.moc"

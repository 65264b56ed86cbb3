// What Save does with an editor's cells before anything is written, without a
// window: the collect step copies the cells into the table and stops at the first
// score that does not convert.

#include "collect_scores.h"
#include "score_test_support.h"

#include <QTest>

using namespace quillrank;
using namespace quillrank::testing;

class test_collect_scores : public QObject {
    Q_OBJECT

private slots:
    void collect_stops_at_the_first_bad_score_data();
    void collect_stops_at_the_first_bad_score();
};

void test_collect_scores::collect_stops_at_the_first_bad_score_data()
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

void test_collect_scores::collect_stops_at_the_first_bad_score()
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

QTEST_GUILESS_MAIN(test_collect_scores)
#include "test_collect_scores.moc"

// The score texts a cell may hold, and the numbers they stand for, without a window.

#include "score_text.h"

#include <QTest>

using namespace quillrank;

// Checks the conversion from a cell's text to a score, one table row at a time. Qt Test pairs the
// two slots by name: the one ending in _data fills the table, then the other runs once for each
// row. Rows that convert are also turned back into text and read again.
class test_score_text : public QObject {
    Q_OBJECT

private slots:
    void score_text_data();
    void score_text();
};

void test_score_text::score_text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("converts");
    // Rows that must be refused hold 0 here only to fill the column; it is not compared.
    QTest::addColumn<int>("value");

    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, and the wider type would
    // not match the int column.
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
    // U+200B is a format character, not a space, so trimming blanks leaves it in place. The escape
    // takes exactly four hex digits, so the 5 is a separate character.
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
    // Unicode counts these as digits, yet only ASCII ones may convert.
    QTest::newRow("fullwidth digits") << "\uFF11\uFF12" << false << 0;
}

void test_score_text::score_text()
{
    QFETCH(QString, text);
    QFETCH(bool, converts);
    QFETCH(int, value);

    const auto score = score_from_text(text);
    // A failed QCOMPARE returns from the slot, so the dereference below is reached only when a
    // score is present.
    QCOMPARE(score.has_value(), converts);
    if (converts) {
        QCOMPARE(*score, value);
        // What the cell shows after a load reads back as the same score.
        QCOMPARE(score_from_text(text_of_score(value)), score);
    }
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(test_score_text)
#include "test_score_text.moc"

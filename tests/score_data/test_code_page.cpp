// Every name byte a game can leave through the code page and back: a load shows
// each one as a character the code page holds, and a save writes the same byte; and
// the code page is Windows-1252, told by characters whose bytes it is known to give.
//
// When QUILLRANK_FUZZ_SEEDS names a folder, every byte fixture built here is also
// written there, as seeds for the fuzz target.

#include "code_page.h"
#include "score_test_support.h"
#include "stuff_module.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quillrank;
using namespace quillrank::testing;
using namespace Qt::Literals::StringLiterals;

class test_code_page : public QObject {
    Q_OBJECT

private slots:
    void every_name_byte_round_trips();
    void bytes_are_windows_1252_data();
    void bytes_are_windows_1252();
};

// Every byte 1 to 255 reads as one character and is written back as that byte.
void test_code_page::every_name_byte_round_trips()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bytes"));
    for (int first = 1; first <= 255; first += row_count * 12) {
        image file(203);
        int next = first;
        for (int r = 0; r < row_count && next <= 255; ++r) {
            QByteArray field;
            for (int i = 0; i < 12 && next <= 255; ++i)
                field.append(char(next++));
            file.name(r, field);
        }
        offer_seed(QStringLiteral("name-bytes-from-%1").arg(first), file);
        QVERIFY(write_file(path, file));

        recording_notifier notes;
        score_table table;
        QVERIFY(load_scores(table, path, game_kind::k3, notes));
        int characters = 0;
        for (const QString &name : table.names) {
            characters += int(name.size());
            for (const QChar c : name)
                QVERIFY2(code_page::can_store(c.unicode()),
                         qPrintable(QString::number(c.unicode())));
        }
        QCOMPARE(characters, next - first);
        QVERIFY(save_scores(table, path, game_kind::k3, {}, notes));
        COMPARE_BYTES(read_file(path), file.bytes);
    }
}

void test_code_page::bytes_are_windows_1252_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<char32_t>("character");
    QTest::newRow("a letter") << 0x41 << U'A';
    QTest::newRow("the first above ASCII, the euro") << 0x80 << U'\u20AC';
    QTest::newRow("the unassigned 0x81, its control character") << 0x81 << U'\u0081';
    QTest::newRow("a low quotation mark") << 0x84 << U'\u201E';
    QTest::newRow("S with caron") << 0x8A << U'\u0160';
    QTest::newRow("the unassigned 0x8D") << 0x8D << U'\u008D';
    QTest::newRow("trade mark") << 0x99 << U'\u2122';
    QTest::newRow("Y with diaeresis, the last of the block") << 0x9F << U'\u0178';
    QTest::newRow("no-break space") << 0xA0 << U'\u00A0';
    QTest::newRow("sharp s") << 0xDF << U'\u00DF';
    QTest::newRow("e with acute") << 0xE9 << U'\u00E9';
    QTest::newRow("y with diaeresis, the last byte") << 0xFF << U'\u00FF';
}

// Known characters of the code page, both ways: a table with two entries swapped
// still round-trips every byte, but reads them as the wrong letters.
void test_code_page::bytes_are_windows_1252()
{
    QFETCH(int, byte);
    QFETCH(char32_t, character);
    QCOMPARE(char32_t(code_page::to_char(uchar(byte)).unicode()), character);
    QCOMPARE(int(code_page::to_byte(character)), byte);
    QVERIFY(code_page::can_store(character));
}

QTEST_GUILESS_MAIN(test_code_page)
#include "test_code_page.moc"

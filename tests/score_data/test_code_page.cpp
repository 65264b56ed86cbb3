// Every name byte a game can leave through the code page and back: a load shows
// each one as a character the code page holds, and a save writes the same byte.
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

QTEST_GUILESS_MAIN(test_code_page)
#include "test_code_page.moc"

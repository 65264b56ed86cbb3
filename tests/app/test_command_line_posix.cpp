// The command line as a POSIX system hands it over, in bytes: file names that are no
// UTF-8 are refused, the bytes shown as \xHH.

#include "command_line.h"

#include <QTest>

using namespace quillrank;

// Feeds argument lists as raw bytes to parse_command_line_bytes and compares the message, exit
// status, file and output text it returns. The data function gives a row for each command line,
// and Qt Test runs the test function once per row. An empty expected message marks a line that is
// accepted, so the exit status needs no column of its own.
class test_command_line_posix : public QObject {
    Q_OBJECT

private slots:
    void file_names_not_utf8_are_refused_data();
    void file_names_not_utf8_are_refused();
};

void test_command_line_posix::file_names_not_utf8_are_refused_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("err");
    QTest::newRow("a stray byte") << QByteArrayList{"bad\xff.CK2"} << ""
                                  << "quillrank: cannot open bad\\xFF.CK2: its name is not valid "
                                     "UTF-8\n";
    // E2 opens a three-byte character but only 82 follows, so both are escaped; C3 A9 is whole and
    // stays é.
    QTest::newRow("a character cut short, beside good ones")
        << QByteArrayList{"caf\xc3\xa9\xe2\x82.CK1"} << ""
        << "quillrank: cannot open caf\u00e9\\xE2\\x82.CK1: its name is not valid UTF-8\n";
    QTest::newRow("a control character is shown escaped")
        << QByteArrayList{"a\nb\xfe"} << ""
        << "quillrank: cannot open a\\x0Ab\\xFE: its name is not valid UTF-8\n";
    QTest::newRow("after --") << QByteArrayList{"--", "-\xff"} << ""
                              << "quillrank: cannot open -\\xFF: its name is not valid UTF-8\n";
    // EF BF BD is valid, so looking for U+FFFD in the decoded name would wrongly refuse this file.
    QTest::newRow("U+FFFD itself is UTF-8")
        << QByteArrayList{"ok\xef\xbf\xbd.CK2"} << "ok\ufffd.CK2"
        << "";
    QTest::newRow("UTF-8") << QByteArrayList{"/jeux/caf\xc3\xa9/SCORES.CK1"}
                           << "/jeux/caf\u00e9/SCORES.CK1"
                           << "";
    // The bad byte is the value of Qt's option, not a file name, so a.CK1 is still accepted.
    QTest::newRow("in a value for Qt")
        << QByteArrayList{"-qwindowtitle", "\xff", "a.CK1"} << "a.CK1"
        << "";
    // One bad name refuses the whole line: the good a.CK1 is not returned either.
    QTest::newRow("the picture's name")
        << QByteArrayList{"--screen-png", "o\xff.png", "a.CK1"} << ""
        << "quillrank: cannot write o\\xFF.png: its name is not valid UTF-8\n";
    QTest::newRow("the game folder's name, after =")
        << QByteArrayList{"--screen-png", "o.png", "--game-folder=/g\xfe", "a.CK1"} << ""
        << "quillrank: cannot open /g\\xFE: its name is not valid UTF-8\n";
    QTest::newRow("UTF-8 in both") << QByteArrayList{"--screen-png=caf\xc3\xa9.png",
                                                     "--game-folder", "/jeux/caf\xc3\xa9", "a.CK1"}
                                   << "a.CK1"
                                   << "";
}

void test_command_line_posix::file_names_not_utf8_are_refused()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(QString, file);
    QFETCH(QString, err);
    // The first element stands for the program's name, as in argv.
    const command_line command =
        quillrank::parse_command_line_bytes(QByteArrayList{"quillrank"} + arguments);
    QCOMPARE(command.err, err);
    // -1 stands for no exit status set; a refusal must give 2.
    QCOMPARE(command.exit_status.value_or(-1), err.isEmpty() ? -1 : 2);
    QCOMPARE(command.file.value_or(QString()), file);
    QCOMPARE(command.out, QString());
}

QTEST_MAIN(test_command_line_posix)
#include "test_command_line_posix.moc"

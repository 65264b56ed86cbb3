// The paths a save on Windows refuses before writing anything, told from the text
// alone: the rule is the same on every system, and applied only on Windows.

#include "windows_paths.h"

#include <QTest>

using namespace quillrank;
using namespace Qt::Literals::StringLiterals;

// Feeds a table of paths to windows_path_refusal and checks the text it returns. Qt Test pairs the
// two slots by the _data suffix: the first fills the rows, the second runs once for each row. A
// row holds a path and a fragment of the expected message, where an empty fragment means that the
// path must pass. The paths are only strings here; no file is opened.
class test_windows_paths : public QObject {
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
};

void test_windows_paths::refused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("named"); // a part of the message; empty where nothing is refused

    const QString device = QStringLiteral("device path");
    const QString reserved = QStringLiteral("the name of a device");
    const QString stream = QStringLiteral("alternate data stream");
    const QString dropped = QStringLiteral("ends in a dot or a space");

    // What Windows users write, which must all pass.
    QTest::newRow("drive and backslashes") << u"C:\\Games\\Keen\\SCORES.CK1"_s << QString();
    QTest::newRow("drive and slashes") << u"C:/Games/Keen/scores.ck1"_s << QString();
    QTest::newRow("mixed separators") << u"D:\\Games/Keen\\SCORES.CK2"_s << QString();
    QTest::newRow("drive-relative") << u"C:SCORES.CK1"_s << QString();
    // The folder ".." ends in a dot and must still pass, so the trailing-dot rule has to spare it.
    QTest::newRow("relative") << u"..\\keen\\SCORES.CK3"_s << QString();
    QTest::newRow("UNC") << u"\\\\server\\share\\Keen\\SCORES.CK1"_s << QString();
    // The share name aux.files is not held against the device names, while NUL.CK1 below a share
    // is refused further down.
    QTest::newRow("UNC share named like a device")
        << u"\\\\nas\\aux.files\\SCORES.CK1"_s << QString();
    QTest::newRow("a name that only starts like a device") << u"C:\\CONSOLE.CK1"_s << QString();
    QTest::newRow("COM0 is a name") << u"COM0.CK1"_s << QString();
    // COM10 begins with COM1, so comparing only the start of a name would refuse it wrongly.
    QTest::newRow("COM10 is a name") << u"COM10.CK1"_s << QString();
    QTest::newRow("a dot inside the name") << u"C:\\keen.v1\\SCORES.CK1"_s << QString();
    QTest::newRow("a leading blank") << u"C:\\ SCORES.CK1"_s << QString();
    // 3 + 300 + 11 = 314 characters: length alone is no ground for refusal.
    QTest::newRow("long") << (u"C:\\"_s + QString(300, u'k') + u"\\SCORES.CK1"_s) << QString();

    QTest::newRow("\\\\.\\ device") << u"\\\\.\\COM1"_s << device;
    QTest::newRow("\\\\?\\ long form") << u"\\\\?\\C:\\Keen\\SCORES.CK1"_s << device;
    QTest::newRow("//./ with slashes") << u"//./PhysicalDrive0"_s << device;
    QTest::newRow("//?/ with slashes") << u"//?/C:/SCORES.CK1"_s << device;

    QTest::newRow("CON") << u"CON"_s << reserved;
    QTest::newRow("con.ck1, lower case with an ending") << u"C:\\Keen\\con.ck1"_s << reserved;
    QTest::newRow("Nul.CK1 relative") << u"Nul.CK1"_s << reserved;
    // The name counts up to its first dot: cutting at the last one would leave "prn.tar", which
    // matches no device.
    QTest::newRow("PRN with two endings") << u"prn.tar.ck1"_s << reserved;
    QTest::newRow("AUX with blanks before the dot") << u"AUX  .CK1"_s << reserved;
    QTest::newRow("COM1") << u"D:/COM1.CK2"_s << reserved;
    QTest::newRow("com9") << u"com9"_s << reserved;
    QTest::newRow("LPT1") << u"LPT1.CK3"_s << reserved;
    QTest::newRow("lpt9 as a folder") << u"C:\\lpt9\\SCORES.CK1"_s << reserved;
    QTest::newRow("device on a UNC share") << u"\\\\server\\share\\NUL.CK1"_s << reserved;

    QTest::newRow("trailing dot") << u"C:\\Keen\\SCORES.CK1."_s << dropped;
    QTest::newRow("trailing blank") << u"SCORES.CK1 "_s << dropped;
    QTest::newRow("folder with a trailing dot") << u"C:\\Keen.\\SCORES.CK1"_s << dropped;
    QTest::newRow("folder with a trailing blank") << u"C:/Keen /SCORES.CK1"_s << dropped;

    QTest::newRow("stream after the name") << u"C:\\Keen\\SCORES.CK1:x"_s << stream;
    QTest::newRow("stream, relative") << u"SCORES.CK1:x"_s << stream;
    QTest::newRow("stream with its type") << u"SCORES.CK1::$DATA"_s << stream;
    // The colon is the second character of its folder, as in a drive, but only the one at the
    // start of the path may pass.
    QTest::newRow("colon in a folder") << u"C:\\a:b\\SCORES.CK1"_s << stream;
}

void test_windows_paths::refused()
{
    QFETCH(QString, path);
    QFETCH(QString, named);
    const QString refusal = windows_path_refusal(path);
    // The early return matters: an empty refusal would fail the check of the ending below.
    if (named.isEmpty()) {
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        return;
    }
    QVERIFY2(refusal.contains(named), qPrintable(refusal));
    QVERIFY2(refusal.endsWith(u"Nothing was written."), qPrintable(refusal));
}

QTEST_GUILESS_MAIN(test_windows_paths)
#include "test_windows_paths.moc"

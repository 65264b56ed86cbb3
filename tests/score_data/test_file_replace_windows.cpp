// The save on Windows through Windows' own calls: a new file made, an old one replaced
// with what it had kept, the paths Windows gives another meaning and the files it will
// not let be changed refused with nothing written, and nothing left behind.

#include "file_replace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

#include <windows.h>

using namespace quillrank;
using namespace Qt::Literals::StringLiterals;

namespace {

const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

// The long form, for the folders past 260 characters the test makes itself.
QString long_form(const QString &path)
{
    return u"\\\\?\\"_s + QDir::toNativeSeparators(path);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

FILETIME file_time(int year)
{
    SYSTEMTIME system{};
    system.wYear = WORD(year);
    system.wMonth = 6;
    system.wDay = 1;
    system.wHour = 12;
    FILETIME time{};
    SystemTimeToFileTime(&system, &time);
    return time;
}

bool set_times(const QString &path, const FILETIME *created, const FILETIME *written)
{
    const HANDLE file = CreateFileW(wide(path), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool set = SetFileTime(file, created, nullptr, written);
    CloseHandle(file);
    return set;
}

std::optional<FILETIME> creation_time(const QString &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(wide(path), GetFileExInfoStandard, &data))
        return std::nullopt;
    return data.ftCreationTime;
}

const QByteArray old_bytes(204, 'o');
const QByteArray new_bytes(204, 'n');

} // namespace

class test_file_replace_windows : public QObject {
    Q_OBJECT

private slots:
    void new_file_is_made_data();
    void new_file_is_made();
    void old_file_keeps_its_attributes();
    void old_file_keeps_its_creation_time();
    void bad_paths_are_refused_data();
    void bad_paths_are_refused();
    void read_only_file_is_kept();
    void read_only_meanwhile_is_kept();
    void file_held_open_is_waited_for();
    void file_held_open_is_kept();
    void path_past_260_characters();
    void file_at_the_root_of_a_drive();
    void left_overs_are_cleared();
    void stamp_tells_a_replaced_file();
};

// Every way a Windows user writes a path names the same file.
void test_file_replace_windows::new_file_is_made_data()
{
    QTest::addColumn<QString>("written"); // the path as the user writes it, under the folder
    QTest::addColumn<QString>("made");    // the name the file gets there
    QTest::newRow("backslashes") << u"keen\\SCORES.CK1"_s << u"keen/SCORES.CK1"_s;
    QTest::newRow("slashes") << u"keen/scores.ck2"_s << u"keen/scores.ck2"_s;
    QTest::newRow("mixed, with ..") << u"keen\\..\\keen/SCORES.CK3"_s << u"keen/SCORES.CK3"_s;
    QTest::newRow("outside ASCII") << u"keen\\日本 café.CK1"_s << u"keen/日本 café.CK1"_s;
}

void test_file_replace_windows::new_file_is_made()
{
    QFETCH(QString, written);
    QFETCH(QString, made);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"keen"_s));
    const QString path = QDir::toNativeSeparators(dir.path()) + u'\\' + written;
    QString reason;
    QCOMPARE(replace_file(path, new_bytes, reason), replace_outcome::replaced);
    QCOMPARE(contents(dir.filePath(made)), new_bytes);
    QCOMPARE(entries(dir.filePath(u"keen"_s)), QStringList{made.section(u'/', -1)});
    // A name differing in case only is the same file on Windows: replaced, not added.
    const QString other_case = QDir::toNativeSeparators(dir.path()) + u'\\' + written.toUpper();
    QCOMPARE(replace_file(other_case, old_bytes, reason), replace_outcome::replaced);
    QCOMPARE(contents(dir.filePath(made)), old_bytes);
    QCOMPARE(entries(dir.filePath(u"keen"_s)), QStringList{made.section(u'/', -1)});
}

// ReplaceFileW gives the new file the old one's attributes.
void test_file_replace_windows::old_file_keeps_its_attributes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"SCORES.CK1"_s);
    QVERIFY(write(path, old_bytes));
    QVERIFY(SetFileAttributesW(wide(path), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    QString reason;
    QCOMPARE(replace_file(path, new_bytes, reason), replace_outcome::replaced);
    QCOMPARE(contents(path), new_bytes);
    QVERIFY(GetFileAttributesW(wide(path)) & FILE_ATTRIBUTE_HIDDEN);
    QCOMPARE(entries(dir.path()), QStringList{u"SCORES.CK1"_s});
}

// And its creation time, where the file system keeps one that is set.
void test_file_replace_windows::old_file_keeps_its_creation_time()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"SCORES.CK1"_s);
    QVERIFY(write(path, old_bytes));
    const FILETIME created = file_time(2001);
    QVERIFY(set_times(path, &created, nullptr));
    const auto set = creation_time(path);
    QVERIFY(set);
    if (CompareFileTime(&*set, &created) != 0)
        QSKIP("This file system does not keep a creation time that is set (Wine on Linux)");
    QString reason;
    QCOMPARE(replace_file(path, new_bytes, reason), replace_outcome::replaced);
    const auto kept = creation_time(path);
    QVERIFY(kept);
    QCOMPARE(CompareFileTime(&*kept, &created), 0);
}

void test_file_replace_windows::bad_paths_are_refused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("named");
    QTest::newRow("device name") << u"con.ck1"_s << u"the name of a device"_s;
    QTest::newRow("device name, upper case") << u"LPT3.CK2"_s << u"the name of a device"_s;
    QTest::newRow("trailing dot") << u"SCORES.CK1."_s << u"ends in a dot or a space"_s;
    QTest::newRow("trailing blank") << u"SCORES.CK1 "_s << u"ends in a dot or a space"_s;
    QTest::newRow("stream") << u"SCORES.CK1:x"_s << u"alternate data stream"_s;
}

// Refused before anything is written: a stream would be added to the file, a trailing
// dot would write another file, and CON would be the console.
void test_file_replace_windows::bad_paths_are_refused()
{
    QFETCH(QString, name);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"SCORES.CK1"_s);
    QVERIFY(write(file, old_bytes));
    QString reason;
    QCOMPARE(replace_file(QDir::toNativeSeparators(dir.filePath(name)), new_bytes, reason),
             replace_outcome::failed);
    QVERIFY2(reason.contains(named), qPrintable(reason));
    QCOMPARE(contents(file), old_bytes);
    QCOMPARE(entries(dir.path()), QStringList{u"SCORES.CK1"_s});

    QCOMPARE(replace_file(u"\\\\.\\NUL"_s, new_bytes, reason), replace_outcome::failed);
    QVERIFY2(reason.contains(u"device path"_s), qPrintable(reason));
}

void test_file_replace_windows::read_only_file_is_kept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"SCORES.CK1"_s);
    QVERIFY(write(path, old_bytes));
    QVERIFY(SetFileAttributesW(wide(path), FILE_ATTRIBUTE_READONLY));
    const auto found = find_save_place(path);
    QVERIFY(std::holds_alternative<QString>(found));
    QVERIFY2(std::get<QString>(found).contains(u"is read-only"_s),
             qPrintable(std::get<QString>(found)));
    QCOMPARE(contents(path), old_bytes);
    QCOMPARE(entries(dir.path()), QStringList{u"SCORES.CK1"_s});
    SetFileAttributesW(wide(path), FILE_ATTRIBUTE_NORMAL);
}

// Made read-only between the question and the save (the user asked, then changed it).
void test_file_replace_windows::read_only_meanwhile_is_kept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"SCORES.CK1"_s);
    QVERIFY(write(path, old_bytes));
    auto found = find_save_place(path);
    QVERIFY(std::holds_alternative<save_place>(found));
    QVERIFY(SetFileAttributesW(wide(path), FILE_ATTRIBUTE_READONLY));
    QString reason;
    QCOMPARE(replace_file(std::get<save_place>(found), new_bytes, reason), replace_outcome::failed);
    QVERIFY2(reason.contains(u"is read-only"_s), qPrintable(reason));
    QCOMPARE(contents(path), old_bytes);
    QCOMPARE(entries(dir.path()), QStringList{u"SCORES.CK1"_s});
    SetFileAttributesW(wide(path), FILE_ATTRIBUTE_NORMAL);
}

// A program that lets the file go within the second: the save goes through.
void test_file_replace_windows::file_held_open_is_waited_for()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"SCORES.CK1"_s);
    QVERIFY(write(path, old_bytes));
    const HANDLE held = CreateFileW(wide(path), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(held != INVALID_HANDLE_VALUE);
    std::thread other([held] {
        Sleep(300);
        CloseHandle(held);
    });
    QString reason;
    const replace_outcome outcome = replace_file(path, new_bytes, reason);
    other.join();
    QCOMPARE(outcome, replace_outcome::replaced);
    QCOMPARE(contents(path), new_bytes);
    QCOMPARE(entries(dir.path()), QStringList{u"SCORES.CK1"_s});
}

// One that holds it on: after about a second, the file as it was and a message.
void test_file_replace_windows::file_held_open_is_kept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"SCORES.CK1"_s);
    QVERIFY(write(path, old_bytes));
    const HANDLE held = CreateFileW(wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(held != INVALID_HANDLE_VALUE);
    QString reason;
    QElapsedTimer waited;
    waited.start();
    const replace_outcome outcome = replace_file(path, new_bytes, reason);
    const qint64 ms = waited.elapsed();
    CloseHandle(held);
    QCOMPARE(outcome, replace_outcome::failed);
    QVERIFY2(reason.contains(u"is in use by another program"_s), qPrintable(reason));
    QVERIFY2(ms >= 900, qPrintable(QString::number(ms)));
    QCOMPARE(contents(path), old_bytes);
    QCOMPARE(entries(dir.path()), QStringList{u"SCORES.CK1"_s});
}

// The manifest declares long paths, and the save's own calls use the long form.
void test_file_replace_windows::path_past_260_characters()
{
    QTemporaryDir dir;
    QString folder = QDir::toNativeSeparators(dir.path());
    while (folder.size() < 300) {
        folder += u"\\"_s + QString(60, u'k');
        QVERIFY(CreateDirectoryW(wide(long_form(folder)), nullptr));
    }
    const QString path = folder + u"\\SCORES.CK1"_s;
    QString reason;
    QCOMPARE(replace_file(path, old_bytes, reason), replace_outcome::replaced);
    QCOMPARE(replace_file(QDir::fromNativeSeparators(path), new_bytes, reason),
             replace_outcome::replaced);
    QCOMPARE(contents(long_form(path)), new_bytes);
    const auto found = find_save_place(path);
    QVERIFY(std::holds_alternative<save_place>(found));
    QVERIFY(std::get<save_place>(found).stamp());
}

// A drive's root folder is "X:\\", not "X:" (which is the drive's working folder): the
// temporary file and the left-overs are looked for there. The drive is a folder of
// the test's own, given a free letter as subst does.
void test_file_replace_windows::file_at_the_root_of_a_drive()
{
    QTemporaryDir dir;
    const DWORD used = GetLogicalDrives();
    QString drive;
    for (char letter = 'Q'; letter <= 'Y' && drive.isEmpty(); ++letter) {
        if ((used & (1u << (letter - 'A'))) == 0)
            drive = QString(QLatin1Char(letter)) + u':';
    }
    if (drive.isEmpty() ||
        !DefineDosDeviceW(0, wide(drive), wide(QDir::toNativeSeparators(dir.path()))))
        QSKIP("No drive letter could be given to a folder here");
    // Wine takes the definition but resolves no path through it.
    const DWORD root = GetFileAttributesW(wide(drive + u"\\"_s));
    if (root == INVALID_FILE_ATTRIBUTES || (root & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        DefineDosDeviceW(DDD_REMOVE_DEFINITION, wide(drive), nullptr);
        QSKIP("A drive letter given to a folder leads nowhere here (Wine)");
    }
    QString made, replaced;
    const replace_outcome first = replace_file(drive + u"\\SCORES.CK1"_s, old_bytes, made);
    const replace_outcome second = replace_file(drive + u"/SCORES.CK1"_s, new_bytes, replaced);
    DefineDosDeviceW(DDD_REMOVE_DEFINITION, wide(drive), nullptr);
    QVERIFY2(first == replace_outcome::replaced, qPrintable(made));
    QVERIFY2(second == replace_outcome::replaced, qPrintable(replaced));
    QCOMPARE(contents(dir.filePath(u"SCORES.CK1"_s)), new_bytes);
    QCOMPARE(entries(dir.path()), QStringList{u"SCORES.CK1"_s});
}

// What killed saves left, a minute old or more, goes with the next save in the folder;
// a save still under way, and names not of that form, stay.
void test_file_replace_windows::left_overs_are_cleared()
{
    QTemporaryDir dir;
    const QString stale = dir.filePath(u".quillrank-Ab3dEf9h"_s);
    const QString fresh = dir.filePath(u".quillrank-zzzzzzzz"_s);
    const QString other = dir.filePath(u".quillrank-notes.txt"_s);
    for (const QString &path : {stale, fresh, other})
        QVERIFY(write(path, new_bytes));
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER earlier{};
    earlier.LowPart = now.dwLowDateTime;
    earlier.HighPart = now.dwHighDateTime;
    earlier.QuadPart -= 2ULL * 60 * 10'000'000;
    const FILETIME two_minutes_ago{earlier.LowPart, earlier.HighPart};
    QVERIFY(set_times(stale, nullptr, &two_minutes_ago));
    QVERIFY(set_times(other, nullptr, &two_minutes_ago));

    QString reason;
    QCOMPARE(replace_file(dir.filePath(u"SCORES.CK1"_s), new_bytes, reason),
             replace_outcome::replaced);
    QStringList left = entries(dir.path());
    left.sort();
    QCOMPARE(left,
             (QStringList{u".quillrank-notes.txt"_s, u".quillrank-zzzzzzzz"_s, u"SCORES.CK1"_s}));
}

// A replaced file is a new file: its stamp differs even with the same size and time.
void test_file_replace_windows::stamp_tells_a_replaced_file()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"SCORES.CK1"_s);
    QVERIFY(write(path, old_bytes));
    const FILETIME written = file_time(2002);
    QVERIFY(set_times(path, nullptr, &written));
    const auto before = std::get<save_place>(find_save_place(path)).stamp();
    QString reason;
    QCOMPARE(replace_file(path, new_bytes, reason), replace_outcome::replaced);
    QVERIFY(set_times(path, nullptr, &written));
    const auto after = std::get<save_place>(find_save_place(path)).stamp();
    QVERIFY(before && after);
    QCOMPARE(before->size, after->size);
    QCOMPARE(before->modified_ns, after->modified_ns);
    QVERIFY(!(*before == *after));
}

QTEST_GUILESS_MAIN(test_file_replace_windows)
#include "test_file_replace_windows.moc"

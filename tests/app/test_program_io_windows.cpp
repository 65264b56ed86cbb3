// The program on Windows: its arguments as the command line holds them (UTF-16, not
// the ANSI code page's bytes), and what it prints, UTF-8 to a pipe or a file and
// UTF-16 to a console. Runs the built program itself.

#include "game_files_support.h"

#include "program_io.h"
#include "stuff_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

using namespace quillrank;
using namespace quillrank::testing;
using namespace Qt::StringLiterals;

class test_program_io_windows : public QObject {
    Q_OBJECT

private slots:
    void names_outside_ascii_reach_the_program_data();
    void names_outside_ascii_reach_the_program();
    void a_pipe_gets_utf8_data();
    void a_pipe_gets_utf8();
    void a_console_gets_the_characters();
};

namespace {

struct run_result {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Beside the tests, where the build puts every program on Windows.
QString program_path()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" QUILLRANK_PROGRAM_NAME);
}

run_result run_program(const QStringList &arguments, const QString &folder = {})
{
    QProcess program;
    if (!folder.isEmpty())
        program.setWorkingDirectory(folder);
    program.start(program_path(), arguments);
    run_result result;
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished(5000);
        return result;
    }
    result.status = program.exitCode();
    result.out = program.readAllStandardOutput();
    result.err = program.readAllStandardError();
    return result;
}

} // namespace

void test_program_io_windows::names_outside_ascii_reach_the_program_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("accented letter") << u"café"_s;
    QTest::newRow("Japanese") << u"日本"_s;
    QTest::newRow("beyond the first plane") << u"note 𝄞"_s;
}

void test_program_io_windows::names_outside_ascii_reach_the_program()
{
    QFETCH(QString, name);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(write_game_files(dir.path(), game_of(game_kind::k1)));
    QFile scores(QDir(dir.path()).filePath(name + u".CK1"_s));
    QVERIFY(scores.open(QIODevice::WriteOnly));
    QVERIFY(scores.write(empty_file(game_kind::k1)) == 204);
    scores.close();

    // Named relative to the working folder, as typed in cmd.exe.
    const run_result run =
        run_program({u"--screen-png"_s, name + u".png"_s, name + u".CK1"_s}, dir.path());
    QVERIFY2(run.status == 0, run.err.constData());
    const QImage picture(QDir(dir.path()).filePath(name + u".png"_s));
    QCOMPARE(picture.size(), QSize(320, 200));
}

void test_program_io_windows::a_pipe_gets_utf8_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("version") << QStringList{u"--version"_s} << 0
                             << QByteArray("Quillrank " QUILLRANK_VERSION "\n") << QByteArray();
    QTest::newRow("a message naming a file")
        << QStringList{u"--screen-png"_s, u"日本.png"_s, u"日本.CK1"_s} << 1 << QByteArray()
        << u"quillrank: cannot read 日本.CK1: "_s.toUtf8();
    QTest::newRow("a usage error") << QStringList{u"é.CK1"_s, u"ü.CK2"_s} << 2 << QByteArray()
                                   << QByteArray("quillrank: 2 files given; give at most one. "
                                                 "Try 'quillrank --help'.\n");
}

void test_program_io_windows::a_pipe_gets_utf8()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const QTemporaryDir dir;
    const run_result run = run_program(arguments, dir.path());
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, out);
    QVERIFY2(run.err.startsWith(err), run.err.constData());
    if (err.isEmpty())
        QCOMPARE(run.err, QByteArray());
}

void test_program_io_windows::a_console_gets_the_characters()
{
    // The program of the windows subsystem, started with no standard handles from a
    // program that has a console, writes into that console.
    const auto open_console = [] {
        return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    };
    // A test run with its output in pipes may have a console with no screen (Wine
    // gives one): a console of its own then.
    HANDLE console = open_console();
    if (console == INVALID_HANDLE_VALUE) {
        FreeConsole();
        if (AllocConsole())
            console = open_console();
    }
    CONSOLE_SCREEN_BUFFER_INFO before{};
    if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &before))
        QSKIP("No console could be had here");

    const QTemporaryDir dir;
    std::wstring command = QStringLiteral("\"%1\" --screen-png 日本.png 日本.CK1")
                               .arg(QDir::toNativeSeparators(program_path()))
                               .toStdWString();
    const std::wstring folder = QDir::toNativeSeparators(dir.path()).toStdWString();
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION child{};
    QVERIFY(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           folder.c_str(), &start, &child));
    const DWORD waited = WaitForSingleObject(child.hProcess, 30000);
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    QCOMPARE(waited, DWORD(WAIT_OBJECT_0));
    QCOMPARE(status, DWORD(1));

    // The line the program wrote, read back from the console's own characters.
    std::wstring line(before.dwSize.X, L' ');
    DWORD read = 0;
    QVERIFY(ReadConsoleOutputCharacterW(console, line.data(), DWORD(line.size()),
                                        before.dwCursorPosition, &read));
    CloseHandle(console);
    const QString shown = QString::fromStdWString(line.substr(0, read)).trimmed();
    QVERIFY2(shown.startsWith(u"quillrank: cannot read 日本.CK1: "_s), qPrintable(shown));
}

QTEST_MAIN(test_program_io_windows)
#include "test_program_io_windows.moc"

// Paths past Windows' old limit of 260 characters: the program file declares that it
// takes them, and the built program reads a score file that deep, named with "\" as
// cmd.exe gives it.

#include "game_files_support.h"

#include "stuff_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

using namespace quillrank;
using namespace quillrank::testing;
using namespace Qt::StringLiterals;

class test_long_paths_windows : public QObject {
    Q_OBJECT

private slots:
    void program_declares_long_paths();
    void program_reads_a_file_past_260_characters();
};

namespace {

QString program_path()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" QUILLRANK_PROGRAM_NAME);
}

const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

} // namespace

// Without longPathAware in its manifest, Windows 10 and 11 cut every path the program
// passes to the system at 260 characters, whatever the system's setting.
void test_long_paths_windows::program_declares_long_paths()
{
    const HMODULE program = LoadLibraryExW(wide(QDir::toNativeSeparators(program_path())), nullptr,
                                           LOAD_LIBRARY_AS_DATAFILE);
    QVERIFY(program);
    const HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    QByteArray manifest;
    if (found) {
        const HGLOBAL loaded = LoadResource(program, found);
        manifest = QByteArray(static_cast<const char *>(LockResource(loaded)),
                              qsizetype(SizeofResource(program, found)));
    }
    FreeLibrary(program);
    QVERIFY2(!manifest.isEmpty(), "the program has no manifest");
    QVERIFY2(manifest.contains("<longPathAware") && manifest.contains(">true</longPathAware>"),
             manifest.constData());
}

void test_long_paths_windows::program_reads_a_file_past_260_characters()
{
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString folder = QDir::toNativeSeparators(dir.path());
    while (folder.size() < 300) {
        folder += u"\\"_s + QString(50, u'q');
        QVERIFY(CreateDirectoryW(wide(u"\\\\?\\"_s + folder), nullptr));
    }
    QVERIFY(write_game_files(folder, game_of(game_kind::k1)));
    const QString scores = folder + u"\\SCORES.CK1"_s;
    QFile file(scores);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(empty_file(game_kind::k1)) == 204);
    file.close();

    QProcess run;
    run.setWorkingDirectory(dir.path());
    run.start(program_path(), {u"--screen-png"_s, u"deep.png"_s, scores});
    QVERIFY(run.waitForFinished(30000));
    QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());
    QCOMPARE(QImage(QDir(dir.path()).filePath(u"deep.png"_s)).size(), QSize(320, 200));
}

QTEST_GUILESS_MAIN(test_long_paths_windows)
#include "test_long_paths_windows.moc"

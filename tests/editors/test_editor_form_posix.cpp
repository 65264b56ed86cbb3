// Saves in the real program that only POSIX systems can set up: under a file-size
// limit, and into a folder whose calls a preloaded library holds up.

#include "gui_test_support.h"
#include "score_test_support.h"
#include "stall_support.h"
#include "stuff_module.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>

#include <sys/resource.h>

using namespace quillrank;
using namespace quillrank::testing;
using namespace quillrank::testing::editors;
using namespace Qt::Literals::StringLiterals;

namespace {

QStringList folder_entries(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class test_editor_form_posix : public QObject {
    Q_OBJECT

private slots:
    void save_under_a_file_size_limit_keeps_the_work();
    void save_into_a_folder_that_does_not_answer_data();
    void save_into_a_folder_that_does_not_answer();
};

// Under a file-size limit below a score file's length, the real program saves into a
// write that fails: it must say why and go on, not be ended by the signal such a
// write raises. The child keeps that signal as the system starts it.
void test_editor_form_posix::save_under_a_file_size_limit_keeps_the_work()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SCORES.CK3"));
    const QByteArray old_file = encode_scores(loaded_table(), game_kind::k3, {});
    QVERIFY(write_file(path, old_file));

    QProcess program;
    program.setProgram(QStringLiteral(QUILLRANK_PROGRAM_DRIVER));
    program.setArguments({path});
    program.setChildProcessModifier([] {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 100;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_DFL);
    });
    program.start();
    QVERIFY(program.waitForStarted());
    if (!program.waitForFinished(60000))
        program.kill();
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QStringList expected{u"warning: The file could not be saved:|%1||%2"_s.arg(
                             path, QString::fromLocal8Bit(std::strerror(EFBIG))),
                         u"open: keen3_form"_s};
    for (int row = 0; row < row_count; ++row)
        expected << u"row %1: Keen %1"_s.arg(row);
    QCOMPARE(output.split(u'\n', Qt::SkipEmptyParts), expected);
    QCOMPARE(file_bytes(path), old_file);
    QCOMPARE(folder_entries(dir.path()), QStringList{QStringLiteral("SCORES.CK3")});
}

void test_editor_form_posix::save_into_a_folder_that_does_not_answer_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("stuck");
    QTest::newRow("never answers") << u"stalled-folder"_s << true;
    QTest::newRow("answers after 2.5 s") << u"slow-folder"_s << false;
    QTest::newRow("answers at once") << u"open-folder"_s << false;
}

// The real program saves over a score file in a folder whose calls are held up. The
// window goes on drawing but takes no key and no second Save, and says after a while
// that the folder does not answer. Closed then, as by its close box, the run ends at
// once and leaves the file as it was, with nothing beside it; a folder that answers
// late gets the save, and "Data saved!" comes once it is done; with a folder that
// answers at once, as ever.
void test_editor_form_posix::save_into_a_folder_that_does_not_answer()
{
    QFETCH(QString, folder);
    QFETCH(bool, stuck);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkdir(folder));
    const QString path = root.filePath(folder + u"/SCORES.CK1"_s);
    QVERIFY(write_file(path, encode_scores(loaded_table(), game_kind::k1, {})));
    const file_state before = state_of(path);

    const stalled_run run = run_stall_driver(QStringLiteral(QUILLRANK_STALL_DRIVER),
                                             QStringLiteral(QUILLRANK_STALLING_FOLDERS),
                                             {u"save"_s, stuck ? u"stuck"_s : u"late"_s, path});
    const bool answers = folder == u"open-folder"_s;
    QStringList expected = answers ? QStringList() : lines_while_waiting(root.filePath(folder));
    if (stuck)
        expected << u"closing the window"_s;
    else
        expected << u"message: "_s + data_saved_text;
    expected << u"the click returned"_s << u"calls held up: %1"_s.arg(answers ? 0 : 1);
    if (!stuck)
        expected << u"open: keen1_form"_s;
    expected << u"the event loop ended"_s;
    QCOMPARE(run.lines, expected);
    QVERIFY2(run.ended_after_close, "the run was still going 2 s after its window closed");
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exit_code, 0);

    QCOMPARE(folder_entries(root.filePath(folder)), QStringList{u"SCORES.CK1"_s});
    if (stuck) {
        QVERIFY(state_of(path) == before);
        return;
    }
    score_table saved;
    for (int row = 0; row < row_count; ++row) {
        saved.names[row] = u"Keen"_s;
        saved.scores[row] = 100 * (row + 1);
    }
    QCOMPARE(file_bytes(path), encode_scores(saved, game_kind::k1, {}));
}

QTEST_MAIN(test_editor_form_posix)
#include "test_editor_form_posix.moc"

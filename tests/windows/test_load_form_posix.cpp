// A load from a folder that does not answer: the real program, with a library
// preloaded that holds up the calls there, which only a system with LD_PRELOAD has.

#include "gui_test_support.h"
#include "stall_support.h"
#include "stuff_module.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quillrank;
using namespace quillrank::testing;

class test_load_form_posix : public QObject {
    Q_OBJECT

private slots:
    void load_from_a_folder_that_does_not_answer_data();
    void load_from_a_folder_that_does_not_answer();
};

void test_load_form_posix::load_from_a_folder_that_does_not_answer_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("stuck");
    QTest::newRow("never answers") << QStringLiteral("stalled-folder") << true;
    QTest::newRow("answers after 2.5 s") << QStringLiteral("slow-folder") << false;
    QTest::newRow("answers at once") << QStringLiteral("open-folder") << false;
}

// The real program loads an episode 1 file from a folder whose calls are held up:
// the load window goes on drawing but takes no key and no second Load, and says
// after a while that the folder does not answer. Closed then, as by its close box,
// the run ends at once and the file stays as it was; from a folder that answers
// late the file is loaded, "Data loaded!" comes once it is read, then the editor;
// from a folder that answers at once, as ever.
void test_load_form_posix::load_from_a_folder_that_does_not_answer()
{
    QFETCH(QString, folder);
    QFETCH(bool, stuck);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkdir(folder));
    const QString path = root.filePath(folder + QStringLiteral("/SCORES.CK1"));
    score_table table;
    table.names[0] = QStringLiteral("Slowpoke");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(encode_scores(table, game_kind::k1, {})), qint64(204));
    file.close();
    const file_state before = state_of(path);

    const stalled_run run = run_stall_driver(
        QStringLiteral(QUILLRANK_STALL_DRIVER), QStringLiteral(QUILLRANK_STALLING_FOLDERS),
        {QStringLiteral("load"), stuck ? QStringLiteral("stuck") : QStringLiteral("late"), path});
    const bool answers = folder == QStringLiteral("open-folder");
    QStringList expected = answers ? QStringList() : lines_while_waiting(root.filePath(folder));
    if (stuck)
        expected << QStringLiteral("closing the window");
    else
        expected << QStringLiteral("message: ") + data_loaded_text;
    expected << QStringLiteral("the click returned")
             << QStringLiteral("calls held up: %1").arg(answers ? 0 : 1);
    if (!stuck)
        expected << QStringLiteral("open: keen1_form") << QStringLiteral("row 0: Slowpoke");
    expected << QStringLiteral("the event loop ended");
    QCOMPARE(run.lines, expected);
    QVERIFY2(run.ended_after_close, "the run was still going 2 s after its window closed");
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exit_code, 0);
    QVERIFY(state_of(path) == before);
}

QTEST_MAIN(test_load_form_posix)
#include "test_load_form_posix.moc"

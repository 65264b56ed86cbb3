// Completion where a folder never opens (a hung network mount): the real program,
// with a library preloaded that makes opendir hang on such folders, which only a
// system with LD_PRELOAD has.

#include "gui_test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace quillrank::testing;

class test_path_completion_posix : public QObject {
    Q_OBJECT

private slots:
    void stuck_reads_hold_up_neither_others_nor_the_end_data();
    void stuck_reads_hold_up_neither_others_nor_the_end();
};

void test_path_completion_posix::stuck_reads_hold_up_neither_others_nor_the_end_data()
{
    QTest::addColumn<int>("stuck");
    QTest::newRow("one folder") << 1;
    // More than any pool of threads the size of the machine would have.
    QTest::newRow("twice as many folders as cores") << 2 * QThread::idealThreadCount();
}

void test_path_completion_posix::stuck_reads_hold_up_neither_others_nor_the_end()
{
    QFETCH(int, stuck);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("open")));
    QVERIFY(make_file(dir.filePath(QStringLiteral("open/SCORES.CK1"))));
    for (int i = 1; i <= stuck; ++i)
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("stalled-folder-%1").arg(i)));

    // The real program, where opening those folders never returns.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUILLRANK_STALLING_FOLDERS));
    // Under AddressSanitizer the preloaded library comes before the sanitizer's own.
    env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                   QStringLiteral(":verify_asan_link_order=0"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(QUILLRANK_COMPLETION_DRIVER), {dir.path(), QString::number(stuck)});
    QVERIFY(child.waitForStarted());
    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    while (!out.contains("closing the last window\n") && child.state() == QProcess::Running &&
           waited.elapsed() < 60000) {
        child.waitForReadyRead(100);
        out += child.readAllStandardOutput();
    }
    // Once its last window is closed, the program ends at once; "at once" is
    // generous here, against never.
    const bool ended = child.waitForFinished(2000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    out += child.readAllStandardOutput();
    QCOMPARE(QString::fromLocal8Bit(out).split(u'\n', Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("stuck reads: %1 of %1").arg(stuck), "offered: SCORES.CK1",
                          "closing the last window"}));
    QVERIFY2(ended, "the program was still running 2 s after its last window closed");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

QTEST_MAIN(test_path_completion_posix)
#include "test_path_completion_posix.moc"

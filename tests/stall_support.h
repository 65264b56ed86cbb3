#pragma once

// Shared by the window tests of Save and Load on folders that do not answer: runs
// quillrank_stall_driver (tests/stall_driver.cpp) with the stalling_folders library
// preloaded, and what a file on disk is, to show that nothing touched it.

#include "disk_wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <sys/stat.h>

#include <cstdint>

namespace quillrank::testing {

struct stalled_run {
    QStringList lines;
    bool ended = false;
    // Whether the run ended within 2 s of the window's close, when the driver closed it.
    bool ended_after_close = true;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exit_code = -1;
};

// Runs the driver as `driver_path save|load stuck|late path`; at most 60 s in all,
// and at most 2 s from the line "closing the window" to the end, generous against
// never: a run still going then is killed.
inline stalled_run run_stall_driver(const QString &driver, const QString &stalling_library,
                                    const QStringList &arguments)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), stalling_library);
    // Under AddressSanitizer the preloaded library comes before the sanitizer's own.
    env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                   QStringLiteral(":verify_asan_link_order=0"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(driver, arguments);
    stalled_run run;
    if (!child.waitForStarted())
        return run;
    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    QElapsedTimer since_close;
    while (child.state() == QProcess::Running && waited.elapsed() < 60000 &&
           !(since_close.isValid() && since_close.elapsed() > 2000)) {
        child.waitForReadyRead(50);
        out += child.readAllStandardOutput();
        if (!since_close.isValid() && out.contains("closing the window\n"))
            since_close.start();
    }
    run.ended = child.state() == QProcess::NotRunning || child.waitForFinished(0);
    if (!run.ended) {
        child.kill();
        child.waitForFinished();
    }
    if (since_close.isValid())
        run.ended_after_close = run.ended && since_close.elapsed() <= 2000;
    out += child.readAllStandardOutput();
    run.lines = QString::fromLocal8Bit(out).split(u'\n', Qt::SkipEmptyParts);
    run.status = child.exitStatus();
    run.exit_code = child.exitCode();
    return run;
}

// A file as it stands: its bytes and the stamp a write or a replace changes.
struct file_state {
    QByteArray bytes;
    std::uint64_t inode = 0;
    std::int64_t modified_ns = 0;
    friend bool operator==(const file_state &, const file_state &) = default;
};

inline file_state state_of(const QString &path)
{
    file_state state;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        state.bytes = file.readAll();
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        state.inode = std::uint64_t(info.st_ino);
        state.modified_ns =
            std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    }
    return state;
}

// The lines the driver prints while the window waits for a folder, up to and
// including what the window says about it.
inline QStringList lines_while_waiting(const QString &folder)
{
    return {QStringLiteral("waiting for the folder"), QStringLiteral("typing: ignored"),
            QStringLiteral("painted while waiting"),
            QStringLiteral("notice: ") + QString(no_answer_text(folder)).replace(u'\n', u'|')};
}

} // namespace quillrank::testing

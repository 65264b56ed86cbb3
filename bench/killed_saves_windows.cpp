// What a save leaves behind on Windows when its process is ended at a random moment:
// killed_saves.cpp's measurement, with TerminateProcess in place of SIGKILL. A
// measurement, not a test: it prints figures and ends with status 0 once it has run.
//
// The program starts itself again as a child that replaces a score file of known
// content with another table again and again, and ends the child after a random
// delay, spread evenly from 0 to 3 times the length of one save (measured first),
// counted from the moment the child says it starts saving. After each kill it checks
// that the file is byte for byte the old or the new table (else it is torn, a missing
// file included) and counts the other entries in the folder; then it makes them two
// minutes old and saves once more, to count those that the user's next save does not
// clear away.
//
//   bench_killed_saves [--kills N] [--folder DIR]

#include "file_replace.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

#include <windows.h>

using namespace quillrank;
using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray old_bytes(204, 'o');
const QByteArray new_bytes(204, 'n');
const QString save_until_killed = u"--save-until-killed"_s;
const QString file_name = u"SCORES.CK1"_s;

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList others(const QDir &folder)
{
    QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    entries.removeAll(file_name);
    return entries;
}

// Makes a file two minutes old, as the user's next save, a while later, finds it.
void age(const QString &path)
{
    const HANDLE file =
        CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                    FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{};
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    time.QuadPart -= 2ULL * 60 * 10'000'000;
    const FILETIME earlier{time.LowPart, time.HighPart};
    SetFileTime(file, nullptr, nullptr, &earlier);
    CloseHandle(file);
}

void print_row(const char *what, long count, long kills, const char *note)
{
    std::printf("  %-10s %7ld  %6.2f %%  %s\n", what, count, 100.0 * double(count) / double(kills),
                note);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == save_until_killed) {
        std::fputs("saving\n", stdout);
        std::fflush(stdout);
        QString reason;
        for (;;)
            replace_file(arguments[2], new_bytes, reason);
    }
    long kills = 1000;
    QString parent = QDir::currentPath();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        bool read = true;
        if (arguments[i] == u"--kills")
            kills = arguments[i + 1].toLong(&read);
        else if (arguments[i] == u"--folder")
            parent = arguments[i + 1];
        else
            read = false;
        if (!read || kills < 1) {
            std::fputs("usage: bench_killed_saves [--kills N] [--folder DIR]\n", stderr);
            return 2;
        }
    }
    QTemporaryDir dir(QDir(parent).filePath(u"killed-saves-XXXXXX"_s));
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_killed_saves: cannot make a folder in %s\n",
                     qPrintable(parent));
        return 1;
    }
    const QDir folder(dir.path());
    const QString path = dir.filePath(file_name);

    QString reason;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 51; ++i)
        replace_file(path, new_bytes, reason);
    const qint64 save_us = std::max<qint64>(timer.nsecsElapsed() / 51 / 1000, 1);

    long torn = 0, missing = 0, old_content = 0, new_content = 0, with_leftovers = 0;
    long left_after_next_save = 0;
    QString a_leftover, one_still_left;
    for (long kill = 0; kill < kills; ++kill) {
        for (const QString &entry : others(folder))
            QFile::remove(folder.filePath(entry));
        if (!write(path, old_bytes)) {
            std::fprintf(stderr, "bench_killed_saves: cannot write %s\n", qPrintable(path));
            return 1;
        }
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {save_until_killed, path});
        if (!child.waitForStarted(30000) || !child.waitForReadyRead(30000)) {
            std::fprintf(stderr, "bench_killed_saves: a child did not start saving\n");
            return 1;
        }
        const qint64 delay_us = QRandomGenerator::global()->bounded(3 * save_us);
        QElapsedTimer waited;
        waited.start();
        while (waited.nsecsElapsed() / 1000 < delay_us) {
        }
        child.kill();
        child.waitForFinished(30000);

        const QByteArray now = contents(path);
        if (!QFile::exists(path))
            ++missing;
        if (now == old_bytes)
            ++old_content;
        else if (now == new_bytes)
            ++new_content;
        else
            ++torn;
        const QStringList left = others(folder);
        if (!left.isEmpty()) {
            ++with_leftovers;
            if (a_leftover.isEmpty())
                a_leftover = left.first();
            for (const QString &entry : left)
                age(folder.filePath(entry));
            replace_file(path, new_bytes, reason);
            const QStringList still = others(folder);
            if (!still.isEmpty()) {
                ++left_after_next_save;
                if (one_still_left.isEmpty() || !still.first().startsWith(u".quillrank-"))
                    one_still_left = still.first();
            }
        }
    }

    std::printf("bench_killed_saves: %ld kills of a child saving in a loop, in %s\n", kills,
                qPrintable(QDir::toNativeSeparators(dir.path())));
    std::printf("  a save takes %.3f ms (mean of 51); kills land evenly 0 to %.3f ms after the "
                "child starts saving\n",
                double(save_us) / 1e3, 3 * double(save_us) / 1e3);
    print_row("torn", torn, kills, "the file neither the old table nor the new");
    print_row("missing", missing, kills, "no file at all (counted as torn)");
    print_row("leftovers", with_leftovers, kills, "kills that left other entries in the folder");
    if (!a_leftover.isEmpty())
        std::printf("  %-10s such as %s\n", "", qPrintable(a_leftover));
    print_row("still left", left_after_next_save, kills,
              "of those, kills whose leftovers the next save did not remove");
    if (!one_still_left.isEmpty())
        std::printf("  %-10s such as %s\n", "", qPrintable(one_still_left));
    print_row("old", old_content, kills, "killed before the replace");
    print_row("new", new_content, kills, "killed after it");
    return 0;
}

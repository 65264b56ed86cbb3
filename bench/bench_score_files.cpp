// load_scores and save_scores on a 204-byte file, each against its floor: a bare
// open, check that it is a regular file, read and close of the same file; and a bare
// write to a temporary file, flush to disk, naming it, rename over it and flush of the
// folder. The files live in a folder made in the working folder, so run it where
// score files would live (not on a RAM disk).
//
// After the runs it prints each pair as a ratio. Goals: load within 1.5 times the
// bare read, save within 1.2 times the bare replace. The bare replace writes into an
// unnamed file (O_TMPFILE), as a save does where the file system allows.

#include "median_ratios.h"
#include "stuff_module.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillrank;

namespace {

struct silent_notifier : notifier {
    void show_notice(const QString &) override {}
    void show_warning(const QString &) override {}
    bool ask_to_replace(const QString &) override { return true; }
};

struct bench_files {
    QTemporaryDir dir{QDir::current().filePath(QStringLiteral("bench-files-XXXXXX"))};
    score_table table;
    part_states parts{};
    QByteArray bytes;
    QString path;
    QByteArray native_path;
    QByteArray native_temporary;
    QByteArray native_folder;

    bench_files()
    {
        for (int r = 0; r < row_count; ++r) {
            table.names[r] = QStringLiteral("Player %1").arg(r);
            table.scores[r] = 100000 - 1000 * r;
            parts[r] = {r % 2 == 0, r % 3 == 0, true, false};
        }
        bytes = encode_scores(table, game_kind::k1, parts);
        path = dir.filePath(QStringLiteral("SCORES.CK1"));
        native_path = QFile::encodeName(path);
        native_temporary = native_path + ".new";
        native_folder = QFile::encodeName(dir.path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::fprintf(stderr, "cannot write %s\n", native_path.constData());
    }
};

bench_files *files = nullptr;

void bare_read(benchmark::State &state)
{
    char buffer[256];
    for (auto _ : state) {
        const int fd = ::open(files->native_path.constData(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        ::close(fd);
        if (!regular || got != files->bytes.size())
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(buffer);
    }
}

void load(benchmark::State &state)
{
    silent_notifier notes;
    score_table table;
    for (auto _ : state) {
        if (!load_scores(table, files->path, game_kind::k1, notes))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(table);
    }
}

void bare_replace(benchmark::State &state)
{
    const QByteArray &bytes = files->bytes;
    const QByteArray through = "/proc/self/fd/";
    for (auto _ : state) {
        // The same steps as a save where the file system allows: an unnamed file that
        // only the user may read, given the old file's mode, written, flushed, named
        // just before the rename over the old file.
        const int fd =
            ::open(files->native_folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        bool ok =
            fd >= 0 && ::fchmod(fd, 0644) == 0 &&
            ::write(fd, bytes.constData(), bytes.size()) == bytes.size() && ::fsync(fd) == 0 &&
            ::linkat(AT_FDCWD, (through + QByteArray::number(fd)).constData(), AT_FDCWD,
                     files->native_temporary.constData(), AT_SYMLINK_FOLLOW) == 0 &&
            ::rename(files->native_temporary.constData(), files->native_path.constData()) == 0;
        if (fd >= 0)
            ok = ::close(fd) == 0 && ok;
        // The folder's entry for the new file, flushed as well.
        const int folder = ::open(files->native_folder.constData(), O_RDONLY | O_DIRECTORY);
        ok = ok && folder >= 0 && ::fsync(folder) == 0 && ::close(folder) == 0;
        if (!ok)
            state.SkipWithError("bare replace failed");
    }
}

void save(benchmark::State &state)
{
    silent_notifier notes;
    for (auto _ : state) {
        if (!save_scores(files->table, files->path, game_kind::k1, files->parts, notes))
            state.SkipWithError("save failed");
    }
}

// The flush to disk makes the replace slow and its time wall-clock, not CPU.
BENCHMARK(bare_read)->UseRealTime();
BENCHMARK(load)->UseRealTime();
BENCHMARK(bare_replace)->UseRealTime();
BENCHMARK(save)->UseRealTime();

void print_ratio(const bench::time_reporter &reporter, const char *label,
                 const std::string &measured, const std::string &floor, double goal)
{
    if (const auto times = reporter.pair(measured, floor)) {
        const double ratio = times->measured / times->floor;
        std::printf("%s: %.2f (goal %.1f)%s\n", label, ratio, goal,
                    ratio <= goal ? "" : "  OVER GOAL");
    }
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench_files shared;
    if (!shared.dir.isValid()) {
        std::fprintf(stderr, "cannot make a folder for the benchmark files\n");
        return 1;
    }
    files = &shared;

    bench::time_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    print_ratio(reporter, "load / bare read", "load", "bare_read", 1.5);
    print_ratio(reporter, "save / bare replace", "save", "bare_replace", 1.2);
    benchmark::Shutdown();
    files = nullptr;
    return 0;
}

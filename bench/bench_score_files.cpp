// load_scores and save_scores on a 204-byte file, each against its floor, the two
// alternating iteration by iteration so that a busy moment of the machine falls on
// both alike: a bare open, check that it is a regular file, read and close of the
// same file; and a bare write to an unnamed file (O_TMPFILE), flush to disk, naming
// it, rename over it and flush of the folder, as a save does where the file system
// allows. Each pair runs on the disk (a folder made in the working folder, so run it
// where score files would live) and on a RAM disk (/dev/shm, where it is tmpfs),
// where the flushes cost nothing and every other system call shows.
//
// After the runs it prints each pair's medians as a ratio. Goal: 1.05 for each.

#include "code_page.h"
#include "median_ratios.h"
#include "stuff_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

using namespace quillrank;

namespace {

struct silent_notifier : notifier {
    void show_notice(const QString &) override {}
    void show_warning(const QString &) override {}
    bool ask_to_replace(const QString &) override { return true; }
};

struct bench_files {
    QTemporaryDir dir;
    score_table table;
    part_states parts{};
    QByteArray bytes;
    QString path;
    QByteArray native_path;
    QByteArray native_temporary;
    QByteArray native_folder;

    explicit bench_files(const QString &where)
        : dir(QDir(where).filePath(QStringLiteral("bench-files-XXXXXX")))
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

// The folders: 0 the disk, 1 the RAM disk.
std::array<bench_files *, 2> places{};

// The plain read of a table: the file's bytes read with bare system calls, then its
// scores and names taken the plain way (each name's characters through the same
// code page, in one piece), and the notice's text looked up as the load does.
bool bare_read(const bench_files &files, score_table &table)
{
    unsigned char buffer[256];
    const int fd = ::open(files.native_path.constData(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    for (int row = 0; row < row_count; ++row) {
        std::memcpy(&table.scores[row], buffer + 4 * row, 4);
        const unsigned char *name = buffer + 112 + 13 * row;
        QChar characters[12];
        int length = 0;
        for (; length < 12 && name[length] != 0; ++length)
            characters[length] = code_page::to_char(name[length]);
        table.names[row] = QString(characters, length);
        table.item1_flags[row] = buffer[28 + 2 * row] == 1;
        table.item2_flags[row] = buffer[42 + 2 * row] == 1;
        table.item3_flags[row] = buffer[70 + 2 * row] == 1;
        table.item4_flags[row] = buffer[56 + 2 * row] == 1;
    }
    const QString notice = QCoreApplication::translate("stuff_module", "Data loaded!");
    benchmark::DoNotOptimize(notice);
    return regular && got == files.bytes.size();
}

// The same steps as a save where the file system allows: an unnamed file that only
// the user may read, given the old file's mode, written, flushed, named just before
// the rename over the old file, and the folder's entry for it flushed as well.
bool bare_replace(const bench_files &files)
{
    static const QByteArray through = "/proc/self/fd/";
    const QByteArray &bytes = files.bytes;
    const int fd = ::open(files.native_folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && ::fchmod(fd, 0644) == 0 &&
              ::write(fd, bytes.constData(), bytes.size()) == bytes.size() && ::fsync(fd) == 0 &&
              ::linkat(AT_FDCWD, (through + QByteArray::number(fd)).constData(), AT_FDCWD,
                       files.native_temporary.constData(), AT_SYMLINK_FOLLOW) == 0 &&
              ::rename(files.native_temporary.constData(), files.native_path.constData()) == 0;
    if (fd >= 0)
        ok = ::close(fd) == 0 && ok;
    const int folder = ::open(files.native_folder.constData(), O_RDONLY | O_DIRECTORY);
    return ok && folder >= 0 && ::fsync(folder) == 0 && ::close(folder) == 0;
}

double microseconds_of(const std::function<bool()> &step, bool &ok)
{
    const auto start = std::chrono::steady_clock::now();
    ok = step() && ok;
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

// One iteration: the program's step and its floor, in turns first.
void paired(benchmark::State &state, const std::function<bool()> &quillrank,
            const std::function<bool()> &floor)
{
    std::vector<double> ours, bare;
    bool ok = true;
    bool ours_first = true;
    for (auto _ : state) {
        if (ours_first) {
            ours.push_back(microseconds_of(quillrank, ok));
            bare.push_back(microseconds_of(floor, ok));
        } else {
            bare.push_back(microseconds_of(floor, ok));
            ours.push_back(microseconds_of(quillrank, ok));
        }
        ours_first = !ours_first;
    }
    if (!ok)
        state.SkipWithError("a step failed");
    state.counters["quillrank_us"] = bench::median(ours);
    state.counters["floor_us"] = bench::median(bare);
}

void load(benchmark::State &state, std::size_t where)
{
    bench_files *files = places[where];
    if (!files) {
        state.SkipWithError("no such folder here");
        return;
    }
    silent_notifier notes;
    score_table table, plain;
    paired(
        state, [&] { return load_scores(table, files->path, game_kind::k1, notes); },
        [&] { return bare_read(*files, plain); });
}

void save(benchmark::State &state, std::size_t where)
{
    bench_files *files = places[where];
    if (!files) {
        state.SkipWithError("no such folder here");
        return;
    }
    silent_notifier notes;
    paired(
        state,
        [&] { return save_scores(files->table, files->path, game_kind::k1, files->parts, notes); },
        [&] { return bare_replace(*files); });
}

constexpr std::array<const char *, 2> place_names = {"disk", "ram_disk"};

bool is_ram_disk(const QString &folder)
{
    struct statfs info {};
    return ::statfs(QFile::encodeName(folder).constData(), &info) == 0 &&
           info.f_type == TMPFS_MAGIC;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench_files disk(QDir::currentPath());
    if (!disk.dir.isValid()) {
        std::fprintf(stderr, "cannot make a folder for the benchmark files\n");
        return 1;
    }
    places[0] = &disk;
    const QString ram = QStringLiteral("/dev/shm");
    std::optional<bench_files> ram_disk;
    if (is_ram_disk(ram))
        ram_disk.emplace(ram);
    if (ram_disk && ram_disk->dir.isValid())
        places[1] = &*ram_disk;
    else
        std::printf("/dev/shm is no RAM disk here: the RAM disk pairs are not measured\n");

    for (std::size_t where = 0; where < places.size(); ++where) {
        const std::string place = place_names[where];
        benchmark::RegisterBenchmark(("load_on_" + place).c_str(), load, where);
        benchmark::RegisterBenchmark(("save_on_" + place).c_str(), save, where);
    }
    bench::median_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const char *name : {"load", "save"}) {
        for (const char *place : place_names) {
            const std::string run = std::string(name) + "_on_" + place;
            bench::print_ratio(reporter, run + " / its floor", run, "quillrank_us", "floor_us",
                               1.05);
        }
    }
    benchmark::Shutdown();
    places = {};
    return 0;
}

// What a save leaves behind when its process is killed at a random moment. A
// measurement, not a test: it prints figures and always ends with status 0 once it
// has run.
//
// The parent makes a folder holding an episode 1 score file of known content, then
// again and again forks a child that saves a different table over it in a loop
// through save_scores, and kills the child with SIGKILL after a random delay, spread
// evenly from 0 to 1.5 times the length of one save (measured first), counted from
// the moment the child starts saving. After each kill it checks that the file is byte
// for byte the old or the new table (else it is torn, a missing file included),
// counts the other entries in the folder (leftovers, such as a temporary file), then
// ages them by two minutes and saves once more, to count those that the user's next
// save does not clear away, removes them, and puts the old file back.
//
//   bench_killed_saves [--kills N] [--folder DIR] [--seed N]
//
// The folder is made inside DIR, by default the build folder, so that the saves go
// to a real disk: run it on the file system score files live on, not on a RAM disk.

#include "stuff_module.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillrank;

namespace {

using clock_type = std::chrono::steady_clock;

struct silent_notifier : notifier {
    void show_notice(const QString &) override {}
    void show_warning(const QString &) override {}
    bool ask_to_replace(const QString &) override { return true; }
};

struct options {
    long kills = 10000;
    QString folder = QStringLiteral(QUILLRANK_BUILD_FOLDER);
    std::optional<std::uint64_t> seed;
};

const char usage[] = "usage: bench_killed_saves [--kills N] [--folder DIR] [--seed N]\n";

template <typename T> std::optional<T> number(std::string_view text)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<options> read_options(int argc, char **argv)
{
    options chosen;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string_view value = argv[++i];
        if (name == "--kills") {
            const auto kills = number<long>(value);
            if (!kills || *kills < 1)
                return std::nullopt;
            chosen.kills = *kills;
        } else if (name == "--folder") {
            chosen.folder = QFile::decodeName(argv[i]);
        } else if (name == "--seed") {
            chosen.seed = number<std::uint64_t>(value);
            if (!chosen.seed)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return chosen;
}

score_table table_of(const QString &name, std::int32_t score)
{
    score_table table;
    for (int r = 0; r < row_count; ++r) {
        table.names[r] = QStringLiteral("%1 %2").arg(name).arg(r);
        table.scores[r] = score - 1000 * r;
    }
    return table;
}

QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double nanoseconds_since(clock_type::time_point start)
{
    return std::chrono::duration<double, std::nano>(clock_type::now() - start).count();
}

// The median length of a save in this process, once warm, in nanoseconds.
double warm_save_length(const score_table &table, const QString &path)
{
    silent_notifier quiet;
    std::vector<double> lengths;
    for (int i = 0; i < 51; ++i) {
        const auto start = clock_type::now();
        save_scores(table, path, game_kind::k1, part_states{}, quiet);
        lengths.push_back(nanoseconds_since(start));
    }
    return median(lengths);
}

// The median length of the first save of a freshly forked child, which is slower
// (its pages are copied as it first writes them): the save that the kills land in.
// Negative when a child cannot be made.
double first_save_length(const score_table &table, const QString &path, const QByteArray &old_bytes)
{
    std::vector<double> lengths;
    for (int i = 0; i < 51; ++i) {
        if (!write_file(path, old_bytes))
            return -1;
        int report[2];
        if (::pipe(report) != 0)
            return -1;
        const pid_t child = ::fork();
        if (child < 0)
            return -1;
        if (child == 0) {
            ::close(report[0]);
            silent_notifier quiet;
            const auto start = clock_type::now();
            save_scores(table, path, game_kind::k1, part_states{}, quiet);
            const double length = nanoseconds_since(start);
            ::_exit(::write(report[1], &length, sizeof length) == sizeof length ? 0 : 1);
        }
        ::close(report[1]);
        double length = -1;
        const bool got = ::read(report[0], &length, sizeof length) == sizeof length;
        ::close(report[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!got)
            return -1;
        lengths.push_back(length);
    }
    return median(lengths);
}

// Saves the table over and over until killed, once it has told the parent it starts.
[[noreturn]] void save_until_killed(const score_table &table, const QString &path, int ready)
{
    silent_notifier quiet;
    const part_states parts{};
    const char go = 1;
    if (::write(ready, &go, 1) != 1)
        ::_exit(1);
    for (;;)
        save_scores(table, path, game_kind::k1, parts, quiet);
}

// Waits until the deadline on the clock itself: sleeping would overshoot a delay
// this short by more than the delay.
void spin_until(clock_type::time_point deadline)
{
    while (clock_type::now() < deadline) {
    }
}

void print_row(const char *what, long count, long kills, const char *note)
{
    std::printf("  %-10s %7ld  %6.2f %%  %s\n", what, count, 100.0 * double(count) / double(kills),
                note);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::fputs(usage, stdout);
        return 0;
    }
    const std::optional<options> chosen = read_options(argc, argv);
    if (!chosen) {
        std::fputs(usage, stderr);
        return 2;
    }
    QTemporaryDir dir(QDir(chosen->folder).filePath(QStringLiteral("killed-saves-XXXXXX")));
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_killed_saves: cannot make a folder in %s: %s\n",
                     qPrintable(chosen->folder), qPrintable(dir.errorString()));
        return 1;
    }
    const QString file_name = QStringLiteral("SCORES.CK1");
    const QString path = dir.filePath(file_name);
    const score_table new_table = table_of(QStringLiteral("New"), 90000);
    const QByteArray old_bytes =
        encode_scores(table_of(QStringLiteral("Old"), 50000), game_kind::k1, part_states{});
    const QByteArray new_bytes = encode_scores(new_table, game_kind::k1, part_states{});

    if (!write_file(path, old_bytes)) {
        std::fprintf(stderr, "bench_killed_saves: cannot write %s\n", qPrintable(path));
        return 1;
    }
    const double warm_ns = warm_save_length(new_table, path);
    const double length_ns = first_save_length(new_table, path, old_bytes);
    if (length_ns < 0) {
        std::perror("bench_killed_saves: cannot time a child's save");
        return 1;
    }
    const double longest_delay_ns = 1.5 * length_ns;

    std::mt19937_64 random(chosen->seed ? *chosen->seed : std::random_device{}());
    std::uniform_real_distribution<double> delay_ns(0.0, longest_delay_ns);

    long torn = 0, missing = 0, old_content = 0, new_content = 0, with_leftovers = 0;
    long leftover_entries = 0, left_after_next_save = 0;
    QString a_leftover;
    const QDir folder(dir.path());
    for (long kill = 0; kill < chosen->kills; ++kill) {
        // The old file, alone in the folder.
        for (const QString &entry : folder.entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot)) {
            if (entry != file_name)
                QFile::remove(folder.filePath(entry));
        }
        if (!write_file(path, old_bytes)) {
            std::fprintf(stderr, "bench_killed_saves: cannot write %s\n", qPrintable(path));
            return 1;
        }

        int ready[2];
        if (::pipe(ready) != 0) {
            std::perror("bench_killed_saves: pipe");
            return 1;
        }
        const auto delay = std::chrono::nanoseconds(std::int64_t(delay_ns(random)));
        const pid_t child = ::fork();
        if (child < 0) {
            std::perror("bench_killed_saves: fork");
            return 1;
        }
        if (child == 0) {
            ::close(ready[0]);
            save_until_killed(new_table, path, ready[1]);
        }
        ::close(ready[1]);
        char go = 0;
        const bool started = ::read(ready[0], &go, 1) == 1;
        ::close(ready[0]);
        if (started)
            spin_until(clock_type::now() + delay);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!started) {
            std::fprintf(stderr, "bench_killed_saves: a child ended before saving\n");
            return 1;
        }

        const QByteArray now = file_bytes(path);
        if (!QFile::exists(path))
            ++missing;
        if (now == old_bytes)
            ++old_content;
        else if (now == new_bytes)
            ++new_content;
        else
            ++torn;
        const QStringList entries =
            folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const qsizetype others = entries.size() - (entries.contains(file_name) ? 1 : 0);
        if (others > 0) {
            ++with_leftovers;
            leftover_entries += long(others);
            if (a_leftover.isEmpty())
                a_leftover = entries.first() == file_name ? entries.last() : entries.first();
            // What the user's next save does with them, a while later: each is made
            // two minutes old, and the same table is saved once more to completion.
            for (const QString &entry : entries) {
                const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 120, 0}};
                if (entry != file_name)
                    ::utimensat(AT_FDCWD, QFile::encodeName(folder.filePath(entry)).constData(),
                                times, AT_SYMLINK_NOFOLLOW);
            }
            silent_notifier quiet;
            save_scores(new_table, path, game_kind::k1, {}, quiet);
            const qsizetype after = folder
                                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                   QDir::NoDotAndDotDot)
                                        .size() -
                                    1;
            if (after > 0)
                ++left_after_next_save;
        }
    }

    const long kills = chosen->kills;
    std::printf("bench_killed_saves: %ld kills of a child saving in a loop, in %s\n", kills,
                qPrintable(dir.path()));
    std::printf("  a child's first save takes %.3f ms, a warm save %.3f ms (medians of 51);\n"
                "  kills land evenly 0 to %.3f ms after the child starts saving\n",
                length_ns / 1e6, warm_ns / 1e6, longest_delay_ns / 1e6);
    print_row("torn", torn, kills, "the file neither the old table nor the new");
    print_row("missing", missing, kills, "no file at all (counted as torn)");
    print_row("leftovers", with_leftovers, kills, "kills that left other entries in the folder");
    std::printf("  %-10s %7ld            entries removed%s%s\n", "", leftover_entries,
                a_leftover.isEmpty() ? "" : ", such as ", qPrintable(a_leftover));
    print_row("still left", left_after_next_save, kills,
              "of those, kills whose leftovers the next save did not remove");
    print_row("old", old_content, kills, "killed before the first save's rename");
    print_row("new", new_content, kills, "killed after it");
    return 0;
}

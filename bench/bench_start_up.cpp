// Quillrank's start-up to its first shown main window, against a plain copy's and an
// empty Qt window's. Each run is a child process: bench_start_up_quillrank does what
// main does; bench_start_up_plain shows a plain copy of the main window made from
// its design table, the same widgets at the same size with the same icon
// (plain_windows.h; the window benchmark checks that copy against the real window);
// bench_start_up_empty shows one empty QWidget. Each reports the end of its first
// paint and quits. A run's time is from just before the spawn to that report, so it
// holds loading the program and Qt, the application, the window and its paint, but
// not the exit. Its peak memory is the child's ru_maxrss from wait4().
//
// The three children take turns, 21 runs each (after one run each to warm the disk
// cache, whose messages are kept so that a broken child shows why); the medians are
// printed as ratios. Goal: within 1.05 times the plain copy, in time and memory. The
// empty window is printed beside it for scale, with no goal.
//
// The children run on the offscreen platform unless QT_QPA_PLATFORM names another.
// This process links no Qt, and stays small: a spawned child's ru_maxrss can count
// the memory it shared with its parent before exec.

#include "median_ratios.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using quillrank::bench::median;

namespace {

constexpr int runs = 21;

std::string child_folder;

struct child_run {
    bool ok = false;
    double seconds = 0; // to the first paint it reported
    double wall = 0;    // to its end
    double cpu = 0;     // user and system time
    double peak_mb = 0;
    std::string out;
};

long long monotonic_ns()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Runs a child to its end and keeps what it wrote; ok only when it exits with 0.
// The time is from just before the spawn to the number it wrote, if any.
child_run run_child(const std::string &path, const std::vector<std::string> &arguments,
                    bool keep_messages)
{
    child_run result;
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    if (!keep_messages)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv{const_cast<char *>(path.c_str())};
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const long long started = monotonic_ns();
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[1]);
    if (spawned != 0) {
        ::close(pipe_ends[0]);
        return result;
    }

    // A child that never paints is killed, so that a broken one cannot hang CI.
    std::string out;
    char buffer[64];
    const long long deadline = started + 20 * 1000000000LL;
    for (;;) {
        pollfd ready{pipe_ends[0], POLLIN, 0};
        const long long left_ms = (deadline - monotonic_ns()) / 1000000;
        const int polled = left_ms > 0 ? ::poll(&ready, 1, int(left_ms)) : 0;
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        const ssize_t got = ::read(pipe_ends[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        out.append(buffer, std::size_t(got));
    }
    ::close(pipe_ends[0]);

    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return result;
    result.ok = true;
    result.wall = double(monotonic_ns() - started) / 1e9;
    result.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    result.out = out;
    result.peak_mb = double(usage.ru_maxrss) / 1024; // kilobytes on Linux
    const long long painted = std::strtoll(out.c_str(), nullptr, 10);
    if (painted > started)
        result.seconds = double(painted - started) / 1e9;
    return result;
}

child_run run_child(const char *name, const std::string &argument, bool keep_messages)
{
    std::vector<std::string> arguments;
    if (!argument.empty())
        arguments.push_back(argument);
    return run_child(child_folder + name, arguments, keep_messages);
}

struct child {
    const char *name;
    std::string argument;
};

// The plain copy's argument, Quillrank's pixels per twip, is set in main.
child children[] = {
    {"bench_start_up_quillrank", {}},
    {"bench_start_up_plain", {}},
    {"bench_start_up_empty", {}},
};
const char *const counter_names[] = {"quillrank", "plain", "empty"};

// Each iteration runs all three children, and its time is Quillrank's.
void start_up(benchmark::State &state)
{
    constexpr int count = std::size(children);
    std::vector<double> ms[count];
    std::vector<double> mb[count];
    for (auto _ : state) {
        // Each goes first in turn, so that none always finds the disk cache warmer.
        child_run done[count];
        for (int step = 0; step < count; ++step) {
            const int which = int((state.iterations() + step) % count);
            done[which] = run_child(children[which].name, children[which].argument, false);
        }
        bool ok = true;
        for (const child_run &run : done)
            ok = ok && run.ok && run.seconds > 0;
        if (!ok) {
            state.SkipWithError("a child failed; run it by hand to see why");
            break;
        }
        state.SetIterationTime(done[0].seconds);
        for (int i = 0; i < count; ++i) {
            ms[i].push_back(done[i].seconds * 1000);
            mb[i].push_back(done[i].peak_mb);
        }
    }
    for (int i = 0; i < count; ++i) {
        state.counters[std::string(counter_names[i]) + "_ms"] = median(ms[i]);
        state.counters[std::string(counter_names[i]) + "_MB"] = median(mb[i]);
    }
}

BENCHMARK(start_up)->UseManualTime()->Iterations(runs)->Unit(benchmark::kMillisecond);

// --screen-png of a score file, against a plain process doing the same (reading,
// decoding, drawing and writing the picture), and for scale against the same with
// QtWidgets loaded, as the program is; all write into a folder of their own, made in
// main. Empty when the real game files are missing.
std::vector<std::string> screen_png_arguments;
std::vector<std::string> plain_png_arguments;
std::string screen_png_folder;

std::string file_bytes(const std::string &path)
{
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char buffer[4096];
    for (ssize_t got; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, std::size_t(got));
    if (fd >= 0)
        ::close(fd);
    return bytes;
}

void screen_png(benchmark::State &state)
{
    if (screen_png_arguments.empty()) {
        state.SkipWithError("no game folder");
        return;
    }
    constexpr int count = 3;
    const char *const plain_children[] = {"bench_screen_png_plain", "bench_screen_png_widgets"};
    std::vector<double> cpu[count], wall[count], mb[count];
    for (auto _ : state) {
        child_run done[count];
        for (int step = 0; step < count; ++step) {
            const int which = int((state.iterations() + step) % count);
            done[which] = which == 0 ? run_child(QUILLRANK_PROGRAM, screen_png_arguments, false)
                                     : run_child(child_folder + plain_children[which - 1],
                                                 plain_png_arguments, false);
        }
        bool ok = true;
        for (const child_run &run : done)
            ok = ok && run.ok;
        if (!ok) {
            state.SkipWithError("a child failed; run it by hand to see why");
            break;
        }
        state.SetIterationTime(done[0].wall);
        for (int i = 0; i < count; ++i) {
            cpu[i].push_back(done[i].cpu * 1000);
            wall[i].push_back(done[i].wall * 1000);
            mb[i].push_back(done[i].peak_mb);
        }
    }
    const char *names[] = {"quillrank", "plain", "widgets"};
    for (int i = 0; i < count; ++i) {
        state.counters[std::string(names[i]) + "_cpu_ms"] = median(cpu[i]);
        state.counters[std::string(names[i]) + "_ms"] = median(wall[i]);
        state.counters[std::string(names[i]) + "_MB"] = median(mb[i]);
    }
}

BENCHMARK(screen_png)->UseManualTime()->Iterations(runs)->Unit(benchmark::kMillisecond);

// A score file of an episode 1 table for --screen-png, and the folder the pictures
// go to. False where the real episode 1 files are not there.
bool set_up_screen_png()
{
    const std::string games = std::string(QUILLRANK_GAMES_DIR) + "/keen1-shareware";
    if (::access((games + "/EGAHEAD.CK1").c_str(), R_OK) != 0) {
        std::printf("THE REAL EPISODE 1 FILES ARE NOT IN %s: --screen-png is not measured\n",
                    games.c_str());
        return false;
    }
    char folder[] = "bench-screen-png-XXXXXX";
    if (!::mkdtemp(folder))
        return false;
    const std::string scores = std::string(folder) + "/SCORES.CK1";
    unsigned char bytes[204] = {};
    for (int row = 0; row < 7; ++row) {
        const int score = 100000 - 1000 * row;
        std::memcpy(bytes + 4 * row, &score, 4); // little-endian, as on every target here
        bytes[28 + 2 * row] = (unsigned char)(row % 2);
        std::snprintf(reinterpret_cast<char *>(bytes + 112 + 13 * row), 13, "Player %d", row + 1);
    }
    const int fd = ::open(scores.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written = fd >= 0 && ::write(fd, bytes, sizeof bytes) == ssize_t(sizeof bytes);
    if (fd >= 0)
        ::close(fd);
    if (!written)
        return false;
    screen_png_arguments = {"--screen-png", std::string(folder) + "/screen.png", scores,
                            "--game-folder", games};
    plain_png_arguments = {std::string(folder) + "/plain.png", games, scores};
    screen_png_folder = folder;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The children are built next to this program.
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::fprintf(stderr, "cannot find this program's folder\n");
        return 1;
    }
    child_folder.assign(self, std::size_t(length));
    child_folder.erase(child_folder.rfind('/') + 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

    const child_run scale = run_child("bench_start_up_scale", {}, true);
    if (!scale.ok || std::strtod(scale.out.c_str(), nullptr) <= 0) {
        std::fprintf(stderr, "%sbench_start_up_scale did not tell the scale\n",
                     child_folder.c_str());
        return 1;
    }
    children[1].argument = scale.out.substr(0, scale.out.find('\n'));

    for (const child &c : children) {
        const child_run run = run_child(c.name, c.argument, true);
        if (!run.ok || run.seconds <= 0) {
            std::fprintf(stderr, "%s%s did not report its first paint\n", child_folder.c_str(),
                         c.name);
            return 1;
        }
    }

    if (set_up_screen_png()) {
        if (!run_child(QUILLRANK_PROGRAM, screen_png_arguments, true).ok ||
            !run_child(child_folder + "bench_screen_png_plain", plain_png_arguments, true).ok) {
            std::fprintf(stderr, "%s --screen-png or its plain peer failed\n", QUILLRANK_PROGRAM);
            return 1;
        }
        // The plain process must make the very picture the program makes.
        if (file_bytes(screen_png_arguments[1]) != file_bytes(plain_png_arguments[0])) {
            std::fprintf(stderr, "the plain process's picture is not the program's\n");
            return 1;
        }
    }

    quillrank::bench::median_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    using quillrank::bench::print_ratio;
    std::printf("\nmedians of %d runs each:\n", runs);
    print_ratio(reporter, "start-up to first paint / plain copy", "start_up", "quillrank_ms",
                "plain_ms", 1.05);
    print_ratio(reporter, "peak memory / plain copy", "start_up", "quillrank_MB", "plain_MB", 1.05);
    print_ratio(reporter, "start-up to first paint / empty window", "start_up", "quillrank_ms",
                "empty_ms", 0);
    print_ratio(reporter, "peak memory / empty window", "start_up", "quillrank_MB", "empty_MB", 0);
    print_ratio(reporter, "--screen-png CPU time / plain process", "screen_png", "quillrank_cpu_ms",
                "plain_cpu_ms", 1.05);
    print_ratio(reporter, "--screen-png to its end / plain process", "screen_png", "quillrank_ms",
                "plain_ms", 0);
    print_ratio(reporter, "--screen-png peak memory / plain process", "screen_png", "quillrank_MB",
                "plain_MB", 1.05);
    // What the program's windows library costs a process that never shows a window.
    print_ratio(reporter, "--screen-png CPU time / plain with QtWidgets", "screen_png",
                "quillrank_cpu_ms", "widgets_cpu_ms", 0);
    print_ratio(reporter, "--screen-png peak memory / plain with QtWidgets", "screen_png",
                "quillrank_MB", "widgets_MB", 0);
    benchmark::Shutdown();
    if (!screen_png_arguments.empty()) {
        for (const std::string &file :
             {screen_png_arguments[1], screen_png_arguments[2], plain_png_arguments[0]})
            ::unlink(file.c_str());
        ::rmdir(screen_png_folder.c_str());
    }
    return 0;
}

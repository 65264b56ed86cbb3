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
    double seconds = 0;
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
child_run run_child(const char *name, const std::string &argument, bool keep_messages)
{
    child_run result;
    const std::string path = child_folder + name;
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    if (!keep_messages)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv{const_cast<char *>(path.c_str())};
    if (!argument.empty())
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
    result.out = out;
    result.peak_mb = double(usage.ru_maxrss) / 1024; // kilobytes on Linux
    const long long painted = std::strtoll(out.c_str(), nullptr, 10);
    if (painted > started)
        result.seconds = double(painted - started) / 1e9;
    return result;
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
    benchmark::Shutdown();
    return 0;
}

// Quillrank's start-up to its first shown main window, against an empty Qt window's.
// Each run is a child process: bench_start_up_quillrank does what main does,
// bench_start_up_empty shows one empty QWidget; both report the end of their first
// paint and quit. A run's time is from just before the spawn to that report, so it
// holds loading the program and Qt, the application, the window and its paint, but
// not the exit. Its peak memory is the child's ru_maxrss from wait4().
//
// The two children take turns, 11 runs each (after one run each to warm the disk
// cache, whose messages are kept so that a broken child shows why); the medians are
// printed as ratios. Goal: within 1.2 times the empty window, in time and memory.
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

constexpr int runs = 11;

std::string child_folder;

struct child_run {
    bool ok = false;
    double seconds = 0;
    double peak_mb = 0;
};

long long monotonic_ns()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

child_run run_child(const char *name, bool keep_messages)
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
    char *argv[] = {const_cast<char *>(path.c_str()), nullptr};

    pid_t pid = 0;
    const long long started = monotonic_ns();
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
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
    const long long painted = std::strtoll(out.c_str(), nullptr, 10);
    if (painted <= started)
        return result;
    result.ok = true;
    result.seconds = double(painted - started) / 1e9;
    result.peak_mb = double(usage.ru_maxrss) / 1024; // kilobytes on Linux
    return result;
}

const char *const quillrank_child = "bench_start_up_quillrank";
const char *const empty_child = "bench_start_up_empty";

// Each iteration runs both children, and its time is Quillrank's.
void start_up(benchmark::State &state)
{
    std::vector<double> quillrank_ms, empty_ms, quillrank_mb, empty_mb;
    for (auto _ : state) {
        // Each goes first every other time, so neither always finds the disk cache warmer.
        const bool empty_first = state.iterations() % 2 == 0;
        const child_run first = run_child(empty_first ? empty_child : quillrank_child, false);
        const child_run second = run_child(empty_first ? quillrank_child : empty_child, false);
        if (!first.ok || !second.ok) {
            state.SkipWithError("a child failed; run it by hand to see why");
            break;
        }
        const child_run &quillrank = empty_first ? second : first;
        const child_run &empty = empty_first ? first : second;
        state.SetIterationTime(quillrank.seconds);
        quillrank_ms.push_back(quillrank.seconds * 1000);
        empty_ms.push_back(empty.seconds * 1000);
        quillrank_mb.push_back(quillrank.peak_mb);
        empty_mb.push_back(empty.peak_mb);
    }
    state.counters["quillrank_ms"] = median(quillrank_ms);
    state.counters["empty_ms"] = median(empty_ms);
    state.counters["quillrank_MB"] = median(quillrank_mb);
    state.counters["empty_MB"] = median(empty_mb);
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

    for (const char *child : {empty_child, quillrank_child}) {
        if (!run_child(child, true).ok) {
            std::fprintf(stderr, "%s%s did not report its first paint\n", child_folder.c_str(),
                         child);
            return 1;
        }
    }

    quillrank::bench::median_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nmedians of %d runs each, against the empty window:\n", runs);
    quillrank::bench::print_ratio(reporter, "start-up to first paint", "start_up", "quillrank_ms",
                                  "empty_ms", 1.2);
    quillrank::bench::print_ratio(reporter, "peak memory", "start_up", "quillrank_MB", "empty_MB",
                                  1.2);
    benchmark::Shutdown();
    return 0;
}

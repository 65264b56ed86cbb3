#pragma once

// Shared by the benchmarks. The window, start-up and completion benchmarks alternate
// the thing measured with its floor, so that a busy moment of the machine falls on
// both alike, and report the median of each as a counter (a slow first show would
// drag a mean); median_reporter keeps those counters and prints each pair as a ratio.
// The score file and screen benchmarks time the two as separate benchmarks;
// time_reporter keeps their times.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace quillrank::bench {

inline double median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    const auto middle = samples.begin() + samples.size() / 2;
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

// Whether a run stands for its benchmark: with repetitions the median of them, else
// its first run that did not fail (seen: one has been kept already).
inline bool stands_for_benchmark(const benchmark::BenchmarkReporter::Run &run, bool seen)
{
    using Run = benchmark::BenchmarkReporter::Run;
    if (run.error_occurred)
        return false;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    return median || (run.run_type == Run::RT_Iteration && !seen);
}

// Prints as usual and keeps each benchmark's counters for the ratios; with
// repetitions, the median of the repetitions stands for the benchmark.
class median_reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::map<std::string, double>> values;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const std::string name = run.run_name.function_name;
            if (!stands_for_benchmark(run, values.contains(name)))
                continue;
            for (const auto &[counter, value] : run.counters)
                values[name][counter] = value.value;
        }
    }

    double value(const std::string &name, const std::string &counter) const
    {
        const auto run = values.find(name);
        if (run == values.end())
            return 0;
        const auto found = run->second.find(counter);
        return found == run->second.end() ? 0 : found->second;
    }
};

// The ratio of two counters of one run, measured against floor; prints nothing for
// a run that is missing or failed. A goal of 0 prints the ratio for information.
inline void print_ratio(const median_reporter &reporter, const std::string &label,
                        const std::string &run, const std::string &measured,
                        const std::string &floor, double goal)
{
    const double a = reporter.value(run, measured);
    const double b = reporter.value(run, floor);
    if (a <= 0 || b <= 0)
        return;
    const double ratio = a / b;
    if (goal <= 0) {
        std::printf("%-42s %6.2f\n", label.c_str(), ratio);
        return;
    }
    std::printf("%-42s %6.2f (goal %.2f)%s\n", label.c_str(), ratio, goal,
                ratio <= goal ? "" : "  OVER GOAL");
}

struct time_pair {
    double measured;
    double floor;
};

// Prints as usual and keeps each benchmark's time per iteration (real time, in its
// unit) for the ratios; with repetitions, the median stands for the benchmark.
class time_reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;

    // Colours only on a terminal, so that a log stays readable.
    time_reporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const std::string name = run.run_name.function_name;
            if (stands_for_benchmark(run, times.contains(name)))
                times[name] = run.GetAdjustedRealTime();
        }
    }

    // The times of measured and of its floor; none where either is missing or the
    // floor took no time.
    std::optional<time_pair> pair(const std::string &measured, const std::string &floor) const
    {
        const auto a = times.find(measured);
        const auto b = times.find(floor);
        if (a == times.end() || b == times.end() || b->second <= 0)
            return std::nullopt;
        return time_pair{a->second, b->second};
    }
};

} // namespace quillrank::bench

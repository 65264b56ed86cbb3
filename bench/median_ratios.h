#pragma once

// Shared by the window and start-up benchmarks. Each benchmark alternates the thing
// measured with its floor, so that a busy moment of the machine falls on both alike,
// and reports the median of each as a counter (a slow first show would drag a mean);
// the reporter keeps those counters and prints each pair as a ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace quillrank::bench {

inline double median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    const auto middle = samples.begin() + samples.size() / 2;
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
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
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const std::string name = run.run_name.function_name;
            if (!median && !(run.run_type == Run::RT_Iteration && !values.contains(name)))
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

} // namespace quillrank::bench

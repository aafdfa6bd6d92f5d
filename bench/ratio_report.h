// Runs the benchmarks and prints each figure as a ratio of its baseline from the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>

namespace teshhd::bench {

struct Ratio {
    const char* figure;   // a benchmark's name; "Name/*" for each argument of Name
    const char* baseline; // the benchmark it is compared with
    double goal = 0;      // 0: no goal
    const char* note = nullptr;
    // The goal is "at least `goal` times faster than the baseline" (the ratio printed is
    // baseline / figure); otherwise "at most `goal` times the baseline".
    bool faster = false;
};

// Prints each run as the console reporter does and keeps the real times.
class TimesReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

// Runs what the command line selects; exits 1 when a goal was missed.
inline int runWithRatios(int argc, char** argv, std::initializer_list<Ratio> ratios) {
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& times = reporter.times;
    int status = EXIT_SUCCESS;
    std::printf("\n");
    for (const Ratio& r : ratios) {
        const auto base = times.find(r.baseline);
        if (base == times.end() || base->second <= 0) continue;
        for (const auto& [name, t] : times) {
            const std::string figure = r.figure;
            const bool all = figure.size() >= 2 && figure.compare(figure.size() - 2, 2, "/*") == 0;
            const bool match =
                all ? name.compare(0, figure.size() - 1, figure, 0, figure.size() - 1) == 0
                    : name == figure;
            if (!match || name == r.baseline || t <= 0) continue;
            const double ratio = r.faster ? base->second / t : t / base->second;
            std::printf("%-26s %9.3f ms  vs %-22s %9.3f ms  %s %6.2f", name.c_str(), t, r.baseline,
                        base->second, r.faster ? "faster" : "ratio", ratio);
            if (r.goal > 0) {
                const bool met = r.faster ? ratio >= r.goal : ratio <= r.goal;
                std::printf("  (goal %s %gx: %s)", r.faster ? "at least" : "at most", r.goal,
                            met ? "met" : "NOT met");
                if (!met) status = EXIT_FAILURE;
            }
            if (r.note) std::printf("  (%s)", r.note);
            std::printf("\n");
        }
    }
    benchmark::Shutdown();
    return status;
}

} // namespace teshhd::bench

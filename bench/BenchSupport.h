#pragma once
// What the benchmarks share: the fastest of five runs as each figure, and ratios of
// framework times over the raw library's times printed after the runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The machine may be busy: each figure is the fastest of five runs, the least disturbed one.
inline void measure(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double>& times) {
            return *std::min_element(times.begin(), times.end());
        });
}

// Remembers each benchmark's fastest time so the ratios can be printed after the runs.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios(const char* title, const std::vector<std::pair<const char*, const char*>>& pairs) const
    {
        std::printf("\n%s\n", title);
        for (const auto& [framework, raw] : pairs) {
            const auto a = m_times.find(framework);
            const auto b = m_times.find(raw);
            if (a == m_times.end() || b == m_times.end() || b->second <= 0)
                continue;
            std::printf("%-22s / %-9s = %.2fx\n", framework, raw, a->second / b->second);
        }
    }

    // The fastest time of a benchmark in its own unit; 0 when it did not run.
    double fastest(const std::string& name) const
    {
        const auto found = m_times.find(name);
        return found == m_times.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace bench

#pragma once
// What the benchmarks share: the median CPU time of five runs as each figure, measured on a warm
// heap, and ratios of framework times over the raw library's times printed after the runs.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Both sides of a ratio run on the same warm heap: the C library keeps freed memory for the next
// round instead of handing large blocks back to the system (and faulting them in again), which
// would charge one side for page faults the other escapes.
inline void warmHeap()
{
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

inline void measure(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

// Remembers each benchmark's median CPU time so the ratios can be printed after the runs.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_times[nameOf(run)] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // The median CPU time of a benchmark (by its full name), or a negative number when it did not run.
    double time(const std::string& name) const
    {
        const auto found = m_times.find(name);
        return found == m_times.end() ? -1.0 : found->second;
    }

    void printRatios(const char* title, const std::vector<std::pair<const char*, const char*>>& pairs) const
    {
        std::printf("\n%s\n", title);
        for (const auto& [framework, raw] : pairs) {
            const double a = time(framework);
            const double b = time(raw);
            if (a < 0 || b <= 0)
                continue;
            std::printf("%-24s / %-16s = %.2fx\n", framework, raw, a / b);
        }
    }

private:
    static std::string nameOf(const Run& run)
    {
        const auto& name = run.run_name;
        return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
    }

    std::map<std::string, double> m_times;
};

} // namespace bench

#pragma once
// What the benchmarks share: nine runs of each, the fastest (real time) and the median (CPU time)
// kept as its figures, an optional warm heap, and ratios of framework times over the raw library's
// times printed after the runs. A target is judged by the ratio of the median CPU times; where the
// work runs on other threads (Qt's thread pool paints large images), both sides are measured with
// the process's CPU time (measureAllThreads), and where it waits on another process (a server), with
// real time on a pinned core (measureRealTime).

#include <Core/testing/CpuTime.h>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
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

// Nine runs; the fastest is the least disturbed one, the median the steadier figure. Five let a burst
// of the machine's other work that lands on three runs of one side move a ratio by half.
inline void measure(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double>& times) {
            return *std::min_element(times.begin(), times.end());
        });
}

// Nine runs, charged with the CPU time of every thread of the process: for work Qt hands to its
// thread pool, which the calling thread's time would hide. Give the baseline the same.
inline void measureAllThreads(benchmark::internal::Benchmark* benchmark)
{
    measure(benchmark);
    benchmark->MeasureProcessCPUTime();
}

// Nine runs, judged by real time: for work that waits on a server or another process, whose CPU
// time neither thread shows. Run pinned to one core (taskset), so the real time is the work's.
inline void measureRealTime(benchmark::internal::Benchmark* benchmark)
{
    measure(benchmark);
    benchmark->UseRealTime();
}

// Remembers each benchmark's figures so the ratios can be printed after the runs.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate)
                continue;
            if (run.aggregate_name == "min") {
                m_fastest[run.run_name.function_name] = run.GetAdjustedRealTime();
                m_fastest[nameOf(run)] = run.GetAdjustedRealTime();
            } else if (run.aggregate_name == "median") {
                m_median[nameOf(run)] = run.GetAdjustedCPUTime();
                m_medianReal[nameOf(run)] = run.GetAdjustedRealTime();
                if (run.run_name.time_type.find("real_time") != std::string::npos)
                    m_realTimed.insert(nameOf(run));
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Ratios of the median CPU times (median real times for benchmarks measured in real time), the
    // figure a target is judged by, with the ratio of the fastest real-time runs beside it.
    void printRatios(const char* title, const std::vector<std::pair<const char*, const char*>>& pairs) const
    {
        std::printf("\n%s\n", title);
        for (const auto& [framework, raw] : pairs) {
            const double a = medianOf(framework);
            const double b = medianOf(raw);
            if (a <= 0 || b <= 0)
                continue;
            const double fastestA = find(m_fastest, framework);
            const double fastestB = find(m_fastest, raw);
            std::printf("%-24s / %-16s = %.2fx median %s (fastest real time %.2fx)\n", framework, raw, a / b,
                        m_realTimed.count(framework) ? "real time" : "CPU time",
                        fastestB > 0 ? fastestA / fastestB : 0.0);
        }
    }

    // Ratios of the median CPU times (median real times for benchmarks measured in real time).
    void printMedianRatios(const char* title, const std::vector<std::pair<const char*, const char*>>& pairs) const
    {
        printRatios(title, pairs);
    }

    // The fastest time of a benchmark in its own unit; 0 when it did not run.
    double fastest(const std::string& name) const { return find(m_fastest, name); }
    // The median CPU time of a benchmark (by its name with its arguments); 0 when it did not run.
    // For a benchmark measured in real time, its median real time.
    double median(const std::string& name) const { return medianOf(name); }

private:
    static std::string nameOf(const Run& run)
    {
        const auto& name = run.run_name;
        return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
    }

    static double find(const std::map<std::string, double>& times, const std::string& name)
    {
        const auto found = times.find(name);
        return found == times.end() ? 0.0 : found->second;
    }

    double medianOf(const std::string& name) const
    {
        return find(m_realTimed.count(name) ? m_medianReal : m_median, name);
    }

    std::map<std::string, double> m_fastest;
    std::map<std::string, double> m_median;
    std::map<std::string, double> m_medianReal;
    std::set<std::string> m_realTimed;
};

// Reads the command line. Repetitions of all benchmarks run in random turns unless the command line
// says otherwise: a measured case and its baseline then share whatever the machine's other work does
// to the caches and the clock during the run, instead of one of them meeting it alone.
inline void initialize(int* argc, char** argv)
{
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + *argc);
    const bool chosen = std::any_of(arguments.begin(), arguments.end(), [](const char* argument) {
        return std::string(argument).rfind("--benchmark_enable_random_interleaving", 0) == 0;
    });
    if (!chosen && !arguments.empty())
        arguments.insert(arguments.begin() + 1, interleaving);
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    // What the library did not take stays for the caller's check, in the caller's own array.
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (arguments[std::size_t(i)] != interleaving)
            argv[kept++] = arguments[std::size_t(i)];
    *argc = kept;
}

// Runs the benchmarks the command line selects on a warm heap: intro prints what is measured,
// report the figures after the runs.
template <class Intro, class Report>
int runOnWarmHeap(int argc, char** argv, Intro&& intro, Report&& report)
{
    warmHeap();
    initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    intro();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    report(reporter);
    benchmark::Shutdown();
    return 0;
}

// The high-water mark of this process's resident memory (VmHWM), in KB; -1 when it cannot be read.
inline long ownPeakKilobytes()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    long kilobytes = -1;
    char line[256];
    while (status && std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1)
            break;
    if (status)
        std::fclose(status);
    return kilobytes;
}

// The engine outputs taken between two states of one engine, found by stepping a copy of the first.
inline long outputsTaken(std::minstd_rand from, const std::minstd_rand& to)
{
    long steps = 0;
    while (from != to) {
        from();
        ++steps;
    }
    return steps;
}

// The calling thread's CPU time: a call is not charged for the time the machine's other work
// takes the processor away.
inline double threadMilliseconds()
{
    return JXV::threadCpuMilliseconds();
}

// Milliseconds of each call, and the raw engine outputs all calls took.
struct CallTimes
{
    std::vector<double> milliseconds;
    long outputs = 0;

    double median() const
    {
        std::vector<double> sorted = milliseconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double slowest() const { return *std::max_element(milliseconds.begin(), milliseconds.end()); }
};

// The median of the milliseconds each call reports timing itself, the calls taking turns for
// `rounds` rounds (in reverse order every other round) after one untimed round. The host slows for
// stretches of seconds: in half-second repetitions of one case at a time such a stretch can fall on
// several repetitions of one side only, in turns it falls on both. A call times only its own part,
// so that what it must set up first (a fresh graph, an exercise) stays outside.
inline std::vector<double> medianOfTimedInTurns(int rounds, const std::vector<std::function<double()>>& calls)
{
    std::vector<CallTimes> times(calls.size());
    for (int round = -1; round < rounds; ++round) {
        for (std::size_t turn = 0; turn < calls.size(); ++turn) {
            const std::size_t call = round % 2 == 0 ? turn : calls.size() - 1 - turn;
            const double took = calls[call]();
            if (round >= 0)
                times[call].milliseconds.push_back(took);
        }
    }
    std::vector<double> medians;
    for (const CallTimes& each : times)
        medians.push_back(each.median());
    return medians;
}

// One ratio of two medians from calls in turns, in the reporter's form, with both medians.
inline void printRatioOfMedians(const std::string& measured, double a, const std::string& baseline, double b)
{
    std::printf("%-24s / %-16s = %.2fx median CPU time (%.3f ms / %.3f ms)\n", measured.c_str(), baseline.c_str(),
                a / b, a, b);
}

// The same for calls timed whole with the thread's CPU time.
inline std::vector<double> medianMillisecondsInTurns(int rounds, const std::vector<std::function<void()>>& calls)
{
    std::vector<std::function<double()>> timed;
    for (const auto& call : calls)
        timed.push_back([&call] {
            const double start = threadMilliseconds();
            call();
            return threadMilliseconds() - start;
        });
    return medianOfTimedInTurns(rounds, timed);
}

// Times each call alone, the engine seeded anew before each (1, 2, ...).
inline CallTimes timeCalls(int calls, std::minstd_rand& engine, const std::function<void()>& call)
{
    CallTimes times;
    for (int i = 0; i < calls; ++i) {
        engine.seed(static_cast<std::uint32_t>(i + 1));
        const std::minstd_rand before = engine;
        const double start = threadMilliseconds();
        call();
        times.milliseconds.push_back(threadMilliseconds() - start);
        times.outputs += outputsTaken(before, engine);
    }
    return times;
}

// The time the raw engine takes for the outputs, per call.
inline double rawMilliseconds(long outputs, int calls)
{
    std::minstd_rand engine(1);
    std::uint64_t sum = 0;
    const double start = threadMilliseconds();
    for (long i = 0; i < outputs; ++i)
        sum += engine();
    const double took = threadMilliseconds() - start;
    benchmark::DoNotOptimize(sum);
    return took / calls;
}

} // namespace bench

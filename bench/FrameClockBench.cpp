// Ten-and-twenty frames and clock times: generation call by call beside the raw engine draws each
// call took, and writing and reading a thousand exercises per kind over raw JSON.

#include "ExerciseBenchSupport.h"

#include <Drillforge/TenTwentyFrame/TenTwentyFrameDrillforge.h>
#include <Drillforge/Time/TimeDrillforge.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace JXV;
using namespace bench;
using exercise::TenTwentyFrameExerciseConfig;
using exercise::TimeExerciseConfig;

TenTwentyFrameExerciseConfig twentyWithoutOverrun()
{
    TenTwentyFrameExerciseConfig config;
    config.setNumberOfPoints(20);
    config.setNumberSpace(20);
    config.setArithmeticOperation(exercise::ArithmeticOperation::Subtraction);
    config.setDecadidOverrunAllowed(false);
    config.setVisibilityScheme(TenTwentyFrameExerciseConfig::VisibilityScheme::FindOperandAndItsPoints);
    return config;
}

TimeExerciseConfig twoLabels()
{
    TimeExerciseConfig config;
    config.setShowTwoTimeLabels(true);
    config.setVisibilityScheme(TimeExerciseConfig::VisibilityScheme::CompleteOtherLabel);
    config.setTimeValueRestrictions(TimeExerciseConfig::TimeValueRestriction::FiveMinutes);
    return config;
}

// The slowest calls timed again from their own seeds, five times each, keeping each one's fastest
// run: what a call itself costs, apart from a disturbance of the machine during its first run.
double slowestOnRerun(const CallTimes& times, const std::function<void()>& call)
{
    std::vector<std::size_t> order(times.milliseconds.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return times.milliseconds[a] > times.milliseconds[b]; });
    double slowest = 0.0;
    for (std::size_t k = 0; k < std::min<std::size_t>(20, order.size()); ++k) {
        double fastest = times.milliseconds[order[k]];
        for (int run = 0; run < 5; ++run) {
            sharedEngine().seed(static_cast<std::uint32_t>(order[k] + 1));
            const double start = threadMilliseconds();
            call();
            fastest = std::min(fastest, threadMilliseconds() - start);
        }
        slowest = std::max(slowest, fastest);
    }
    return slowest;
}

void printTimes(const char* name, int calls, const std::function<void()>& call)
{
    const CallTimes times = timeCalls(calls, call);
    std::printf("  %-22s median %.2f us, slowest %.1f us (%.1f us on a rerun of the 20 slowest); %.1f engine "
                "outputs per call (raw %.3f us)\n",
                name, times.median() * 1e3, times.slowest() * 1e3, slowestOnRerun(times, call) * 1e3,
                static_cast<double>(times.outputs) / calls, rawMilliseconds(times.outputs, calls) * 1e3);
}

void reportGeneration()
{
    const int calls = 10000;
    const generator::TenTwentyFrameDrillforge frames;
    std::printf("\nTen-and-twenty frame generate, thread CPU time per call (target: median <= 50 us, no call above "
                "1 ms)\n");
    for (const auto& [name, config] : {std::pair{"default", TenTwentyFrameExerciseConfig()},
                                       std::pair{"20, minus, no overrun", twentyWithoutOverrun()}})
        printTimes(name, calls, [&] { benchmark::DoNotOptimize(frames.generate(config)); });

    const generator::TimeDrillforge clocks;
    std::printf("\nClock time generate, thread CPU time per call (target: median <= 10 us, no call above 1 ms)\n");
    for (const auto& [name, config] :
         {std::pair{"default", TimeExerciseConfig()}, std::pair{"two labels, 5 minutes", twoLabels()}})
        printTimes(name, calls, [&] { benchmark::DoNotOptimize(clocks.generate(config)); });
}

const std::vector<std::string>& frameTexts()
{
    return exerciseTexts<generator::TenTwentyFrameDrillforge>(twentyWithoutOverrun());
}

const std::vector<std::string>& clockTexts()
{
    return exerciseTexts<generator::TimeDrillforge>(twoLabels());
}

void FrameWrite(benchmark::State& state) { writeExercises<exercise::TenTwentyFrameExercise>(state, frameTexts()); }
void FrameRead(benchmark::State& state) { readExercises<exercise::TenTwentyFrameExercise>(state, frameTexts()); }
void FrameRawDump(benchmark::State& state) { rawDump(state, frameTexts()); }
void FrameRawParse(benchmark::State& state) { rawParse(state, frameTexts()); }
void ClockWrite(benchmark::State& state) { writeExercises<exercise::TimeExercise>(state, clockTexts()); }
void ClockRead(benchmark::State& state) { readExercises<exercise::TimeExercise>(state, clockTexts()); }
void ClockRawDump(benchmark::State& state) { rawDump(state, clockTexts()); }
void ClockRawParse(benchmark::State& state) { rawParse(state, clockTexts()); }

BENCHMARK(FrameWrite)->Apply(bench::measure);
BENCHMARK(FrameRawDump)->Apply(bench::measure);
BENCHMARK(FrameRead)->Apply(bench::measure);
BENCHMARK(FrameRawParse)->Apply(bench::measure);
BENCHMARK(ClockWrite)->Apply(bench::measure);
BENCHMARK(ClockRawDump)->Apply(bench::measure);
BENCHMARK(ClockRead)->Apply(bench::measure);
BENCHMARK(ClockRawParse)->Apply(bench::measure);

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv, [] { std::printf("1,000 exercises per kind written and read, beside raw JSON\n"); },
        [](const bench::RatioReporter& reporter) {
            reporter.printRatios("Exercises over raw JSON, fastest runs (target: within 4x):",
                                 {{"FrameWrite", "FrameRawDump"},
                                  {"FrameRead", "FrameRawParse"},
                                  {"ClockWrite", "ClockRawDump"},
                                  {"ClockRead", "ClockRawParse"}});
            reportGeneration();
        });
}

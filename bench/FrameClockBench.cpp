// Ten-and-twenty frames and clock times: generation call by call beside the raw engine draws each
// call took, and writing and reading a thousand exercises per kind over raw JSON.

#include "ExerciseBenchSupport.h"

#include <Drillforge/TenTwentyFrame/TenTwentyFrameDrillforge.h>
#include <Drillforge/Time/TimeDrillforge.h>

#include <cstdio>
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

void printTimes(const char* name, const CallTimes& times, int calls)
{
    std::printf("  %-22s median %.2f us, slowest %.1f us; %.1f engine outputs per call (raw %.3f us)\n", name,
                times.median() * 1e3, times.slowest() * 1e3, static_cast<double>(times.outputs) / calls,
                rawMilliseconds(times.outputs, calls) * 1e3);
}

void reportGeneration()
{
    const int calls = 10000;
    const generator::TenTwentyFrameDrillforge frames;
    std::printf("\nTen-and-twenty frame generate, thread CPU time per call (target: median <= 50 us, no call above "
                "1 ms)\n");
    for (const auto& [name, config] : {std::pair{"default", TenTwentyFrameExerciseConfig()},
                                       std::pair{"20, minus, no overrun", twentyWithoutOverrun()}})
        printTimes(name, timeCalls(calls, [&] { benchmark::DoNotOptimize(frames.generate(config)); }), calls);

    const generator::TimeDrillforge clocks;
    std::printf("\nClock time generate, thread CPU time per call (target: median <= 10 us, no call above 1 ms)\n");
    for (const auto& [name, config] :
         {std::pair{"default", TimeExerciseConfig()}, std::pair{"two labels, 5 minutes", twoLabels()}})
        printTimes(name, timeCalls(calls, [&] { benchmark::DoNotOptimize(clocks.generate(config)); }), calls);
}

const std::vector<std::string>& frameTexts()
{
    return textsOf<generator::TenTwentyFrameDrillforge>(twentyWithoutOverrun());
}

const std::vector<std::string>& clockTexts()
{
    return textsOf<generator::TimeDrillforge>(twoLabels());
}

void FrameWrite(benchmark::State& state) { Write<exercise::TenTwentyFrameExercise>(state, frameTexts()); }
void FrameRead(benchmark::State& state) { Read<exercise::TenTwentyFrameExercise>(state, frameTexts()); }
void FrameRawDump(benchmark::State& state) { RawDump(state, frameTexts()); }
void FrameRawParse(benchmark::State& state) { RawParse(state, frameTexts()); }
void ClockWrite(benchmark::State& state) { Write<exercise::TimeExercise>(state, clockTexts()); }
void ClockRead(benchmark::State& state) { Read<exercise::TimeExercise>(state, clockTexts()); }
void ClockRawDump(benchmark::State& state) { RawDump(state, clockTexts()); }
void ClockRawParse(benchmark::State& state) { RawParse(state, clockTexts()); }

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

// Arrow images and number comparisons: generation call by call beside the raw engine draws each
// call took, and writing and reading a thousand exercises per kind over raw JSON.

#include "ExerciseBenchSupport.h"

#include <Drillforge/ArrowImage/ArrowImageDrillforge.h>
#include <Drillforge/NumberComparison/NumberComparisonDrillforge.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace JXV;
using namespace bench;
using exercise::ArrowImageExerciseConfig;
using exercise::NumberComparisonExerciseConfig;

// Used for both the "Mixed, 8 values" timing row and the arrow JSON texts, so a change here shifts
// the generation figures and the write and read ratios together.
ArrowImageExerciseConfig mixedEight()
{
    ArrowImageExerciseConfig config;
    config.setNumberSpace(1000);
    config.setBothDirections(true);
    config.setVisibilityScheme(ArrowImageExerciseConfig::VisibilityScheme::Mixed);
    config.setRandomNumValues(false);
    config.setNumValues(8);
    return config;
}

// The count of 30 is repeated as text in the heading that reportGeneration prints, so the two must
// change together.
NumberComparisonExerciseConfig comparisonOf(int numberSpace, bool zero)
{
    NumberComparisonExerciseConfig config;
    config.setExerciseCount(30);
    config.setNumberSpace(numberSpace);
    config.setAllowZero(zero);
    return config;
}

// Times calls directly through timeCalls instead of registering benchmarks, because it needs the
// slowest single call and the first one as well as the median. The targets are only printed;
// nothing here checks them.
void reportGeneration()
{
    const generator::ArrowImageDrillforge arrows;
    std::printf("\nArrow image generate, thread CPU time per call (target: median <= 0.1 ms, no call above 2 ms)\n");
    for (const auto& [name, config] :
         {std::pair{"default", ArrowImageExerciseConfig()}, std::pair{"Mixed, 8 values", mixedEight()}}) {
        const int calls = 10000;
        // times.outputs is the total over all calls, hence the division when printing: 25,000
        // outputs over 10,000 calls print as 2.5. The cast to double keeps that fraction.
        const CallTimes times = timeCalls(calls, [&] { benchmark::DoNotOptimize(arrows.generate(config)); });
        std::printf("  %-16s median %.4f ms, slowest %.3f ms; %.1f engine outputs per call (raw %.5f ms)\n", name,
                    times.median(), times.slowest(), static_cast<double>(times.outputs) / calls,
                    rawMilliseconds(times.outputs, calls));
    }

    const generator::NumberComparisonDrillforge comparisons;
    std::printf("\nNumber comparison generate, 30 tasks, thread CPU time (target: warm <= 20 ms, first call <= 200 ms)\n");
    for (const int numberSpace : {100, 10000, 1000000}) {
        for (const bool zero : {false, true}) {
            const NumberComparisonExerciseConfig config = comparisonOf(numberSpace, zero);
            // Must run before the warm calls with the same config, or the one-off cost of a first
            // call would be hidden. The generator is shared by all six combinations and the loop
            // resets nothing, so "first" means first for this config, not for a fresh generator.
            const CallTimes first = timeCalls(1, [&] { benchmark::DoNotOptimize(comparisons.generate(config)); });
            const int calls = 200;
            // A separate series of 200, so the first call enters neither the warm median nor the
            // slowest value.
            const CallTimes warm = timeCalls(calls, [&] { benchmark::DoNotOptimize(comparisons.generate(config)); });
            std::printf("  ns %-8d zero %d: first %.3f ms, warm median %.3f ms, slowest %.3f ms; %.0f engine "
                        "outputs per call (raw %.4f ms)\n",
                        numberSpace, zero ? 1 : 0, first.milliseconds.front(), warm.median(), warm.slowest(),
                        static_cast<double>(warm.outputs) / calls, rawMilliseconds(warm.outputs, calls));
        }
    }
}


// All four arrow benchmarks take this one list, so each ratio compares work on the same JSON.
const std::vector<std::string>& arrowTexts()
{
    return exerciseTexts<generator::ArrowImageDrillforge>(mixedEight());
}

const std::vector<std::string>& comparisonTexts()
{
    return exerciseTexts<generator::NumberComparisonDrillforge>(comparisonOf(10000, false));
}


void ArrowWrite(benchmark::State& state) { writeExercises<exercise::ArrowImageExercise>(state, arrowTexts()); }
void ArrowRead(benchmark::State& state) { readExercises<exercise::ArrowImageExercise>(state, arrowTexts()); }
// Gets the same texts but no exercise type, so what ArrowWrite costs beyond it is the price of the
// exercise classes.
void ArrowRawDump(benchmark::State& state) { rawDump(state, arrowTexts()); }
void ArrowRawParse(benchmark::State& state) { rawParse(state, arrowTexts()); }
void ComparisonWrite(benchmark::State& state) { writeExercises<exercise::NumberComparisonExercise>(state, comparisonTexts()); }
void ComparisonRead(benchmark::State& state) { readExercises<exercise::NumberComparisonExercise>(state, comparisonTexts()); }
void ComparisonRawDump(benchmark::State& state) { rawDump(state, comparisonTexts()); }
void ComparisonRawParse(benchmark::State& state) { rawParse(state, comparisonTexts()); }

// The function name becomes the benchmark's name, which main looks up as a string; renaming a
// function means changing its pair there too.
BENCHMARK(ArrowWrite)->Apply(bench::measure);
BENCHMARK(ArrowRawDump)->Apply(bench::measure);
BENCHMARK(ArrowRead)->Apply(bench::measure);
BENCHMARK(ArrowRawParse)->Apply(bench::measure);
BENCHMARK(ComparisonWrite)->Apply(bench::measure);
BENCHMARK(ComparisonRawDump)->Apply(bench::measure);
BENCHMARK(ComparisonRead)->Apply(bench::measure);
BENCHMARK(ComparisonRawParse)->Apply(bench::measure);

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv, [] { std::printf("1,000 exercises per kind written and read, beside raw JSON\n"); },
        [](const bench::RatioReporter& reporter) {
            // Each pair names the exercise side first and its raw counterpart second: 8 ms against
            // 2 ms gives 4x, just at the target.
            reporter.printRatios("Exercises over raw JSON (target: within 4x):",
                                 {{"ArrowWrite", "ArrowRawDump"},
                                  {"ArrowRead", "ArrowRawParse"},
                                  {"ComparisonWrite", "ComparisonRawDump"},
                                  {"ComparisonRead", "ComparisonRawParse"}});
            // Comes after the ratios are printed, so its thousands of generate calls cannot
            // disturb them.
            reportGeneration();
        });
}

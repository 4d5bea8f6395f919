// The generator library's draws: each uniform draw beside the raw engine outputs it consumes (target
// at most 2x per output), a formula-based draw, and the statistics of a 10-character formula, whose
// first computation must stay within 1 ms. Then the thread CPU time of generations whose terms can
// hardly or never be met (target: none above 50 ms), with how many of the calls found nothing.

#include "BenchSupport.h"

#include <Drillforge/FormulaBasedNumber.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/PartialWrittenMethod/PartialWrittenMethodDrillforge.h>
#include <Drillforge/testing/SlowSettings.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace JXV::generator;

constexpr int kDraws = 1000000;
constexpr std::uint32_t kSeed = 20240601;

std::minstd_rand& sharedEngine()
{
    return MathUtils::DefaultRandomEngineProvider::instance().engine();
}

struct DrawRange
{
    std::int32_t lo;
    std::int32_t hi;
};

constexpr DrawRange kDie{1, 6};
constexpr DrawRange kPercent{0, 99};
constexpr DrawRange kFull{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};

// The engine outputs kDraws draws over range take from the seeded state.
long outputsOf(DrawRange range)
{
    std::minstd_rand engine(kSeed);
    for (int i = 0; i < kDraws; ++i)
        MathUtils::randomValue(range.lo, range.hi, engine);
    std::minstd_rand counter(kSeed);
    long outputs = 0;
    while (counter != engine) {
        counter();
        ++outputs;
    }
    return outputs;
}

// kDraws draws over range from the shared engine, seeded as every run starts.
void drawOnce(DrawRange range)
{
    sharedEngine().seed(kSeed);
    std::int64_t sum = 0;
    for (int i = 0; i < kDraws; ++i)
        sum += MathUtils::randomValue(range.lo, range.hi);
    benchmark::DoNotOptimize(sum);
}

// The raw engine outputs those draws take.
void rawOnce(long outputs)
{
    std::minstd_rand engine(kSeed);
    std::uint64_t sum = 0;
    for (long i = 0; i < outputs; ++i)
        sum += engine();
    benchmark::DoNotOptimize(sum);
}

// Each range's draws and its raw outputs, all six in turns: a draw takes a few nanoseconds, and the
// ratios of repetitions of one at a time moved by a fifth between runs.
void printDrawRatiosInTurns(int rounds)
{
    const std::vector<std::pair<const char*, DrawRange>> ranges = {
        {"Die", kDie}, {"Percent", kPercent}, {"FullInt32", kFull}};
    std::vector<std::function<void()>> calls;
    for (const auto& [name, range] : ranges) {
        calls.push_back([range = range] { drawOnce(range); });
        calls.push_back([outputs = outputsOf(range)] { rawOnce(outputs); });
    }
    const std::vector<double> medians = bench::medianMillisecondsInTurns(rounds, calls);
    std::printf("\nDraw time per engine output over the raw engine's, %d rounds in turns (target <= 2x):\n", rounds);
    for (std::size_t index = 0; index < ranges.size(); ++index) {
        const std::string draw = std::string("Draw_") + ranges[index].first;
        const std::string raw = std::string("Raw_") + ranges[index].first;
        bench::printRatioOfMedians(draw, medians[2 * index], raw, medians[2 * index + 1]);
    }
}

void Formula_x5x(benchmark::State& state)
{
    sharedEngine().seed(kSeed);
    const FormulaBasedNumber number("x5x", 0, 999);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (int i = 0; i < kDraws / 10; ++i)
            sum += number.randomValue();
        benchmark::DoNotOptimize(sum);
    }
}

FormulaBasedNumber tenCharacterNumber()
{
    FormulaBasedNumber::DigitLimitations tens;
    tens.add(1, 2, 7);
    return FormulaBasedNumber("xxxxxxxxx5", 1, 2000000000, &tens);
}

void Stats_First(benchmark::State& state)
{
    const FormulaBasedNumber number = tenCharacterNumber();
    for (auto _ : state)
        benchmark::DoNotOptimize(number.fetchFormulaValueStatsRecursively(""));
}

void Stats_Cached(benchmark::State& state)
{
    const FormulaBasedNumber number = tenCharacterNumber();
    number.formulaStats();
    for (auto _ : state)
        benchmark::DoNotOptimize(number.formulaStats());
}

using JXV::exercise::ArithmeticOperation;

// Calls that find no exercise are counted and printed with their times: such a time is the cost of
// giving up, not of an exercise made.
void printHardSettings()
{
    std::printf("\nGenerations of hard settings, thread CPU per call, seeds 1 to 10 (target: none above 50 ms):\n");
    const PartialWrittenMethodDrillforge partial;
    int partialFailures = 0;
    const auto partialTimes = bench::timeCalls(10, sharedEngine(), [&] {
        const auto exercise = partial.generate(JXV::generator::slowSettings::borrowingPastAZero());
        if (!exercise || exercise->getElementCount() == 0)
            ++partialFailures;
    });
    std::printf("  partial written method, 50 tasks, subtrahend x0x: median %.2f ms, slowest %.2f ms; "
                "%d of 10 calls found no exercise\n",
                partialTimes.median(), partialTimes.slowest(), partialFailures);
    const GraphBasedGeneratorComponent component;
    int termFailures = 0;
    const auto termTimes = bench::timeCalls(10, sharedEngine(), [&] {
        const auto result = component.newResult(JXV::generator::slowSettings::sumBelowItsRange(), ArithmeticOperation::Addition,
                                                std::vector<GraphBasedGeneratorComponent::ExerciseResult>{}, nullptr);
        if (!result.values.isValid())
            ++termFailures;
    });
    std::printf("  graph-based term, sum in 129-187 bound by \"2x\": median %.2f ms, slowest %.2f ms; "
                "%d of 10 calls found no term\n",
                termTimes.median(), termTimes.slowest(), termFailures);
}

BENCHMARK(Formula_x5x)->Apply(bench::measure);
BENCHMARK(Stats_First)->Apply(bench::measure)->Unit(benchmark::kMicrosecond);
BENCHMARK(Stats_Cached)->Apply(bench::measure)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    bench::initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printDrawRatiosInTurns(101);
    std::printf("\nFormulaBasedNumber::randomValue() of \"x5x\": %.1f ns per draw\n",
                reporter.fastest("Formula_x5x") * 1e6 / (kDraws / 10));
    std::printf("First statistics of a 10-character formula: %.1f us (limit 1000 us), cached: %.3f us\n",
                reporter.fastest("Stats_First"), reporter.fastest("Stats_Cached"));
    printHardSettings();
    benchmark::Shutdown();
    return 0;
}

// The operand-chain generator: Execute() for chains of 3, 5, 8 and 10 values over a matrix of
// settings, beside the raw draws each call makes (the same number of engine outputs); the median of
// the default chain (target under 0.1 ms) and the slowest single calls in thread CPU time (target:
// none over 50 ms at any length; none over 100 ms up to 6 values). Then writing and reading 10,000
// graph-based configurations against the JSON library's own dump and parse of the same JSON (target
// within 4x), and copying them per limit set beside a deep copy, the way every copy was made before
// copies shared their limits.

#include "BenchSupport.h"
#include "ExerciseJsonBench.h"

#include <Drillforge/GenericDrillforge.h>
#include <Drillforge/GraphBased/GraphBasedExerciseConfig.h>
#include <Drillforge/MathUtils.h>

#include <Serialization/Json.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace JXV;
using bench::outputsTaken;
using generator::GenericDrillforge;
using exercise::ArithmeticOperation;

constexpr int kConfigurationsPerLength = 1000;
constexpr int kStoredConfigurations = 10000;

std::minstd_rand& sharedEngine()
{
    return generator::MathUtils::DefaultRandomEngineProvider::instance().engine();
}

// One chain setting of the matrix for a chain of count values: every operation, the usual ranges
// and multiples of the kinds, closed chains, blocks, spreads and ten crossing off now and then.
GenericDrillforge chainSetting(int count, std::uint32_t seed)
{
    constexpr std::array<ArithmeticOperation, 7> operations = {
        ArithmeticOperation::Addition,       ArithmeticOperation::Subtraction,
        ArithmeticOperation::AdditionAndSubtraction, ArithmeticOperation::Multiplication,
        ArithmeticOperation::Division,       ArithmeticOperation::MultiplicationAndDivision,
        ArithmeticOperation::AddSubMulDiv};
    constexpr std::array<int, 6> maxima = {20, 100, 1000, 10000, 100000, 1000000};
    std::mt19937 choice(seed);
    const auto below = [&choice](int n) { return static_cast<int>(choice() % static_cast<unsigned>(n)); };
    GenericDrillforge g;
    g.m_numValues = count;
    g.m_operation = operations[seed % operations.size()];
    g.m_maxValue = maxima[static_cast<std::size_t>(below(6))];
    if (g.m_maxValue >= 1000 && below(3) == 0) {
        g.m_valueMultipleOf = 10;
        g.m_operandMultipleOf = 10;
    }
    g.m_closedChain = below(5) == 0;
    g.m_tenOverrunAllowed = below(5) != 0;
    if (below(10) == 0)
        g.m_sameRangeLimit = 100;
    if (below(8) == 0)
        g.m_startSpread = 0.8f;
    return g;
}

struct Timing
{
    double milliseconds;
    std::uint32_t seed;
};

// Each configuration of the matrix for count values, timed one call at a time (thread CPU time).
std::vector<Timing> timeEachCall(int count, int configurations)
{
    std::vector<Timing> timings;
    for (int i = 0; i < configurations; ++i) {
        const auto seed = static_cast<std::uint32_t>(i + 1);
        GenericDrillforge g = chainSetting(count, seed);
        sharedEngine().seed(seed);
        // The call's own CPU time: the machine's other work does not count against it.
        const JXV::ThreadCpuTimer timer;
        benchmark::DoNotOptimize(g.Execute());
        timings.push_back({timer.milliseconds(), seed});
    }
    return timings;
}

void ChainMatrix(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (int i = 0; i < kConfigurationsPerLength; ++i) {
            GenericDrillforge g = chainSetting(count, static_cast<std::uint32_t>(i + 1));
            sharedEngine().seed(static_cast<std::uint32_t>(i + 1));
            benchmark::DoNotOptimize(g.Execute());
        }
}

// The raw engine outputs the matrix calls of ChainMatrix take, drawn straight from the engine.
void RawDraws(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    static std::map<int, long> known;
    if (!known.count(count)) {
        long outputs = 0;
        for (int i = 0; i < kConfigurationsPerLength; ++i) {
            GenericDrillforge g = chainSetting(count, static_cast<std::uint32_t>(i + 1));
            sharedEngine().seed(static_cast<std::uint32_t>(i + 1));
            const std::minstd_rand before = sharedEngine();
            g.Execute();
            outputs += outputsTaken(before, sharedEngine());
        }
        known[count] = outputs;
    }
    std::minstd_rand engine(1);
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (long i = 0; i < known[count]; ++i)
            sum += engine();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["outputs/call"] = static_cast<double>(known[count]) / kConfigurationsPerLength;
}

BENCHMARK(ChainMatrix)->Name("Chain3")->Arg(3)->Apply(bench::measure);
BENCHMARK(RawDraws)->Name("Raw3")->Arg(3)->Apply(bench::measure);
BENCHMARK(ChainMatrix)->Name("Chain5")->Arg(5)->Apply(bench::measure);
BENCHMARK(RawDraws)->Name("Raw5")->Arg(5)->Apply(bench::measure);
BENCHMARK(ChainMatrix)->Name("Chain8")->Arg(8)->Apply(bench::measure);
BENCHMARK(RawDraws)->Name("Raw8")->Arg(8)->Apply(bench::measure);
BENCHMARK(ChainMatrix)->Name("Chain10")->Arg(10)->Apply(bench::measure);
BENCHMARK(RawDraws)->Name("Raw10")->Arg(10)->Apply(bench::measure);

// Configurations as the kinds hold them: each one a little different.
std::vector<exercise::GraphBasedExerciseConfig> storedConfigurations()
{
    std::vector<exercise::GraphBasedExerciseConfig> configurations(kStoredConfigurations);
    for (int i = 0; i < kStoredConfigurations; ++i) {
        auto& config = configurations[static_cast<std::size_t>(i)];
        config.setArithmeticOperation(i % 2 == 0 ? ArithmeticOperation::Addition : ArithmeticOperation::Subtraction);
        config.setNumberSpace(20 + i);
        std::string formula = "x";
        formula += std::to_string(i % 10);
        config.setLimitingFormula(i % 3, formula);
        config.setMinMarginToOverrun(exercise::DecadicOverrunLevel::Ten, i % 4);
        config.synchronizeConfigs();
        if (i % 5 == 0)
            config.setVariantCountForZapt(3);
    }
    return configurations;
}

const std::vector<exercise::GraphBasedExerciseConfig>& configurations()
{
    static const auto made = storedConfigurations();
    return made;
}

const std::vector<std::string>& configurationTexts()
{
    static const auto made = [] {
        std::vector<std::string> texts;
        for (const auto& config : configurations())
            texts.push_back(config.toJson(serialization::JsonPointer(), nullptr).dump());
        return texts;
    }();
    return made;
}

void ConfigWrite(benchmark::State& state)
{
    for (auto _ : state)
        for (const auto& config : configurations())
            benchmark::DoNotOptimize(config.toJson(serialization::JsonPointer(), nullptr).dump());
}

void RawDump(benchmark::State& state) { bench::rawDump(state, configurationTexts()); }

void ConfigRead(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& text : configurationTexts()) {
            exercise::GraphBasedExerciseConfig config;
            config.fromJson(serialization::JsonPointer(), serialization::Json::parse(text), nullptr);
            benchmark::DoNotOptimize(config.numberSpace());
        }
}

void RawParse(benchmark::State& state) { bench::rawParse(state, configurationTexts()); }

// The same configurations after each handed out a mutable reference to its limits: a copy of such a
// configuration copies the limits themselves.
const std::vector<exercise::GraphBasedExerciseConfig>& lentConfigurations()
{
    static const auto made = [] {
        std::vector<exercise::GraphBasedExerciseConfig> lent = configurations();
        for (auto& config : lent)
            benchmark::DoNotOptimize(&config.genSetup());
        return lent;
    }();
    return made;
}

void copyEach(benchmark::State& state, const std::vector<exercise::GraphBasedExerciseConfig>& sources)
{
    for (auto _ : state)
        for (const auto& source : sources) {
            exercise::GraphBasedExerciseConfig copy(source);
            benchmark::DoNotOptimize(&copy);
        }
}

void ConfigCopy(benchmark::State& state) { copyEach(state, configurations()); }
void ConfigDeepCopy(benchmark::State& state) { copyEach(state, lentConfigurations()); }

BENCHMARK(ConfigCopy)->Apply(bench::measure);
BENCHMARK(ConfigDeepCopy)->Apply(bench::measure);
BENCHMARK(ConfigWrite)->Apply(bench::measure);
BENCHMARK(RawDump)->Apply(bench::measure);
BENCHMARK(ConfigRead)->Apply(bench::measure);
BENCHMARK(RawParse)->Apply(bench::measure);

double medianOf(std::vector<Timing> timings)
{
    std::sort(timings.begin(), timings.end(),
              [](const Timing& a, const Timing& b) { return a.milliseconds < b.milliseconds; });
    return timings[timings.size() / 2].milliseconds;
}

Timing slowestOf(const std::vector<Timing>& timings)
{
    return *std::max_element(timings.begin(), timings.end(), [](const Timing& a, const Timing& b) {
        return a.milliseconds < b.milliseconds;
    });
}

void reportCallTimes()
{
    // The default chain, call by call.
    std::vector<Timing> defaults;
    for (std::uint32_t seed = 1; seed <= 10000; ++seed) {
        GenericDrillforge g;
        sharedEngine().seed(seed);
        const double start = bench::threadMilliseconds();
        benchmark::DoNotOptimize(g.Execute());
        const double took = bench::threadMilliseconds() - start;
        defaults.push_back({took, seed});
    }
    std::printf("\nDefault chain (3 values in [0, 20]): median %.4f ms per call (target < 0.1 ms)\n",
                medianOf(defaults));

    std::printf("Slowest single call over the matrix, thread CPU time (%d settings each; target: none over 50 ms "
                "at any length, and the chain's own limit of 100 ms up to 6 values):\n",
                kConfigurationsPerLength * 5);
    for (const int count : {2, 3, 4, 5, 6, 8, 10}) {
        const auto timings = timeEachCall(count, kConfigurationsPerLength * 5);
        const Timing slowest = slowestOf(timings);
        const GenericDrillforge worst = chainSetting(count, slowest.seed);
        std::printf("  %2d values: median %.4f ms, slowest %.2f ms (operation %d, [%d, %d], closed %d)\n", count,
                    medianOf(timings), slowest.milliseconds, static_cast<int>(worst.m_operation), worst.m_minValue,
                    worst.m_maxValue, worst.m_closedChain ? 1 : 0);
    }
}

// A configuration holds four limit sets; the figures are the median CPU times of the runs.
void reportCopies(const bench::RatioReporter& reporter)
{
    constexpr double kLimitSets = 4.0 * kStoredConfigurations;
    const double shared = reporter.median("ConfigCopy") * 1000.0 / kLimitSets;
    const double deep = reporter.median("ConfigDeepCopy") * 1000.0 / kLimitSets;
    if (shared <= 0 || deep <= 0)
        return;
    std::printf("\nGraph-based configuration copy per limit set, median: %.4f us; the deep copy every copy made "
                "before, same run: %.4f us (%.1fx)\n",
                shared, deep, deep / shared);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv, [] {},
        [](const bench::RatioReporter& reporter) {
            // The benchmarks are named with their argument.
            reporter.printRatios("Chain calls over the raw engine outputs they take (reported):",
                                 {{"Chain3/3", "Raw3/3"},
                                  {"Chain5/5", "Raw5/5"},
                                  {"Chain8/8", "Raw8/8"},
                                  {"Chain10/10", "Raw10/10"}});
            reporter.printRatios("Graph-based configurations over raw JSON (target: within 4x):",
                                 {{"ConfigWrite", "RawDump"}, {"ConfigRead", "RawParse"}});
            reportCopies(reporter);
            reportCallTimes();
        });
}

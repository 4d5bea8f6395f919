// Arithmetic tables: generate() for a 10 x 10 division table, a 10 x 10 multiplication table ordered
// by relationship and a 5 x 5 addition table with formulas and overrun rules, each beside the raw
// engine outputs its calls take (targets: mean below 0.5 ms for the 10 x 10 cases and 0.2 ms for
// 5 x 5, no single call above 100 ms, first use of the formula statistics included). Then saving and
// loading 10,000 exercises beside the JSON library's own dump and parse of the same JSON (target:
// within 4x; saved streamed, as a host saves, and through the JSON tree for scale).

#include "BenchSupport.h"
#include "ExerciseJsonBench.h"

#include <Drillforge/ArithmeticTable/ArithmeticTableDrillforge.h>
#include <Drillforge/FormulaBasedNumber.h>
#include <Drillforge/MathUtils.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/Json.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObjectManager.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace JXV;
using bench::outputsTaken;
using exercise::ArithmeticOperation;
using exercise::ArithmeticTableExercise;
using exercise::ArithmeticTableExerciseConfig;
using exercise::DecadicOverrunStatus;
using generator::ArithmeticTableDrillforge;

constexpr int kCallsPerRound = 100;
constexpr int kTimedCalls = 5000;
constexpr int kStoredExercises = 10000;

std::minstd_rand& sharedEngine()
{
    return generator::MathUtils::DefaultRandomEngineProvider::instance().engine();
}

ArithmeticTableExerciseConfig benchCase(int which)
{
    ArithmeticTableExerciseConfig config;
    config.setTimesTableRowFlags(1023);
    if (which == 0) {
        config.setArithmeticOperation(ArithmeticOperation::Division);
        config.setNumValuesX(10);
        config.setNumValuesY(10);
        config.setNumHiddenValuesX(2);
        config.setNumHiddenValuesY(2);
    } else if (which == 1) {
        config.setArithmeticOperation(ArithmeticOperation::Multiplication);
        config.setNumValuesX(10);
        config.setNumValuesY(10);
        // Rows 2 to 10: with row 1 too, the related order always leaves 1 alone beside (2, 4, 8), which
        // the order rule refuses, so no table would come out.
        config.setTimesTableRowFlags(1022);
        config.setTimesTableRowOrder(ArithmeticTableExerciseConfig::RowOrder::ByRelationship);
        config.setFirstMultiplicationFactor(ArithmeticTableExerciseConfig::MultiplicationFactor::KingValuesAndSums);
        config.setNumHiddenValuesX(2);
        config.setNumHiddenValuesY(2);
    } else {
        config.setArithmeticOperation(ArithmeticOperation::Addition);
        config.setNumValuesX(5);
        config.setNumValuesY(5);
        config.setNumberSpace(100);
        config.setLimitingFormulaX("x");
        config.setLimitingFormulaY("xx");
        config.setOverrunTen(DecadicOverrunStatus::OnlyWithOverrun);
        config.setOverrunHundred(DecadicOverrunStatus::OnlyWithoutOverrun);
        config.setNumHiddenValuesX(1);
        config.setNumHiddenValuesY(1);
    }
    return config;
}

const char* const kCaseNames[] = {"Division 10 x 10", "Multiplication 10 x 10 by relationship",
                                  "Addition 5 x 5, formulas and overruns"};
const double kMeanTargets[] = {0.5, 0.5, 0.2};

const ArithmeticTableDrillforge& drillforge()
{
    static const ArithmeticTableDrillforge instance;
    return instance;
}

void Generate(benchmark::State& state)
{
    const ArithmeticTableExerciseConfig config = benchCase(static_cast<int>(state.range(0)));
    sharedEngine().seed(1);
    for (auto _ : state)
        for (int i = 0; i < kCallsPerRound; ++i)
            benchmark::DoNotOptimize(drillforge().generate(config));
}

// The engine outputs kCallsPerRound generate calls take, drawn straight from the engine.
long outputsPerRound(int which)
{
    static std::map<int, long> known;
    if (!known.count(which)) {
        const ArithmeticTableExerciseConfig config = benchCase(which);
        sharedEngine().seed(1);
        long outputs = 0;
        for (int i = 0; i < kCallsPerRound; ++i) {
            const std::minstd_rand before = sharedEngine();
            drillforge().generate(config);
            outputs += outputsTaken(before, sharedEngine());
        }
        known[which] = outputs;
    }
    return known[which];
}

void RawDraws(benchmark::State& state)
{
    const long outputs = outputsPerRound(static_cast<int>(state.range(0)));
    std::minstd_rand engine(1);
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (long i = 0; i < outputs; ++i)
            sum += engine();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["outputs/call"] = static_cast<double>(outputs) / kCallsPerRound;
}

BENCHMARK(Generate)->Name("GenerateDivision")->Arg(0)->Apply(bench::measure);
BENCHMARK(RawDraws)->Name("RawDivision")->Arg(0)->Apply(bench::measure);
BENCHMARK(Generate)->Name("GenerateMultiplication")->Arg(1)->Apply(bench::measure);
BENCHMARK(RawDraws)->Name("RawMultiplication")->Arg(1)->Apply(bench::measure);
BENCHMARK(Generate)->Name("GenerateAddition")->Arg(2)->Apply(bench::measure);
BENCHMARK(RawDraws)->Name("RawAddition")->Arg(2)->Apply(bench::measure);

// Generated exercises of every case, each a little different.
const std::vector<std::shared_ptr<exercise::IArithmeticTableExercise>>& storedExercises()
{
    static const auto made = [] {
        std::vector<std::shared_ptr<exercise::IArithmeticTableExercise>> exercises;
        sharedEngine().seed(2);
        for (int i = 0; i < kStoredExercises; ++i)
            exercises.push_back(drillforge().generate(benchCase(i % 3)));
        return exercises;
    }();
    return made;
}

// Through the JSON tree that toJson builds, then dumped.
std::string saveThroughTree(const exercise::IArithmeticTableExercise& exercise)
{
    const auto objects = std::make_shared<serialization::SerializationObjectManager>();
    serialization::Json json = exercise.toJson(serialization::JsonPointer(), objects);
    objects->fillInReferences(json);
    return json.dump();
}

const std::vector<std::string>& storedTexts()
{
    static const auto made = bench::writtenTexts(storedExercises());
    return made;
}

void Save(benchmark::State& state) { bench::writeObjects(state, storedExercises()); }
void RawDump(benchmark::State& state) { bench::rawDump(state, storedTexts()); }
void Load(benchmark::State& state) { bench::readExercises<ArithmeticTableExercise>(state, storedTexts()); }
void RawParse(benchmark::State& state) { bench::rawParse(state, storedTexts()); }

void SaveThroughTree(benchmark::State& state)
{
    for (auto _ : state)
        for (const auto& exercise : storedExercises())
            benchmark::DoNotOptimize(saveThroughTree(*exercise));
}

BENCHMARK(Save)->Apply(bench::measure);
BENCHMARK(SaveThroughTree)->Apply(bench::measure);
BENCHMARK(RawDump)->Apply(bench::measure);
BENCHMARK(Load)->Apply(bench::measure);
BENCHMARK(RawParse)->Apply(bench::measure);

// Call by call: the first call with empty formula statistics, the mean and the slowest call.
void reportCallTimes()
{
    std::printf("\ngenerate() call by call (%d calls per case):\n", kTimedCalls);
    for (int which = 0; which < 3; ++which) {
        const ArithmeticTableExerciseConfig config = benchCase(which);
        generator::FormulaBasedNumber::g_cachedStatsMap.clear();
        sharedEngine().seed(static_cast<std::uint32_t>(which + 10));
        std::vector<double> times;
        int empty = 0;
        for (int i = 0; i < kTimedCalls; ++i) {
            const double start = bench::threadMilliseconds();
            const auto exercise = drillforge().generate(config);
            const double took = bench::threadMilliseconds() - start;
            times.push_back(took);
            empty += exercise->getElementCount() == 0 ? 1 : 0;
        }
        const double mean = std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
        std::printf("  %-40s mean %.4f ms (target < %.1f ms), first %.3f ms, slowest %.3f ms (target < 100 ms), "
                    "%d without a table\n",
                    kCaseNames[which], mean, kMeanTargets[which], times.front(),
                    *std::max_element(times.begin(), times.end()), empty);
    }
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv, [] { reportCallTimes(); },
        [](const bench::RatioReporter& reporter) {
            reporter.printRatios("generate() over the raw engine outputs it takes (reported):",
                                 {{"GenerateDivision", "RawDivision"},
                                  {"GenerateMultiplication", "RawMultiplication"},
                                  {"GenerateAddition", "RawAddition"}});
            std::printf("\nMean per generate() from the runs above:\n");
            const char* names[] = {"GenerateDivision", "GenerateMultiplication", "GenerateAddition"};
            for (int which = 0; which < 3; ++which)
                std::printf("  %-40s %.4f ms (target < %.1f ms)\n", kCaseNames[which],
                            reporter.fastest(names[which]) / kCallsPerRound, kMeanTargets[which]);
            reporter.printRatios("10,000 exercises over raw JSON (target: within 4x):",
                                 {{"Save", "RawDump"}, {"Load", "RawParse"}});
            // A host saves streamed; the tree that toJson builds is shown for scale.
            reporter.printRatios("Through the JSON tree, for scale (no target):", {{"SaveThroughTree", "RawDump"}});
        });
}

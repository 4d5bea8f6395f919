// Graph-based terms drawn through the component's newResult for three settings, each beside the raw
// engine outputs its calls take (the same number of outputs drawn straight from the engine):
//   (a) Addition over 1 ... 100, every overrun state Random (target: at least 10^4 terms per second);
//   (b) Subtraction over 1 ... 1000 with borrows required at the ones and the tens;
//   (c) Multiplication over 1 ... 10^6.
// Then the slowest single call of each (target: none above 50 ms for (a) and (b)) and the 100-call
// repair of a contradiction that no rule can resolve (target: within 50 ms).

#include "BenchSupport.h"

#include <Drillforge/GraphBased/GraphBasedExerciseConfig.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>
#include <Drillforge/MathUtils.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>

namespace {

using namespace JXV;
using bench::outputsTaken;
using exercise::ArithmeticOperation;
using exercise::DecadicOverrunLevel;
using exercise::DecadicOverrunStatus;
using exercise::GraphBasedExerciseConfig;
using generator::GraphBasedGeneratorComponent;

// Shared by NewResult, outputsPerRound and RawDraws, so one iteration of a Terms benchmark and one
// of its Raw partner stand for the same number of terms. The rates and per-term figures divide by
// it too.
constexpr int kCallsPerRound = 1000;
constexpr int kTimedCalls = 10000;

// Returned by reference, so seeding it here fixes the draws newResult makes, and its state
// afterwards shows how far those calls moved it.
std::minstd_rand& sharedEngine()
{
    return generator::MathUtils::DefaultRandomEngineProvider::instance().engine();
}

struct Setting
{
    const char* name;
    ArithmeticOperation op;
    GraphBasedExerciseConfig config;
};

// Sets nothing but the range of the given operation; everything else keeps the defaults of
// GraphBasedExerciseConfig.
GraphBasedExerciseConfig configFor(ArithmeticOperation op, int max)
{
    GraphBasedExerciseConfig config;
    config.setArithmeticOperation(op);
    config.configForArOp(op).minMaxRange = {1, max};
    return config;
}

// The position in this list is the benchmark argument, the key in outputsPerRound and the index
// into the names in reportCallTimes, so reordering the entries means changing all of them.
const std::vector<Setting>& settings()
{
    static const std::vector<Setting> made = [] {
        GraphBasedExerciseConfig borrows = configFor(ArithmeticOperation::Subtraction, 1000);
        // The ten state governs the borrow at the ones, the hundred state the one at the tens. 523
        // - 167 meets both: 3 < 7 borrows a ten, and the 1 ten left is less than 6.
        borrows.configForArOp(ArithmeticOperation::Subtraction).tenOverrunState = DecadicOverrunStatus::OnlyWithOverrun;
        borrows.configForArOp(ArithmeticOperation::Subtraction).hundredOverrunState =
            DecadicOverrunStatus::OnlyWithOverrun;
        return std::vector<Setting>{
            {"(a) Addition 1..100, Random", ArithmeticOperation::Addition, configFor(ArithmeticOperation::Addition, 100)},
            {"(b) Subtraction 1..1000, borrows at ones and tens", ArithmeticOperation::Subtraction, borrows},
            {"(c) Multiplication 1..10^6", ArithmeticOperation::Multiplication,
             configFor(ArithmeticOperation::Multiplication, 1000000)},
        };
    }();
    return made;
}

void NewResult(benchmark::State& state)
{
    const Setting& setting = settings()[static_cast<std::size_t>(state.range(0))];
    const GraphBasedGeneratorComponent component;
    // The same seed as in outputsPerRound, so the first round takes exactly the outputs counted
    // there; later rounds draw on from wherever the engine stands.
    sharedEngine().seed(1);
    for (auto _ : state)
        for (int i = 0; i < kCallsPerRound; ++i)
            benchmark::DoNotOptimize(component.newResult(setting.config, setting.op, {}, nullptr));
    state.counters["terms/s"] =
        benchmark::Counter(double(state.iterations()) * kCallsPerRound, benchmark::Counter::kIsRate);
}

// The engine outputs kCallsPerRound calls of a setting take, found by stepping a copy of the engine.
long outputsPerRound(int index)
{
    // Kept per setting, because the library may enter RawDraws several times while it settles the
    // iteration count, and reportCallTimes asks again. A first request reseeds and advances the
    // shared engine.
    static std::map<int, long> known;
    if (!known.count(index)) {
        const Setting& setting = settings()[static_cast<std::size_t>(index)];
        const GraphBasedGeneratorComponent component;
        sharedEngine().seed(1);
        // Copied after seeding and before the first call: the count is the distance from this
        // state to the one the calls leave behind.
        std::minstd_rand from = sharedEngine();
        for (int i = 0; i < kCallsPerRound; ++i)
            component.newResult(setting.config, setting.op, {}, nullptr);
        known[index] = outputsTaken(from, sharedEngine());
    }
    return known[index];
}

void RawDraws(benchmark::State& state)
{
    // Fetched before the loop, so the newResult calls behind the count stay out of the measured
    // time.
    const long outputs = outputsPerRound(static_cast<int>(state.range(0)));
    std::minstd_rand engine(1);
    for (auto _ : state) {
        // Summing uses every output, and with DoNotOptimize below it keeps the compiler from
        // dropping the draws.
        std::uint64_t sum = 0;
        for (long i = 0; i < outputs; ++i)
            sum += engine();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["outputs/term"] = double(outputs) / kCallsPerRound;
}

BENCHMARK(NewResult)->Name("TermsA")->Arg(0)->Apply(bench::measure);
BENCHMARK(RawDraws)->Name("RawA")->Arg(0)->Apply(bench::measure);
BENCHMARK(NewResult)->Name("TermsB")->Arg(1)->Apply(bench::measure);
BENCHMARK(RawDraws)->Name("RawB")->Arg(1)->Apply(bench::measure);
BENCHMARK(NewResult)->Name("TermsC")->Arg(2)->Apply(bench::measure);
BENCHMARK(RawDraws)->Name("RawC")->Arg(2)->Apply(bench::measure);

double millisecondsOf(const std::function<void()>& call)
{
    const double start = bench::threadMilliseconds();
    call();
    return (bench::threadMilliseconds() - start);
}

void reportCallTimes(const bench::RatioReporter& reporter)
{
    std::printf("\nTerms per second (fastest run of %d calls):\n", kCallsPerRound);
    // In the order of settings(); these must match the names registered above.
    const char* names[] = {"TermsA", "TermsB", "TermsC"};
    for (std::size_t i = 0; i < settings().size(); ++i) {
        // Time of one round of kCallsPerRound calls: 40 ms gives 1000 * 1000 / 40 = 25000 terms/s.
        // Without a positive time the rate prints as 0 instead of dividing by zero.
        const double milliseconds = reporter.fastest(names[i]);
        std::printf("  %-52s %10.0f terms/s, %8.1f engine outputs per term%s\n", settings()[i].name,
                    milliseconds > 0 ? kCallsPerRound * 1000.0 / milliseconds : 0.0,
                    double(outputsPerRound(int(i))) / kCallsPerRound, i == 0 ? "  (target >= 10000 terms/s)" : "");
    }

    std::printf("Slowest single call of %d (target <= 50 ms for (a) and (b)):\n", kTimedCalls);
    const GraphBasedGeneratorComponent component;
    for (const Setting& setting : settings()) {
        double slowest = 0;
        // Every call gets its own seed, so a slow one can be repeated alone. Counting starts at 1
        // because minstd_rand turns seed 0 into state 1, which would repeat seed 1.
        for (std::uint32_t seed = 1; seed <= kTimedCalls; ++seed) {
            sharedEngine().seed(seed);
            slowest = std::max(slowest, millisecondsOf([&] {
                benchmark::DoNotOptimize(component.newResult(setting.config, setting.op, {}, nullptr));
            }));
        }
        std::printf("  %-52s %8.3f ms\n", setting.name, slowest);
    }

    // Operands of at least 60 each for sums up to 100: rule after rule reports a change, all 100 calls.
    GraphBasedExerciseConfig contradiction = configFor(ArithmeticOperation::Addition, 100);
    // The operands alone need 60 + 60 = 120, above the maximum of 100.
    contradiction.configForArOp(ArithmeticOperation::Addition).minimumValuesOfNodes = {{0, 60}, {1, 60}, {2, 1}};
    double slowestRepair = 0;
    for (int round = 0; round < 20; ++round) {
        // The repair works on a fresh copy, made outside the timed call, so each round starts from
        // the unrepaired contradiction.
        GraphBasedExerciseConfig copy = contradiction;
        slowestRepair = std::max(slowestRepair, millisecondsOf([&] {
            benchmark::DoNotOptimize(component.ensureConfigurationValid(copy, ArithmeticOperation::Addition));
        }));
    }
    std::printf("Repair of a contradiction, 100 calls: slowest of 20 %.3f ms (target <= 50 ms)\n", slowestRepair);
}

} // namespace

int main(int argc, char** argv)
{
    bench::warmHeap();
    // Takes the library's own flags out of argv first; whatever is left counts as unrecognized and
    // ends the program before anything runs.
    bench::initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios("newResult calls over the raw engine outputs they take (reported):",
                         {{"TermsA", "RawA"}, {"TermsB", "RawB"}, {"TermsC", "RawC"}});
    // Has to follow the benchmark run, since it reads the fastest times the reporter collected;
    // the single-call and repair timings it makes itself.
    reportCallTimes(reporter);
    benchmark::Shutdown();
    return 0;
}

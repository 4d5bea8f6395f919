// Decompositions and number chains: generation call by call (a decomposition beside the term it
// draws, the two taking turns, a chain beside the raw engine draws it took), and writing and reading
// a thousand exercises per kind over raw JSON.

#include "ExerciseBenchSupport.h"

#include <Drillforge/Decomposition/DecompositionDrillforge.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/NumberChain/NumberChainDrillforge.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace JXV;
using bench::CallTimes;
using bench::timeCalls;
using exercise::DecadicOverrunLevel;
using exercise::DecompositionExerciseConfig;
using exercise::NumberChainExerciseConfig;

// The number space belongs to the nested generator configuration, the overrun level to the
// decomposition's own, so the two are set on different objects.
DecompositionExerciseConfig thousandsInAMillion()
{
    DecompositionExerciseConfig config;
    config.activeGenCompConfig()->setNumberSpace(1000000);
    config.setOverrunLevel(DecadicOverrunLevel::Thousand);
    // Runs after the overrun level is set and goes through the levels from Ten up to Thousand, so
    // each update sees the final level.
    for (const auto level : {DecadicOverrunLevel::Ten, DecadicOverrunLevel::Hundred, DecadicOverrunLevel::Thousand})
        config.updateOverrunState(level);
    return config;
}

// Each call of the two alone, taking turns on the same seed (1, 2, ...), so that both sides meet the
// machine in the same state: whatever else runs slows both alike.
std::pair<CallTimes, CallTimes> timeInTurns(int calls, const std::function<void()>& first,
                                            const std::function<void()>& second)
{
    std::pair<CallTimes, CallTimes> times;
    // Draws are counted on this shared engine, so a callable that drew from another source would
    // be neither reseeded here nor counted.
    std::minstd_rand& engine = bench::sharedEngine();
    // The two replay the same draws: each goes first on every other seed, so neither always finds the
    // caches and branch history the other left.
    for (int i = 0; i < calls; ++i) {
        const std::pair<const std::function<void()>*, CallTimes*> one{&first, &times.first};
        const std::pair<const std::function<void()>*, CallTimes*> other{&second, &times.second};
        // With i = 0 the first callable runs before the second, with i = 1 after it. The pairs
        // hold pointers, so reordering them copies neither callable and the results still land in
        // the right half of times.
        for (const auto& [call, into] : i % 2 == 0 ? std::array{one, other} : std::array{other, one}) {
            // Reseeding before each callable gives both the same draws. Seeds start at 1 because
            // minstd_rand turns a seed of 0 into the state of seed 1, which would repeat a round.
            engine.seed(static_cast<std::uint32_t>(i + 1));
            const std::minstd_rand before = engine;
            const double start = bench::threadMilliseconds();
            (*call)();
            // The clock is read while the argument is evaluated, before push_back can reallocate,
            // and the draws are counted afterwards, so neither is charged to the call.
            into->milliseconds.push_back(bench::threadMilliseconds() - start);
            into->outputs += bench::outputsTaken(before, engine);
        }
    }
    return times;
}

// Multiplication by 2 within 100,000 leaves a chain little room: from 1 it can double 16 times, to
// 65,536, before the next step to 131,072 leaves the number space.
NumberChainExerciseConfig doublingByTens()
{
    NumberChainExerciseConfig config;
    config.setNumberSpace(100000);
    config.setArithmOperation(exercise::ArithmeticOperation::Multiplication);
    config.setStepSize(2);
    return config;
}

// Times single calls itself instead of using registered benchmarks, because its targets include
// the slowest call, which a time averaged over many iterations would hide.
void reportGeneration()
{
    const generator::DecompositionDrillforge decompositions;
    const generator::GraphBasedGeneratorComponent terms;
    std::printf("\nDecomposition generate beside newResult alone on the same nested configuration, the two in "
                "turns, thread CPU time per call (target: median within 2x, no call above 50 ms)\n");
    for (const auto& [name, config] : {std::pair{"default", DecompositionExerciseConfig()},
                                       std::pair{"1000 at 10^6", thousandsInAMillion()}}) {
        const int calls = 2000;
        // Copied out before the timing, so newResult draws with the settings generate finds in its
        // configuration, and fetching them isn't part of its time.
        const auto nested = *config.activeGenCompConfig();
        const auto [generated, drawn] = timeInTurns(
            calls, [&] { benchmark::DoNotOptimize(decompositions.generate(config)); },
            [&] { benchmark::DoNotOptimize(terms.newResult(nested, config.arithmeticOperation(), {}, nullptr)); });
        // The ratio is that of the two medians, not the median of per-seed ratios. The outputs are
        // averages per call: if generate takes more of them than newResult, part of its extra time
        // is extra drawing.
        std::printf("  %-14s generate median %.4f ms, slowest %.3f ms, %.1f engine outputs; newResult median %.4f "
                    "ms, slowest %.3f ms, %.1f engine outputs; ratio of medians %.2fx\n",
                    name, generated.median(), generated.slowest(), static_cast<double>(generated.outputs) / calls,
                    drawn.median(), drawn.slowest(), static_cast<double>(drawn.outputs) / calls,
                    generated.median() / drawn.median());
    }

    const generator::NumberChainDrillforge chains;
    std::printf("\nNumber chain generate, thread CPU time per call (target: median <= 0.020 ms, no call above 1 ms)\n");
    for (const auto& [name, config] :
         {std::pair{"default", NumberChainExerciseConfig()}, std::pair{"doubling in 10^5", doublingByTens()}}) {
        const int calls = 20000;
        // No second callable takes turns here; the baseline is the raw cost of as many engine
        // outputs as the chains took, worked out from the counted total and the number of calls.
        const CallTimes times = timeCalls(calls, [&] { benchmark::DoNotOptimize(chains.generate(config)); });
        std::printf("  %-16s median %.4f ms, slowest %.3f ms; %.1f engine outputs per call (raw %.6f ms)\n", name,
                    times.median(), times.slowest(), static_cast<double>(times.outputs) / calls,
                    bench::rawMilliseconds(times.outputs, calls));
    }
}

// The four decomposition benchmarks all take their texts from here, so a ratio compares work on
// the same exercises. The chains have their counterpart below.
const std::vector<std::string>& decompositionTexts()
{
    return bench::exerciseTexts<generator::DecompositionDrillforge>(DecompositionExerciseConfig());
}

const std::vector<std::string>& chainTexts()
{
    return bench::exerciseTexts<generator::NumberChainDrillforge>(NumberChainExerciseConfig());
}

void DecompositionWrite(benchmark::State& state)
{
    bench::writeExercises<exercise::DecompositionExercise>(state, decompositionTexts());
}
void DecompositionRead(benchmark::State& state)
{
    bench::readExercises<exercise::DecompositionExercise>(state, decompositionTexts());
}
void DecompositionRawDump(benchmark::State& state) { bench::rawDump(state, decompositionTexts()); }
void DecompositionRawParse(benchmark::State& state) { bench::rawParse(state, decompositionTexts()); }
void ChainWrite(benchmark::State& state) { bench::writeExercises<exercise::NumberChainExercise>(state, chainTexts()); }
void ChainRead(benchmark::State& state) { bench::readExercises<exercise::NumberChainExercise>(state, chainTexts()); }
void ChainRawDump(benchmark::State& state) { bench::rawDump(state, chainTexts()); }
void ChainRawParse(benchmark::State& state) { bench::rawParse(state, chainTexts()); }

// Benchmarks run in the order they are registered, so each one is followed directly by its raw
// baseline and the two meet the machine in a similar state.
BENCHMARK(DecompositionWrite)->Apply(bench::measure);
BENCHMARK(DecompositionRawDump)->Apply(bench::measure);
BENCHMARK(DecompositionRead)->Apply(bench::measure);
BENCHMARK(DecompositionRawParse)->Apply(bench::measure);
BENCHMARK(ChainWrite)->Apply(bench::measure);
BENCHMARK(ChainRawDump)->Apply(bench::measure);
BENCHMARK(ChainRead)->Apply(bench::measure);
BENCHMARK(ChainRawParse)->Apply(bench::measure);

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv, [] { std::printf("1,000 exercises per kind written and read, beside raw JSON\n"); },
        [](const bench::RatioReporter& reporter) {
            // The names must match the registered functions exactly. Writing is set against
            // dumping and reading against parsing, for each kind by itself.
            reporter.printRatios("Exercises over raw JSON (target: within 4x):",
                                 {{"DecompositionWrite", "DecompositionRawDump"},
                                  {"DecompositionRead", "DecompositionRawParse"},
                                  {"ChainWrite", "ChainRawDump"},
                                  {"ChainRead", "ChainRawParse"}});
            // Runs after the registered benchmarks have finished and prints its own lines, since
            // its figures don't pass through the reporter.
            reportGeneration();
        });
}

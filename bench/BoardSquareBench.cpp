// Hundred-number boards and magic squares: generate per exercise (a default board, a 5 x 5 square at
// number space 1000) beside the raw engine outputs the same generations take, measured in the same
// run; the slowest single calls; and saving and loading 10,000 exercises of each kind beside the
// JSON library's own dump and parse of the same JSON.

#include <Drillforge/HundredNumber/HundredNumberDrillforge.h>
#include <Drillforge/MagicSquare/MagicSquareDrillforge.h>
#include <Drillforge/MathUtils.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/Json.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObjectManager.h>

#include "BenchSupport.h"
#include "ExerciseJsonBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace JXV;
using exercise::HundredNumberExercise;
using exercise::HundredNumberExerciseConfig;
using exercise::MagicSquareExercise;
using exercise::MagicSquareExerciseConfig;
using generator::HundredNumberDrillforge;
using generator::MagicSquareDrillforge;
using serialization::Json;
using serialization::JsonPointer;

// Made in one timed iteration. The report in main divides by the same constant to get the time of
// one exercise, so the count can change without touching the report.
constexpr int kBoards = 10000;
constexpr int kSquares = 2000;
constexpr int kSaved = 10000;

// Handed out by reference, so that seeding it here fixes what the generators draw, and a copy of
// it marks a position in their sequence.
std::minstd_rand& sharedEngine()
{
    return generator::MathUtils::DefaultRandomEngineProvider::instance().engine();
}

// At namespace scope, so the lambdas of boardCall and squareCall use the generators without
// capturing them and stay valid when the benchmarks run later.
const HundredNumberDrillforge boards;
const MagicSquareDrillforge squares;

MagicSquareExerciseConfig squareConfig()
{
    MagicSquareExerciseConfig config;
    config.setRandomEdgeLength(false);
    config.setEdgeLength(5);
    config.setNumberSpace(1000);
    return config;
}

// The configuration is built once and kept in the closure, so the timed calls do not pay for
// constructing it.
auto boardCall()
{
    return [config = HundredNumberExerciseConfig()] { return boards.generate(config); };
}

auto squareCall()
{
    return [config = squareConfig()] { return squares.generate(config); };
}

// Seeds before the loop, so each timed iteration makes the same exercises and takes exactly the
// outputs that outputsOf counted.
template <class Generate>
void generateAll(Generate&& generate, int count)
{
    sharedEngine().seed(19);
    for (int i = 0; i < count; ++i)
        benchmark::DoNotOptimize(generate());
}

// How many engine outputs generateAll takes.
template <class Generate>
long outputsOf(Generate&& generate, int count)
{
    // Must match the seed in generateAll: the copy below then holds the state from which its first
    // exercise starts. From another state, the stepping would count an unrelated distance.
    sharedEngine().seed(19);
    const std::minstd_rand start = sharedEngine();
    generateAll(generate, count);
    return bench::outputsTaken(start, sharedEngine());
}

void benchRaw(benchmark::State& state, long outputs)
{
    // A local engine leaves the shared one alone. It runs on from one iteration to the next
    // without a new seed, since only the number of outputs matters here.
    std::minstd_rand engine(19);
    for (auto _ : state) {
        for (long i = 0; i < outputs; ++i)
            benchmark::DoNotOptimize(engine());
    }
}

using Set = std::vector<std::shared_ptr<serialization::ISerializationObject>>;

template <class Generator, class Config>
Set savedSet(const Generator& generator, const Config& config)
{
    // The fixed seed makes the saved exercises the same in every run of the program, so figures of
    // different runs compare the same JSON.
    sharedEngine().seed(7);
    Set set;
    for (int i = 0; i < kSaved; ++i)
        set.push_back(std::dynamic_pointer_cast<serialization::ISerializationObject>(generator.generate(config)));
    return set;
}

const Set& boardSet()
{
    // Built on the first call, which comes during registration and so outside the timed loops, and
    // kept until the program ends.
    static const Set set = savedSet(boards, HundredNumberExerciseConfig());
    return set;
}

const Set& squareSet()
{
    static const Set set = savedSet(squares, squareConfig());
    return set;
}

// Runs as the intro of runOnWarmHeap, after the command line is read and before the benchmarks
// start. Counting the outputs generates both full sets once, untimed, even when a filter then
// leaves the benchmarks out.
void registerBenchmarks()
{
    const auto both = [](const char* name, const char* rawName, auto generate, int count) {
        const long outputs = outputsOf(generate, count);
        std::printf("%s: %ld engine outputs for %d exercises\n", name, outputs, count);
        // The closures take their values by copy, because this lambda has returned long before the
        // library calls them.
        bench::measure(benchmark::RegisterBenchmark(
            name, [generate, count](benchmark::State& s) {
                for (auto _ : s)
                    generateAll(generate, count);
            }));
        bench::measure(benchmark::RegisterBenchmark(rawName, [outputs](benchmark::State& s) { benchRaw(s, outputs); }));
    };
    // The report looks figures up by these names. A pair whose names do not match is skipped by
    // printRatios without a message, so rename both places together.
    both("Boards", "RawBoards", boardCall(), kBoards);
    both("Squares5x5", "RawSquares5x5", squareCall(), kSquares);
    // Saving ends in text and loading starts from it, so each side includes the raw dump or parse it
    // is compared with.
    bench::registerSaveAndLoad<HundredNumberExercise>("Boards", boardSet());
    bench::registerSaveAndLoad<MagicSquareExercise>("Squares", squareSet());
}

// The slowest single generate among many, for the worst case.
template <class Generate>
void reportCallTimes(const char* name, Generate&& generate, int count)
{
    std::vector<double> times;
    sharedEngine().seed(23);
    for (int i = 0; i < count; ++i) {
        // The clock is read around one call, and the returned exercise is released before the
        // second reading, so its release counts too.
        const double start = bench::threadMilliseconds();
        benchmark::DoNotOptimize(generate());
        times.push_back((bench::threadMilliseconds() - start));
    }
    std::sort(times.begin(), times.end());
    // Indices into the sorted times, so count must be at least 1. For 10,000 calls the median is
    // entry 5000 and p99 entry 9900, with 99 slower calls above it.
    std::printf("  %s: median %.4f ms, p99 %.4f ms, slowest %.3f ms (target: slowest < 20 ms)\n", name,
                times[times.size() / 2], times[times.size() * 99 / 100], times.back());
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv, [] { registerBenchmarks(); },
        [](const bench::RatioReporter& reporter) {
            // The reporter gives milliseconds for a whole iteration: 200 ms for 10,000 boards is
            // 200 * 1000 / 10000 = 20 us each. This is the fastest real time, not the median CPU
            // time of the ratios, and it prints as 0 when a filter left the benchmark out.
            const double board = reporter.fastest("Boards") * 1000.0 / kBoards;
            const double square = reporter.fastest("Squares5x5") / kSquares;
            std::printf("\nOne default board: %.1f us (target < 50 us)\n", board);
            std::printf("One 5 x 5 square at number space 1000: %.4f ms (target < 1 ms)\n", square);
            reporter.printRatios("Generation over the raw engine outputs it takes:",
                                 {{"Boards", "RawBoards"}, {"Squares5x5", "RawSquares5x5"}});
            reporter.printRatios("10,000 exercises over raw JSON (target: within 4x):",
                                 {{"SaveBoards", "RawDumpBoards"},
                                  {"LoadBoards", "RawParseBoards"},
                                  {"SaveSquares", "RawDumpSquares"},
                                  {"LoadSquares", "RawParseSquares"}});
            std::printf("\nPer generate, 10,000 calls each:\n");
            // Timed after the benchmarks, with a seed and a count of its own, so these figures do
            // not depend on kBoards or kSquares.
            reportCallTimes("default board", boardCall(), 10000);
            reportCallTimes("5 x 5 square, number space 1000", squareCall(), 10000);
        });
}

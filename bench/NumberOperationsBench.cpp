// Number-operation sets: per-call times of generate (mean, p99, slowest) for the default
// configuration and a stress one (3 columns x 10 blocks of neighbour tasks in number space 20),
// beside the raw engine outputs the same calls take, timed in the same run; and saving and loading
// 1,000 sets beside the JSON library's own dump and parse of the same JSON.

#include <Drillforge/MathUtils.h>
#include <Drillforge/NumberOperations/NumberOperationsDrillforge.h>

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
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace JXV;
using exercise::NumberOperationsExercise;
using exercise::NumberOperationsExerciseConfig;
using generator::NumberOperationsDrillforge;
using serialization::Json;
using serialization::JsonPointer;

constexpr int kSaved = 1000;

std::minstd_rand& sharedEngine()
{
    return generator::MathUtils::DefaultRandomEngineProvider::instance().engine();
}

const NumberOperationsDrillforge sets;

NumberOperationsExerciseConfig stressConfig()
{
    NumberOperationsExerciseConfig config;
    config.setComputationalAdvantage(NumberOperationsExerciseConfig::ComputationalAdvantage::Neighbor);
    config.setLayoutConfiguration(3, 10, 1);
    config.setNumberSpace(20);
    return config;
}

// The engine outputs between two states, found by stepping a copy forward.
long outputsBetween(std::minstd_rand from, const std::minstd_rand& to)
{
    for (long steps = 0; steps < 2000000000L; ++steps) {
        if (from == to)
            return steps;
        from();
    }
    return -1;
}

struct CallTimes
{
    double mean = 0;
    double p99 = 0;
    double slowest = 0;
    long outputs = 0;
    int calls = 0;
    double rawPerCall = 0;
};

// calls generations from one seed, each timed, then as many raw engine outputs as they took.
CallTimes timeCalls(const NumberOperationsExerciseConfig& config, int calls)
{
    CallTimes result;
    result.calls = calls;
    std::vector<double> times;
    sharedEngine().seed(23);
    const std::minstd_rand start = sharedEngine();
    for (int i = 0; i < calls; ++i) {
        const double begin = bench::threadMilliseconds();
        benchmark::DoNotOptimize(sets.generate(config));
        times.push_back((bench::threadMilliseconds() - begin));
    }
    result.outputs = outputsBetween(start, sharedEngine());
    std::sort(times.begin(), times.end());
    result.mean = std::accumulate(times.begin(), times.end(), 0.0) / calls;
    result.p99 = times[times.size() * 99 / 100];
    result.slowest = times.back();

    std::minstd_rand engine(23);
    const double begin = bench::threadMilliseconds();
    for (long i = 0; i < result.outputs; ++i)
        benchmark::DoNotOptimize(engine());
    result.rawPerCall =
        (bench::threadMilliseconds() - begin) / calls;
    return result;
}

void benchGenerate(benchmark::State& state, const NumberOperationsExerciseConfig& config)
{
    sharedEngine().seed(19);
    for (auto _ : state)
        benchmark::DoNotOptimize(sets.generate(config));
}

std::vector<std::shared_ptr<serialization::ISerializationObject>> savedSet()
{
    sharedEngine().seed(7);
    const NumberOperationsExerciseConfig config;
    std::vector<std::shared_ptr<serialization::ISerializationObject>> set;
    for (int i = 0; i < kSaved; ++i)
        set.push_back(std::dynamic_pointer_cast<serialization::ISerializationObject>(sets.generate(config)));
    return set;
}

const auto& theSaved()
{
    static const auto set = savedSet();
    return set;
}

// Saving ends in text and loading starts from it, so each side includes the raw dump or parse it is
// compared with.
void registerBenchmarks()
{
    bench::measure(benchmark::RegisterBenchmark(
        "GenerateDefault", [](benchmark::State& s) { benchGenerate(s, NumberOperationsExerciseConfig()); }));
    bench::measure(
        benchmark::RegisterBenchmark("GenerateStress", [](benchmark::State& s) { benchGenerate(s, stressConfig()); }));
    bench::registerSaveAndLoad<NumberOperationsExercise>("Sets", theSaved());
}

void reportCallTimes()
{
    const auto print = [](const char* name, const CallTimes& t, const char* target) {
        std::printf("  %s: mean %.4f ms, p99 %.4f ms, slowest %.3f ms; %.1f engine outputs a call, raw %.6f ms a "
                    "call (%.0fx) — target %s\n",
                    name, t.mean, t.p99, t.slowest, static_cast<double>(t.outputs) / t.calls, t.rawPerCall,
                    t.rawPerCall > 0 ? t.mean / t.rawPerCall : 0.0, target);
    };
    std::printf("\nPer generate:\n");
    const CallTimes defaults = timeCalls(NumberOperationsExerciseConfig(), 10000);
    print("default (1 x 4)", defaults, "p99 < 5 ms");
    const CallTimes stress = timeCalls(stressConfig(), 1000);
    print("stress (3 x 10, neighbours, number space 20)", stress, "slowest < 1000 ms");
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv, [] { registerBenchmarks(); },
        [](const bench::RatioReporter& reporter) {
            reporter.printRatios("1,000 sets over raw JSON (target: within 4x):",
                                 {{"SaveSets", "RawDumpSets"}, {"LoadSets", "RawParseSets"}});
            reportCallTimes();
        });
}

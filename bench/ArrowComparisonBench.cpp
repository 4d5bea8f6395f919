// Arrow images and number comparisons: generation call by call beside the raw engine draws each
// call took, and writing and reading a thousand exercises per kind over raw JSON.

#include "BenchSupport.h"

#include <Drillforge/ArrowImage/ArrowImageDrillforge.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/NumberComparison/NumberComparisonDrillforge.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/JsonPath.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObjectManager.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace JXV;
using bench::outputsTaken;
using exercise::ArrowImageExerciseConfig;
using exercise::NumberComparisonExerciseConfig;
using serialization::Json;
using serialization::JsonPointer;

std::minstd_rand& sharedEngine()
{
    return generator::MathUtils::DefaultRandomEngineProvider::instance().engine();
}

// The calling thread's CPU time: a call is not charged for the time the machine's other work
// takes the processor away.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Milliseconds of each call, and the raw engine outputs all calls took.
struct CallTimes
{
    std::vector<double> milliseconds;
    long outputs = 0;

    double median() const
    {
        std::vector<double> sorted = milliseconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double slowest() const { return *std::max_element(milliseconds.begin(), milliseconds.end()); }
};

CallTimes timeCalls(int calls, const std::function<void()>& call)
{
    CallTimes times;
    for (int i = 0; i < calls; ++i) {
        sharedEngine().seed(static_cast<std::uint32_t>(i + 1));
        const std::minstd_rand before = sharedEngine();
        const double start = threadMilliseconds();
        call();
        times.milliseconds.push_back(threadMilliseconds() - start);
        times.outputs += outputsTaken(before, sharedEngine());
    }
    return times;
}

// The time the raw engine takes for the outputs, per call.
double rawMilliseconds(long outputs, int calls)
{
    std::minstd_rand engine(1);
    std::uint64_t sum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < outputs; ++i)
        sum += engine();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(sum);
    return took.count() / calls;
}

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

NumberComparisonExerciseConfig comparisonOf(int numberSpace, bool zero)
{
    NumberComparisonExerciseConfig config;
    config.setExerciseCount(30);
    config.setNumberSpace(numberSpace);
    config.setAllowZero(zero);
    return config;
}

void reportGeneration()
{
    const generator::ArrowImageDrillforge arrows;
    std::printf("\nArrow image generate, thread CPU time per call (target: median <= 0.1 ms, no call above 2 ms)\n");
    for (const auto& [name, config] :
         {std::pair{"default", ArrowImageExerciseConfig()}, std::pair{"Mixed, 8 values", mixedEight()}}) {
        const int calls = 10000;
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
            const CallTimes first = timeCalls(1, [&] { benchmark::DoNotOptimize(comparisons.generate(config)); });
            const int calls = 200;
            const CallTimes warm = timeCalls(calls, [&] { benchmark::DoNotOptimize(comparisons.generate(config)); });
            std::printf("  ns %-8d zero %d: first %.3f ms, warm median %.3f ms, slowest %.3f ms; %.0f engine "
                        "outputs per call (raw %.4f ms)\n",
                        numberSpace, zero ? 1 : 0, first.milliseconds.front(), warm.median(), warm.slowest(),
                        static_cast<double>(warm.outputs) / calls, rawMilliseconds(warm.outputs, calls));
        }
    }
}

// A thousand generated exercises of each kind, as written JSON texts.
template <class Generator, class Config>
const std::vector<std::string>& textsOf(const Config& config)
{
    static const std::vector<std::string> texts = [&] {
        const Generator generator;
        sharedEngine().seed(7);
        std::vector<std::string> made;
        for (int i = 0; i < 1000; ++i) {
            const auto exercise = generator.generate(config);
            const auto objects = std::make_shared<serialization::SerializationObjectManager>();
            Json json = exercise->toJson(JsonPointer(), objects);
            objects->fillInReferences(json);
            made.push_back(json.dump());
        }
        return made;
    }();
    return texts;
}

const std::vector<std::string>& arrowTexts()
{
    return textsOf<generator::ArrowImageDrillforge>(mixedEight());
}

const std::vector<std::string>& comparisonTexts()
{
    return textsOf<generator::NumberComparisonDrillforge>(comparisonOf(10000, false));
}

template <class Exercise>
std::vector<std::shared_ptr<Exercise>> readAll(const std::vector<std::string>& texts)
{
    static const auto manager = std::make_shared<serialization::SerializationFactoryManager>(nullptr);
    std::vector<std::shared_ptr<Exercise>> read;
    for (const std::string& text : texts) {
        serialization::DeSerializer deserializer(manager, Json::parse(text));
        read.push_back(deserializer.deserializeObject<Exercise>(JsonPointer()));
    }
    return read;
}

template <class Exercise>
void Write(benchmark::State& state, const std::vector<std::string>& texts)
{
    const auto exercises = readAll<Exercise>(texts);
    for (auto _ : state)
        for (const auto& exercise : exercises) {
            // Streamed, as a host saves.
            const auto objects = std::make_shared<serialization::SerializationObjectManager>();
            serialization::JsonWriter writer;
            const JsonPointer root;
            exercise->writeJson(writer, serialization::JsonPath(root), objects);
            benchmark::DoNotOptimize(writer.finish(*objects));
        }
}

template <class Exercise>
void Read(benchmark::State& state, const std::vector<std::string>& texts)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readAll<Exercise>(texts));
}

void RawDump(benchmark::State& state, const std::vector<std::string>& texts)
{
    std::vector<Json> parsed;
    for (const std::string& text : texts)
        parsed.push_back(Json::parse(text));
    for (auto _ : state)
        for (const Json& json : parsed)
            benchmark::DoNotOptimize(json.dump());
}

void RawParse(benchmark::State& state, const std::vector<std::string>& texts)
{
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(Json::parse(text));
}

void ArrowWrite(benchmark::State& state) { Write<exercise::ArrowImageExercise>(state, arrowTexts()); }
void ArrowRead(benchmark::State& state) { Read<exercise::ArrowImageExercise>(state, arrowTexts()); }
void ArrowRawDump(benchmark::State& state) { RawDump(state, arrowTexts()); }
void ArrowRawParse(benchmark::State& state) { RawParse(state, arrowTexts()); }
void ComparisonWrite(benchmark::State& state) { Write<exercise::NumberComparisonExercise>(state, comparisonTexts()); }
void ComparisonRead(benchmark::State& state) { Read<exercise::NumberComparisonExercise>(state, comparisonTexts()); }
void ComparisonRawDump(benchmark::State& state) { RawDump(state, comparisonTexts()); }
void ComparisonRawParse(benchmark::State& state) { RawParse(state, comparisonTexts()); }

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
            reporter.printRatios("Exercises over raw JSON, fastest runs (target: within 4x):",
                                 {{"ArrowWrite", "ArrowRawDump"},
                                  {"ArrowRead", "ArrowRawParse"},
                                  {"ComparisonWrite", "ComparisonRawDump"},
                                  {"ComparisonRead", "ComparisonRawParse"}});
            reportGeneration();
        });
}

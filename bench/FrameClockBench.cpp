// Ten-and-twenty frames and clock times: generation call by call beside the raw engine draws each
// call took, and writing and reading a thousand exercises per kind over raw JSON.

#include "BenchSupport.h"

#include <Drillforge/MathUtils.h>
#include <Drillforge/TenTwentyFrame/TenTwentyFrameDrillforge.h>
#include <Drillforge/Time/TimeDrillforge.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/JsonPath.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObjectManager.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace JXV;
using bench::outputsTaken;
using exercise::TenTwentyFrameExerciseConfig;
using exercise::TimeExerciseConfig;
using serialization::Json;
using serialization::JsonPointer;

std::minstd_rand& sharedEngine()
{
    return generator::MathUtils::DefaultRandomEngineProvider::instance().engine();
}

// The calling thread's CPU time in microseconds: a call is not charged for the time the machine's
// other work takes the processor away.
double threadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct CallTimes
{
    std::vector<double> microseconds;
    long outputs = 0;

    double median() const
    {
        std::vector<double> sorted = microseconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double slowest() const { return *std::max_element(microseconds.begin(), microseconds.end()); }
};

CallTimes timeCalls(int calls, const std::function<void()>& call)
{
    CallTimes times;
    for (int i = 0; i < calls; ++i) {
        sharedEngine().seed(static_cast<std::uint32_t>(i + 1));
        const std::minstd_rand before = sharedEngine();
        const double start = threadMicroseconds();
        call();
        times.microseconds.push_back(threadMicroseconds() - start);
        times.outputs += outputsTaken(before, sharedEngine());
    }
    return times;
}

// The time the raw engine takes for the outputs, per call, in microseconds.
double rawMicroseconds(long outputs, int calls)
{
    std::minstd_rand engine(1);
    std::uint64_t sum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < outputs; ++i)
        sum += engine();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(sum);
    return took.count() / calls;
}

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
                times.median(), times.slowest(), static_cast<double>(times.outputs) / calls,
                rawMicroseconds(times.outputs, calls));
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

const std::vector<std::string>& frameTexts()
{
    return textsOf<generator::TenTwentyFrameDrillforge>(twentyWithoutOverrun());
}

const std::vector<std::string>& clockTexts()
{
    return textsOf<generator::TimeDrillforge>(twoLabels());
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

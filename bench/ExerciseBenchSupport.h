#pragma once
// What the exercise benchmarks share: generation timed call by call on the thread's CPU clock beside
// the raw engine outputs each call took, and a thousand generated exercises written and read beside
// nlohmann's dump and parse of the same JSON.

#include "BenchSupport.h"

#include <Drillforge/MathUtils.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/JsonPath.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObjectManager.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace bench {

using JXV::serialization::Json;
using JXV::serialization::JsonPointer;

inline std::minstd_rand& sharedEngine()
{
    return JXV::generator::MathUtils::DefaultRandomEngineProvider::instance().engine();
}

// The calling thread's CPU time: a call is not charged for the time the machine's other work
// takes the processor away.
inline double threadMilliseconds()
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

inline CallTimes timeCalls(int calls, const std::function<void()>& call)
{
    CallTimes times;
    for (int i = 0; i < calls; ++i) {
        sharedEngine().seed(static_cast<std::uint32_t>(i + 1));
        const std::minstd_rand before = sharedEngine();
        const double start = threadMilliseconds();
        call();
        times.milliseconds.push_back(threadMilliseconds() - start);
        times.outputs += bench::outputsTaken(before, sharedEngine());
    }
    return times;
}

// The time the raw engine takes for the outputs, per call.
inline double rawMilliseconds(long outputs, int calls)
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
            const auto objects = std::make_shared<JXV::serialization::SerializationObjectManager>();
            Json json = exercise->toJson(JsonPointer(), objects);
            objects->fillInReferences(json);
            made.push_back(json.dump());
        }
        return made;
    }();
    return texts;
}

template <class Exercise>
std::vector<std::shared_ptr<Exercise>> readAll(const std::vector<std::string>& texts)
{
    static const auto manager = std::make_shared<JXV::serialization::SerializationFactoryManager>(nullptr);
    std::vector<std::shared_ptr<Exercise>> read;
    for (const std::string& text : texts) {
        JXV::serialization::DeSerializer deserializer(manager, Json::parse(text));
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
            const auto objects = std::make_shared<JXV::serialization::SerializationObjectManager>();
            JXV::serialization::JsonWriter writer;
            const JsonPointer root;
            exercise->writeJson(writer, JXV::serialization::JsonPath(root), objects);
            benchmark::DoNotOptimize(writer.finish(*objects));
        }
}

template <class Exercise>
void Read(benchmark::State& state, const std::vector<std::string>& texts)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readAll<Exercise>(texts));
}

inline void RawDump(benchmark::State& state, const std::vector<std::string>& texts)
{
    std::vector<Json> parsed;
    for (const std::string& text : texts)
        parsed.push_back(Json::parse(text));
    for (auto _ : state)
        for (const Json& json : parsed)
            benchmark::DoNotOptimize(json.dump());
}

inline void RawParse(benchmark::State& state, const std::vector<std::string>& texts)
{
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(Json::parse(text));
}

} // namespace bench

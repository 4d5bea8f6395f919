#pragma once
// Writing and reading exercises beside nlohmann's dump and parse of the same JSON: the texts of the
// exercises of a kind, and the benchmark bodies over them that every kind's benchmark shares.

#include "BenchSupport.h"
#include "RawJsonBench.h"

#include <Drillforge/MathUtils.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationFactoryManager.h>
#include <Serialization/Json.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryManager.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// The factories of the process, without an object registry.
inline const std::shared_ptr<JXV::serialization::ISerializationFactoryManager>& processFactories()
{
    static const std::shared_ptr<JXV::serialization::ISerializationFactoryManager> manager =
        std::make_shared<JXV::serialization::SerializationFactoryManager>(nullptr);
    return manager;
}

// Each object's text as a host saves it.
template <class Object>
std::vector<std::string> writtenTexts(const std::vector<std::shared_ptr<Object>>& objects)
{
    std::vector<std::string> texts;
    texts.reserve(objects.size());
    for (const auto& object : objects)
        texts.push_back(JXV::serialization::writeJsonText(*object));
    return texts;
}

// A thousand exercises of the generator from config (the shared engine seeded with seed), as written
// JSON texts; made once per generator and configuration type.
template <class Generator, class Config>
const std::vector<std::string>& exerciseTexts(const Config& config, std::uint32_t seed = 7)
{
    static const std::vector<std::string> texts = [&] {
        const Generator generator;
        JXV::generator::MathUtils::DefaultRandomEngineProvider::instance().engine().seed(seed);
        std::vector<std::shared_ptr<JXV::serialization::ISerializationObject>> made;
        for (int i = 0; i < 1000; ++i)
            made.push_back(generator.generate(config));
        return writtenTexts(made);
    }();
    return texts;
}

// Each text read through factories (by default the process's own), as a document's reader does.
template <class Exercise>
std::vector<std::shared_ptr<Exercise>> readExercises(
    const std::vector<std::string>& texts,
    const std::shared_ptr<JXV::serialization::ISerializationFactoryManager>& factories = processFactories())
{
    using namespace JXV::serialization;
    std::vector<std::shared_ptr<Exercise>> read;
    read.reserve(texts.size());
    for (const std::string& text : texts) {
        DeSerializer deserializer(factories, Json::parse(text));
        read.push_back(deserializer.template deserializeObject<Exercise>(JsonPointer()));
    }
    return read;
}

// Writing each object, streamed as a host saves.
template <class Object>
void writeObjects(benchmark::State& state, const std::vector<std::shared_ptr<Object>>& objects)
{
    for (auto _ : state)
        for (const auto& object : objects)
            benchmark::DoNotOptimize(JXV::serialization::writeJsonText(*object));
}

// Writing the exercises the texts hold (read once, before the runs).
template <class Exercise>
void writeExercises(benchmark::State& state, const std::vector<std::string>& texts)
{
    writeObjects(state, readExercises<Exercise>(texts));
}

// Reading each text, from its parse to the exercise.
template <class Exercise>
void readExercises(benchmark::State& state, const std::vector<std::string>& texts,
                   const std::shared_ptr<JXV::serialization::ISerializationFactoryManager>& factories =
                       processFactories())
{
    using namespace JXV::serialization;
    for (auto _ : state)
        for (const std::string& text : texts) {
            DeSerializer deserializer(factories, Json::parse(text));
            benchmark::DoNotOptimize(deserializer.template deserializeObject<Exercise>(JsonPointer()));
        }
}

// Registers a kind's four rows, each with measure: Save<kind> writes the objects, Load<kind> reads
// their texts as Exercise, RawDump<kind> and RawParse<kind> are nlohmann's dump and parse of those
// texts. The objects live as long as the program.
template <class Exercise, class Object>
void registerSaveAndLoad(const std::string& kind, const std::vector<std::shared_ptr<Object>>& objects)
{
    const auto texts = std::make_shared<const std::vector<std::string>>(writtenTexts(objects));
    measure(benchmark::RegisterBenchmark(("Save" + kind).c_str(),
                                         [&objects](benchmark::State& state) { writeObjects(state, objects); }));
    measure(benchmark::RegisterBenchmark(("Load" + kind).c_str(),
                                         [texts](benchmark::State& state) { readExercises<Exercise>(state, *texts); }));
    measure(benchmark::RegisterBenchmark(("RawDump" + kind).c_str(),
                                         [texts](benchmark::State& state) { rawDump(state, *texts); }));
    measure(benchmark::RegisterBenchmark(("RawParse" + kind).c_str(),
                                         [texts](benchmark::State& state) { rawParse(state, *texts); }));
}

} // namespace bench

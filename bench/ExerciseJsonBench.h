#pragma once
// Writing and reading generated exercises beside nlohmann's dump and parse of the same JSON: the
// texts of a thousand exercises of a kind, and the four benchmark bodies over them.

#include "BenchSupport.h"

#include <Drillforge/MathUtils.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/Json.h>
#include <Serialization/JsonPath.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObjectManager.h>

#include <memory>
#include <string>
#include <vector>

namespace bench {

// A thousand exercises of the generator from config (engine seeded with 7), as written JSON texts;
// made once per generator and configuration type.
template <class Generator, class Config>
const std::vector<std::string>& exerciseTexts(const Config& config)
{
    static const std::vector<std::string> texts = [&] {
        const Generator generator;
        JXV::generator::MathUtils::DefaultRandomEngineProvider::instance().engine().seed(7);
        std::vector<std::string> made;
        for (int i = 0; i < 1000; ++i) {
            const auto exercise = generator.generate(config);
            const auto objects = std::make_shared<JXV::serialization::SerializationObjectManager>();
            JXV::serialization::Json json = exercise->toJson(JXV::serialization::JsonPointer(), objects);
            objects->fillInReferences(json);
            made.push_back(json.dump());
        }
        return made;
    }();
    return texts;
}

template <class Exercise>
std::vector<std::shared_ptr<Exercise>> readExercises(const std::vector<std::string>& texts)
{
    using namespace JXV::serialization;
    static const auto manager = std::make_shared<SerializationFactoryManager>(nullptr);
    std::vector<std::shared_ptr<Exercise>> read;
    for (const std::string& text : texts) {
        DeSerializer deserializer(manager, Json::parse(text));
        read.push_back(deserializer.template deserializeObject<Exercise>(JsonPointer()));
    }
    return read;
}

template <class Exercise>
void writeExercises(benchmark::State& state, const std::vector<std::string>& texts)
{
    using namespace JXV::serialization;
    const auto exercises = readExercises<Exercise>(texts);
    for (auto _ : state)
        for (const auto& exercise : exercises) {
            // Streamed, as a host saves.
            const auto objects = std::make_shared<SerializationObjectManager>();
            JsonWriter writer;
            const JsonPointer root;
            exercise->writeJson(writer, JsonPath(root), objects);
            benchmark::DoNotOptimize(writer.finish(*objects));
        }
}

template <class Exercise>
void readExercises(benchmark::State& state, const std::vector<std::string>& texts)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readExercises<Exercise>(texts));
}

inline void rawDump(benchmark::State& state, const std::vector<std::string>& texts)
{
    std::vector<JXV::serialization::Json> parsed;
    for (const std::string& text : texts)
        parsed.push_back(JXV::serialization::Json::parse(text));
    for (auto _ : state)
        for (const auto& json : parsed)
            benchmark::DoNotOptimize(json.dump());
}

inline void rawParse(benchmark::State& state, const std::vector<std::string>& texts)
{
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(JXV::serialization::Json::parse(text));
}

} // namespace bench

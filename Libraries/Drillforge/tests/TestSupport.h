#pragma once

// Shared helpers of the generator library's tests.

#include <Drillforge/MathUtils.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/Json.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObjectManager.h>

#include <Core/BaseException.h>
#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>

namespace JXV::generator::test {

inline std::minstd_rand& sharedEngine()
{
    return MathUtils::DefaultRandomEngineProvider::instance().engine();
}

// Puts the shared engine into a known state for the test's lifetime, and back afterwards, so that
// tests do not depend on each other's draws.
class SeededEngine
{
public:
    explicit SeededEngine(std::uint32_t seed) : m_saved(sharedEngine()) { sharedEngine().seed(seed); }
    SeededEngine(const SeededEngine&) = delete;
    SeededEngine& operator=(const SeededEngine&) = delete;
    ~SeededEngine() { sharedEngine() = m_saved; }

private:
    std::minstd_rand m_saved;
};

// Whether generate made an exercise (one with cells) from any of the seeds 1 to seeds.
template <class Generate>
bool madeFromSomeSeed(std::uint32_t seeds, Generate&& generate)
{
    for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
        const SeededEngine engine(seed);
        if (generate()->getElementCount() != 0)
            return true;
    }
    return false;
}

// How many engine outputs were taken between two states (searched forward, up to limit).
inline long outputsBetween(std::minstd_rand from, const std::minstd_rand& to, long limit = 1000000)
{
    for (long steps = 0; steps <= limit; ++steps) {
        if (from == to)
            return steps;
        from();
    }
    return -1;
}

// The message of the exception call throws, or "" when it throws none.
template <class Exception = std::exception>
std::string thrownMessage(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Exception& e) {
        return e.what();
    }
    return {};
}

// The message of reading text into object, or "" when reading succeeds.
inline std::string readingFailure(serialization::ISerializationObject& object, const std::string& text)
{
    return thrownMessage<BaseException>([&] {
        const serialization::Json json = serialization::parseJson(text);
        serialization::DeSerializer deserializer(std::make_shared<serialization::SerializationFactoryManager>(nullptr), json);
        object.fromJson(serialization::JsonPointer(), json, &deserializer);
    });
}

// A golden file of tests/data.
inline serialization::Json readGolden(const std::string& name)
{
    std::ifstream file(std::string(VELMORA_TEST_DATA_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return serialization::parseJson(text.str());
}

#ifdef VELMORA_SETTINGS_DIR
// Settings once found to break a generator's rules, in tests/data/settings: a configuration as the
// kind reads it.
inline serialization::Json readSettings(const std::string& name)
{
    std::ifstream file(std::string(VELMORA_SETTINGS_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return serialization::parseJson(text.str());
}
#endif

// Reads a document's root object as a reader does: through the factories of the process.
template <class T>
std::shared_ptr<T> readThroughFactory(serialization::Json json)
{
    static const auto manager = std::make_shared<serialization::SerializationFactoryManager>(nullptr);
    serialization::DeSerializer deserializer(manager, std::move(json));
    return deserializer.deserializeObject<T>(serialization::JsonPointer());
}

// The JSON a document holds for object (sub-objects through an object manager); streamed saving
// writes the same bytes.
inline serialization::Json savedJson(const serialization::ISerializationObject& object)
{
    const auto objectManager = std::make_shared<serialization::SerializationObjectManager>();
    serialization::Json json = object.toJson(serialization::JsonPointer(), objectManager);
    objectManager->fillInReferences(json);
    EXPECT_EQ(serialization::writeJsonText(object), json.dump());
    return json;
}

} // namespace JXV::generator::test

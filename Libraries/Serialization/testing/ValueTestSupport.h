// Test support for value components: golden files, JSON both ways, change-signal counts, refused values.
#pragma once

// Shared helpers of the value-component tests.

#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/Json.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObjectManager.h>

#include <Core/BaseException.h>
#include <Core/IObjectRegistry.h>
#include <Core/LogCapture.h>
#include <Core/Signals/Signal.h>
#include <Core/Signals/SignalBlocker.h>
#include <Core/Signals/SignalDelayer.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <typeinfo>

namespace JXV::worksheet::model::test {

using serialization::Json;
using serialization::JsonPointer;

inline Json readGolden(const std::string& name)
{
    std::ifstream file(std::string(VELMORA_TEST_DATA_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return serialization::parseJson(text.str());
}

// The JSON a value component writes; it holds no shared sub-objects, so no object manager.
inline Json writeJson(const serialization::ISerializationObject& object)
{
    Json json = object.toJson(JsonPointer(), nullptr);
    // Streamed saving writes the same bytes.
    EXPECT_EQ(serialization::writeJsonText(object), json.dump());
    return json;
}

inline void readJson(serialization::ISerializationObject& object, const Json& json)
{
    object.fromJson(JsonPointer(), json, nullptr);
}

// Writing as the host saves: one object manager per pass, then the references.
inline Json writeJsonShared(const serialization::ISerializationObject& object)
{
    const auto objectManager = std::make_shared<serialization::SerializationObjectManager>();
    Json json = object.toJson(JsonPointer(), objectManager);
    objectManager->fillInReferences(json);
    // Streamed saving writes the same bytes.
    EXPECT_EQ(serialization::writeJsonText(object), json.dump());
    return json;
}

// Reading as the host reads: one reading context, sub-objects made by the process's factories.
inline void readJsonShared(serialization::ISerializationObject& object, const Json& json,
                           const std::shared_ptr<IObjectRegistry>& registry = nullptr)
{
    serialization::DeSerializer deserializer(std::make_shared<serialization::SerializationFactoryManager>(registry),
                                             json);
    object.fromJson(JsonPointer(), deserializer.root(), &deserializer);
}

// Reads the document root as a document reader does: through the factory of its "$(type)".
template <class I>
std::shared_ptr<I> readThroughFactory(const Json& json, const std::shared_ptr<IObjectRegistry>& registry = nullptr)
{
    auto manager = std::make_shared<serialization::SerializationFactoryManager>(registry);
    serialization::DeSerializer deserializer(manager, json);
    return deserializer.deserializeObject<I>(JsonPointer());
}

// Counts the emissions of one argument-less signal while it lives.
class SignalCounter
{
public:
    explicit SignalCounter(const Signals::Signal<>& signal) : m_connection(signal.connect([this] { ++m_count; })) {}
    int count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    int m_count = 0;
    nod::scoped_connection m_connection;
};

// One change of a setter table and how many change signals it must give.
struct EmissionStep
{
    const char* name;
    std::function<void()> change;
    int emissions;
};

// Runs the steps in order, each counted on its own.
inline void expectEmissions(const Signals::Signal<>& signal, const std::vector<EmissionStep>& steps)
{
    SignalCounter counter(signal);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        counter.reset();
        step.change();
        EXPECT_EQ(counter.count(), step.emissions);
    }
}

// The hold rules of a change signal, as two more steps of a setter table: a change while the signal
// is blocked is dropped; two changes while it is delayed go out once, when the delay ends. The
// changes must each change the object.
inline std::vector<EmissionStep> holdSteps(Signals::Signal<>& signal, std::function<void()> first,
                                           std::function<void()> second)
{
    return {
        {"blocked", [&signal, first] {
             const auto blocker = Signals::SignalBlocker::create(signal);
             first();
         },
         0},
        {"delayed", [&signal, first, second] {
             const auto delayer = Signals::SignalDelayer::create(signal);
             second();
             first();
         },
         1},
    };
}

// Property-wise equality, whatever other equality the classes have.
template <class A, class B>
bool sameValues(const A& a, const B& b)
{
    return a == static_cast<const serialization::ISerializationObject&>(b);
}

// The golden file's test: expected writes exactly the file; the file read into a fresh object gives
// equal values without a signal, and so does reading it through its serialization factory.
template <class I, class C>
void expectGoldenFile(const std::string& file, const C& expected, C& fresh,
                      const std::shared_ptr<IObjectRegistry>& registry = nullptr)
{
    SCOPED_TRACE(file);
    const Json golden = readGolden(file);
    EXPECT_EQ(writeJson(expected).dump(), golden.dump());

    SignalCounter counter(fresh.changedSignal());
    readJson(fresh, golden);
    EXPECT_EQ(counter.count(), 0);
    EXPECT_TRUE(sameValues(fresh, expected));

    const std::shared_ptr<I> created = readThroughFactory<I>(golden, registry);
    ASSERT_TRUE(created);
    const I& object = *created;
    EXPECT_EQ(typeid(object), typeid(C));
    EXPECT_TRUE(sameValues(object, expected));
}

// The message of the exception a call throws, or "" when it throws none.
template <class Exception, class F>
std::string thrownMessage(F&& call)
{
    try {
        call();
    } catch (const Exception& error) {
        return error.what();
    }
    return {};
}

// Reading JSON without the object's keys (an older document) keeps every value and emits nothing.
template <class C>
void expectMissingKeysKeepValues(C& object)
{
    const Json before = writeJsonShared(object);
    SignalCounter counter(object.changedSignal());
    readJsonShared(object, Json::object());
    EXPECT_EQ(writeJsonShared(object), before);
    EXPECT_EQ(counter.count(), 0);
}

// One bad value of one key and a part of the cause the error must give.
struct BadValue
{
    std::string key;
    Json value;
    std::string cause;
};

// Reads {key: value} into a fresh C for each case: reading fails with the framework's error naming
// the key and the cause, the key's value stays as it was, and the whole table reads quickly. (Keys
// read before it follow their own rules for a missing key.)
template <class C>
void expectBadValuesRefused(const std::vector<BadValue>& cases)
{
    LogCapture capture;
    const ThreadCpuTimer cpu;
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.key + ": " + c.value.dump());
        C object;
        const Json before = writeJson(object);
        Json input = Json::object();
        input[c.key] = c.value;
        const std::string message = thrownMessage<BaseException>([&] { readJson(object, input); });
        EXPECT_NE(message.find("Failed to deserialize Framework B property '" + c.key + "'"), std::string::npos)
            << message;
        EXPECT_NE(message.find(c.cause), std::string::npos) << message;
        EXPECT_EQ(writeJson(object).value(c.key, Json()), before.value(c.key, Json()));
    }
    EXPECT_LT(cpu.milliseconds(), 300.0);
}

} // namespace JXV::worksheet::model::test

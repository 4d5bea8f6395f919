#pragma once

// Shared helpers of the tests of the generator-bound figures (houses and pyramids).

#include "TestSupport.h"

#include <Drillforge/DrillforgeManager.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObjectManager.h>

#include <Core/Signals/Signal.h>
#include <Core/impl/ObjectRegistry.h>

#include <nod/nod.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace JXV::generator::test {

// A registry that serves the generator manager, and a factory manager that reads through it, as a
// host sets them up.
struct GeneratorServices
{
    GeneratorServices()
    {
        registry->addRegisteredObject(drillforge::DrillforgeManager::ID, manager);
    }
    ~GeneratorServices() { registry->releaseRegisteredObjects(); }

    template <class T>
    std::shared_ptr<T> read(const serialization::Json& json) const
    {
        serialization::DeSerializer deserializer(factories, json);
        return deserializer.deserializeObject<T>(serialization::JsonPointer());
    }

    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    std::shared_ptr<drillforge::DrillforgeManager> manager = std::make_shared<drillforge::DrillforgeManager>(registry);
    std::shared_ptr<serialization::SerializationFactoryManager> factories =
        std::make_shared<serialization::SerializationFactoryManager>(registry);
};

// The object's JSON as a document saves it; streamed saving writes the same text.
inline serialization::Json writtenJson(const serialization::ISerializationObject& object)
{
    const auto objectManager = std::make_shared<serialization::SerializationObjectManager>();
    serialization::Json json = object.toJson(serialization::JsonPointer(), objectManager);
    objectManager->fillInReferences(json);
    EXPECT_EQ(serialization::writeJsonText(object), json.dump());
    return json;
}

// Compares with a golden file of tests/data; VELMORA_WRITE_GOLDEN=1 writes the file instead.
inline void expectGolden(const std::string& name, const serialization::Json& json)
{
    const std::string path = std::string(VELMORA_TEST_DATA_DIR) + "/" + name;
    if (const char* write = std::getenv("VELMORA_WRITE_GOLDEN"); write && std::string(write) == "1") {
        std::ofstream(path) << json.dump(2) << '\n';
        return;
    }
    EXPECT_EQ(json.dump(), readGolden(name).dump()) << name;
}

// Counts the emissions of a signal without arguments while it lives.
class EmissionCounter
{
public:
    explicit EmissionCounter(const Signals::Signal<>& signal)
        : m_connection(signal.connect([this] { ++m_count; }))
    {
    }
    int count() const { return m_count; }
    void clear() { m_count = 0; }

private:
    int m_count = 0;
    nod::scoped_connection m_connection;
};

// A kind's generator that counts (and orders) the steps it runs, then runs them.
template <class Drillforge, class IKindExercise>
class CountingDrillforge : public Drillforge
{
public:
    void updateValues(IKindExercise& exercise) const override
    {
        ++values;
        steps += "v";
        Drillforge::updateValues(exercise);
    }
    void updateVisibility(IKindExercise& exercise) const override
    {
        ++visibility;
        steps += "s";
        Drillforge::updateVisibility(exercise);
    }
    void clear() const
    {
        values = 0;
        visibility = 0;
        steps.clear();
    }

    mutable int values = 0;
    mutable int visibility = 0;
    mutable std::string steps;
};

} // namespace JXV::generator::test

#pragma once

#include "TestObjects.h"

#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationObjectManager.h>

#include <gtest/gtest.h>

#include <memory>

namespace JXV::serialization::test {

// One process-wide manager over the test binary's registrators, as the model library would serve it.
inline std::shared_ptr<SerializationFactoryManager> factoryManager()
{
    static const auto manager = std::make_shared<SerializationFactoryManager>(nullptr);
    return manager;
}

// Saving as a host that streams does: one object manager per pass, the references completed when
// the text is finished.
inline std::string streamDocument(const ISerializationObject& top)
{
    return writeJsonText(top);
}

// Saving as the host does: one object manager per pass, then the references. Every document the
// tests write is also streamed, which must give the same text.
inline Json writeDocument(const ISerializationObject& top)
{
    const auto objectManager = std::make_shared<SerializationObjectManager>();
    Json json = top.toJson(JsonPointer(), objectManager);
    objectManager->fillInReferences(json);
    EXPECT_EQ(streamDocument(top), json.dump());
    return json;
}

inline void readDocument(ISerializationObject& top, const Json& json)
{
    DeSerializer deserializer(factoryManager(), json);
    top.fromJson(JsonPointer(), deserializer.root(), &deserializer);
}

} // namespace JXV::serialization::test

#pragma once

// Reading and writing the table engine's values as the host does: one object manager per write, one
// reading context per read, sub-objects made by the factories of the loaded model.

#include "ItemModelTestSupport.h"

#include <Serialization/ISerializationFactoryManager.h>
#include <Serialization/JsonSerializer.h>

#include <memory>
#include <vector>

namespace JXV::worksheet::model::test {

inline std::shared_ptr<serialization::ISerializationFactoryManager> factoryManagerOf(LibraryHandler& handler)
{
    using serialization::ISerializationFactoryManager;
    return handler.getObjectRegistry()->getObject<ISerializationFactoryManager>(ISerializationFactoryManager::ID);
}

// The object at the root, made by the factory its "$(type)" or, without one, I's class name chooses.
template <class I>
std::shared_ptr<I> readObject(const Json& json,
                              const std::shared_ptr<serialization::ISerializationFactoryManager>& manager)
{
    serialization::DeSerializer deserializer(manager, json);
    return deserializer.deserializeObject<I>(JsonPointer());
}

// Reads json into object, whose sub-objects the manager's factories make.
inline void readInto(serialization::ISerializationObject& object, const Json& json,
                     const std::shared_ptr<serialization::ISerializationFactoryManager>& manager)
{
    serialization::DeSerializer deserializer(manager, json);
    object.fromJson(JsonPointer(), deserializer.root(), &deserializer);
}

// A list of shared objects as one document.
template <class T>
Json writeListShared(const std::vector<std::shared_ptr<T>>& list)
{
    const auto objectManager = std::make_shared<serialization::SerializationObjectManager>();
    Json json = serialization::JsonSerializer::toJson(list, JsonPointer(), objectManager);
    objectManager->fillInReferences(json);
    return json;
}

template <class T>
std::vector<std::shared_ptr<T>> readListShared(
    const Json& json, const std::shared_ptr<serialization::ISerializationFactoryManager>& manager)
{
    serialization::DeSerializer deserializer(manager, json);
    std::vector<std::shared_ptr<T>> list;
    serialization::JsonSerializer::fromJson(JsonPointer(), deserializer.root(), &deserializer, list);
    return list;
}

} // namespace JXV::worksheet::model::test

#include <Serialization/SerializationObjectManager.h>

#include <stdexcept>

namespace JXV::serialization {

SerializationObjectManager::SerializationObjectManager() = default;

SerializationObjectManager::~SerializationObjectManager() = default;

JsonPointer SerializationObjectManager::registerObjectPath(const ObjectKey& object, const JsonPointer& path)
{
    return findOrRegisterObjectPath(object, path).value_or(JsonPointer());
}

std::optional<JsonPointer> SerializationObjectManager::findOrRegisterObjectPath(const ObjectKey& object,
                                                                                const JsonPointer& path)
{
    const auto [entry, inserted] = m_objectPaths.try_emplace(object.address());
    if (!inserted)
        return entry->second.path;
    entry->second.path = path;
    entry->second.keepAlive = object.keepAlive();
    return std::nullopt;
}

void SerializationObjectManager::registerRefForObject(const ObjectKey& object, const JsonPointer& place)
{
    ReferencePlaces& references = m_referencePlaces[object.address()];
    if (!references.keepAlive)
        references.keepAlive = object.keepAlive();
    references.places.push_back(place);
}

void SerializationObjectManager::fillInReferences(Json& json)
{
    for (const auto& [object, references] : m_referencePlaces) {
        const auto written = m_objectPaths.find(object);
        if (written == m_objectPaths.end())
            throw std::out_of_range("map::at:  key not found");
        const Json reference = makeReference(written->second.path);
        for (const JsonPointer& place : references.places)
            json.at(place) = reference;
    }
}

} // namespace JXV::serialization

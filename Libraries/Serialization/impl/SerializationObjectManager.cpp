#include <Serialization/SerializationObjectManager.h>

#include <stdexcept>

namespace JXV::serialization {

SerializationObjectManager::SerializationObjectManager() = default;

SerializationObjectManager::~SerializationObjectManager() = default;

JsonPointer SerializationObjectManager::registerObjectPath(const ObjectKey& object, const JsonPointer& path)
{
    return findOrRegisterObjectPath(object, path).value_or(JsonPointer());
}

template <class MakePath>
std::pair<const SerializationObjectManager::Written*, bool>
SerializationObjectManager::findOrRegister(const ObjectKey& object, MakePath&& makePath)
{
    const auto [entry, isNew] = m_written.try_emplace(object.address());
    if (isNew)
        entry->second = {makePath(), object.keepAlive()};
    return {&entry->second, isNew};
}

std::optional<JsonPointer> SerializationObjectManager::findOrRegisterObjectPath(const ObjectKey& object,
                                                                                const JsonPointer& path)
{
    const auto [written, isNew] = findOrRegister(object, [&path] { return path; });
    if (isNew)
        return std::nullopt;
    return written->path;
}

ObjectPlace SerializationObjectManager::placeObject(const ObjectKey& object, JsonPointer place)
{
    const auto [written, isNew] = findOrRegister(object, [&place] { return std::move(place); });
    return {written->path, isNew};
}

const JsonPointer* SerializationObjectManager::writtenPath(const ObjectKey& object) const
{
    const auto written = m_written.find(object.address());
    return written == m_written.end() ? nullptr : &written->second.path;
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
        const auto written = m_written.find(object);
        if (written == m_written.end())
            throw std::out_of_range("map::at:  key not found");
        const Json reference = makeReference(written->second.path);
        for (const JsonPointer& place : references.places)
            json.at(place) = reference;
    }
}

} // namespace JXV::serialization

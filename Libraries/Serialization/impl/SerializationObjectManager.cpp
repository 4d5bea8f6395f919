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
    Written& written = entry->second;
    if (isNew) {
        written.path = makePath();
        written.keepAlive = object.keepAlive();
    } else if (written.path.empty() && written.textSize > 0) {
        // Placed by a streaming writer, which keeps only the text.
        written.path = JsonPointer(std::string(textOf(written)));
    }
    return {&written, isNew};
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

std::string_view SerializationObjectManager::textOf(Written& written)
{
    if (!written.hasText) {
        written.textStart = m_texts.size();
        m_texts += written.path.to_string();
        written.textSize = m_texts.size() - written.textStart;
        written.hasText = true;
    }
    return std::string_view(m_texts).substr(written.textStart, written.textSize);
}

std::optional<std::string_view> SerializationObjectManager::placeForWriting(const ObjectKey& object,
                                                                           const JsonPath& path)
{
    const auto [entry, isNew] = m_written.try_emplace(object.address());
    Written& written = entry->second;
    if (!isNew)
        return textOf(written);
    written.textStart = m_texts.size();
    path.appendText(m_texts);
    written.textSize = m_texts.size() - written.textStart;
    written.hasText = true;
    written.keepAlive = object.keepAlive();
    // The pointer is made only if a JSON tree asks for it.
    written.path = JsonPointer();
    return std::nullopt;
}

std::optional<std::string_view> SerializationObjectManager::writtenText(const ObjectKey& object)
{
    const auto written = m_written.find(object.address());
    if (written == m_written.end())
        return std::nullopt;
    return textOf(written->second);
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
        Json reference = Json::object();
        reference["$(ref)"] = std::string(textOf(written->second));
        for (const JsonPointer& place : references.places)
            json.at(place) = reference;
    }
}

} // namespace JXV::serialization

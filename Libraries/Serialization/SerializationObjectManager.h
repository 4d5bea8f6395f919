#pragma once

#include <Serialization/ISerializationObjectManager.h>
#include <Serialization/SerializationExport.h>

#include <map>
#include <memory>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <vector>

namespace JXV::serialization {

// The object manager of one writing pass (create one per save). Objects are keyed by their
// most-derived address and kept alive until the manager goes.
class JXV_SERIALIZATION_EXPORT SerializationObjectManager final : public ISerializationObjectManager
{
public:
    SerializationObjectManager();
    SerializationObjectManager(const SerializationObjectManager&) = delete;
    SerializationObjectManager& operator=(const SerializationObjectManager&) = delete;
    ~SerializationObjectManager();

    JsonPointer registerObjectPath(const ObjectKey& object, const JsonPointer& path) override;
    std::optional<JsonPointer> findOrRegisterObjectPath(const ObjectKey& object, const JsonPointer& path) override;
    ObjectPlace placeObject(const ObjectKey& object, JsonPointer place) override;
    void registerRefForObject(const ObjectKey& object, const JsonPointer& place) override;
    // For each referenced object in ascending address order, replaces each recorded place by
    // {"$(ref)": the object's path}. An object never written throws std::out_of_range
    // "map::at:  key not found"; a place missing from json throws the JSON library's error. The
    // bookkeeping is kept, so a second call writes the same references again.
    void fillInReferences(Json& json) override;

    std::optional<std::string_view> placeForWriting(const ObjectKey& object, const JsonPath& path) override;
    std::optional<std::string_view> writtenText(const ObjectKey& object) override;

private:
    // An object's first place: as a pointer where a JSON tree is built, else only as text, kept
    // in one buffer for all objects (the text of a pointer is made when first asked for).
    struct Written
    {
        JsonPointer path;
        std::size_t textStart = 0;
        std::size_t textSize = 0;
        bool hasText = false;
        std::shared_ptr<const void> keepAlive;
    };
    struct ReferencePlaces
    {
        std::vector<JsonPointer> places;
        std::shared_ptr<const void> keepAlive;
    };

    // The entry of the object; a new object is registered under the path that makePath gives.
    template <class MakePath>
    std::pair<const Written*, bool> findOrRegister(const ObjectKey& object, MakePath&& makePath);

    // Where each object was written first; entries stay where they are while others are added.
    std::string_view textOf(Written& written);

    // Every object of a document is registered: the entries come from one arena, released at once
    // with the manager, so a pass neither frees them one by one nor scatters them over the heap.
    std::pmr::monotonic_buffer_resource m_arena;
    std::pmr::unordered_map<const void*, Written> m_written{&m_arena};
    std::string m_texts;
    std::map<const void*, ReferencePlaces> m_referencePlaces;
};

} // namespace JXV::serialization

// SerializationObjectManager, the object manager of one writing pass (create one per save).
#pragma once

#include <Core/OpenTable.h>
#include <Serialization/ISerializationObjectManager.h>
#include <Serialization/SerializationExport.h>

#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JXV::serialization {

// The object manager of one writing pass (create one per save). Objects are keyed by their
// most-derived address and kept alive until the manager goes.
class JXV_SERIALIZATION_EXPORT SerializationObjectManager final : public ISerializationObjectManager
{
public:
    // Whether a streaming writer places the objects that their owners alone hold (Placed), or
    // writes them without a place (Unplaced: for streamText, which writes again where a weak
    // reference leads to one).
    enum class SoleObjects
    {
        Placed,
        Unplaced
    };

    explicit SerializationObjectManager(SoleObjects soleObjects = SoleObjects::Placed);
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
    bool writesSoleObjectUnplaced() override;
    // Whether an object was written without a place.
    bool wroteUnplaced() const { return m_wroteUnplaced; }

private:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::size_t kNoText = std::numeric_limits<std::size_t>::max();

    // An object's first place: as a pointer where a JSON tree is built, else only as text, kept
    // in one buffer for all objects (the text of a pointer is made when first asked for).
    struct Written
    {
        std::shared_ptr<const void> keepAlive;
        std::size_t textStart = kNoText;
        std::uint32_t textSize = 0;
        std::uint32_t path = kNone;
    };
    struct ReferencePlaces
    {
        std::vector<JsonPointer> places;
        std::shared_ptr<const void> keepAlive;
    };
    // A slot of the address table: the object's address and its entry in m_written.
    struct Slot
    {
        const void* address = nullptr;
        std::uint32_t written = kNone;
    };
    struct SlotTraits
    {
        static bool isFree(const Slot& slot) { return slot.written == kNone; }
        static std::size_t hashOf(const Slot& slot);
    };

    // The entry of the object, and whether this call added it.
    std::pair<Written*, bool> findOrAdd(const ObjectKey& object);
    Written* find(const void* address);

    // The entry of the object; a new object is registered under the path that makePath gives.
    template <class MakePath>
    std::pair<const JsonPointer*, bool> findOrRegister(const ObjectKey& object, MakePath&& makePath);

    std::string_view textOf(Written& written);

    // Every object of a document is registered, mostly once and never looked up again: an open
    // table of addresses (linear probing, at most half full) finds them without a node per object.
    OpenTable<Slot, SlotTraits> m_slots;
    std::vector<Written> m_written;
    // Where each object was written first, made only for JSON trees; entries stay where they are
    // while others are added.
    std::deque<JsonPointer> m_paths;
    std::string m_texts;
    std::map<const void*, ReferencePlaces> m_referencePlaces;
    SoleObjects m_soleObjects;
    bool m_wroteUnplaced = false;
};

} // namespace JXV::serialization

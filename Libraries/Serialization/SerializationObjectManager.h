#pragma once

#include <Serialization/ISerializationObjectManager.h>
#include <Serialization/SerializationExport.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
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

private:
    // Every object of a document is registered, so the table is flat: one slot per object, its
    // first path and the reference that keeps it alive stored in registration order beside it.
    struct Slot
    {
        // No object lies at an odd address, so the empty slot's mark is no key (null is one).
        static const void* empty() { return reinterpret_cast<const void*>(std::uintptr_t{1}); }

        const void* address = empty();
        std::size_t index = 0;
    };
    struct ReferencePlaces
    {
        std::vector<JsonPointer> places;
        std::shared_ptr<const void> keepAlive;
    };

    // The slot of address, or the empty slot where it belongs.
    Slot& slotOf(const void* address);
    void grow();
    // The slot of the object; a new object is registered under the path that makePath gives.
    template <class MakePath>
    std::pair<const Slot*, bool> findOrRegister(const ObjectKey& object, MakePath&& makePath);

    // Open addressing with linear probing; the size is a power of two, at most half of it used.
    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
    // In registration order, which is also roughly the order the objects were made in, so that
    // releasing them at the end walks memory forward. The paths do not move while the pass goes on.
    std::deque<JsonPointer> m_paths;
    std::vector<std::shared_ptr<const void>> m_keepAlive;
    std::map<const void*, ReferencePlaces> m_referencePlaces;
};

} // namespace JXV::serialization

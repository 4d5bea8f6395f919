#include <Serialization/SerializationObjectManager.h>

#include <bit>
#include <cstdint>
#include <stdexcept>

namespace JXV::serialization {

namespace {

constexpr std::size_t kInitialSlots = 256;

std::size_t hashOf(const void* address, std::size_t mask)
{
    // Objects are aligned, so the low bits say little; Fibonacci hashing spreads the rest.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
    return static_cast<std::size_t>(((bits >> 4) * 0x9E3779B97F4A7C15ull) >> (64 - std::bit_width(mask)));
}

} // namespace

SerializationObjectManager::SerializationObjectManager() = default;

SerializationObjectManager::~SerializationObjectManager() = default;

SerializationObjectManager::Slot& SerializationObjectManager::slotOf(const void* address)
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hashOf(address, mask);; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.address == address || slot.address == Slot::empty())
            return slot;
    }
}

void SerializationObjectManager::grow()
{
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? kInitialSlots : old.size() * 2, Slot());
    for (const Slot& slot : old)
        if (slot.address != Slot::empty())
            slotOf(slot.address) = slot;
}

JsonPointer SerializationObjectManager::registerObjectPath(const ObjectKey& object, const JsonPointer& path)
{
    return findOrRegisterObjectPath(object, path).value_or(JsonPointer());
}

template <class MakePath>
std::pair<const SerializationObjectManager::Slot*, bool>
SerializationObjectManager::findOrRegister(const ObjectKey& object, MakePath&& makePath)
{
    if ((m_used + 1) * 2 > m_slots.size())
        grow();
    Slot& slot = slotOf(object.address());
    if (slot.address != Slot::empty())
        return {&slot, false};
    m_paths.push_back(makePath());
    m_keepAlive.push_back(object.keepAlive());
    slot.address = object.address();
    slot.index = m_paths.size() - 1;
    ++m_used;
    return {&slot, true};
}

std::optional<JsonPointer> SerializationObjectManager::findOrRegisterObjectPath(const ObjectKey& object,
                                                                                const JsonPointer& path)
{
    const auto [slot, isNew] = findOrRegister(object, [&path] { return path; });
    if (isNew)
        return std::nullopt;
    return m_paths[slot->index];
}

ObjectPlace SerializationObjectManager::placeObject(const ObjectKey& object, JsonPointer place)
{
    const auto [slot, isNew] = findOrRegister(object, [&place] { return std::move(place); });
    return {m_paths[slot->index], isNew};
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
        const Slot* written = m_slots.empty() ? nullptr : &slotOf(object);
        if (!written || written->address == Slot::empty())
            throw std::out_of_range("map::at:  key not found");
        const Json reference = makeReference(m_paths[written->index]);
        for (const JsonPointer& place : references.places)
            json.at(place) = reference;
    }
}

} // namespace JXV::serialization

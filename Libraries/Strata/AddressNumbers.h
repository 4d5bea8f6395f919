// CAddressNumbers, the archive writer's numbers of the classes and objects it wrote, by address.
#pragma once

#include <Core/OpenTable.h>

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

// The writer's numbers of the classes and objects it wrote, by address, in an open table: a lookup
// costs one cache miss where a node-based map cost two or three, and writing an archive is mostly
// such lookups. The null address is a key like any other.
class CAddressNumbers
{
public:
    static constexpr quint32 NONE = 0xFFFFFFFFu;

    CAddressNumbers() : m_slots(MIN_ENTRIES) {}

    // The number entered for the address, or NONE.
    quint32 find(const void* address) const
    {
        const Slot* found =
            m_slots.find(hashOf(address), [address](const Slot& slot) { return slot.address() == address; });
        return found ? found->number : NONE;
    }

    // Enters an address that has no number yet. A full table grows eightfold, not twofold: an archive
    // of many objects would otherwise spend a tenth of its writing moving the slots it has.
    void insert(const void* address, quint32 number)
    {
        if (2 * (m_slots.size() + 1) > m_slots.slotCount())
            m_slots.reserve(GROWTH * (m_slots.size() + 1));
        m_slots.insert(hashOf(address), Slot(address, number));
    }

    std::size_t size() const { return m_slots.size(); }

private:
    // 12 bytes without padding: the table is mostly looked up at random, and a smaller one misses
    // the cache less.
    struct Slot
    {
        Slot() = default;
        Slot(const void* address, quint32 entryNumber) : number(entryNumber)
        {
            const std::uint64_t bits = bitsOf(address);
            low = static_cast<quint32>(bits);
            high = static_cast<quint32>(bits >> 32);
        }

        const void* address() const
        {
            const std::uint64_t bits = (static_cast<std::uint64_t>(high) << 32) | low;
            return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bits));
        }

        quint32 number = NONE;
        quint32 low = 0;
        quint32 high = 0;
    };
    static_assert(sizeof(Slot) == 12);

    static std::uint64_t bitsOf(const void* address)
    {
        return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
    }

    // The page of the address is spread, its 64-byte block within the page is kept: the objects of
    // one page, mostly made and written one after the other, take neighbouring slots in the same
    // order, so a run of new objects walks the table forwards instead of missing the cache at every
    // one. Objects sharing a block take the next free slots.
    static std::size_t hashOf(const void* address)
    {
        const std::uint64_t bits = bitsOf(address);
        return JXV::spreadHash(bits >> 12) + static_cast<std::size_t>((bits >> 6) & 63);
    }

    struct Traits
    {
        static bool isFree(const Slot& slot) { return slot.number == NONE; }
        static std::size_t hashOf(const Slot& slot) { return CAddressNumbers::hashOf(slot.address()); }
    };

    static constexpr std::size_t MIN_ENTRIES = 32;
    // Entries reserved per entry held when the table fills: four, so eight slots (it stays half free).
    static constexpr std::size_t GROWTH = 4;

    JXV::OpenTable<Slot, Traits> m_slots;
};

#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <vector>

// The writer's numbers of the classes and objects it wrote, by address. Open addressing in one array:
// a lookup costs one cache miss where a node-based map cost two or three, and writing an archive is
// mostly such lookups. The null address is a key like any other.
class CAddressNumbers
{
public:
    static constexpr quint32 NONE = 0xFFFFFFFFu;

    CAddressNumbers() : m_slots(MIN_SLOTS) {}

    // Where a lookup ended: the address's number, or NONE and the free slot it would take while
    // nothing else is entered.
    struct Lookup
    {
        quint32 number = NONE;
        std::size_t slot = 0;
        std::size_t count = 0;
    };

    Lookup lookup(const void* address) const
    {
        for (std::size_t slot = slotOf(address);; slot = (slot + 1) & mask()) {
            const Slot& entry = m_slots[slot];
            if (entry.number == NONE || entry.address() == address)
                return {entry.number, slot, m_nCount};
        }
    }

    // The number entered for the address, or NONE.
    quint32 find(const void* address) const { return lookup(address).number; }

    // Enters an address that the lookup did not find, where the lookup ended unless something was
    // entered since or the table must grow: a new object is looked up once, not twice.
    void insertAt(const Lookup& found, const void* address, quint32 number)
    {
        if (found.count != m_nCount || 2 * (m_nCount + 1) > m_slots.size()) {
            insert(address, number);
            return;
        }
        m_slots[found.slot] = Slot(address, number);
        ++m_nCount;
    }

    // Enters an address that has no number yet.
    void insert(const void* address, quint32 number)
    {
        if (2 * (m_nCount + 1) > m_slots.size())
            grow();
        place(address, number);
        ++m_nCount;
    }

    std::size_t size() const { return m_nCount; }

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

    static constexpr std::size_t MIN_SLOTS = 64;

    std::size_t mask() const { return m_slots.size() - 1; }

    // The page of the address is hashed (Fibonacci hashing), its 64-byte block within the page is
    // kept: the objects of one page, mostly made and written one after the other, take neighbouring
    // slots in the same order, so a run of new objects walks the table forwards instead of missing
    // the cache at every one. Objects sharing a block take the next free slots.
    std::size_t slotOf(const void* address) const
    {
        const std::uint64_t bits = bitsOf(address);
        const auto page = static_cast<std::size_t>(((bits >> 12) * 0x9E3779B97F4A7C15ull) >> 32);
        return (page + static_cast<std::size_t>((bits >> 6) & 63)) & mask();
    }

    void place(const void* address, quint32 number)
    {
        std::size_t slot = slotOf(address);
        while (m_slots[slot].number != NONE)
            slot = (slot + 1) & mask();
        m_slots[slot] = Slot(address, number);
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (const Slot& entry : old)
            if (entry.number != NONE)
                place(entry.address(), entry.number);
    }

    std::vector<Slot> m_slots;
    std::size_t m_nCount = 0;
};

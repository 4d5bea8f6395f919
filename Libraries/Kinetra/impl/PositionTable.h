#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace JXV::Kinetra {

// Positions in a list, each kept under a hash of its entry: an open table (linear probing, at most
// half full, entries never taken out) in one block however many entries, where a heap node per entry
// would scatter the lookups over the heap.
class PositionTable
{
public:
    // The first position recorded under the hash for which matches(position) holds.
    template <class Matches>
    std::optional<std::size_t> find(std::size_t hash, Matches matches) const
    {
        if (m_slots.empty())
            return std::nullopt;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = home(hash); m_slots[slot].positionPlusOne != 0; slot = (slot + 1) & mask) {
            const std::size_t position = m_slots[slot].positionPlusOne - 1;
            if (m_slots[slot].hash == hash && matches(position))
                return position;
        }
        return std::nullopt;
    }

    void insert(std::size_t hash, std::size_t position)
    {
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        place(Slot{hash, position + 1});
        ++m_count;
    }

    void clear()
    {
        m_slots.clear();
        m_count = 0;
        m_shift = 64;
    }

private:
    // Position 0 marks an empty slot.
    struct Slot
    {
        std::size_t hash = 0;
        std::size_t positionPlusOne = 0;
    };

    // The first slot of the hash's probe sequence: the high bits of the product (Fibonacci hashing),
    // so that hashes alike in their low bits, such as aligned addresses, spread.
    std::size_t home(std::size_t hash) const { return (hash * 0x9E3779B97F4A7C15ull) >> m_shift; }

    void place(const Slot& entry)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t slot = home(entry.hash);
        while (m_slots[slot].positionPlusOne != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = entry;
    }

    void grow()
    {
        const std::size_t slots = m_slots.empty() ? 16 : 2 * m_slots.size();
        m_shift = m_slots.empty() ? 60 : m_shift - 1;
        const std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(slots));
        for (const Slot& entry : old)
            if (entry.positionPlusOne != 0)
                place(entry);
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
    unsigned m_shift = 64;
};

} // namespace JXV::Kinetra

// OpenTable, a hash table of small slots in one block, and PositionTable, a list's positions under their hashes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace JXV {

// A hash table of small slots in one block: open addressing with linear probing, a power-of-two
// number of slots at most half full, entries never taken out. For many entries looked up by a hash,
// where a node per entry would scatter the lookups over the heap.
//
// The slot type holds what the user needs (a key, a position, the hash itself); Traits says
//   static bool isFree(const Slot&)            whether a slot is free; a Slot{} must be free
//   static std::size_t hashOf(const Slot&)     the hash a taken slot was entered under
// A search starts at hash & (slots - 1) and walks on to the first free slot, so a hash whose low bits
// are alike for many keys (an aligned address) must be spread first, with spreadHash for instance;
// a user that wants neighbouring keys in neighbouring slots keeps them apart in the low bits itself.
// Where several slots of one hash match, which of them a search finds is not fixed: users keep one
// entry per key.
//
// Slot pointers (the table has no iterators) stay valid until the table grows or is cleared: find,
// size and a findOrInsert that finds its key never move a slot; insert, a findOrInsert that enters a
// new key and reserve move every slot when they grow the table, and clear frees them all.
template <class Slot, class Traits>
class OpenTable
{
public:
    OpenTable() = default;
    // Slots for that many entries before the table grows.
    explicit OpenTable(std::size_t entries) { reserve(entries); }

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    std::size_t slotCount() const { return m_slots.size(); }

    // The first slot entered under the hash for which matches(slot) holds, or null.
    template <class Matches>
    const Slot* find(std::size_t hash, Matches&& matches) const
    {
        if (m_slots.empty())
            return nullptr;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot& slot = m_slots[at];
            if (Traits::isFree(slot))
                return nullptr;
            if (matches(slot))
                return &slot;
        }
    }

    template <class Matches>
    Slot* find(std::size_t hash, Matches&& matches)
    {
        return const_cast<Slot*>(std::as_const(*this).find(hash, std::forward<Matches>(matches)));
    }

    // The slot found as find() finds it, or else the slot make() returns, entered under the hash;
    // and whether it was entered. One walk for a key seen for the first time.
    // The search comes first, so finding a key that is there never grows the table.
    template <class Matches, class Make>
    std::pair<Slot*, bool> findOrInsert(std::size_t hash, Matches&& matches, Make&& make)
    {
        if (m_slots.empty())
            rehash(kMinimumSlots);
        const std::size_t mask = m_slots.size() - 1;
        std::size_t at = hash & mask;
        for (; !Traits::isFree(m_slots[at]); at = (at + 1) & mask)
            if (matches(m_slots[at]))
                return {&m_slots[at], false};
        if (needsRoomForOne()) {
            rehash(2 * m_slots.size());
            Slot& slot = place(hash, make());
            ++m_count;
            return {&slot, true};
        }
        m_slots[at] = make();
        ++m_count;
        return {&m_slots[at], true};
    }

    // Enters the slot under the hash without looking for an equal one.
    void insert(std::size_t hash, const Slot& slot)
    {
        makeRoomForOne();
        place(hash, slot);
        ++m_count;
    }

    // Slots for that many entries before the table grows again.
    void reserve(std::size_t entries)
    {
        if (entries == 0)
            return;
        std::size_t slots = m_slots.empty() ? kMinimumSlots : m_slots.size();
        while (slots < 2 * entries)
            slots *= 2;
        if (slots != m_slots.size())
            rehash(slots);
    }

    void clear()
    {
        m_slots.clear();
        m_count = 0;
    }

private:
    static constexpr std::size_t kMinimumSlots = 16;

    bool needsRoomForOne() const { return 2 * (m_count + 1) > m_slots.size(); }

    void makeRoomForOne()
    {
        if (needsRoomForOne())
            rehash(m_slots.empty() ? kMinimumSlots : 2 * m_slots.size());
    }

    Slot& place(std::size_t hash, const Slot& slot)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t at = hash & mask;
        while (!Traits::isFree(m_slots[at]))
            at = (at + 1) & mask;
        return m_slots[at] = slot;
    }

    void rehash(std::size_t slots)
    {
        const std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(slots));
        for (const Slot& slot : old)
            if (!Traits::isFree(slot))
                place(Traits::hashOf(slot), slot);
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};

// A hash whose low bits depend on all of the value's bits (the middle bits of a product with a large
// odd number), for values alike in their low bits such as aligned addresses.
inline std::size_t spreadHash(std::uint64_t value)
{
    return static_cast<std::size_t>((value * 0x9E3779B97F4A7C15ull) >> 32);
}

// Positions in a list, each entered under a hash of its entry (spread here, so any hash will do):
// the list keeps the entries, the table finds them without a node per entry.
class PositionTable
{
public:
    std::size_t size() const { return m_table.size(); }
    void reserve(std::size_t entries) { m_table.reserve(entries); }
    void clear() { m_table.clear(); }

    // A position entered under the hash for which matches(position) holds.
    template <class Matches>
    std::optional<std::size_t> find(std::size_t hash, Matches&& matches) const
    {
        const Slot* found = m_table.find(spreadHash(hash), matching(hash, matches));
        return found ? std::optional<std::size_t>(found->positionPlusOne - 1) : std::nullopt;
    }

    // The position found as find() finds it, or else position, entered under the hash; and whether
    // it was entered.
    template <class Matches>
    std::pair<std::size_t, bool> findOrInsert(std::size_t hash, std::size_t position, Matches&& matches)
    {
        const auto [slot, entered] = m_table.findOrInsert(spreadHash(hash), matching(hash, matches), [&] {
            return Slot{hash, position + 1};
        });
        return {slot->positionPlusOne - 1, entered};
    }

private:
    // Position 0 marks a free slot.
    struct Slot
    {
        std::size_t hash = 0;
        std::size_t positionPlusOne = 0;
    };
    struct Traits
    {
        static bool isFree(const Slot& slot) { return slot.positionPlusOne == 0; }
        static std::size_t hashOf(const Slot& slot) { return spreadHash(slot.hash); }
    };

    template <class Matches>
    static auto matching(std::size_t hash, Matches& matches)
    {
        return [hash, &matches](const Slot& slot) { return slot.hash == hash && matches(slot.positionPlusOne - 1); };
    }

    OpenTable<Slot, Traits> m_table;
};

} // namespace JXV

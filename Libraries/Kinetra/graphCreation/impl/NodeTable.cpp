#include <Kinetra/graphCreation/impl/NodeTable.h>

#include <Lexica/Collation.h>

#include <unicode/coll.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace JXV::Kinetra {

namespace {

std::size_t hashBytes(const std::uint8_t* bytes, std::size_t count)
{
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes), count));
}

} // namespace

std::size_t NodeTable::hash(const UniString& key)
{
    // Two texts the collator takes as equal have the same sort key, at the same strength.
    const icu::Collator* collator = getCollator(true);
    const auto length = static_cast<std::int32_t>(key.codeUnitCount());
    std::array<std::uint8_t, 128> buffer;
    const std::int32_t size =
        collator->getSortKey(key.data(), length, buffer.data(), static_cast<std::int32_t>(buffer.size()));
    if (size <= static_cast<std::int32_t>(buffer.size()))
        return hashBytes(buffer.data(), static_cast<std::size_t>(size));
    std::vector<std::uint8_t> larger(static_cast<std::size_t>(size));
    collator->getSortKey(key.data(), length, larger.data(), size);
    return hashBytes(larger.data(), larger.size());
}

std::size_t NodeTable::homeSlot(std::size_t keyHash) const
{
    // The high bits of the product: the sort key hashes are mixed again over the table's size.
    return (keyHash * 0x9E3779B97F4A7C15ull) >> m_shift;
}

std::optional<std::size_t> NodeTable::position(const UniString& key, std::size_t keyHash) const
{
    if (m_slots.empty())
        return std::nullopt;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = homeSlot(keyHash); m_slots[slot].positionPlusOne != 0; slot = (slot + 1) & mask) {
        const std::size_t candidate = m_slots[slot].positionPlusOne - 1;
        if (m_slots[slot].keyHash == keyHash && m_entries[candidate].key == key)
            return candidate;
    }
    return std::nullopt;
}

void NodeTable::grow()
{
    const std::size_t slots = m_slots.empty() ? 16 : 2 * m_slots.size();
    m_shift = m_slots.empty() ? 60 : m_shift - 1;
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(slots));
    const std::size_t mask = slots - 1;
    for (const Slot& entry : old) {
        if (entry.positionPlusOne == 0)
            continue;
        std::size_t slot = homeSlot(entry.keyHash);
        while (m_slots[slot].positionPlusOne != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = entry;
    }
}

std::shared_ptr<INode> NodeTable::find(const UniString& key) const
{
    const std::optional<std::size_t> found = position(key, hash(key));
    return found ? m_entries[*found].node : nullptr;
}

std::shared_ptr<INode> NodeTable::emplace(UniString key, const std::shared_ptr<INode>& node)
{
    const std::size_t keyHash = hash(key);
    if (const std::optional<std::size_t> found = position(key, keyHash))
        return m_entries[*found].node;
    m_entries.push_back(Entry{std::move(key), node});
    if (2 * m_entries.size() > m_slots.size())
        grow();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = homeSlot(keyHash);
    while (m_slots[slot].positionPlusOne != 0)
        slot = (slot + 1) & mask;
    m_slots[slot] = Slot{keyHash, m_entries.size()};
    return node;
}

} // namespace JXV::Kinetra

/*
 * Finds nodes by text key through a hash table of positions into a vector of entries. The hash
 * only narrows the candidates; comparing the keys decides, since different keys can share a hash.
 * Both steps follow the collator, so keys it takes as equal meet in one entry.
 */
#include <Kinetra/graphCreation/impl/NodeTable.h>

#include <Lexica/Collation.h>

#include <unicode/coll.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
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
    // getSortKey returns the size the whole key needs even when the buffer is too short. A key of
    // 128 bytes is hashed from the buffer; one of 129 is fetched again into a vector.
    if (size <= static_cast<std::int32_t>(buffer.size()))
        return hashBytes(buffer.data(), static_cast<std::size_t>(size));
    std::vector<std::uint8_t> larger(static_cast<std::size_t>(size));
    collator->getSortKey(key.data(), length, larger.data(), size);
    return hashBytes(larger.data(), larger.size());
}

std::shared_ptr<INode> NodeTable::find(const UniString& key) const
{
    const std::optional<std::size_t> found =
        m_positions.find(hash(key), [&](std::size_t candidate) { return m_entries[candidate].key == key; });
    return found ? m_entries[*found].node : nullptr;
}

std::shared_ptr<INode> NodeTable::emplace(UniString key, const std::shared_ptr<INode>& node)
{
    // The size is the position the new entry will take, so the push_back below must follow before
    // anything else is added.
    const auto [found, entered] = m_positions.findOrInsert(hash(key), m_entries.size(), [&](std::size_t candidate) {
        return m_entries[candidate].key == key;
    });
    if (!entered)
        return m_entries[found].node;
    m_entries.push_back(Entry{std::move(key), node});
    return node;
}

} // namespace JXV::Kinetra

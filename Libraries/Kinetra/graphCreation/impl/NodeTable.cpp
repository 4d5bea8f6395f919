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

std::optional<std::size_t> NodeTable::position(const UniString& key, std::size_t keyHash) const
{
    return m_positions.find(keyHash, [&](std::size_t candidate) { return m_entries[candidate].key == key; });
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
    m_positions.insert(keyHash, m_entries.size() - 1);
    return node;
}

} // namespace JXV::Kinetra

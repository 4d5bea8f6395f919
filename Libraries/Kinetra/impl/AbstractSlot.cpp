#include <Kinetra/impl/AbstractSlot.h>

#include <Kinetra/Connection.h>
#include <Kinetra/KinetraException.h>

#include <functional>
#include <unordered_map>
#include <utility>

namespace JXV::Kinetra {

namespace {

// Lists up to this long are searched.
constexpr std::size_t kSearchedLength = 16;

bool endsAt(const Connection& connection, const INode& target, const std::string& slotName)
{
    const auto& names = connection.targetSlotNames();
    return !names.empty() && names.back() == slotName && connection.innermostTargetNode().get() == &target;
}

struct EndKey
{
    const INode* node;
    std::string slotName;
    bool operator==(const EndKey&) const = default;
};

struct EndKeyHash
{
    std::size_t operator()(const EndKey& key) const
    {
        return std::hash<const INode*>()(key.node) ^ (std::hash<std::string>()(key.slotName) * 31);
    }
};

} // namespace

// Each end's first connection by its place in the list. A connection whose target side is not attached
// yet names no end: it is looked at again on every lookup until it does.
struct AbstractSlot::EndIndex
{
    std::unordered_map<EndKey, std::size_t, EndKeyHash> first;
    std::vector<std::size_t> withoutEnd;
    std::size_t indexed = 0;

    void note(const Connection& connection, std::size_t place)
    {
        const auto& names = connection.targetSlotNames();
        if (names.empty() || !connection.innermostTargetNode())
            withoutEnd.push_back(place);
        else
            first.try_emplace(EndKey{connection.innermostTargetNode().get(), names.back()}, place);
    }
};

AbstractSlot::AbstractSlot() = default;
AbstractSlot::~AbstractSlot() = default;

const std::vector<std::shared_ptr<Connection>>& AbstractSlot::noConnections()
{
    // Never destroyed: a slot may be asked while the process ends.
    static const auto* none = new std::vector<std::shared_ptr<Connection>>();
    return *none;
}

void AbstractSlot::addConnection(const std::shared_ptr<Connection>& connection)
{
    if (!connection)
        JXV_THROW(KinetraException, "invalid node");
    if (!m_connections)
        m_connections = std::make_unique<ConnectionList>();
    m_connections->add(connection);
}

void AbstractSlot::removeConnection(const std::shared_ptr<Connection>& connection)
{
    if (m_connections && m_connections->remove(connection.get()))
        m_ends.reset();
}

std::shared_ptr<Connection> AbstractSlot::firstConnectionEndingAt(const INode& target, const std::string& slotName) const
{
    const std::vector<std::shared_ptr<Connection>>& list = connections();
    const auto search = [&](auto begin, auto end) -> std::shared_ptr<Connection> {
        for (auto at = begin; at != end; ++at)
            if (endsAt(**at, target, slotName))
                return *at;
        return nullptr;
    };
    if (list.size() <= kSearchedLength)
        return search(list.begin(), list.end());
    if (!m_ends)
        m_ends = std::make_unique<EndIndex>();
    EndIndex& ends = *m_ends;
    for (; ends.indexed < list.size(); ++ends.indexed)
        ends.note(*list[ends.indexed], ends.indexed);
    std::optional<std::size_t> found;
    if (const auto entry = ends.first.find(EndKey{&target, slotName}); entry != ends.first.end())
        found = entry->second;
    // One that named no end when it was indexed may name this one now, and come first.
    for (const std::size_t place : ends.withoutEnd)
        if ((!found || place < *found) && endsAt(*list[place], target, slotName))
            found = place;
    if (!found)
        return nullptr;
    // A node that ended may have left its address to another: the entry is checked, and a stale one
    // found by a search.
    if (endsAt(*list[*found], target, slotName))
        return list[*found];
    return search(list.begin(), list.end());
}

std::optional<std::uint64_t> AbstractSlot::attachmentOrder(const Connection* connection) const
{
    return m_connections ? m_connections->order(connection) : std::nullopt;
}

bool AbstractSlot::holds(const std::shared_ptr<Connection>& connection) const
{
    return m_connections && m_connections->contains(connection.get());
}

} // namespace JXV::Kinetra

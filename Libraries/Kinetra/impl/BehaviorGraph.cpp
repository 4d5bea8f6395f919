#include <Kinetra/BehaviorGraph.h>

#include <Kinetra/Connection.h>
#include <Kinetra/ISlot.h>
#include <Kinetra/KinetraException.h>
#include <Kinetra/impl/AbstractSlot.h>
#include <Kinetra/impl/NodeWalk.h>
#include <Kinetra/impl/Utils.h>

#include <Core/NotImplementedException.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace JXV::Kinetra {

namespace {

// The first connection of the output slot, in its order, whose innermost end is the target's input
// slot. A repeated request (to a virtual target, each makes a new connection) is looked up by that end,
// not by a search of all the connections made before it.
std::shared_ptr<Connection> reusableConnection(const IOutputSlot& output, const std::shared_ptr<INode>& target,
                                               const std::string& inputSlotName)
{
    if (const auto* keyed = dynamic_cast<const AbstractSlot*>(&output))
        return keyed->firstConnectionEndingAt(*target, inputSlotName);
    for (const auto& existing : output.connections()) {
        const auto& names = existing->targetSlotNames();
        if (!names.empty() && names.back() == inputSlotName && existing->innermostTargetNode() == target)
            return existing;
    }
    return nullptr;
}

} // namespace

namespace {

// A node's address is its key in the position table: two nodes share a hash only if they are one.
std::size_t addressKey(const INode* node)
{
    return reinterpret_cast<std::uintptr_t>(node);
}

constexpr auto anyPosition = [](std::size_t) { return true; };

} // namespace

void BehaviorGraph::indexAllPositions() const
{
    m_positions.clear();
    m_indexed = 0;
    for (std::size_t position = 0; position < m_nodes.size(); ++position)
        indexPosition(position);
}

void BehaviorGraph::indexPosition(std::size_t position) const
{
    m_positions.findOrInsert(addressKey(m_nodes[position].get()), position, anyPosition);
    m_indexed = position + 1;
}

bool BehaviorGraph::holds(const INode* node) const
{
    if (m_indexed != m_nodes.size())
        indexAllPositions();
    const std::optional<std::size_t> found = m_positions.find(addressKey(node), anyPosition);
    if (!found)
        return false;
    if (*found < m_nodes.size() && m_nodes[*found].get() == node)
        return true;
    // The list was changed from outside: search it, and index it again next time.
    m_indexed = kStale;
    return std::any_of(m_nodes.begin(), m_nodes.end(), [node](const auto& entry) { return entry.get() == node; });
}

void BehaviorGraph::addNode(const std::shared_ptr<INode>& node)
{
    if (!node)
        KINETRA_THROW("Invalid node");
    if (holds(node.get()))
        return;
    m_nodes.push_back(node);
    if (m_indexed != kStale && m_indexed + 1 == m_nodes.size())
        indexPosition(m_nodes.size() - 1);
    if (node->graph())
        return;
    // Only a graph that a shared pointer owns can be linked to.
    if (auto self = std::dynamic_pointer_cast<BehaviorGraph>(SharedObjectBase::weak_from_this().lock()))
        node->setGraph(self);
}

void BehaviorGraph::removeNode(const std::shared_ptr<INode>& node)
{
    if (std::erase(m_nodes, node) > 0) {
        m_indexed = kStale;
        node->setGraph(nullptr);
    }
}

void BehaviorGraph::addGraph(const BehaviorGraph& other)
{
    for (const auto& node : other.m_nodes)
        addNode(node);
}

std::vector<std::shared_ptr<INode>>& BehaviorGraph::nodes() { return m_nodes; }

std::vector<std::shared_ptr<const INode>> BehaviorGraph::nodes() const { return {m_nodes.begin(), m_nodes.end()}; }

std::vector<std::shared_ptr<INode>> BehaviorGraph::allAtomicNodes()
{
    // The walk needs shared ownership of this graph (std::bad_weak_ptr otherwise).
    const std::shared_ptr<BehaviorGraph> self = shared_from_this();
    // Atomic nodes in order of first appearance; a node whose id was met before is skipped, with
    // everything inside it.
    std::vector<std::shared_ptr<INode>> result;
    std::set<UniString> seenIds;
    walkNodesDepthFirst(
        self->m_nodes,
        [&seenIds](const std::shared_ptr<INode>& node) {
            const auto& id = node->id();
            return !id || seenIds.insert(*id).second;
        },
        [&result](const std::shared_ptr<INode>& node) { result.push_back(node); });
    return result;
}

std::shared_ptr<Connection> BehaviorGraph::addConnection(const std::shared_ptr<INode>& source,
                                                         const SlotPath& outputSlotPath,
                                                         const std::shared_ptr<INode>& target,
                                                         const std::string& inputSlotName,
                                                         bool ignoreDuringNodeSequenceCalculation)
{
    if (!source || !holds(source.get()))
        KINETRA_THROW("Source node is not part of this graph.");
    if (!target || !holds(target.get()))
        KINETRA_THROW("Target node is not part of this graph.");
    const std::shared_ptr<IOutputSlot> outputSlot = source->outputSlot(outputSlotPath);
    if (!outputSlot)
        KINETRA_THROW("Source slot does not exist within source node.");
    const std::shared_ptr<IInputSlot> inputSlot = target->inputSlot(inputSlotName);
    if (!inputSlot)
        KINETRA_THROW("Target slot does not exist within target node.");
    if (!outputSlot->isCompatible(inputSlot))
        KINETRA_THROW("Source and target slot are not compatible (different value-type): '" +
                      Utils::to_string(outputSlotPath) + "' => '" + inputSlotName + "'");

    // A connection to the same innermost target slot is reused as it is. One whose target side was
    // never attached names no target and is passed over.
    if (auto existing = reusableConnection(*outputSlot, target, inputSlotName))
        return existing;

    auto connection = std::make_shared<Connection>();
    source->connect(connection, outputSlotPath);
    try {
        target->connect(connection, inputSlotName);
    } catch (...) {
        // No half-made connection stays behind on the source side.
        try {
            connection->disconnect();
        } catch (...) {
        }
        throw;
    }
    connection->setIgnoreDuringNodeSequenceCalculation(ignoreDuringNodeSequenceCalculation);
    return connection;
}

void BehaviorGraph::connections(std::vector<std::shared_ptr<const Connection>>& result, std::set<UniString>&) const
{
    for (const auto& node : m_nodes) {
        for (const auto& connection : std::as_const(*node).outgoingConnections()) {
            // Counted where it was made: the outermost source is this node, the outermost target here.
            const auto sources = connection->sourceNodes();
            if (sources.empty() || sources.front() != node)
                continue;
            const auto targets = connection->targetNodes();
            if (targets.empty() || !holds(targets.front().get()))
                continue;
            result.push_back(connection);
        }
    }
}

std::vector<std::shared_ptr<const Connection>> BehaviorGraph::connections() const
{
    std::vector<std::shared_ptr<const Connection>> result;
    std::set<UniString> ids;
    connections(result, ids);
    return result;
}

bool BehaviorGraph::equals(const BehaviorGraph& other) const
{
    if (m_nodes.size() != other.m_nodes.size())
        return false;
    for (const auto& node : m_nodes) {
        const bool matched = std::any_of(other.m_nodes.begin(), other.m_nodes.end(),
                                         [&node](const auto& candidate) { return node->equals(*candidate); });
        if (!matched)
            return false;
    }
    const auto mine = connections();
    const auto theirs = other.connections();
    if (mine.size() != theirs.size())
        return false;
    for (const auto& connection : mine) {
        const bool matched = std::any_of(theirs.begin(), theirs.end(),
                                         [&connection](const auto& candidate) { return *connection == *candidate; });
        if (!matched)
            return false;
    }
    return true;
}

} // namespace JXV::Kinetra

namespace nlohmann {

void adl_serializer<JXV::Kinetra::BehaviorGraph>::to_json(ordered_json&, const JXV::Kinetra::BehaviorGraph&)
{
    JXV_THROW(JXV::NotImplementedException,
              "static void nlohmann::adl_serializer<JXV::Kinetra::BehaviorGraph>::to_json(ordered_json &, const "
              "JXV::Kinetra::BehaviorGraph &)");
}

void adl_serializer<JXV::Kinetra::BehaviorGraph>::from_json(const ordered_json&, JXV::Kinetra::BehaviorGraph&)
{
    JXV_THROW(JXV::NotImplementedException,
              "static void nlohmann::adl_serializer<JXV::Kinetra::BehaviorGraph>::from_json(const ordered_json &, "
              "JXV::Kinetra::BehaviorGraph &)");
}

} // namespace nlohmann

// BehaviorGraph, the ordered nodes of a behaviour graph and the connections between them.
#pragma once

#include <Core/OpenTable.h>
#include <Kinetra/INode.h>
#include <Kinetra/Json.h>
#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/SharedObjectBase.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace JXV::Kinetra {

// The ordered nodes of a behaviour graph. The graph owns its nodes; connections are owned by the nodes
// they join and found through them.
class JXV_KINETRA_EXPORT BehaviorGraph : public MyEnableShared<BehaviorGraph>
{
public:
    BehaviorGraph() = default;
    BehaviorGraph(const BehaviorGraph&) = delete;
    BehaviorGraph& operator=(const BehaviorGraph&) = delete;

    // Appends a node not yet held; a node without a living graph gets this one as its graph.
    void addNode(const std::shared_ptr<INode>& node);
    // Removes the node and clears its graph link; its connections stay.
    void removeNode(const std::shared_ptr<INode>& node);
    // Adds the other graph's nodes; the other graph keeps them too.
    void addGraph(const BehaviorGraph& other);
    std::vector<std::shared_ptr<INode>>& nodes();
    std::vector<std::shared_ptr<const INode>> nodes() const;
    // Atomic nodes with virtual nodes expanded, depth first; a node id met again is skipped.
    std::vector<std::shared_ptr<INode>> allAtomicNodes();
    // Joins an output slot (or sub-slot) of source to an input slot of target, both nodes of this
    // graph; an existing connection to the same innermost target slot is reused.
    std::shared_ptr<Connection> addConnection(const std::shared_ptr<INode>& source, const SlotPath& outputSlotPath,
                                              const std::shared_ptr<INode>& target, const std::string& inputSlotName,
                                              bool ignoreDuringNodeSequenceCalculation);
    // Connections made at this graph's level: outermost source and outermost target both here.
    std::vector<std::shared_ptr<const Connection>> connections() const;
    void connections(std::vector<std::shared_ptr<const Connection>>& result, std::set<UniString>& ids) const;
    // Every node finds an equal node in other, and every connection an equal connection; one way only.
    bool equals(const BehaviorGraph& other) const;

private:
    bool holds(const INode* node) const;
    // Indexes m_nodes[position] unless its node is indexed already.
    void indexPosition(std::size_t position) const;
    void indexAllPositions() const;

    std::vector<std::shared_ptr<INode>> m_nodes;
    // Where each node stands in m_nodes, under its address, so membership is not a search of the list.
    // The list can be changed through nodes(); the table is made again when it no longer matches.
    mutable PositionTable m_positions;
    // The entries of m_nodes the table holds, counted from the front; kStale when it must be made again.
    mutable std::size_t m_indexed = 0;
    static constexpr std::size_t kStale = static_cast<std::size_t>(-1);
};

} // namespace JXV::Kinetra

namespace nlohmann {

// Graphs are written by the graph exporter and read by the graph builder; the plain adapter refuses.
template <>
struct JXV_KINETRA_EXPORT adl_serializer<JXV::Kinetra::BehaviorGraph>
{
    static void to_json(ordered_json& json, const JXV::Kinetra::BehaviorGraph& graph);
    static void from_json(const ordered_json& json, JXV::Kinetra::BehaviorGraph& graph);
};

} // namespace nlohmann

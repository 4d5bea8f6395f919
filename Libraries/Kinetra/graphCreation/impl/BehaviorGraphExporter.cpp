#include <Kinetra/graphCreation/impl/BehaviorGraphExporter.h>

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/Connection.h>
#include <Kinetra/KinetraException.h>
#include <Kinetra/impl/Utils.h>

#include <utility>

namespace JXV::Kinetra {

namespace {

enum class ChainEnd
{
    Innermost,
    Outermost,
};

// The chosen node of a locked chain: null when the chain is empty. A chain whose chosen node is
// gone would otherwise name nothing, so it is refused.
const std::shared_ptr<INode>* chosen(const std::vector<std::shared_ptr<INode>>& chain, ChainEnd end,
                                     const char* goneMessage, std::size_t& index)
{
    if (chain.empty())
        return nullptr;
    index = end == ChainEnd::Innermost ? chain.size() - 1 : 0;
    if (!chain[index])
        KINETRA_THROW(goneMessage);
    return &chain[index];
}

void addConnection(const std::shared_ptr<const Connection>& connection, Json::array_t& connections, ChainEnd end)
{
    if (!connection)
        KINETRA_THROW("Cannot export invalid connection");

    std::size_t sourceIndex = 0;
    const std::vector<std::shared_ptr<INode>> sources = connection->sourceNodes();
    const std::shared_ptr<INode>* source = chosen(sources, end, "No valid source node set.", sourceIndex);
    if (!source || !(*source)->persistentID() || sourceIndex >= connection->sourcePaths().size())
        KINETRA_THROW("Cannot export connection with invalid source");
    std::string sourceText = Utils::to_string(**source, connection->sourcePaths()[sourceIndex]);

    std::size_t targetIndex = 0;
    const std::vector<std::shared_ptr<INode>> targets = connection->targetNodes();
    const std::shared_ptr<INode>* target = chosen(targets, end, "No valid target node set.", targetIndex);
    if (!target || !(*target)->persistentID() || targetIndex >= connection->targetSlotNames().size())
        KINETRA_THROW("Cannot export connection with invalid target");
    std::string targetText = Utils::to_string(**target, connection->targetSlotNames()[targetIndex]);

    Json entry = Json::object();
    entry["source"] = std::move(sourceText);
    entry["target"] = std::move(targetText);
    entry["ignoreDuringNodeSequenceCalculation"] = connection->ignoreDuringNodeSequenceCalculation();
    connections.push_back(std::move(entry));
}

Json nodeEntry(const INode& node)
{
    Json entry;
    to_json(entry, node);
    return entry;
}

} // namespace

Json BehaviorGraphExporter::exportGraph(const std::shared_ptr<BehaviorGraph>& graph, TargetFormat format) const
{
    Json::array_t nodes;
    Json::array_t connections;
    exportGraph(graph, format, nodes, connections);
    Json result = Json::object();
    // Room for both lists: growing the object would copy the nodes' list.
    result.get_ref<Json::object_t&>().reserve(2);
    result["nodes"] = std::move(nodes);
    result["connections"] = std::move(connections);
    return result;
}

void BehaviorGraphExporter::exportGraph(const std::shared_ptr<BehaviorGraph>& graph, TargetFormat format,
                                        Json::array_t& nodes, Json::array_t& connections) const
{
    collectNodes(graph, format, nodes);
    collectConnections(graph, format, connections);
}

void BehaviorGraphExporter::collectNodes(const std::shared_ptr<BehaviorGraph>& graph, TargetFormat format,
                                         Json::array_t& nodes) const
{
    if (!graph)
        KINETRA_THROW("Cannot export invalid graph");
    switch (format) {
    case TargetFormat::WithComplexNodes:
        for (const auto& node : graph->nodes())
            nodes.push_back(nodeEntry(*node));
        break;
    case TargetFormat::AtomicNodesOnly:
        for (const auto& node : graph->allAtomicNodes())
            nodes.push_back(nodeEntry(*node));
        break;
    }
}

void BehaviorGraphExporter::collectConnections(const std::shared_ptr<BehaviorGraph>& graph, TargetFormat format,
                                               Json::array_t& connections) const
{
    if (!graph)
        KINETRA_THROW("Cannot export invalid graph");
    switch (format) {
    case TargetFormat::WithComplexNodes:
        collectConnections_WithComplexNodes(*graph, connections);
        break;
    case TargetFormat::AtomicNodesOnly: {
        std::set<UniString> ids;
        collectConnections_AtomicNodesOnly(*graph, connections, ids);
        break;
    }
    }
}

void BehaviorGraphExporter::collectConnections_AtomicNodesOnly(BehaviorGraph& graph, Json::array_t& connections,
                                                               std::set<UniString>& ids) const
{
    // Meets the nodes as allAtomicNodes does, so each connection is written once, by its innermost source.
    for (const auto& node : graph.nodes()) {
        if (const auto& id = node->id(); id && !ids.insert(*id).second)
            continue;
        if (node->isAtomic()) {
            for (const auto& connection : std::as_const(*node).outgoingConnections())
                addConnection_AtomicNodesOnly(connection, connections);
        } else if (auto* inner = dynamic_cast<BehaviorGraph*>(node.get())) {
            collectConnections_AtomicNodesOnly(*inner, connections, ids);
        }
    }
}

void BehaviorGraphExporter::collectConnections_WithComplexNodes(BehaviorGraph& graph,
                                                                Json::array_t& connections) const
{
    // Connections inside virtual nodes belong to them and are rebuilt when the graph is read back.
    for (const auto& node : graph.nodes())
        for (const auto& connection : std::as_const(*node).outgoingConnections())
            addConnection_WithComplexNodes(connection, connections);
}

void BehaviorGraphExporter::addConnection_AtomicNodesOnly(const std::shared_ptr<const Connection>& connection,
                                                          Json::array_t& connections) const
{
    addConnection(connection, connections, ChainEnd::Innermost);
}

void BehaviorGraphExporter::addConnection_WithComplexNodes(const std::shared_ptr<const Connection>& connection,
                                                           Json::array_t& connections) const
{
    addConnection(connection, connections, ChainEnd::Outermost);
}

} // namespace JXV::Kinetra

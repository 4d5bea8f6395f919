#include <Kinetra/graphCreation/GraphBuilder.h>

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/KinetraException.h>
#include <Kinetra/behaviors/IBehavior.h>
#include <Kinetra/graphCreation/impl/EndPoint.h>
#include <Kinetra/impl/Utils.h>
#include <Kinetra/nodes/ItemNode.h>
#include <Kinetra/impl/GenericNodeFactory.h>
#include <Kinetra/nodes/CameraNodeFactory.h>
#include <Kinetra/scene/IDocument.h>
#include <Kinetra/scene/IItem.h>
#include <Kinetra/scene/IPage.h>
#include <Lexica/UniString.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Failures of one connection entry are reported under the operation's name, wherever they are found.
#define ADD_CONNECTION_THROW(message) \
    ::JXV::throwAt<::JXV::Kinetra::KinetraException>(__FILE__, std::to_string(__LINE__), "addConnection", (message))

namespace JXV::Kinetra {

namespace {

const std::string kInvalidConnectionJson = "invalid connection json";

// A list member of a graph JSON: absent or null reads as empty, anything but an array is refused.
const Json* graphList(const Json& graphJson, const char* key)
{
    const auto member = graphJson.find(key);
    if (member == graphJson.end() || member->is_null())
        return nullptr;
    if (!member->is_array())
        KINETRA_THROW(std::string("invalid graph json: \"") + key + "\" is not an array");
    return &*member;
}

// The node an end point designates in graph; side names it in messages ("Source" or "Target").
std::shared_ptr<INode> designatedNode(const EndPoint& endPoint, const std::string& text, const char* side,
                                      BehaviorGraph& graph, const GraphBuilder& builder)
{
    std::vector<std::shared_ptr<INode>>& nodes = graph.nodes();
    switch (endPoint.form) {
    case EndPoint::Form::Index: {
        const std::optional<int> index = readNodeIndex(endPoint.key);
        if (!index || *index < 0 || static_cast<std::size_t>(*index) >= nodes.size())
            ADD_CONNECTION_THROW(kInvalidConnectionJson);
        return nodes[static_cast<std::size_t>(*index)];
    }
    case EndPoint::Form::System: {
        std::shared_ptr<INode> node = builder.getSystemNode(UniString::fromUtf8(endPoint.key));
        graph.addNode(node);
        return node;
    }
    case EndPoint::Form::Name:
        for (const auto& node : nodes) {
            if (const auto& name = node->name(); name && *name == endPoint.key)
                return node;
        }
        ADD_CONNECTION_THROW(std::string(side) + " node with name '" + endPoint.key + "' not found");
    case EndPoint::Form::Id: {
        const UniString id = UniString::fromUtf8(endPoint.key);
        for (const auto& node : nodes) {
            if (const auto& nodeId = node->id(); nodeId && *nodeId == id)
                return node;
        }
        ADD_CONNECTION_THROW(std::string(side) + " node with id '" + endPoint.key + "' not found");
    }
    case EndPoint::Form::Unknown:
        break;
    }
    ADD_CONNECTION_THROW(std::string(side) + " '" + text + "' not found");
}

// The end point's text read as the string type reads JSON, split; fewer than three parts are refused.
EndPoint readEndPoint(const Json& value, std::string& text)
{
    // The string type takes the text up to its first NUL; ASCII comes back from it unchanged, so
    // only other text makes the trip.
    const std::string_view read = lexica::jsonText(value).c_str();
    if (std::all_of(read.begin(), read.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }))
        text = read;
    else
        text = value.get<UniString>().toUtf8StdString();
    EndPoint endPoint = EndPoint::parse(text);
    if (endPoint.parts.size() < 3)
        ADD_CONNECTION_THROW(kInvalidConnectionJson);
    return endPoint;
}

// The graph's atomic nodes in the order of allAtomicNodes, for a graph walked again after each page.
// Ids are compared through the collator once per node: each node with an id is mapped to the first
// node seen with an equal id, and a walk tests ids by that node's identity. Every list the walk
// read is kept as it was; while they are all unchanged and the top level has only grown, the walk
// as it was is its own beginning, so it goes on from where it ended, with the ids it had met.
class RepeatedAtomicWalk
{
public:
    // Calls visit(node) for the nodes of the graph's allAtomicNodes(), in that order, but for those
    // that an earlier call on the same graph already visited while nothing it read has changed since.
    template <class Visit>
    void forEachNewAtomicNode(BehaviorGraph& graph, Visit visit)
    {
        if (!unchangedSinceLastWalk(graph)) {
            m_top = &graph;
            m_topRead.clear();
            m_innerRead.clear();
            m_seenIds.clear();
        }
        std::unordered_set<const BehaviorGraph*> open;
        std::vector<Level> levels{{&graph.nodes(), m_topRead.size(), nullptr}};
        while (!levels.empty()) {
            Level& level = levels.back();
            if (level.next == level.nodes->size()) {
                open.erase(level.graph);
                levels.pop_back();
                continue;
            }
            const std::shared_ptr<INode>& node = (*level.nodes)[level.next++];
            if (const auto& id = node->id(); id && !m_seenIds.insert(firstWithId(node, *id)).second)
                continue;
            if (node->isAtomic()) {
                visit(node);
            } else if (auto* inner = dynamic_cast<BehaviorGraph*>(node.get())) {
                if (open.insert(inner).second) {
                    levels.push_back(Level{&inner->nodes(), 0, inner});
                    if (!m_innerRead.contains(inner))
                        m_innerRead.emplace(inner, Read{node, addresses(inner->nodes())});
                }
            }
        }
        m_topRead = addresses(graph.nodes());
    }

private:
    struct Level
    {
        const std::vector<std::shared_ptr<INode>>* nodes;
        std::size_t next;
        const BehaviorGraph* graph;
    };

    // An inner list as the walk read it, with its virtual node held so that its address stays its own.
    struct Read
    {
        std::shared_ptr<INode> owner;
        std::vector<const INode*> nodes;
    };

    static std::vector<const INode*> addresses(const std::vector<std::shared_ptr<INode>>& nodes)
    {
        std::vector<const INode*> result;
        result.reserve(nodes.size());
        for (const auto& node : nodes)
            result.push_back(node.get());
        return result;
    }

    static bool startsWith(const std::vector<std::shared_ptr<INode>>& nodes, const std::vector<const INode*>& read)
    {
        if (nodes.size() < read.size())
            return false;
        for (std::size_t position = 0; position < read.size(); ++position)
            if (nodes[position].get() != read[position])
                return false;
        return true;
    }

    bool unchangedSinceLastWalk(BehaviorGraph& graph)
    {
        if (&graph != m_top || !startsWith(graph.nodes(), m_topRead))
            return false;
        for (const auto& [inner, read] : m_innerRead) {
            const auto& nodes = inner->nodes();
            if (nodes.size() != read.nodes.size() || !startsWith(nodes, read.nodes))
                return false;
        }
        return true;
    }

    const INode* firstWithId(const std::shared_ptr<INode>& node, const UniString& id)
    {
        const auto known = m_firstWithId.find(node.get());
        if (known != m_firstWithId.end())
            return known->second;
        const INode* first = m_byId.emplace(id, node.get()).first->second;
        // Held, so that no other node takes this address while the table names it.
        m_held.push_back(node);
        m_firstWithId.emplace(node.get(), first);
        return first;
    }

    std::unordered_map<const INode*, const INode*> m_firstWithId;
    std::map<UniString, const INode*> m_byId;
    std::vector<std::shared_ptr<INode>> m_held;
    const BehaviorGraph* m_top = nullptr;
    std::vector<const INode*> m_topRead;
    std::unordered_map<BehaviorGraph*, Read> m_innerRead;
    std::unordered_set<const INode*> m_seenIds;
};

} // namespace

std::shared_ptr<GraphBuilder> GraphBuilder::create(const std::shared_ptr<IDocument>& document)
{
    auto factory = std::make_shared<GenericNodeFactory>();
    auto builder = std::make_shared<GraphBuilder>(factory, document);
    factory->init(document, builder);
    return builder;
}

GraphBuilder::GraphBuilder(const std::shared_ptr<const INodeFactory>& nodeFactory,
                           const std::shared_ptr<IDocument>& document)
    : m_nodeFactory(nodeFactory), m_document(document)
{
}

std::shared_ptr<INode> GraphBuilder::getNode(const Json& entry) const
{
    std::optional<UniString> wantedId;
    if (entry.is_object()) {
        if (const auto id = entry.find("id"); id != entry.end()) {
            wantedId = id->get<UniString>();
            if (std::shared_ptr<INode> recorded = m_nodeTable.find(*wantedId))
                return recorded;
        }
    }
    if (!m_nodeFactory)
        KINETRA_THROW("Graph builder has no node factory");
    std::shared_ptr<INode> node = m_nodeFactory->createNode(entry);
    if (!node)
        return node;
    // The node's own id decides: it may differ from the entry's or be absent.
    wantedId = node->id();
    if (!wantedId)
        return node;
    return m_nodeTable.emplace(std::move(*wantedId), node);
}

std::shared_ptr<INode> GraphBuilder::getNode(const std::string& type, const std::optional<UniString>& id) const
{
    // The table is keyed by id alone: the recorded node's type is not compared.
    if (id) {
        if (std::shared_ptr<INode> recorded = m_nodeTable.find(*id))
            return recorded;
    }
    Json entry = {{"type", type}};
    if (id)
        entry["id"] = id->toUtf8StdString();
    return getNode(entry);
}

std::shared_ptr<INode> GraphBuilder::getSystemNode(const UniString& type) const
{
    if (std::shared_ptr<INode> recorded = m_nodeTable.find(type))
        return recorded;
    // Reuses a node recorded under its node id, such as the camera asked for by another name.
    std::shared_ptr<INode> node = getNode(Json{{"type", type.toUtf8StdString()}});
    if (node)
        m_nodeTable.emplace(type, node);
    return node;
}

std::shared_ptr<BehaviorGraph> GraphBuilder::buildGraph()
{
    const std::shared_ptr<IDocument> document = m_document.lock();
    if (!document)
        KINETRA_THROW("invalid document");
    auto graph = std::make_shared<BehaviorGraph>();
    m_currentGraph = graph;

    // The camera's own node id is "camera": asking for "cameraNode" still reaches the one camera node.
    const std::shared_ptr<CameraNode> camera = getNode<CameraNode>("camera", UniString("cameraNode"));
    const std::size_t activePageIdx = document->activePageIdx();
    if (activePageIdx > static_cast<std::size_t>(INT_MAX))
        KINETRA_THROW("Active page index " + std::to_string(activePageIdx) + " is out of range");
    camera->setActivePageIdx(static_cast<int>(activePageIdx));

    // Each page resets the atomic nodes that its items brought in first.
    std::unordered_set<const INode*> givenToAPage;
    RepeatedAtomicWalk walk;
    for (const std::shared_ptr<IPage>& page : document->pages()) {
        for (const std::shared_ptr<IItem>& item : page->items())
            graph->addGraph(*itemGraph(item));
        std::vector<std::shared_ptr<INode>> nodesForReset;
        walk.forEachNewAtomicNode(*graph, [&](const std::shared_ptr<INode>& node) {
            if (givenToAPage.insert(node.get()).second)
                nodesForReset.push_back(node);
        });
        page->setNodesForReset(nodesForReset);
    }

    if (graph->nodes().empty())
        graph->addNode(camera);
    return graph;
}

std::shared_ptr<BehaviorGraph> GraphBuilder::itemGraph(const std::shared_ptr<const IItem>& item)
{
    auto graph = std::make_shared<BehaviorGraph>();
    const std::string idText = Utils::to_string(item->path());
    const auto& behaviors = item->behaviors();
    if (!behaviors.empty()) {
        // Fails with std::bad_weak_ptr when no shared pointer owns the builder.
        const std::shared_ptr<IGraphBuilder> self = shared_from_this();
        for (const std::shared_ptr<IBehavior>& behavior : behaviors)
            behavior->applyToBehaviorGraph(self);
    }
    if (item->hasVariableZValue()) {
        // The z node makes the scene item's z follow the graph.
        const std::shared_ptr<ItemNode> node = getNode<ItemNode>(ItemNode::NODE_TYPE_ID, UniString::fromUtf8(idText));
        node->addVariableZValueHandling();
        graph->addNode(node);
    }
    for (const std::shared_ptr<const IItem>& child : item->children())
        graph->addGraph(*itemGraph(child));
    return graph;
}

void GraphBuilder::addGraph(const Json& graphJson)
{
    if (!m_currentGraph)
        KINETRA_THROW("No graph is being built");
    // The merge is the last step: a failing entry leaves the current graph as it was.
    const std::shared_ptr<BehaviorGraph> graph = readGraph(graphJson);
    m_currentGraph->addGraph(*graph);
}

std::shared_ptr<BehaviorGraph> GraphBuilder::getGraph(const Json& graphJson) const { return readGraph(graphJson); }

std::shared_ptr<BehaviorGraph> GraphBuilder::readGraph(const Json& graphJson) const
{
    auto graph = std::make_shared<BehaviorGraph>();
    if (!graphJson.is_object())
        return graph;
    if (const Json* nodes = graphList(graphJson, "nodes")) {
        for (const Json& entry : *nodes)
            graph->addNode(getNode(entry));
    }
    if (const Json* connections = graphList(graphJson, "connections")) {
        for (const Json& entry : *connections)
            addConnection(graph, entry);
    }
    return graph;
}

std::shared_ptr<Connection> GraphBuilder::addConnection(const std::shared_ptr<BehaviorGraph>& graph,
                                                        const Json& entry) const
{
    if (!graph)
        KINETRA_THROW("Invalid graph");
    if (!entry.is_object() || !entry.contains("source") || !entry.contains("target"))
        ADD_CONNECTION_THROW(kInvalidConnectionJson);

    // The source is resolved completely, its node included, before the target is read.
    std::string sourceText;
    const EndPoint source = readEndPoint(entry.at("source"), sourceText);
    const std::shared_ptr<INode> sourceNode = designatedNode(source, sourceText, "Source", *graph, *this);
    const SlotPath sourcePath = source.slotPath();
    if (sourcePath.empty())
        ADD_CONNECTION_THROW(kInvalidConnectionJson);

    std::string targetText;
    const EndPoint target = readEndPoint(entry.at("target"), targetText);
    const std::shared_ptr<INode> targetNode = designatedNode(target, targetText, "Target", *graph, *this);
    if (target.parts.size() != target.slotStart + 1)
        ADD_CONNECTION_THROW(kInvalidConnectionJson);

    bool ignoreDuringNodeSequenceCalculation = false;
    if (const auto flag = entry.find("ignoreDuringNodeSequenceCalculation"); flag != entry.end())
        ignoreDuringNodeSequenceCalculation = flag->get<bool>();
    return graph->addConnection(sourceNode, sourcePath, targetNode, target.parts.back(),
                                ignoreDuringNodeSequenceCalculation);
}

} // namespace JXV::Kinetra

// GraphBuilder, which turns a scene and its items' behaviours into one graph and reads behaviour graph JSON.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/graphCreation/IGraphBuilder.h>
#include <Kinetra/graphCreation/impl/NodeTable.h>

#include <memory>
#include <optional>
#include <string>

namespace JXV::Kinetra {

class IDocument;
class IItem;
class INodeFactory;

// Turns a scene document and the behaviours of its items into one behaviour graph, and reads behaviour
// graph JSON. Keeps one node per node id for its whole life, so every request for the same item or
// system node reaches the same node.
class JXV_KINETRA_EXPORT GraphBuilder : public virtual IGraphBuilder, public std::enable_shared_from_this<GraphBuilder>
{
public:
    // A builder with a fresh generic node factory, initialised once with the document and the builder.
    static std::shared_ptr<GraphBuilder> create(const std::shared_ptr<IDocument>& document);

    // The document is held weakly.
    GraphBuilder(const std::shared_ptr<const INodeFactory>& nodeFactory, const std::shared_ptr<IDocument>& document);

    std::shared_ptr<BehaviorGraph> buildGraph() override;
    // The item's behaviours add their nodes to the current graph; the result holds the item nodes of
    // the variable-z items of the item's tree.
    std::shared_ptr<BehaviorGraph> itemGraph(const std::shared_ptr<const IItem>& item);

    // Merges the graph read from the JSON into the graph being built.
    void addGraph(const Json& graphJson) override;
    // The graph read from the JSON on its own; the graph being built is untouched.
    std::shared_ptr<BehaviorGraph> getGraph(const Json& graphJson) const;
    // One connection entry, its end points resolved against graph.
    std::shared_ptr<Connection> addConnection(const std::shared_ptr<BehaviorGraph>& graph, const Json& entry) const;

    using IGraphBuilder::getNode;
    std::shared_ptr<INode> getNode(const std::string& type, const std::optional<UniString>& id) const override;
    // The node for a node entry: a node recorded under the entry's "id" or the new node's own id is
    // reused, a new node with an id is recorded.
    std::shared_ptr<INode> getNode(const Json& entry) const;
    // The builder's one node for a node type.
    std::shared_ptr<INode> getSystemNode(const UniString& type) const;

private:
    std::shared_ptr<BehaviorGraph> readGraph(const Json& graphJson) const;

    std::shared_ptr<const INodeFactory> m_nodeFactory;
    std::weak_ptr<IDocument> m_document;
    // Lookups fill it; entries are never replaced or removed, also not between builds.
    mutable NodeTable m_nodeTable;
    std::shared_ptr<BehaviorGraph> m_currentGraph;
};

} // namespace JXV::Kinetra

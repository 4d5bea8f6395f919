// IGraphBuilder, which builds the behaviour graph of a scene, one node per node id for its whole life.
#pragma once

#include <Kinetra/INode.h>
#include <Kinetra/Json.h>
#include <Kinetra/KinetraException.h>

#include <Core/ClassName.h>

#include <memory>
#include <optional>
#include <string>

namespace JXV::Kinetra {

class BehaviorGraph;

// Builds the behaviour graph of a scene, keeping one node per node id for its whole life.
class IGraphBuilder
{
public:
    virtual ~IGraphBuilder() = default;

    // The node for a node type id and an optional node id, reused by node id.
    virtual std::shared_ptr<INode> getNode(const std::string& type, const std::optional<UniString>& id) const = 0;
    virtual std::shared_ptr<BehaviorGraph> buildGraph() = 0;
    // Reads a behaviour graph JSON and adds its nodes to the graph being built.
    virtual void addGraph(const Json& graphJson) = 0;

    // As getNode, and the node must be a T.
    template <class T>
    std::shared_ptr<T> getNode(const std::string& type, const std::optional<UniString>& id) const
    {
        const std::shared_ptr<INode> node = getNode(type, id);
        if (!node)
            KINETRA_THROW("Factory for node type '" + type + "' is registered but did not create a node");
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(node);
        if (!typed) {
            const INode& actual = *node;
            KINETRA_THROW("Factory for node type '" + type +
                          "' is registered but did not return a node of the requested type. Expected: '" +
                          className(typeid(T)) + "' - Actual: '" + className(typeid(actual)) + "'");
        }
        return typed;
    }
};

} // namespace JXV::Kinetra

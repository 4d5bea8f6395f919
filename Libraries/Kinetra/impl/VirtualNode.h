#pragma once

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AbstractNode.h>

#include <memory>
#include <optional>

namespace JXV::Kinetra {

class IGraphBuilder;

// A composite node: it is also the graph of the inner nodes it expands into, and asks the graph
// builder (held weakly) for them. It cannot be processed before it is expanded.
class JXV_KINETRA_EXPORT VirtualNode : public AbstractNode, public BehaviorGraph
{
public:
    // Copies the defaults set on this node's input slots into the matching inputs of its inner nodes.
    virtual void syncInputSlotDefaultValues() = 0;
    bool isAtomic() const override { return false; }
    bool isSystemNode() const override { return false; }

    // Fails when no builder was given or the builder is gone.
    std::shared_ptr<IGraphBuilder> builder() const;

protected:
    explicit VirtualNode(const std::shared_ptr<IGraphBuilder>& builder, std::optional<UniString> id = std::nullopt);

private:
    std::weak_ptr<IGraphBuilder> m_builder;
};

} // namespace JXV::Kinetra

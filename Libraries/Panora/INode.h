// INode, what the user sees of one model node.
#pragma once

#include <Core/IHierarchyElement.h>

#include <nod/nod.hpp>

#include <functional>
#include <memory>

namespace JXV::worksheet::model {
class INode;
class IEditableNode;
} // namespace JXV::worksheet::model

namespace JXV::worksheet::view {

// What the user sees of one model node. A view node owns its model node; the model node only keeps
// a raw link back (model::INode::viewNode).
class INode : public virtual IHierarchyElement<INode>
{
public:
    ~INode() override = default;

    // The bound model node; empty while unbound.
    virtual std::shared_ptr<model::INode> modelNode() = 0;
    virtual std::shared_ptr<model::INode> modelNode() const = 0;
    // The slot runs each time the view node is bound to a model node, after the binding hook.
    virtual nod::connection connectConnectedToModelSignal(const std::function<void()>& slot) = 0;
};

using INodePtr = std::shared_ptr<INode>;

} // namespace JXV::worksheet::view

// AbstractNode, the base of every view node, bound to one model node that links back to it.
#pragma once

#include <Panora/INode.h>
#include <Panora/PanoraExport.h>

#include <Core/HierarchyElement.h>

#include <nod/nod.hpp>

#include <functional>
#include <memory>

namespace JXV::worksheet::view {

// Base of every view node: binds the view to one model node, links the model node back to it and
// announces the binding through onConnectedToModel and the connected-to-model signal.
//
// Member order fixes destruction: the model node's link is cleared in the destructor's body, then
// the signal goes, then the model node, then the hierarchy (a base).
class JXV_PANORA_EXPORT AbstractNode : public virtual INode, public HierarchyElement<INode>
{
public:
    AbstractNode();
    AbstractNode(const AbstractNode&) = delete;
    AbstractNode& operator=(const AbstractNode&) = delete;
    ~AbstractNode() override;

    // Binds: stores the node, registers this view on it, runs the hook, emits. A node bound before
    // loses its link to this view first. Throws BaseException for an empty node, changing nothing.
    virtual void connectToModel(std::shared_ptr<model::IEditableNode> node);
    nod::connection connectConnectedToModelSignal(const std::function<void()>& slot) override;
    std::shared_ptr<model::INode> modelNode() override;
    std::shared_ptr<model::INode> modelNode() const override;
    // The bound model node as held.
    std::shared_ptr<model::IEditableNode> editableNode() const;

protected:
    // Runs between the registration on the model node and the signal; empty here.
    virtual void onConnectedToModel();

private:
    std::shared_ptr<model::IEditableNode> m_modelNode;
    nod::signal<void()> m_connectedToModelSignal;
};

} // namespace JXV::worksheet::view

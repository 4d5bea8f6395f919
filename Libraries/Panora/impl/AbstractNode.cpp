/*
 * Keeps both ends of the link between a view and its model node in step: the view shares ownership
 * of the model node, which gets a raw pointer back through registerView.
 */
#include <Panora/AbstractNode.h>

#include <Plinth/IEditableNode.h>

#include <Core/BaseException.h>

namespace JXV::worksheet::view {

AbstractNode::AbstractNode() = default;

AbstractNode::~AbstractNode()
{
    // The model node may outlive this view: it must not keep a link to it.
    if (m_modelNode)
        m_modelNode->registerView(nullptr);
}

void AbstractNode::connectToModel(std::shared_ptr<model::IEditableNode> node)
{
    if (!node)
        JXV_THROW(BaseException, "connectToModel requires a model node, but the given one is empty");
    // Binding the same node again skips the unlinking but still registers, runs the hook and
    // emits.
    if (m_modelNode && m_modelNode != node)
        m_modelNode->registerView(nullptr);
    // Stored before the hook runs, so onConnectedToModel can already use editableNode(). The
    // parameter is empty after the move.
    m_modelNode = std::move(node);
    m_modelNode->registerView(this);
    onConnectedToModel();
    m_connectedToModelSignal();
}

nod::connection AbstractNode::connectConnectedToModelSignal(const std::function<void()>& slot)
{
    return m_connectedToModelSignal.connect(slot);
}

std::shared_ptr<model::INode> AbstractNode::modelNode() { return m_modelNode; }

std::shared_ptr<model::INode> AbstractNode::modelNode() const { return m_modelNode; }

std::shared_ptr<model::IEditableNode> AbstractNode::editableNode() const { return m_modelNode; }

void AbstractNode::onConnectedToModel() {}

} // namespace JXV::worksheet::view

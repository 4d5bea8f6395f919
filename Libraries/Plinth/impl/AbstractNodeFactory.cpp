/*
 * Gives a node its own hierarchy and on-demand content collecting, and keeps the object registry
 * for factories through a weak pointer, so objectRegistry() is empty once the registry is gone.
 */
#include <Plinth/AbstractNodeFactory.h>

#include <Plinth/AbstractNode.h>
#include <Plinth/DefaultComponents.h>

#include <Core/Hierarchy.h>

namespace JXV::worksheet::model {

void installDefaultComponents(const std::shared_ptr<AbstractNode>& node)
{
    if (!node)
        return;
    const std::shared_ptr<INode> owner = node;
    auto hierarchy = std::make_shared<Hierarchy<INode>>(owner);
    // Set before collecting starts, which reads the hierarchy back from the node.
    node->setHierarchy(hierarchy);
    node->collectContentOnDemand(*hierarchy);
}

AbstractNodeFactory::AbstractNodeFactory(const std::shared_ptr<IObjectRegistry>& registry) : m_registry(registry) {}

AbstractNodeFactory::~AbstractNodeFactory() = default;

std::shared_ptr<IObjectRegistry> AbstractNodeFactory::objectRegistry() const
{
    return m_registry.lock();
}

void AbstractNodeFactory::initDefaultComponents(const std::shared_ptr<AbstractNode>& node) const
{
    installDefaultComponents(node);
}

} // namespace JXV::worksheet::model

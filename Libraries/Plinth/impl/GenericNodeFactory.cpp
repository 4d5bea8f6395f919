#include <Plinth/impl/GenericNodeFactory.h>

#include <Plinth/NodeFactoryRegistry.h>
#include <Plinth/UndefinedNode.h>

namespace JXV::worksheet::model {

GenericNodeFactory::GenericNodeFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractNodeFactory(registry)
{
    // A copy, so a creator that registers further entries cannot disturb the walk.
    const std::vector<NodeFactoryRegistry::Entry> entries = NodeFactoryRegistry::instance().entries();
    for (const auto& [type, creator] : entries)
        m_factories[type] = creator(registry);
}

GenericNodeFactory::~GenericNodeFactory() = default;

std::shared_ptr<INode> GenericNodeFactory::createNode(QString type) const
{
    const auto found = m_factories.find(type);
    if (found != m_factories.end() && found->second)
        return found->second->createNode(type);

    std::shared_ptr<INode> node = createDefaultNode();
    // Saving must be able to write the type id the document named.
    if (const auto undefined = std::dynamic_pointer_cast<IKeepsUnknownKeys>(node))
        undefined->setUnknownTypeId(type);
    return node;
}

std::shared_ptr<INode> GenericNodeFactory::createDefaultNode() const
{
    auto node = std::make_shared<UndefinedNode>();
    initDefaultComponents(node);
    return node;
}

} // namespace JXV::worksheet::model

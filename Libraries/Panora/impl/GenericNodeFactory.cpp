/*
 * Answers requests by type name or by model node: the name, given or read from the node, picks a
 * factory through getFactory, and the request goes on to it. Without a factory the result is null,
 * while an empty model node throws before any lookup.
 */
#include <Panora/impl/GenericNodeFactory.h>

#include <Panora/NodeFactoryRegistry.h>
#include <Panora/impl/FactoryCache.h>

#include <Plinth/IEditableNode.h>

#include <Core/BaseException.h>

namespace JXV::worksheet::view {

namespace {

// The registered names in ascending order, each once (the map's keys).
std::vector<QString> registeredNodeTypes()
{
    std::vector<QString> types;
    for (const auto& [name, creator] : NodeFactoryRegistry::instance().m_creators)
        types.push_back(name);
    return types;
}

// Gives a reference, so type() can be read at once without a null check at the call. The operation
// name opens the message, as in "createNode requires a model node".
template <class Node>
const Node& requireNode(const std::shared_ptr<Node>& node, const char* operation)
{
    if (!node)
        JXV_THROW(BaseException, std::string(operation) + " requires a model node, but the given one is empty");
    return *node;
}

} // namespace

GenericNodeFactory::GenericNodeFactory(std::shared_ptr<IObjectRegistry> registry)
    : AbstractNodeFactory(registry, {}), m_objectRegistry(registry)
{
    setSupportedTypes(registeredNodeTypes());
}

GenericNodeFactory::~GenericNodeFactory() = default;

std::shared_ptr<INodeFactory> GenericNodeFactory::getFactory(const QString& name) const
{
    return cachedFactory<NodeFactoryRegistry>(m_factories, m_objectRegistry, name, name.toStdString());
}

QObject* GenericNodeFactory::createLegacyNode(std::shared_ptr<model::INode> node) const
{
    // The type is read here, before the node is moved into the factory's call.
    const auto factory = getFactory(requireNode(node, "createLegacyNode").type());
    return factory ? factory->createLegacyNode(std::move(node)) : nullptr;
}

QObject* GenericNodeFactory::createLegacyNode(QString type) const
{
    const auto factory = getFactory(type);
    return factory ? factory->createLegacyNode(std::move(type)) : nullptr;
}

const QMetaObject* GenericNodeFactory::getMetaObject(QString type) const
{
    const auto factory = getFactory(type);
    return factory ? factory->getMetaObject(std::move(type)) : nullptr;
}

std::shared_ptr<INode> GenericNodeFactory::createNode(std::shared_ptr<model::IEditableNode> node) const
{
    const auto factory = getFactory(requireNode(node, "createNode").type());
    return factory ? factory->createNode(std::move(node)) : nullptr;
}

std::shared_ptr<INode> GenericNodeFactory::createNode(const QString& type) const
{
    const auto factory = getFactory(type);
    if (!factory)
        return nullptr;
    // Uses the overload that takes a node, on a freshly made one. With the object registry gone,
    // making it throws instead of giving null.
    return factory->createNode(createModelNode(type));
}

} // namespace JXV::worksheet::view

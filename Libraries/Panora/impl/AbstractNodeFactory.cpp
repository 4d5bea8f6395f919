/*
 * Supplies the parts that view node factories share: the type list, the service lookups and two
 * creation overloads that end in ones left to derived classes. createNode by type first has the
 * generic model factory make a node, then passes it to the overload that takes a model node.
 * Services are looked up on use, not in the constructor, so they may be registered after this
 * factory is built.
 */
#include <Panora/AbstractNodeFactory.h>

#include <Panora/impl/CachedService.h>

#include <Plinth/IEditableNode.h>
#include <Plinth/INodeFactory.h>

#include <Core/BaseException.h>

#include <algorithm>

namespace JXV::worksheet::view {

AbstractNodeFactory::AbstractNodeFactory(std::shared_ptr<IObjectRegistry> registry,
                                         const std::vector<QString>& supportedTypes)
    : m_supportedTypes(supportedTypes), m_objectRegistry(registry)
{
}

AbstractNodeFactory::~AbstractNodeFactory() = default;

void AbstractNodeFactory::setSupportedTypes(const std::vector<QString>& types)
{
    // Guards against being handed the reference that supportedTypes() returned.
    if (&types != &m_supportedTypes)
        m_supportedTypes = types;
}

bool AbstractNodeFactory::supportsType(QString type) const
{
    return std::find(m_supportedTypes.begin(), m_supportedTypes.end(), type) != m_supportedTypes.end();
}

const std::vector<QString>& AbstractNodeFactory::supportedTypes() const { return m_supportedTypes; }

QObject* AbstractNodeFactory::createLegacyNode(std::shared_ptr<model::INode> node) const
{
    if (!node)
        JXV_THROW(BaseException, "createLegacyNode requires a model node, but the given one is empty");
    // The explicit QString selects the overload by type name, which derived factories implement.
    return createLegacyNode(QString(node->type()));
}

std::shared_ptr<INode> AbstractNodeFactory::createNode(const QString& type) const
{
    // createModelNode throws rather than return null, so the derived overload always receives a
    // node here.
    return createNode(createModelNode(type));
}

std::shared_ptr<model::IEditableNode> AbstractNodeFactory::createModelNode(const QString& type) const
{
    // The cache is weak, so this local pointer is what keeps the factory alive during the call.
    const auto factory = modelNodeFactory();
    const std::shared_ptr<model::INode> node = factory->createNode(type);
    // Casting an empty pointer gives an empty pointer, so the one check below covers both a node
    // that was not made and one that is not editable.
    auto editable = std::dynamic_pointer_cast<model::IEditableNode>(node);
    if (!editable)
        JXV_THROW(BaseException, "createNode requires a model node, but none was made for the type '" +
                                     type.toStdString() + "'");
    return editable;
}

std::shared_ptr<model::INodeFactory> AbstractNodeFactory::modelNodeFactory() const
{
    // The returned shared pointer keeps the service alive only as long as the caller holds it.
    if (auto factory = cachedService(m_modelNodeFactory, m_objectRegistry, "GENERIC_MODEL_NODE_FACTORY"))
        return factory;
    JXV_THROW(BaseException, "Trying to access undefined model-node-factory");
}

std::shared_ptr<INodeFactory> AbstractNodeFactory::viewNodeFactory() const
{
    if (auto factory = cachedService(m_viewNodeFactory, m_objectRegistry, "GENERIC_VIEW_NODE_FACTORY"))
        return factory;
    JXV_THROW(BaseException, "Trying to access undefined view-node-factory");
}

std::shared_ptr<IFeatureRegistry> AbstractNodeFactory::featureRegistry() const
{
    if (auto features = cachedService(m_featureRegistry, m_objectRegistry, IFeatureRegistry::ID))
        return features;
    JXV_THROW(BaseException, "Trying to access undefined featureRegistry");
}

std::shared_ptr<IObjectRegistry> AbstractNodeFactory::objectRegistry() const { return m_objectRegistry.lock(); }

} // namespace JXV::worksheet::view

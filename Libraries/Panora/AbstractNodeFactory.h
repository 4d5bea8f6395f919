// AbstractNodeFactory, the base of the view node factories.
#pragma once

#include <Panora/INodeFactory.h>
#include <Panora/PanoraExport.h>

#include <Core/IFeatureRegistry.h>
#include <Core/IObjectRegistry.h>

#include <QString>

#include <memory>
#include <vector>

namespace JXV::worksheet::model {
class INodeFactory;
} // namespace JXV::worksheet::model

namespace JXV::worksheet::view {

// Base of the view node factories: the supported type names, the object registry held weakly and
// cached access to the services derived factories need. The caches are weak: a factory never keeps
// a service alive, and one the registry has released is fetched again.
class JXV_PANORA_EXPORT AbstractNodeFactory : public virtual INodeFactory
{
public:
    AbstractNodeFactory(std::shared_ptr<IObjectRegistry> registry, const std::vector<QString>& supportedTypes);
    ~AbstractNodeFactory() override;

    void setSupportedTypes(const std::vector<QString>& types);
    bool supportsType(QString type) const override;
    const std::vector<QString>& supportedTypes() const override;

    using INodeFactory::createLegacyNode;
    using INodeFactory::createNode;
    // The legacy object for the node's type name. Throws BaseException for an empty node.
    QObject* createLegacyNode(std::shared_ptr<model::INode> node) const override;
    // The view node for a new model node made by the generic model node factory.
    std::shared_ptr<INode> createNode(const QString& type) const override;

    // "GENERIC_MODEL_NODE_FACTORY", "GENERIC_VIEW_NODE_FACTORY" and "FEATURE_REGISTRY": the cached
    // service, else the registry's (whose lookup throws for a missing or mistyped service). With the
    // registry gone and nothing cached, BaseException.
    std::shared_ptr<model::INodeFactory> modelNodeFactory() const;
    std::shared_ptr<INodeFactory> viewNodeFactory() const;
    std::shared_ptr<IFeatureRegistry> featureRegistry() const;
    // Empty once the registry is gone; never throws.
    std::shared_ptr<IObjectRegistry> objectRegistry() const;

protected:
    // A new model node of the type from the generic model node factory. Throws BaseException when
    // none is made or it is not editable.
    std::shared_ptr<model::IEditableNode> createModelNode(const QString& type) const;

private:
    std::vector<QString> m_supportedTypes;
    std::weak_ptr<IObjectRegistry> m_objectRegistry;
    mutable std::weak_ptr<IFeatureRegistry> m_featureRegistry;
    mutable std::weak_ptr<model::INodeFactory> m_modelNodeFactory;
    mutable std::weak_ptr<INodeFactory> m_viewNodeFactory;
};

} // namespace JXV::worksheet::view

// AbstractNodeComponentFactory, the base of the node-component factories.
#pragma once

#include <Panora/INodeComponentFactory.h>
#include <Panora/PanoraExport.h>

#include <Core/IFeatureRegistry.h>
#include <Core/IObjectRegistry.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::worksheet::view {

// Base of the node-component factories: the supported type names, the object registry held weakly
// and the weakly cached feature registry.
class JXV_PANORA_EXPORT AbstractNodeComponentFactory : public virtual INodeComponentFactory
{
public:
    AbstractNodeComponentFactory(std::shared_ptr<IObjectRegistry> registry, const std::vector<std::string>& supportedTypes);
    ~AbstractNodeComponentFactory() override;

    void setSupportedTypes(const std::vector<std::string>& types);
    bool supportsType(std::string type) const override;
    const std::vector<std::string>& supportedTypes() const override;

    // As AbstractNodeFactory::featureRegistry.
    std::shared_ptr<IFeatureRegistry> featureRegistry() const;
    // Empty once the registry is gone; never throws.
    std::shared_ptr<IObjectRegistry> objectRegistry() const;

private:
    std::vector<std::string> m_supportedTypes;
    std::weak_ptr<IObjectRegistry> m_objectRegistry;
    mutable std::weak_ptr<IFeatureRegistry> m_featureRegistry;
};

} // namespace JXV::worksheet::view

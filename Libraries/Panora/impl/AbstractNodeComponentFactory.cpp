/*
 * Answers type queries from a stored list of names and hands out the object and feature
 * registries, which it reaches through weak pointers only.
 */
#include <Panora/AbstractNodeComponentFactory.h>

#include <Panora/impl/CachedService.h>

#include <Core/BaseException.h>

#include <algorithm>

namespace JXV::worksheet::view {

// The shared pointer is dropped on return, so somebody else must keep the registry alive.
AbstractNodeComponentFactory::AbstractNodeComponentFactory(std::shared_ptr<IObjectRegistry> registry,
                                                           const std::vector<std::string>& supportedTypes)
    : m_supportedTypes(supportedTypes), m_objectRegistry(registry)
{
}

AbstractNodeComponentFactory::~AbstractNodeComponentFactory() = default;

void AbstractNodeComponentFactory::setSupportedTypes(const std::vector<std::string>& types)
{
    // supportedTypes() returns a reference to this very member, so a caller may pass the list back
    // to itself.
    if (&types != &m_supportedTypes)
        m_supportedTypes = types;
}

bool AbstractNodeComponentFactory::supportsType(std::string type) const
{
    return std::find(m_supportedTypes.begin(), m_supportedTypes.end(), type) != m_supportedTypes.end();
}

const std::vector<std::string>& AbstractNodeComponentFactory::supportedTypes() const { return m_supportedTypes; }

std::shared_ptr<IFeatureRegistry> AbstractNodeComponentFactory::featureRegistry() const
{
    // An empty result means there was neither a cached service nor a registry to ask; callers
    // never receive null.
    if (auto features = cachedService(m_featureRegistry, m_objectRegistry, IFeatureRegistry::ID))
        return features;
    JXV_THROW(BaseException, "Trying to access undefined featureRegistry");
}

std::shared_ptr<IObjectRegistry> AbstractNodeComponentFactory::objectRegistry() const { return m_objectRegistry.lock(); }

} // namespace JXV::worksheet::view

/*
 * Passes each component request to the factory found for its type name and gives null when there
 * is none. getFactory goes through cachedFactory, which looks in this object's own cache and then
 * among the process-wide creators. The supported types are a snapshot of the creator names taken
 * in the constructor, so they can differ from what getFactory serves later.
 */
#include <Panora/impl/GenericNodeComponentFactory.h>

#include <Panora/NodeComponentFactoryRegistry.h>
#include <Panora/impl/FactoryCache.h>

namespace JXV::worksheet::view {

namespace {

// The registered names in ascending order, each once (the map's keys).
std::vector<std::string> registeredComponentTypes()
{
    std::vector<std::string> types;
    for (const auto& [name, creator] : NodeComponentFactoryRegistry::instance().m_creators)
        types.push_back(name);
    return types;
}

} // namespace

GenericNodeComponentFactory::GenericNodeComponentFactory(std::shared_ptr<IObjectRegistry> registry)
    : AbstractNodeComponentFactory(registry, {}), m_objectRegistry(registry)
{
    setSupportedTypes(registeredComponentTypes());
}

GenericNodeComponentFactory::~GenericNodeComponentFactory() = default;

std::shared_ptr<INodeComponentFactory> GenericNodeComponentFactory::getFactory(const std::string& name) const
{
    return cachedFactory<NodeComponentFactoryRegistry>(m_factories, m_objectRegistry, name, name);
}

QObject* GenericNodeComponentFactory::createLegacyComponent(std::string type) const
{
    // The lookup needs its own statement: type is moved from on the next line and no longer holds
    // the name.
    const auto factory = getFactory(type);
    return factory ? factory->createLegacyComponent(std::move(type)) : nullptr;
}

const QMetaObject* GenericNodeComponentFactory::getMetaObject(const std::string& type) const
{
    const auto factory = getFactory(type);
    return factory ? factory->getMetaObject(type) : nullptr;
}

} // namespace JXV::worksheet::view

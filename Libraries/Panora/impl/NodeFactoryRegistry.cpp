/*
 * Keeps one shared instance of each creator registry, made empty on the first call of instance().
 * After s_instance is reset the next call makes a new one, so references returned earlier should
 * not be kept.
 */
#include <Panora/NodeComponentFactoryRegistry.h>
#include <Panora/NodeFactoryRegistry.h>

namespace JXV::worksheet::view {

// Defined here only, so every library of the process shares them.
std::shared_ptr<NodeFactoryRegistry> NodeFactoryRegistry::s_instance;
std::shared_ptr<NodeComponentFactoryRegistry> NodeComponentFactoryRegistry::s_instance;

NodeFactoryRegistry& NodeFactoryRegistry::instance()
{
    if (!s_instance)
        s_instance = std::make_shared<NodeFactoryRegistry>();
    return *s_instance;
}

NodeComponentFactoryRegistry& NodeComponentFactoryRegistry::instance()
{
    if (!s_instance)
        s_instance = std::make_shared<NodeComponentFactoryRegistry>();
    return *s_instance;
}

} // namespace JXV::worksheet::view

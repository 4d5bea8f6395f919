#include <Plinth/NodeFactoryRegistry.h>

namespace JXV::worksheet::model {

NodeFactoryRegistry& NodeFactoryRegistry::instance()
{
    // Never destroyed: factories made from it may outlive static destruction order.
    static NodeFactoryRegistry* const registry = new NodeFactoryRegistry;
    return *registry;
}

void NodeFactoryRegistry::emplace_back(const QString& type, Creator creator)
{
    m_entries.emplace_back(type, std::move(creator));
}

} // namespace JXV::worksheet::model

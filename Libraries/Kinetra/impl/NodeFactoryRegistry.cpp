#include <Kinetra/impl/NodeFactoryRegistry.h>

namespace JXV::Kinetra {

// Out of line in this one library, so every library of the process registers into the same list.
NodeFactoryRegistry& NodeFactoryRegistry::instance()
{
    // Never destroyed: registrators of libraries unloaded late may still reach it.
    static NodeFactoryRegistry* s_instance = new NodeFactoryRegistry();
    return *s_instance;
}

void NodeFactoryRegistry::registerFactory(const std::vector<std::string>& typeIds, Creator creator)
{
    m_entries.push_back(Entry{typeIds, std::move(creator)});
}

std::vector<NodeFactoryRegistry::Entry> NodeFactoryRegistry::entries() const
{
    return m_entries;
}

} // namespace JXV::Kinetra

#include <Serialization/SerializationFactoryRegistry.h>

namespace JXV::serialization {

SerializationFactoryRegistry& SerializationFactoryRegistry::instance()
{
    // Never destroyed: its creators may live in libraries that are unloaded before this one.
    static auto* registry = new SerializationFactoryRegistry;
    return *registry;
}

void SerializationFactoryRegistry::addCreator(Creator creator)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_creators.push_back(std::move(creator));
}

std::vector<SerializationFactoryRegistry::Creator> SerializationFactoryRegistry::creators() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_creators;
}

} // namespace JXV::serialization

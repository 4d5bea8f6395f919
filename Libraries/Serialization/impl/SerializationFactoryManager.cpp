#include <Serialization/ISerializationFactory.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationFactoryRegistry.h>

#include <Core/IObjectRegistry.h>

#include <string_view>

namespace JXV::serialization {

SerializationFactoryManager::SerializationFactoryManager(const std::shared_ptr<IObjectRegistry>& registry)
    : m_registry(registry)
{
}

SerializationFactoryManager::~SerializationFactoryManager() = default;

void SerializationFactoryManager::collectFactories() const
{
    const std::vector<SerializationFactoryRegistry::Creator> creators =
        SerializationFactoryRegistry::instance().creators();
    const std::shared_ptr<IObjectRegistry> registry = m_registry.lock();
    for (const SerializationFactoryRegistry::Creator& creator : creators)
        m_factories.push_back(creator(registry));
}

std::shared_ptr<ISerializationFactory> SerializationFactoryManager::getFactory(const std::type_info& type,
                                                                               const Json& json) const
{
    if (m_factories.empty())
        collectFactories();

    std::string_view key = type.name();
    if (json.is_object()) {
        const auto typeEntry = json.find("$(type)");
        if (typeEntry != json.end()) {
            if (!typeEntry->is_string())
                throwTypeError(*typeEntry, "string");
            key = typeEntry->get_ref<const Json::string_t&>();
        }
    }

    if (const auto cached = m_cache.find(key); cached != m_cache.end())
        return cached->second;
    const std::string keyText(key);
    for (const std::shared_ptr<ISerializationFactory>& factory : m_factories) {
        if (factory && factory->isTypeSupported(keyText)) {
            m_cache.emplace(keyText, factory);
            return factory;
        }
    }
    return nullptr;
}

} // namespace JXV::serialization

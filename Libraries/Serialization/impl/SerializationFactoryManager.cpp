/*
 * Finds the factory for a type, named either by the JSON's "$(type)" entry or by the C++ type. The
 * factories are made from the registered creators at the first lookup, and each answer found is
 * cached by name. m_collecting lets one thread at a time fill the list, while m_mutex guards the
 * list and the cache and is released while creators and factories run.
 */
#include <Serialization/ISerializationFactory.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationFactoryRegistry.h>

#include <Core/IObjectRegistry.h>

#include <mutex>
#include <string_view>

namespace JXV::serialization {

SerializationFactoryManager::SerializationFactoryManager(const std::shared_ptr<IObjectRegistry>& registry)
    : m_registry(registry)
{
}

SerializationFactoryManager::~SerializationFactoryManager() = default;

SerializationFactoryManager::FactoryList SerializationFactoryManager::makeFactories() const
{
    const std::vector<SerializationFactoryRegistry::Creator> creators =
        SerializationFactoryRegistry::instance().creators();
    // The registry is held weakly, so creators receive null once it is gone.
    const std::shared_ptr<IObjectRegistry> registry = m_registry.lock();
    FactoryList factories;
    factories.reserve(creators.size());
    for (const SerializationFactoryRegistry::Creator& creator : creators)
        factories.push_back(creator(registry));
    return factories;
}

void SerializationFactoryManager::collectFactories() const
{
    FactoryList made = makeFactories();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_factories.insert(m_factories.end(), made.begin(), made.end());
}

// A second thread waits here and then finds the list filled. m_mutex must be released before
// collectFactories(), which locks it again. An empty list counts as not collected, so without any
// creators the next lookup tries again.
void SerializationFactoryManager::collectOnce() const
{
    std::lock_guard<std::recursive_mutex> collecting(m_collecting);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_factories.empty())
            return;
    }
    collectFactories();
}

std::shared_ptr<ISerializationFactory> SerializationFactoryManager::getFactory(const std::type_info& type,
                                                                               const Json& json) const
{
    std::string_view key = type.name();
    if (json.is_object()) {
        const auto typeEntry = json.find("$(type)");
        if (typeEntry != json.end()) {
            if (!typeEntry->is_string())
                throwTypeError(*typeEntry, "string");
            key = typeEntry->get_ref<const Json::string_t&>();
        }
    }

    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_factories.empty()) {
        lock.unlock();
        collectOnce();
        lock.lock();
    }
    if (const auto cached = m_cache.find(key); cached != m_cache.end())
        return cached->second;
    // The search runs on a copy, as another thread may change m_factories once the lock is
    // released.
    const FactoryList factories = m_factories;
    lock.unlock();

    const std::string keyText(key);
    for (const std::shared_ptr<ISerializationFactory>& factory : factories) {
        if (factory && factory->isTypeSupported(keyText)) {
            lock.lock();
            // A thread that found one first keeps its answer: the same factory, by list order.
            return m_cache.emplace(keyText, factory).first->second;
        }
    }
    // A failed search is not cached, so the same name is searched for again next time.
    return nullptr;
}

} // namespace JXV::serialization

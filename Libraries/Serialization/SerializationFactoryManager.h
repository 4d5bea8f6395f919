// SerializationFactoryManager, the registry service "SERIALIZATION_FACTORY_MANAGER".
#pragma once

#include <Serialization/ISerializationFactoryManager.h>
#include <Serialization/SerializationExport.h>

#include <Core/IRegisteredObject.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace JXV {
class IObjectRegistry;
}

namespace JXV::serialization {

// The registry service "SERIALIZATION_FACTORY_MANAGER". It makes its factories from the creators of
// the SerializationFactoryRegistry at its first use; creators added later are not seen. It is one
// per process and may be asked from several threads at once.
class JXV_SERIALIZATION_EXPORT SerializationFactoryManager : public ISerializationFactoryManager,
                                                             public AbstractRegisteredObject
{
public:
    // Keeps the registry weakly and hands it to every creator.
    explicit SerializationFactoryManager(const std::shared_ptr<IObjectRegistry>& registry);
    ~SerializationFactoryManager() override;

    void collectFactories() const;
    std::shared_ptr<ISerializationFactory> getFactory(const std::type_info& type, const Json& json) const override;

private:
    using FactoryList = std::vector<std::shared_ptr<ISerializationFactory>>;

    // Runs the creators; the manager's lock is not held, so a creator may use the manager.
    FactoryList makeFactories() const;
    // The first use: one thread runs the creators while the others wait for its factories.
    void collectOnce() const;

    std::weak_ptr<IObjectRegistry> m_registry;
    mutable std::recursive_mutex m_collecting;
    // Guards the factories and the cache; never held while a creator or factory runs.
    mutable std::mutex m_mutex;
    mutable FactoryList m_factories;
    mutable std::map<std::string, std::shared_ptr<ISerializationFactory>, std::less<>> m_cache;
};

} // namespace JXV::serialization

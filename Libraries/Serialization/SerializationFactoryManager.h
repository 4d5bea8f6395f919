#pragma once

#include <Serialization/ISerializationFactoryManager.h>
#include <Serialization/SerializationExport.h>

#include <Core/IRegisteredObject.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace JXV {
class IObjectRegistry;
}

namespace JXV::serialization {

// The registry service "SERIALIZATION_FACTORY_MANAGER". It makes its factories from the creators of
// the SerializationFactoryRegistry at its first use; creators added later are not seen.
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
    std::weak_ptr<IObjectRegistry> m_registry;
    mutable std::vector<std::shared_ptr<ISerializationFactory>> m_factories;
    mutable std::map<std::string, std::shared_ptr<ISerializationFactory>, std::less<>> m_cache;
};

} // namespace JXV::serialization

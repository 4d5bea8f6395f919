#pragma once

#include <Tessel/IInteractiveAssistanceSettingsFactory.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/InteractiveAssistanceSettings.h>

#include <Serialization/ISerializationFactory.h>

#include <Core/IApplicationMemory.h>
#include <Core/IObjectRegistry.h>

#include <memory>

namespace JXV::worksheet::model {

// Makes assistance settings bound to the user's application memory: as the registry service for
// new documents and as the serialization factory of "InteractiveAssistanceSettings".
class JXV_TESSEL_EXPORT InteractiveAssistanceSettingsFactory : public virtual IInteractiveAssistanceSettingsFactory,
                                                               public AbstractRegisteredObject,
                                                               public serialization::ISerializationFactory
{
public:
    // Keeps the registry weakly.
    explicit InteractiveAssistanceSettingsFactory(std::shared_ptr<IObjectRegistry> registry);
    ~InteractiveAssistanceSettingsFactory() override;

    // New settings at their defaults. The application memory is fetched from the registry once
    // and cached weakly; a missing one fails with the registry lookup's BaseException. Once the
    // registry itself is gone the settings get no memory (they load and save nothing).
    std::shared_ptr<InteractiveAssistanceSettings> createSettings() const;

    std::shared_ptr<IInteractiveAssistanceSettings> create() const override;

    bool isTypeSupported(const std::string& typeKey) const override;
    std::any createDefaultObject(const std::type_info& type, const serialization::Json& json) const override;
    std::shared_ptr<serialization::ISerializationObject>
    extractObject(const std::type_info& type, const serialization::Json& json, const std::any& value) const override;
    std::shared_ptr<serialization::ISerializationObject>
    deserialize(const std::type_info& type, const std::any& value, const serialization::JsonPointer& path,
                const serialization::Json& json, serialization::DeSerializer* deserializer) const override;

private:
    std::weak_ptr<IObjectRegistry> m_registry;
    mutable std::weak_ptr<IApplicationMemory> m_appMem;
};

} // namespace JXV::worksheet::model

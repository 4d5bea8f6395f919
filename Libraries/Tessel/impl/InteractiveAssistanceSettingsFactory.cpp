/*
 * Registers a factory for the assistance settings while static objects are being initialised, and
 * builds settings objects on request. During deserialization a settings object travels in a
 * std::any: createDefaultObject makes it, extractObject exposes it as a serialization object, and
 * deserialize fills it in place from JSON.
 */
#include <Tessel/impl/InteractiveAssistanceSettingsFactory.h>

#include <Serialization/SerializationFactoryRegistry.h>

#include <typeinfo>

namespace JXV::worksheet::model {

namespace {

// Every factory manager gets a factory of its own, made from the registry it is given.
const struct InteractiveAssistanceSettingsSerializationFactoryRegistrator
{
    InteractiveAssistanceSettingsSerializationFactoryRegistrator()
    {
        serialization::SerializationFactoryRegistry::instance().addCreator(
            [](std::shared_ptr<IObjectRegistry> registry) -> std::shared_ptr<serialization::ISerializationFactory> {
                return std::make_shared<InteractiveAssistanceSettingsFactory>(std::move(registry));
            });
    }
} interactiveAssistanceSettingsSerializationFactoryRegistrator;

} // namespace

InteractiveAssistanceSettingsFactory::InteractiveAssistanceSettingsFactory(std::shared_ptr<IObjectRegistry> registry)
    : m_registry(registry)
{
}

InteractiveAssistanceSettingsFactory::~InteractiveAssistanceSettingsFactory() = default;

std::shared_ptr<InteractiveAssistanceSettings> InteractiveAssistanceSettingsFactory::createSettings() const
{
    // The cached memory is tried first, and the lookup is repeated if it has expired. With neither
    // memory nor registry a null pointer is passed on, and the settings still start at their
    // defaults.
    std::shared_ptr<IApplicationMemory> appMem = m_appMem.lock();
    if (!appMem) {
        if (const std::shared_ptr<IObjectRegistry> registry = m_registry.lock()) {
            appMem = registry->getObject<IApplicationMemory>(IApplicationMemory::ID);
            m_appMem = appMem;
        }
    }
    return std::make_shared<InteractiveAssistanceSettings>(appMem);
}

std::shared_ptr<IInteractiveAssistanceSettings> InteractiveAssistanceSettingsFactory::create() const
{
    return createSettings();
}

// Accepts the fixed ID as well as the name from typeid, whose text depends on the compiler.
bool InteractiveAssistanceSettingsFactory::isTypeSupported(const std::string& typeKey) const
{
    return typeKey == InteractiveAssistanceSettings::s_objectTypeID ||
           typeKey == typeid(InteractiveAssistanceSettings).name();
}

std::any InteractiveAssistanceSettingsFactory::createDefaultObject(const std::type_info&,
                                                                   const serialization::Json&) const
{
    // The std::any must hold a pointer to the concrete class, because the casts below need that
    // exact type; the interface pointer from create would make them throw std::bad_any_cast.
    return createSettings();
}

std::shared_ptr<serialization::ISerializationObject>
InteractiveAssistanceSettingsFactory::extractObject(const std::type_info&, const serialization::Json&,
                                                    const std::any& value) const
{
    return std::any_cast<const std::shared_ptr<InteractiveAssistanceSettings>&>(value);
}

std::shared_ptr<serialization::ISerializationObject> InteractiveAssistanceSettingsFactory::deserialize(
    const std::type_info&, const std::any& value, const serialization::JsonPointer& path,
    const serialization::Json& json, serialization::DeSerializer* deserializer) const
{
    const auto& settings = std::any_cast<const std::shared_ptr<InteractiveAssistanceSettings>&>(value);
    // A null pointer skips the reading and is returned as null.
    if (settings)
        settings->fromJson(path, json, deserializer);
    return settings;
}

} // namespace JXV::worksheet::model

/*
 * Makes generator objects by exercise type: the generic factory looks the type up in a
 * process-wide table of creators, lets the creator make that type's factory and hands the request
 * to it. Text types are converted to UTF-8 first, so the QString and std::string forms reach the
 * same table key. The library entry at the end puts the generic factory into an object registry
 * under its ID.
 */
#include <Drillpane/AbstractDrillforgeFactory.h>
#include <Drillpane/DrillforgeFactoryRegistry.h>
#include <Drillpane/GenericDrillforgeFactory.h>

#include <Drillforge/IDrillforge.h>

#include <QByteArray>

namespace JXV::drillforge::view {

namespace {

std::string utf8(const QString& type)
{
    // The length is passed on explicitly, so a type containing a null character is not cut short.
    const QByteArray bytes = type.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

// --- AbstractDrillforgeFactory

AbstractDrillforgeFactory::AbstractDrillforgeFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : m_registry(registry)
{
}

std::shared_ptr<IObjectRegistry> AbstractDrillforgeFactory::objectRegistry() const { return m_registry.lock(); }

QObject* AbstractDrillforgeFactory::createLegacyDrillforge(const QString& type) const
{
    // The std::string argument selects the overload that the derived factory implements. Passing
    // the QString on unchanged would call this method again without end.
    return createLegacyDrillforge(utf8(type));
}

// --- DrillforgeFactoryRegistry

std::shared_ptr<DrillforgeFactoryRegistry> DrillforgeFactoryRegistry::s_instance;

std::shared_ptr<DrillforgeFactoryRegistry> DrillforgeFactoryRegistry::instance()
{
    // After s_instance has been reset, the next call starts a new, empty table; whoever still
    // holds the old pointer keeps the old one.
    if (!s_instance)
        s_instance = std::make_shared<DrillforgeFactoryRegistry>();
    return s_instance;
}

void DrillforgeFactoryRegistry::setCreator(const std::string& type, Creator creator)
{
    m_creators[type] = std::move(creator);
}

void DrillforgeFactoryRegistry::removeCreator(const std::string& type) { m_creators.erase(type); }

DrillforgeFactoryRegistry::CreatorTable DrillforgeFactoryRegistry::creators() const { return m_creators; }

// --- GenericDrillforgeFactory

const std::string GenericDrillforgeFactory::ID = "GENERIC_EXERCISE_GENERATOR_FACTORY";

GenericDrillforgeFactory::GenericDrillforgeFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : m_registry(registry)
{
}

std::shared_ptr<IDrillforgeFactory> GenericDrillforgeFactory::getFactory(const std::string& type) const
{
    // An entry here wins even if its pointer is empty; the table is then not asked.
    if (const auto own = m_factories.find(type); own != m_factories.end())
        return own->second;
    // The local copy keeps the callable alive while it runs, even if the creator replaces or
    // removes its own entry.
    const DrillforgeFactoryRegistry::CreatorTable table = DrillforgeFactoryRegistry::instance()->creators();
    const auto entry = table.find(type);
    if (entry == table.end())
        return {};
    // The creator receives an empty pointer once the registry is gone.
    return entry->second(m_registry.lock());
}

// This runs the type's creator and drops the factory it made, so a creator's side effects and
// exceptions occur on a mere query as well.
bool GenericDrillforgeFactory::supportsType(const std::string& type) const { return getFactory(type) != nullptr; }

QObject* GenericDrillforgeFactory::createLegacyDrillforge(const QString& type) const
{
    const IDrillforgeFactory& self = *this;
    return self.createLegacyDrillforge(utf8(type));
}

QObject* GenericDrillforgeFactory::createLegacyDrillforge(const std::string& type) const
{
    const auto factory = getFactory(type);
    // The local hold on the factory ends on return, so the legacy object must not rely on its
    // factory staying alive.
    return factory ? factory->createLegacyDrillforge(type) : nullptr;
}

const QMetaObject* GenericDrillforgeFactory::getMetaObject(const std::string& type) const
{
    const auto factory = getFactory(type);
    return factory ? factory->getMetaObject(type) : nullptr;
}

std::shared_ptr<generator::IDrillforge> GenericDrillforgeFactory::createDrillforge(std::string type) const
{
    const auto factory = getFactory(type);
    return factory ? factory->createDrillforge(type) : nullptr;
}

} // namespace JXV::drillforge::view

// A foreign id or an empty registry leaves everything unchanged. The registered factory refers
// back to the registry only weakly, so the two do not keep each other alive.
JXV_REGISTER_OBJECT_ENTRY
{
    using JXV::drillforge::view::GenericDrillforgeFactory;
    if (id != GenericDrillforgeFactory::ID || !registry)
        return;
    registry->addRegisteredObject(id, std::make_shared<GenericDrillforgeFactory>(registry));
}

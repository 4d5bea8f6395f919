// GenericDrillforgeFactory ("GENERIC_EXERCISE_GENERATOR_FACTORY"), every type the table has a creator for.
#pragma once

#include <Drillpane/DrillpaneExport.h>
#include <Drillpane/IDrillforgeFactory.h>

#include <Core/IObjectRegistry.h>
#include <Core/IRegisteredObject.h>

#include <map>
#include <memory>
#include <string>

namespace JXV::drillforge::view {

// The service "GENERIC_EXERCISE_GENERATOR_FACTORY": serves every exercise type the process-wide
// table has a creator for, making that type's factory anew for each request and passing the
// request on. Types match exactly, byte for byte.
class JXV_DRILLPANE_EXPORT GenericDrillforgeFactory : public virtual IDrillforgeFactory, public AbstractRegisteredObject
{
public:
    static const std::string ID;

    explicit GenericDrillforgeFactory(const std::shared_ptr<IObjectRegistry>& registry);

    // The type's factory: from the own table first, else made by the type's creator; empty when
    // neither knows the type. A creator without a callable throws std::bad_function_call.
    std::shared_ptr<IDrillforgeFactory> getFactory(const std::string& type) const;

    bool supportsType(const std::string& type) const override;
    QObject* createLegacyDrillforge(const QString& type) const override;
    QObject* createLegacyDrillforge(const std::string& type) const override;
    const QMetaObject* getMetaObject(const std::string& type) const override;
    std::shared_ptr<generator::IDrillforge> createDrillforge(std::string type) const override;

private:
    std::weak_ptr<IObjectRegistry> m_registry;
    // Factories by type, consulted before the process-wide table; nothing here fills it.
    std::map<std::string, std::shared_ptr<IDrillforgeFactory>> m_factories;
};

} // namespace JXV::drillforge::view

// AbstractDrillforgeFactory, the base of the factories of one or more exercise types.
#pragma once

#include <Drillpane/DrillpaneExport.h>
#include <Drillpane/IDrillforgeFactory.h>

#include <Core/IObjectRegistry.h>

#include <memory>

namespace JXV::drillforge::view {

// Base of the factories of one or more exercise types: keeps the object registry weakly and routes
// the QString form of the legacy creation to the std::string one.
class JXV_DRILLPANE_EXPORT AbstractDrillforgeFactory : public virtual IDrillforgeFactory
{
public:
    explicit AbstractDrillforgeFactory(const std::shared_ptr<IObjectRegistry>& registry);

    // Empty once the registry is gone.
    std::shared_ptr<IObjectRegistry> objectRegistry() const;

    QObject* createLegacyDrillforge(const QString& type) const override;
    using IDrillforgeFactory::createLegacyDrillforge;

private:
    std::weak_ptr<IObjectRegistry> m_registry;
};

} // namespace JXV::drillforge::view

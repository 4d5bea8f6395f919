/*
 * Hands out the object registry it was given without keeping it alive: once the registry's owners
 * are gone, asking for it throws instead of returning null.
 */
#include <Drillforge/DrillforgeManager.h>

#include <Core/BaseException.h>

namespace JXV::drillforge {

DrillforgeManager::DrillforgeManager(const std::shared_ptr<IObjectRegistry>& registry) : m_registry(registry) {}

DrillforgeManager::~DrillforgeManager() = default;

std::shared_ptr<IObjectRegistry> DrillforgeManager::registry() const
{
    std::shared_ptr<IObjectRegistry> registry = m_registry.lock();
    if (!registry)
        JXV_THROW(BaseException, "The generator manager's object registry is gone");
    return registry;
}

} // namespace JXV::drillforge

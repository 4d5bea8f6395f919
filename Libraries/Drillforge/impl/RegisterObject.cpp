// The library's entry: serves the generator manager.

#include <Drillforge/DrillforgeManager.h>

#include <Core/IObjectRegistry.h>

JXV_REGISTER_OBJECT_ENTRY
{
    if (!registry || id != JXV::drillforge::DrillforgeManager::ID)
        return;
    // Every request builds a new manager; the registry owns it.
    registry->addRegisteredObject(id, std::make_shared<JXV::drillforge::DrillforgeManager>(registry));
}

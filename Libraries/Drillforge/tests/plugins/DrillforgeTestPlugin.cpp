// A library of the model's kind: asks the generator manager for a generator while it serves its id.

#include "SharedTestDrillforge.h"

#include <Drillforge/DrillforgeManager.h>

#include <Core/IObjectRegistry.h>

JXV_REGISTER_OBJECT_ENTRY
{
    using namespace JXV;
    if (!registry || id != generator::test::GeneratorClient::ID)
        return;
    const auto manager = registry->getObject<drillforge::DrillforgeManager>(drillforge::DrillforgeManager::ID);
    registry->addRegisteredObject(
        id, std::make_shared<generator::test::GeneratorClient>(manager->generator<generator::test::SharedTestDrillforge>()));
}

// A provider library: when asked for its id it enters creators into the process-wide table, and
// registers a marker that records whether the creators saw the object registry.

#include "TestTypeFactory.h"

#include <Drillpane/DrillforgeFactoryRegistry.h>

#include <Core/IObjectRegistry.h>
#include <Core/IRegisteredObject.h>

namespace {

const std::string PROVIDER_ID = "DRILLPANE_TEST_CREATORS";

} // namespace

JXV_REGISTER_OBJECT_ENTRY
{
    using namespace JXV::drillforge::view;
    if (id != PROVIDER_ID || !registry)
        return;
    const auto table = DrillforgeFactoryRegistry::instance();
    for (const std::string type : {"PluginType", "Z\xC3\xA4hlwerk"}) {
        table->setCreator(type, [type](std::shared_ptr<JXV::IObjectRegistry> objects) {
            return std::make_shared<test::TestTypeFactory>(objects, type);
        });
    }
    registry->addRegisteredObject(id, std::make_shared<JXV::AbstractRegisteredObject>());
}

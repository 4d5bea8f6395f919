#include <Core/IObjectRegistry.h>

namespace {
class Service : public JXV::AbstractRegisteredObject
{
};
} // namespace

// Serves "GOOD_SERVICE", fails to build "FAILING_SERVICE" and ignores every other id.
JXV_REGISTER_OBJECT_ENTRY
{
    if (id == "GOOD_SERVICE")
        registry->addRegisteredObject(id, std::make_shared<Service>());
    if (id == "FAILING_SERVICE")
        registry->getObject<Service>("MISSING_DEPENDENCY");
}

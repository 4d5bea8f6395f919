// The library's entry: a new generic view node factory or node-component factory on every request.

#include <Panora/impl/GenericNodeComponentFactory.h>
#include <Panora/impl/GenericNodeFactory.h>

#include <Core/IObjectRegistry.h>

JXV_REGISTER_OBJECT_ENTRY
{
    using namespace JXV::worksheet::view;
    if (!registry)
        return;
    std::shared_ptr<JXV::IRegisteredObject> object;
    if (id == "GENERIC_VIEW_NODE_FACTORY")
        object = std::make_shared<GenericNodeFactory>(registry);
    else if (id == "GENERIC_VIEW_NODE_COMPONENT_FACTORY")
        object = std::make_shared<GenericNodeComponentFactory>(registry);
    if (object)
        registry->addRegisteredObject(id, object);
}

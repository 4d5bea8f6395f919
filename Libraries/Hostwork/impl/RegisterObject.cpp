#include <Hostwork/impl/ApplicationUtils.h>

#include <Core/IObjectRegistry.h>

// The library serves "APPLICATION_UTILS"; "APPLICATION" is registered by initApplication.
JXV_REGISTER_OBJECT_ENTRY
{
    if (id != JXV::Hostwork::IApplicationUtils::ID || !registry)
        return;
    const auto pathFactory = registry->getObject<JXV::FileSystem::IPathFactory>(JXV::FileSystem::IPathFactory::ID);
    registry->addRegisteredObject(id, std::make_shared<JXV::Hostwork::ApplicationUtils>(pathFactory));
}

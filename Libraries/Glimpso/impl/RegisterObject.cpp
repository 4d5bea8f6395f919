#include "GlimpsoManager.h"

#include <Core/IObjectRegistry.h>

// Serves "ZAPT_PREVIEW_MANAGER". A service the manager needs that is missing ends the registration with
// the registry's exception.
JXV_REGISTER_OBJECT_ENTRY
{
    using namespace JXV;
    if (id != glimpso::IGlimpsoManager::ID || !registry)
        return;
    registry->addRegisteredObject(id, std::make_shared<glimpso::GlimpsoManager>(registry));
}

// The library's entry: the marketplace client over the local catalogue.

#include <Agora/LocalMarketplaceAL.h>

#include <Core/IApplicationConfiguration.h>
#include <Core/IObjectRegistry.h>

JXV_REGISTER_OBJECT_ENTRY
{
    using namespace JXV;
    if (id != marketplace::IMarketplaceAL::ID || !registry)
        return;
    const auto configuration = registry->getObjectIfAvailable<IApplicationConfiguration>(IApplicationConfiguration::ID);
    registry->addRegisteredObject(id, std::make_shared<marketplace::LocalMarketplaceAL>(configuration));
}

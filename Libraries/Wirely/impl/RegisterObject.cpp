#include "HttpAccess.h"

#include <Wirely/INetworkClientFactory.h>

#include <Core/IAsyncRequestFactory.h>
#include <Core/IObjectRegistry.h>

namespace {

constexpr const char* kHttpAccessId = "HTTP_ACCESS_ID";

} // namespace

// Serves "HTTP_ACCESS_ID". A missing factory does not stop the registration: the service then reports
// each request it cannot send or create.
JXV_REGISTER_OBJECT_ENTRY
{
    using namespace JXV;
    using namespace JXV::network;
    if (id != kHttpAccessId || !registry)
        return;
    auto clientFactory = registry->getObjectIfAvailable<INetworkClientFactory>(INetworkClientFactory::ID);
    auto asyncRequestFactory = registry->getObjectIfAvailable<IAsyncRequestFactory>(IAsyncRequestFactory::ID);
    registry->addRegisteredObject(id, std::make_shared<HttpAccess>(std::move(clientFactory), std::move(asyncRequestFactory),
                                                                   registry, defaultRequestAuthenticatorConfigs()));
}

/*
 * The library's entry point: for the one id it knows, it looks up two services in the registry,
 * builds the provider from them with the default request limit and registers it under that same
 * id. Another id or a null registry leaves everything untouched.
 */
#include <Parcelo/ParceloCollectionProvider.h>

#include <Wirely/Authentication/IAuthDataProvider.h>
#include <Content/IHttpAccess.h>

#include <Core/IObjectRegistry.h>

namespace {

constexpr const char* kHttpAccessId = "HTTP_ACCESS_ID";

} // namespace

// Serves "PARCELO_COLLECTION_PROVIDER_ID"; the provider asks for the collection at once.
JXV_REGISTER_OBJECT_ENTRY
{
    using namespace JXV;
    using namespace JXV::parcelo;
    if (id != ParceloCollectionProvider::ID || !registry)
        return;
    auto httpAccess = registry->getObjectIfAvailable<network::IHttpAccess>(kHttpAccessId);
    auto authDataProvider = registry->getObjectIfAvailable<network::IAuthDataProvider>(network::AUTH_DATA_PROVIDER_ID);
    registry->addRegisteredObject(id, std::make_shared<ParceloCollectionProvider>(
                                          std::move(httpAccess), std::move(authDataProvider),
                                          ParceloCollectionProvider::DEFAULT_MAXIMUM_REQUEST_COUNT));
}

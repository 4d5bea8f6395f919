/*
 * Turns a configuration's type name into a ready authenticator. The type selects a creation
 * method, which looks up the HTTP access, the credentials provider and the timer factory in the
 * registry and passes them on with the id, token address and secret. An unknown type or a registry
 * that is gone ends in an exception, never in a null result.
 */
#include "RequestAuthenticatorFactory.h"

#include "AuthTokenServiceRequestAuthenticator.h"

#include <Wirely/Authentication/AuthenticatorConfig.h>
#include <Wirely/Authentication/IAuthDataProvider.h>
#include <Content/IHttpAccess.h>

#include <Core/IObjectRegistry.h>
#include <Core/ITimerFactory.h>

namespace JXV::network {

namespace {

// Compared exactly, including case, with the type in the configuration; the default configurations
// spell out the same text, so a change here must be made there too.
constexpr const char* AuthTokenServiceType = "AuthTokenServiceRequestAuthenticator";
constexpr const char* HttpAccessId = "HTTP_ACCESS_ID";
// Token requests sent without a use of the token before the authenticator stops refreshing.
constexpr std::size_t MaxTokenFetchesWithoutUse = 3;

} // namespace

RequestAuthenticatorFactory::RequestAuthenticatorFactory(std::shared_ptr<IObjectRegistry> registry)
    : m_registry(registry)
{
}

std::shared_ptr<IRequestAuthenticator>
RequestAuthenticatorFactory::createAuthenticator(const std::string& id, const RequestAuthenticatorDescription& description,
                                                 const std::string& secret) const
{
    if (description.authenticatorType == AuthTokenServiceType)
        return createAuthTokenServiceAuthenticator(id, description, secret);
    JXV_THROW(BaseException, "Unknown type " + description.authenticatorType);
}

std::shared_ptr<IRequestAuthenticator> RequestAuthenticatorFactory::createAuthTokenServiceAuthenticator(
    const std::string& id, const RequestAuthenticatorDescription& description, const std::string& secret) const
{
    // The lock keeps the registry alive through the three lookups below; after that the
    // authenticator is handed the services themselves, not the registry.
    const auto registry = m_registry.lock();
    if (!registry)
        JXV_THROW(BaseException, "Object registry unavailable while creating authenticator " + id);
    auto accessService = registry->getObject<IHttpAccess>(HttpAccessId);
    auto authDataProvider = registry->getObject<IAuthDataProvider>(AUTH_DATA_PROVIDER_ID);
    auto timerFactory = registry->getObject<ITimerFactory>(ITimerFactory::ID);
    return std::make_shared<AuthTokenServiceRequestAuthenticator>(id, std::move(accessService),
                                                                  std::move(authDataProvider), description.tokenUrl,
                                                                  secret, std::move(timerFactory),
                                                                  MaxTokenFetchesWithoutUse);
}

} // namespace JXV::network

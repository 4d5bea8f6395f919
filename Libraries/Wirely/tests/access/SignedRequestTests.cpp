// Requests that name an authenticator: signed with the token the authorization service handed out, and
// sent unsigned when the authenticators cannot be made.
#include "AccessTestSupport.h"

#include "../AuthFakes.h"

#include <Wirely/Authentication/IRequestAuthenticator.h>
#include <Wirely/Authentication/RequestAuthenticatorEventDescs.h>

#include <Core/impl/ObjectRegistry.h>
#include <Core/testing/ScopedEnvironment.h>

namespace JXV::network::test {
namespace {

using FileSystem::IAsyncRequest;

// SetUp configures one authenticator but leaves the registry empty. The authenticator is made when
// a request first names it, so a test chooses by the moment it calls registerServices whether that
// succeeds.
class SignedRequestTest : public AccessTest
{
protected:
    // The service as the host registers it, beside the services its authenticators fetch.
    void registerServices()
    {
        registry->addRegisteredObject("HTTP_ACCESS_ID", access);
        registry->addRegisteredObject(AUTH_DATA_PROVIDER_ID, credentials);
        registry->addRegisteredObject(ITimerFactory::ID, timers);
    }

    void SetUp() override
    {
        // The entry gives the authenticator's name, its type with the address tokens are fetched
        // from, and the secret to use. The address is the fake's, so token requests are recorded
        // there beside the signed ones.
        access = makeAccess({{"DV_AUTH_SERVICE",
                              {"AuthTokenServiceRequestAuthenticator", fake.url("/api/v1/auth/token")},
                              secrets::SecretId::AuthServiceClientSecret}},
                            registry);
    }

    RequestData signedRequest(const QString& path) const
    {
        // The second argument, the time-out, is left unset; the third names the authenticator and
        // must equal the name configured in SetUp.
        return RequestData(fake.url(path), std::nullopt, std::string("DV_AUTH_SERVICE"));
    }

    std::size_t authenticatorEvents(const std::string& type) const
    {
        // Counts in the service's own history, so it covers all that this test has caused so far.
        const auto types = eventTypes(*access->eventHistory());
        return static_cast<std::size_t>(std::count(types.begin(), types.end(), type));
    }

    // Members are constructed before SetUp runs, so the variable is already set when the service
    // is built.
    ScopedEnvironment secret{secrets::environmentName(secrets::SecretId::AuthServiceClientSecret), "cs-access-tests"};
    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    std::shared_ptr<FakeAuthDataProvider> credentials = std::make_shared<FakeAuthDataProvider>(kUser, kPassword);
    // Keeps the timers it hands out, so tests can inspect the refresh timer without waiting for
    // it.
    std::shared_ptr<ManualTimerFactory> timers = std::make_shared<ManualTimerFactory>();
};

TEST_F(SignedRequestTest, ANamedAuthenticatorSignsBlockingAndAsynchronousRequests)
{
    registerServices();
    const HttpResponse response = access->request(signedRequest("/echo"));
    EXPECT_EQ(response.error, NetworkError::NoError);

    // The second request reuses the token fetched for the first, which is why a single token
    // request is expected below.
    const auto queued = access->request(signedRequest("/echo"), {});
    ASSERT_TRUE(waitUntil([&] { return ended(queued); }));
    EXPECT_EQ(queued->state(), IAsyncRequest::Finished);

    const auto signedOnes = fake.requestsTo("/echo");
    ASSERT_EQ(signedOnes.size(), 2u);
    for (const auto& request : signedOnes)
        EXPECT_EQ(request.header("Authorization"), "Bearer " + fake.accessToken);
    const auto tokenRequests = fake.requestsTo("/api/v1/auth/token");
    ASSERT_EQ(tokenRequests.size(), 1u);
    // The token request cannot carry the token it is about to fetch, so it must go out without the
    // header.
    EXPECT_EQ(tokenRequests[0].header("Authorization"), "");
    // The token is refreshed before it expires.
    ASSERT_FALSE(timers->timers.empty());
    EXPECT_TRUE(timers->timers.front()->isRunning());
    EXPECT_GT(timers->timers.front()->lastInterval, 0);
    EXPECT_EQ(authenticatorEvents("AuthenticatorTokenFetchSuccessfulEventDesc"), 1u);
    // The two signed requests; the token request itself is only logged.
    EXPECT_EQ(authenticatorEvents("RequestSuccessEventDesc"), 2u);
}

TEST_F(SignedRequestTest, InitialisingTwiceMakesOneProvider)
{
    registerServices();
    // Requests do this on demand; called directly, it shows the effect without any request to
    // sign.
    access->initAuthenticators();
    const auto first = access->authenticator("DV_AUTH_SERVICE");
    access->initAuthenticators();
    ASSERT_TRUE(first);
    // The second call must keep the existing authenticator. A rebuilt one would show as another
    // pointer, a second state change and a second token request.
    EXPECT_EQ(access->authenticator("DV_AUTH_SERVICE"), first);
    EXPECT_EQ(authenticatorEvents("AuthenticatorEnabledStateChangedEventDesc"), 1u);
    EXPECT_EQ(fake.requestsTo("/api/v1/auth/token").size(), 1u);
    // An unknown name and no name at all both give null, not an exception.
    EXPECT_FALSE(access->authenticator("NO_SUCH_AUTHENTICATOR"));
    EXPECT_FALSE(access->authenticator(std::nullopt));
}

TEST_F(SignedRequestTest, ARequestWithoutAnAuthenticatorMakesNone)
{
    registerServices();
    access->request(RequestData(fake.url("/echo")));
    // Neither a timer nor a token request exists, so configuring an authenticator costs nothing
    // until a request names it.
    EXPECT_TRUE(timers->timers.empty());
    EXPECT_TRUE(fake.requestsTo("/api/v1/auth/token").empty());
    EXPECT_EQ(fake.requestsTo("/echo").at(0).header("Authorization"), "");
}

TEST_F(SignedRequestTest, AConfigurationThatCannotBeServedSendsUnsignedAndRetries)
{
    // Nothing registered: the authenticator cannot find the services it needs.
    HttpResponse response;
    // The failed lookup must not reach the caller: the request goes out without a signature and
    // succeeds.
    EXPECT_NO_THROW(response = access->request(signedRequest("/echo")));
    EXPECT_EQ(response.error, NetworkError::NoError);
    std::shared_ptr<IAsyncRequest> created;
    // createRequest only prepares the request, and start() has to follow, unlike the asynchronous
    // request() above.
    EXPECT_NO_THROW(created = access->createRequest(signedRequest("/echo"), {}));
    ASSERT_TRUE(created);
    created->start();
    ASSERT_TRUE(waitUntil([&] { return ended(created); }));

    // One warning for each of the two requests: the failure is not remembered, and every lookup
    // tries again.
    EXPECT_EQ(countContaining(warnings(), "[authenticator] Request authenticators unavailable: "), 2u);
    for (const auto& request : fake.requestsTo("/echo"))
        EXPECT_EQ(request.header("Authorization"), "");

    // Once the services are there, the next lookup succeeds.
    registerServices();
    access->request(signedRequest("/echo"));
    // The last request to arrive is the signed one; the two before it were unsigned.
    EXPECT_EQ(fake.requestsTo("/echo").back().header("Authorization"), "Bearer " + fake.accessToken);
}

} // namespace
} // namespace JXV::network::test

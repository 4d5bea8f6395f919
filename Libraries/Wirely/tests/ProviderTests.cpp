/*
 * Checks the path from configurations to working authenticators: the provider registers a list of
 * them through a factory, which finds its services in an object registry. Registration creates the
 * authenticators but sends nothing; the first lookup by id activates one and fetches its token.
 * The fixture supplies a scripted HTTP access, fake credentials and manual timers, so tests set
 * the replies before a lookup and then read what was sent, logged or started.
 */
#include "AuthTestSupport.h"

#include <Wirely/Authentication/AuthenticatorConfig.h>
#include <Wirely/Authentication/impl/DefaultRequestAuthenticatorProvider.h>
#include <Wirely/Authentication/impl/RequestAuthenticatorFactory.h>

#include <Core/impl/ObjectRegistry.h>
#include <Core/testing/ScopedEnvironment.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <regex>

using namespace JXV;
using namespace JXV::network;
using namespace JXV::network::test;

namespace {

// The registry the factory finds its services in, and the client secrets in the environment.
class ProviderTest : public SecretFreeLogTest
{
protected:
    // These are the ids the factory looks up, so they must be registered before a test registers
    // any authenticator. The members are already set here, since their initialisers run before
    // this body.
    ProviderTest()
    {
        registry->addRegisteredObject("HTTP_ACCESS_ID", access);
        registry->addRegisteredObject(AUTH_DATA_PROVIDER_ID, credentials);
        registry->addRegisteredObject(ITimerFactory::ID, timers);
    }

    static AuthenticatorConfig config(const std::string& id, const std::string& type = "AuthTokenServiceRequestAuthenticator")
    {
        return {id, {type, kTokenUrl}, secrets::SecretId::AuthServiceClientSecret};
    }

    // Must stay above m_configHome, whose initialiser reads this path; members are initialised in
    // the order of their declaration. In reverse, the directory is removed only after the
    // variable's guard is gone.
    QTemporaryDir m_config;
    // No secrets file of the user's is read.
    ScopedEnvironment m_configHome{"XDG_CONFIG_HOME", m_config.path().toUtf8()};
    ScopedEnvironment m_secret{"VELMORA_AUTH_CLIENT_SECRET", QByteArray::fromStdString(kClientSecret)};
    // The two built-in configurations name different secrets, so both variables are filled for
    // tests that register the pair.
    ScopedEnvironment m_stagingSecret{"VELMORA_AUTH_STAGING_CLIENT_SECRET", QByteArray::fromStdString(kClientSecret)};
    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    std::shared_ptr<ScriptedHttpAccess> access = std::make_shared<ScriptedHttpAccess>();
    std::shared_ptr<FakeAuthDataProvider> credentials = std::make_shared<FakeAuthDataProvider>(kUser, kPassword);
    std::shared_ptr<ManualTimerFactory> timers = std::make_shared<ManualTimerFactory>();
    // Declared last and so destroyed first, while the registry and the services are still there.
    DefaultRequestAuthenticatorProvider provider;
};

// Not anchored, so any "(digits): " in the line is replaced: "F.cpp(57): [f]" becomes "F.cpp(L):
// [f]".
std::string withoutLineNumber(const std::string& line) { return std::regex_replace(line, std::regex(R"(\(\d+\): )"), "(L): "); }

} // namespace

TEST_F(ProviderTest, BuiltInConfigurationsNameTheTwoServices)
{
    const auto& configs = defaultRequestAuthenticatorConfigs();
    ASSERT_EQ(configs.size(), 2u);
    // The same address twice shows that the list is one lasting object, so holding a reference to
    // it is fine.
    EXPECT_EQ(&configs, &defaultRequestAuthenticatorConfigs());
    EXPECT_EQ(configs[0].id, "DV_AUTH_SERVICE");
    EXPECT_EQ(configs[1].id, DV_AUTH_SERVICE_STAGING);
    EXPECT_EQ(DV_AUTH_SERVICE_STAGING, "DV_AUTH_SERVICE_STAGING");
    EXPECT_NE(configs[0].secretId, configs[1].secretId);
    for (const auto& config : configs) {
        EXPECT_EQ(config.description.authenticatorType, "AuthTokenServiceRequestAuthenticator");
        const QUrl url(config.description.tokenUrl);
        EXPECT_EQ(url.path(), "/api/v1/auth/token");
        // The variable can replace the token URL, so https is required only when it is unset or
        // empty. The path must match in either case.
        if (qEnvironmentVariableIsEmpty("VELMORA_AUTH_TOKEN_URL")) {
            EXPECT_EQ(url.scheme(), "https");
        }
    }
}

TEST_F(ProviderTest, LookupActivatesOnceAndReturnsTheSameAuthenticator)
{
    provider.registerAuthenticators(registry, defaultRequestAuthenticatorConfigs());
    EXPECT_TRUE(access->sent.empty()) << "registration sends nothing";
    // No id and an unknown id both give null, without an exception, an event or a request.
    EXPECT_EQ(provider.authenticator(std::nullopt), nullptr);
    EXPECT_EQ(provider.authenticator(std::string("UNKNOWN")), nullptr);
    EXPECT_TRUE(provider.eventHistory()->events().empty());

    // One reply is enough for the whole test, as the second lookup must not send again.
    access->replies = {goodReply()};
    const auto staging = provider.authenticator(DV_AUTH_SERVICE_STAGING);
    ASSERT_NE(staging, nullptr);
    EXPECT_TRUE(staging->isActive());
    EXPECT_EQ(access->sent.size(), 1u);
    const auto events = provider.eventHistory()->events();
    EXPECT_EQ(shortTypes(events), (std::vector<std::string>{"TokenFetchSuccessful", "EnabledStateChanged"}));
    // The very objects of the authenticator's own history.
    EXPECT_EQ(events, staging->eventHistory()->events());

    // A repeated lookup returns the same object and leaves the events and the requests as they
    // were.
    EXPECT_EQ(provider.authenticator(DV_AUTH_SERVICE_STAGING), staging);
    EXPECT_EQ(provider.eventHistory()->events().size(), 2u);
    EXPECT_EQ(access->sent.size(), 1u);
}

TEST_F(ProviderTest, TheSameIdTwiceKeepsTheSecond)
{
    provider.registerAuthenticators(registry, {config("DV_AUTH_SERVICE"), config("DV_AUTH_SERVICE")});
    // Two timers show that both authenticators were created, in list order. After the lookup only
    // the second one's timer runs, so the later entry replaced the earlier one.
    ASSERT_EQ(timers->timers.size(), 2u);
    access->replies = {goodReply(100)};
    provider.authenticator(std::string("DV_AUTH_SERVICE"));
    EXPECT_FALSE(timers->timers[0]->isRunning());
    EXPECT_TRUE(timers->timers[1]->isRunning());
}

TEST_F(ProviderTest, AnUnknownTypeIsLoggedAndThrownAfterTheEarlierOnesRegistered)
{
    try {
        // Entries are handled in order without rollback: FIRST stays usable, SECOND throws, and
        // THIRD is never reached, so its lookup below gives null.
        provider.registerAuthenticators(registry, {config("FIRST"), config("SECOND", "Kerberos"), config("THIRD")});
        FAIL() << "no exception";
    } catch (const BaseException& e) {
        EXPECT_STREQ(e.what(), "Unknown type Kerberos");
        EXPECT_EQ(e.functionName(), "createAuthenticator");
    }
    const auto warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(withoutLineNumber(warnings[0]), "Libraries/Wirely/Authentication/impl/RequestAuthenticatorFactory.cpp(L): "
                                              "[createAuthenticator] Exception thrown! Unknown type Kerberos");
    access->replies = {goodReply()};
    EXPECT_NE(provider.authenticator(std::string("FIRST")), nullptr);
    EXPECT_EQ(provider.authenticator(std::string("THIRD")), nullptr);
}

TEST_F(ProviderTest, AReleasedRegistryIsReportedWithTheId)
{
    std::shared_ptr<IObjectRegistry> gone = std::make_shared<ObjectRegistry>();
    const RequestAuthenticatorFactory factory(gone);
    // Drops the last owner. The factory does not keep the registry alive, so it must notice the
    // loss when asked to create something.
    gone.reset();
    EXPECT_THROW(
        {
            try {
                factory.createAuthenticator("DV_AUTH_SERVICE", config("DV_AUTH_SERVICE").description, kClientSecret);
            } catch (const BaseException& e) {
                EXPECT_STREQ(e.what(), "Object registry unavailable while creating authenticator DV_AUTH_SERVICE");
                // Rethrown so that the surrounding EXPECT_THROW still sees the exception once its
                // text has been checked.
                throw;
            }
        },
        BaseException);
    // Counted before the null registry is tried below, so only this exception's warning is in the
    // log.
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(withoutLineNumber(log.warnings()[0]),
              "Libraries/Wirely/Authentication/impl/RequestAuthenticatorFactory.cpp(L): "
              "[createAuthTokenServiceAuthenticator] Exception thrown! Object registry unavailable while creating "
              "authenticator DV_AUTH_SERVICE");
    EXPECT_THROW(DefaultRequestAuthenticatorProvider().registerAuthenticators(nullptr, {config("X")}), BaseException);
}

TEST_F(ProviderTest, TheThreeServicesAreLookedUpInOrder)
{
    // Services before the missing one are right, those after it of the wrong type: only the order named
    // here reports the missing one.
    struct Unrelated : AbstractRegisteredObject
    {
    };
    const std::vector<std::string> ids = {"HTTP_ACCESS_ID", AUTH_DATA_PROVIDER_ID, ITimerFactory::ID};
    const std::vector<std::shared_ptr<IRegisteredObject>> services = {access, credentials, timers};
    // With missing = 1 the HTTP access is right, the credentials are absent and the timers are an
    // Unrelated object. Asking for the timers first would meet the wrong type and not give the
    // expected text about the credentials.
    for (std::size_t missing = 0; missing < ids.size(); ++missing) {
        const auto partial = std::make_shared<ObjectRegistry>();
        for (std::size_t index = 0; index < ids.size(); ++index) {
            if (index < missing)
                partial->addRegisteredObject(ids[index], services[index]);
            else if (index > missing)
                partial->addRegisteredObject(ids[index], std::make_shared<Unrelated>());
        }
        const RequestAuthenticatorFactory factory(partial);
        try {
            factory.createAuthenticator("A", config("A").description, kClientSecret);
            // Unlike FAIL, this does not leave the test, so the remaining services are still
            // tried.
            ADD_FAILURE() << "no exception";
        } catch (const BaseException& e) {
            EXPECT_EQ(std::string(e.what()), "Object '" + ids[missing] + "' is registered but empty");
        }
    }
}

TEST_F(ProviderTest, ProviderDestructionEndsForwarding)
{
    auto owned = std::make_unique<DefaultRequestAuthenticatorProvider>();
    owned->registerAuthenticators(registry, {config("A")});
    access->replies = {goodReply()};
    // Held across the provider's destruction, so the authenticator outlives the history it
    // forwarded to.
    const auto authenticator = owned->authenticator(std::string("A"));
    owned.reset();
    authenticator->setActive(false);
    // Activation left two events, the token and the change of state, and switching off adds the
    // third. The authenticator's own history still works, and nothing may reach for the destroyed
    // provider.
    EXPECT_EQ(authenticator->eventHistory()->events().size(), 3u);
}

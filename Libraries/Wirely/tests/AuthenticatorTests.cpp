#include "AuthTestSupport.h"

#include <Wirely/Authentication/RequestAuthenticatorEventDescs.h>

#include <QNetworkRequest>

#include <regex>

using namespace JXV;
using namespace JXV::network;
using namespace JXV::network::test;

namespace {

constexpr int kNoTimer = -1;

enum class Grant { Password, Refresh };

struct Row
{
    const char* name;
    Grant mode;
    std::vector<ScriptedReply> replies;
    std::vector<std::string> events;
    // The interval the refresh timer runs with afterwards, or kNoTimer when it is not running.
    int timerMs;
    std::string accessToken;
    bool active;
    std::size_t count;
};

QByteArray body(const char* text) { return QByteArray(text); }

std::vector<Row> statusRows()
{
    const auto failed = [](int status, NetworkError error = NetworkError::NoError) {
        return ScriptedReply{status, error, std::nullopt};
    };
    // Password mode: the reply answers the fetch of the activation, whose event comes last.
    // Refresh mode: the authenticator holds a refresh token and its timer fires.
    return {
        {"200, lives an hour", Grant::Password, {goodReply(3600)}, {"TokenFetchSuccessful", "EnabledStateChanged"}, 3540000, kAccessToken, true, 1},
        {"200, lives 100 s", Grant::Password, {goodReply(100)}, {"TokenFetchSuccessful", "EnabledStateChanged"}, 50000, kAccessToken, true, 1},
        {"200, lives 0 s", Grant::Password, {goodReply(0)}, {"TokenFetchSuccessful", "EnabledStateChanged"}, 60000, kAccessToken, true, 1},
        {"201 is read like 200", Grant::Password, {{201, NetworkError::NoError, tokenBody()}}, {"UnexpectedError", "TokenFetchSuccessful", "EnabledStateChanged"}, 3540000, kAccessToken, true, 1},
        {"400, password", Grant::Password, {failed(400, NetworkError::ProtocolInvalidOperationError)}, {"InvalidCredentials", "EnabledStateChanged"}, kNoTimer, "", true, 1},
        {"401, password", Grant::Password, {failed(401, NetworkError::AuthenticationRequiredError)}, {"InvalidCredentials", "EnabledStateChanged"}, kNoTimer, "", true, 1},
        {"408", Grant::Password, {failed(408)}, {"Timeout", "EnabledStateChanged"}, 60000, "", true, 1},
        {"429", Grant::Password, {failed(429)}, {"TooManyRequests", "EnabledStateChanged"}, 60000, "", true, 1},
        {"499", Grant::Password, {failed(499)}, {"Timeout", "EnabledStateChanged"}, 60000, "", true, 1},
        {"503", Grant::Password, {failed(503, NetworkError::ServiceUnavailableError)}, {"ServerError", "EnabledStateChanged"}, 60000, "", true, 1},
        {"no status, cancelled", Grant::Password, {failed(0, NetworkError::OperationCanceledError)}, {"UnexpectedError", "EnabledStateChanged"}, 60000, "", true, 1},
        {"not JSON", Grant::Password, {{200, NetworkError::NoError, body("<html>oops</html>")}}, {"JsonError", "EnabledStateChanged", "EnabledStateChanged"}, kNoTimer, "", false, 1},
        {"no refresh token", Grant::Password, {{200, NetworkError::NoError, body(R"({"access_token":"a","token_type":"Bearer","expires_in":60})")}}, {"JsonError", "EnabledStateChanged", "EnabledStateChanged"}, kNoTimer, "", false, 1},
        {"lifetime as text", Grant::Password, {{200, NetworkError::NoError, body(R"({"access_token":"a","token_type":"Bearer","refresh_token":"r","expires_in":"3600"})")}}, {"JsonError", "EnabledStateChanged", "EnabledStateChanged"}, kNoTimer, "", false, 1},
        {"lifetime 1e20", Grant::Password, {{200, NetworkError::NoError, body(R"({"access_token":"a","token_type":"Bearer","refresh_token":"r","expires_in":1e20})")}}, {"JsonError", "EnabledStateChanged", "EnabledStateChanged"}, kNoTimer, "", false, 1},
        {"token with CR LF", Grant::Password, {{200, NetworkError::NoError, body("{\"access_token\":\"a\\r\\nX-Evil: 1\",\"token_type\":\"Bearer\",\"refresh_token\":\"r\",\"expires_in\":60}")}}, {"JsonError", "EnabledStateChanged", "EnabledStateChanged"}, kNoTimer, "", false, 1},
        {"400, refresh", Grant::Refresh, {failed(400), goodReply(100)}, {"RefreshTokenExpired", "TokenFetchSuccessful"}, 50000, kAccessToken, true, 2},
        {"401, refresh, then 401", Grant::Refresh, {failed(401), failed(401)}, {"RefreshTokenExpired", "InvalidCredentials"}, kNoTimer, kAccessToken, true, 2},
        {"refresh, 200", Grant::Refresh, {goodReply(300)}, {"TokenFetchSuccessful"}, 240000, kAccessToken, true, 2},
        {"refresh, 503", Grant::Refresh, {failed(503)}, {"ServerError"}, 60000, kAccessToken, true, 2},
    };
}

class AuthenticatorTableTest : public AuthenticatorTest
{
protected:
    void runRow(const Row& row)
    {
        SCOPED_TRACE(row.name);
        if (row.mode == Grant::Refresh) {
            access->replies = {goodReply()};
            authenticator->setActive(true);
            newEvents();
        }
        access->replies.assign(row.replies.begin(), row.replies.end());
        if (row.mode == Grant::Refresh)
            EXPECT_TRUE(timer->fire());
        else
            authenticator->setActive(true);

        EXPECT_EQ(newEvents(), row.events);
        EXPECT_TRUE(access->replies.empty());
        EXPECT_EQ(access->unscriptedRequests, 0);
        EXPECT_EQ(timer->isRunning() ? timer->lastInterval : kNoTimer, row.timerMs);
        EXPECT_EQ(authenticator->hasValidToken() ? kAccessToken : "", row.accessToken);
        EXPECT_EQ(authenticator->isActive(), row.active);
        EXPECT_EQ(authenticator->tokenFetchWithoutUseCount(), row.count);
        EXPECT_EQ(lastEnabledFlag(), row.active);
    }

    // The flag of the newest enabled-state event.
    bool lastEnabledFlag() const
    {
        const auto events = authenticator->eventHistory()->events();
        for (auto event = events.rbegin(); event != events.rend(); ++event)
            if (const auto* changed = dynamic_cast<const AuthenticatorEnabledStateChangedEventDesc*>(event->get()))
                return changed->enabled;
        ADD_FAILURE() << "no enabled-state event";
        return false;
    }
};

} // namespace

TEST_F(AuthenticatorTableTest, EachReplyGivesItsEventsTimerTokenAndState)
{
    for (const Row& row : statusRows()) {
        access = std::make_shared<ScriptedHttpAccess>();
        authenticator = makeAuthenticator();
        newEvents();
        runRow(row);
    }
}

TEST_F(AuthenticatorTest, FailureEventsCarryTheReplysErrorAndStatus)
{
    access->replies = {{503, NetworkError::ServiceUnavailableError, std::nullopt}};
    authenticator->setActive(true);
    const auto events = authenticator->eventHistory()->events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0]->logMsg().endsWith(
        "'DV_AUTH_SERVICE' | HTTP status: 503 - ServiceUnavailable | ServiceUnavailableError"));
    const auto& enabled = dynamic_cast<const AuthenticatorEnabledStateChangedEventDesc&>(*events[1]);
    EXPECT_TRUE(enabled.enabled);
}

TEST_F(AuthenticatorTest, ARefusedRefreshTokenFallsBackToThePasswordGrantWithOneCount)
{
    access->replies = {goodReply()};
    authenticator->setActive(true);
    access->replies = {{401, NetworkError::AuthenticationRequiredError, std::nullopt}, goodReply()};
    EXPECT_TRUE(timer->fire());
    ASSERT_EQ(access->sent.size(), 3u);
    EXPECT_NE(access->sent[1].body.indexOf("\"grant_type\":\"refresh_token\""), -1);
    EXPECT_NE(access->sent[2].body.indexOf("\"grant_type\":\"password\""), -1);
    EXPECT_EQ(authenticator->tokenFetchWithoutUseCount(), 2u);
}

TEST_F(AuthenticatorTest, TokenRequestsAreUnsignedUnrecordedJsonPosts)
{
    access->replies = {goodReply()};
    authenticator->setActive(true);
    ASSERT_EQ(access->sent.size(), 1u);
    const RequestData& data = access->sent[0].data;
    EXPECT_EQ(data.url, kTokenUrl);
    EXPECT_EQ(data.timeoutInSeconds, 5.0f);
    EXPECT_FALSE(data.authenticatorId);
    EXPECT_TRUE(data.expectedMd5.isEmpty());
    EXPECT_FALSE(data.followRedirects);
    EXPECT_FALSE(data.recordInEventHistory);
    EXPECT_EQ(data.headers, (std::map<QString, QString>{{"Content-Type", "application/json"}}));
}

TEST_F(AuthenticatorTest, BodiesOfBothGrantsAreExact)
{
    credentials->set("lehrerin", "pässwort");
    authenticator = makeAuthenticator("cs");
    EXPECT_EQ(authenticator->dataBlob().toStdString(),
              R"({"client_id":"Velmora","client_secret":"cs","scope":"*","grant_type":"password",)"
              R"("username":"lehrerin","password":"pässwort"})");
    access->replies = {{200, NetworkError::NoError, tokenBody(3600, "a1", "r1")}};
    authenticator->fetchToken();
    EXPECT_EQ(authenticator->dataBlob().toStdString(),
              R"({"client_id":"Velmora","client_secret":"cs","grant_type":"refresh_token","refresh_token":"r1"})");
}

TEST_F(AuthenticatorTest, RefreshDelayFollowsTheLifetime)
{
    const std::vector<std::pair<int, int>> cases = {
        {3600, 3540}, {300, 240}, {121, 61}, {120, 60}, {100, 50}, {1, 0},
        {0, 60},      {-5, 60},   {std::numeric_limits<int>::max(), 2147483},
    };
    for (const auto& [lifetime, delay] : cases)
        EXPECT_EQ(authenticator->refreshTimeoutInSecs(lifetime), delay) << lifetime;

    log.clear();
    authenticator->refreshTimeoutInSecs(0);
    const auto warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(std::regex_match(warnings[0],
                                 std::regex(R"(Libraries/Wirely/Authentication/impl/AuthTokenServiceRequestAuthenticator\.cpp)"
                                            R"(\(\d+\): \[refreshTimeoutInSecs\] Invalid expiry time: 0 seconds\. )"
                                            R"(Retry in 60 seconds\.)")))
        << warnings[0];
}

TEST_F(AuthenticatorTest, AuthenticateSignsWithAHeldTokenOrFetchesOne)
{
    QNetworkRequest request(QUrl("https://api.invalid/v1/things"));
    access->replies = {goodReply()};
    authenticator->authenticate(request);
    EXPECT_EQ(access->sent.size(), 1u);
    EXPECT_EQ(request.rawHeader("Authorization").toStdString(), "Bearer " + kAccessToken);
    EXPECT_FALSE(authenticator->isActive());
    EXPECT_TRUE(timer->isRunning()) << "a fetch made while inactive refreshes as usual";

    QNetworkRequest another(QUrl("https://api.invalid/v1/other"));
    another.setRawHeader("Authorization", "Basic old");
    authenticator->authenticate(another);
    EXPECT_EQ(access->sent.size(), 1u);
    EXPECT_EQ(another.rawHeader("Authorization").toStdString(), "Bearer " + kAccessToken);
    EXPECT_EQ(authenticator->tokenFetchWithoutUseCount(), 0u);
}

TEST_F(AuthenticatorTest, AuthenticateWithoutATokenLeavesTheRequestUnsigned)
{
    access->replies = {{401, NetworkError::AuthenticationRequiredError, std::nullopt}};
    QNetworkRequest request(QUrl("https://api.invalid/v1/things"));
    authenticator->authenticate(request);
    EXPECT_FALSE(request.hasRawHeader("Authorization"));
    const auto warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("[authenticate] Failed to authenticate (no valid auth token)."), std::string::npos);
}

TEST_F(AuthenticatorTest, TokensGoOnlyToHttpsOrThisMachine)
{
    access->replies = {goodReply()};
    authenticator->fetchToken();
    const std::vector<std::pair<const char*, bool>> cases = {
        {"https://api.invalid/x", true},       {"HTTPS://api.invalid/x", true}, {"http://127.0.0.1:8080/x", true},
        {"http://localhost/x", true},          {"http://[::1]/x", true},        {"http://api.invalid/x", false},
        {"ftp://api.invalid/x", false},        {"http://127.0.0.1.evil.invalid/x", false},
        {"file:///etc/passwd", false},
    };
    for (const auto& [url, signed_] : cases) {
        QNetworkRequest request{QUrl(url)};
        authenticator->authenticate(request);
        EXPECT_EQ(request.hasRawHeader("Authorization"), signed_) << url;
    }
    EXPECT_EQ(access->sent.size(), 1u);
}

TEST_F(AuthenticatorTest, ATokenUrlThatIsNotHttpsSendsNothing)
{
    for (const QString& url : {QStringLiteral("http://auth.invalid/api/v1/auth/token"), QStringLiteral("not a url")}) {
        authenticator = makeAuthenticator(kClientSecret, url);
        log.clear();
        authenticator->setActive(true);
        EXPECT_TRUE(access->sent.empty());
        EXPECT_FALSE(timer->isRunning());
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_NE(log.warnings()[0].find("[fetchToken] No token requested: the token URL is not https"), std::string::npos);
    }
    authenticator = makeAuthenticator(kClientSecret, "http://127.0.0.1:4711/api/v1/auth/token");
    access->replies = {goodReply()};
    authenticator->setActive(true);
    EXPECT_EQ(access->sent.size(), 1u);
}

TEST_F(AuthenticatorTest, UnusedTokensStopTheRefreshChainAfterThreeRequests)
{
    access->replies = {goodReply()};
    authenticator->setActive(true);
    QNetworkRequest request(QUrl("https://api.invalid/v1/things"));
    authenticator->authenticate(request);
    newEvents();
    access->replies = {goodReply(), goodReply(), goodReply()};
    for (int refresh = 0; refresh < 3; ++refresh)
        EXPECT_TRUE(timer->fire());
    EXPECT_EQ(access->sent.size(), 4u);
    EXPECT_EQ(newEvents(), (std::vector<std::string>(3, "TokenFetchSuccessful")));

    EXPECT_TRUE(timer->fire());
    EXPECT_EQ(access->sent.size(), 4u);
    EXPECT_EQ(newEvents(), std::vector<std::string>{"EnabledStateChanged"});
    EXPECT_FALSE(authenticator->isActive());
    EXPECT_FALSE(authenticator->hasValidToken());
    EXPECT_FALSE(timer->isRunning());
}

TEST_F(AuthenticatorTest, ActivationTwiceDoesNothingTheSecondTime)
{
    access->replies = {goodReply()};
    authenticator->setActive(true);
    newEvents();
    authenticator->setActive(true);
    EXPECT_TRUE(newEvents().empty());
    EXPECT_EQ(access->sent.size(), 1u);
}

TEST_F(AuthenticatorTest, ChangedCredentialsDropTheTokenAndFetchAgainWhenActive)
{
    access->replies = {goodReply()};
    authenticator->setActive(true);
    credentials->set(kUser, kPassword);
    EXPECT_EQ(access->sent.size(), 1u) << "unchanged credentials change nothing";
    EXPECT_TRUE(authenticator->hasValidToken());

    access->replies = {goodReply(60)};
    credentials->set(kUser, "other-password");
    ASSERT_EQ(access->sent.size(), 2u);
    EXPECT_NE(access->sent[1].body.indexOf("\"password\":\"other-password\""), -1);
    EXPECT_EQ(timer->lastInterval, 30000);

    authenticator->setActive(false);
    credentials->set("someone-else", "other-password");
    EXPECT_EQ(access->sent.size(), 2u);
    EXPECT_FALSE(authenticator->hasValidToken());
    EXPECT_FALSE(timer->isRunning());
}

TEST_F(AuthenticatorTest, WithoutASecretNoTokenIsEverRequestedAndNothingIsWarned)
{
    for (const auto& [user, password, secret] :
         std::vector<std::tuple<std::string, std::string, std::string>>{{kUser, kPassword, ""}, {"", kPassword, kClientSecret},
                                                                        {kUser, "", kClientSecret}}) {
        credentials = std::make_shared<FakeAuthDataProvider>(user, password);
        authenticator = makeAuthenticator(secret);
        authenticator->setActive(true);
        QNetworkRequest request(QUrl("https://api.invalid/v1/things"));
        authenticator->authenticate(request);
        EXPECT_TRUE(access->sent.empty());
        EXPECT_FALSE(request.hasRawHeader("Authorization"));
        EXPECT_EQ(shortTypes(authenticator->eventHistory()->events()), std::vector<std::string>{"EnabledStateChanged"});
    }
    // Missing credentials are the normal state of an installation without them, not a fault.
    EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
}

TEST_F(AuthenticatorTest, AFetchEnteredWhileOneWaitsReturnsAtOnce)
{
    access->replies = {goodReply()};
    access->whileWaiting = [this] {
        authenticator->fetchToken();
        QNetworkRequest request(QUrl("https://api.invalid/v1/things"));
        authenticator->authenticate(request);
        EXPECT_FALSE(request.hasRawHeader("Authorization"));
    };
    authenticator->setActive(true);
    EXPECT_EQ(access->sent.size(), 1u);
    EXPECT_TRUE(authenticator->hasValidToken());
}

TEST_F(AuthenticatorTest, AReplyToCredentialsThatChangedMeanwhileIsDropped)
{
    access->replies = {{200, NetworkError::NoError, tokenBody(3600, "stale-token", "stale-refresh")}, goodReply(100)};
    access->whileWaiting = [this] { credentials->set(kUser, "new-password"); };
    authenticator->setActive(true);
    ASSERT_EQ(access->sent.size(), 2u);
    EXPECT_NE(access->sent[1].body.indexOf("\"password\":\"new-password\""), -1);
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"TokenFetchSuccessful", "EnabledStateChanged"}));
    EXPECT_EQ(timer->lastInterval, 50000);
    EXPECT_EQ(authenticator->tokenFetchWithoutUseCount(), 1u);
    EXPECT_EQ(authenticator->dataBlob().indexOf("stale"), -1);

    // Inactive, the changed credentials only drop the reply.
    authenticator->setActive(false);
    access->replies = {goodReply()};
    access->whileWaiting = [this] { credentials->set(kUser, "third-password"); };
    authenticator->fetchToken();
    EXPECT_EQ(access->sent.size(), 3u);
    EXPECT_FALSE(authenticator->hasValidToken());
    EXPECT_FALSE(timer->isRunning());
}

TEST_F(AuthenticatorTest, AReplyMissingItsRefreshTokenKeepsTheNewTokenTypeOnly)
{
    access->replies = {{200, NetworkError::NoError, body(R"({"access_token":"a","token_type":"Custom","expires_in":60})")}};
    authenticator->fetchToken();
    EXPECT_TRUE(authenticator->hasValidToken()) << "inactive: the new access token and type stay";
    QNetworkRequest request(QUrl("https://api.invalid/v1/things"));
    authenticator->authenticate(request);
    EXPECT_EQ(request.rawHeader("Authorization"), "Custom a");

    access->replies = {{200, NetworkError::NoError, body(R"({"access_token":"b","token_type":"Other","expires_in":60})")}};
    authenticator->setActive(true);
    authenticator->stop();
    EXPECT_FALSE(authenticator->hasValidToken());
    const auto warnings = log.warnings();
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("[fetchToken] Invalid token reply: 'refresh_token' is missing"), std::string::npos);
}

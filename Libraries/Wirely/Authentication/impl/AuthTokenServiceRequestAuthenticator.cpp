/*
 * Signs requests with an access token that it fetches from a token URL by posting JSON
 * credentials. Switching on, changed credentials, the refresh timer and an unsigned request all
 * lead to fetchToken(), which waits for the reply, stores the tokens and arms the timer for the
 * next refresh. While a request waits, m_fetching keeps a second one from starting, and
 * m_credentialsGeneration shows afterwards whether the reply still fits the current credentials. A
 * count of fetches since the last request to sign switches an idle authenticator off, and each
 * outcome goes into the event history.
 */
#include "AuthTokenServiceRequestAuthenticator.h"

#include "TokenAddress.h"
#include "TokenReply.h"

#include <Wirely/Authentication/IAuthDataProvider.h>
#include <Wirely/Authentication/RequestAuthenticatorEventDescs.h>
#include <Content/IHttpAccess.h>

#include <Core/BaseException.h>
#include <Core/EventHistory.h>
#include <Core/Logger.h>
#include <Core/ITimerFactory.h>

#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace JXV::network {

namespace {

// The largest delay whose milliseconds fit the timer's 32-bit interval.
constexpr int MaxRefreshDelaySeconds = 2147483;
constexpr int RetryDelaySeconds = 60;
constexpr float TokenRequestTimeoutSeconds = 5.0f;

// Both statuses mean that the credentials or the refresh token were refused, so repeating the same
// request would not help.
bool isRejection(std::uint64_t status) { return status == 400 || status == 401; }

// Clears a flag when the scope ends, however it ends.
class FlagScope
{
public:
    // Keeps a reference, so the flag has to outlive the scope. Scopes on one flag must not be
    // nested, as the inner one would clear it early.
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
    ~FlagScope() { m_flag = false; }

private:
    bool& m_flag;
};

} // namespace

// Puts the authenticator's id in front, so callers pass only what is particular to the event.
template <class Event, class... Args>
void AuthTokenServiceRequestAuthenticator::addEvent(Args&&... args)
{
    m_eventHistory->addEvent(std::make_shared<const Event>(m_id, std::forward<Args>(args)...));
}

AuthTokenServiceRequestAuthenticator::AuthTokenServiceRequestAuthenticator(
    std::string id, std::shared_ptr<IHttpAccess> accessService, std::shared_ptr<IAuthDataProvider> authDataProvider,
    const QString& tokenUrl, const std::string& clientSecret, std::shared_ptr<ITimerFactory> timerFactory,
    std::size_t maxTokenFetchWithoutUseCount)
    : m_id(std::move(id))
    , m_accessService(accessService)
    , m_authDataProvider(authDataProvider)
    , m_tokenUrl(tokenUrl)
    , m_clientSecret(clientSecret)
    , m_maxTokenFetchWithoutUseCount(maxTokenFetchWithoutUseCount)
    , m_eventHistory(std::make_shared<EventHistory>(false))
{
    if (timerFactory)
        m_refreshTimer = timerFactory->createTimer(true);
    // Connected before the first read below; the callback uses this object, so the destructor
    // disconnects it.
    if (authDataProvider)
        m_authDataConnection = authDataProvider->authDataChangedSignal().connect([this] { updateAuthData(); });
    // Loads the first credentials. Without a provider they stay empty, and hasCredentials() then
    // blocks every fetch.
    updateAuthData();
}

AuthTokenServiceRequestAuthenticator::~AuthTokenServiceRequestAuthenticator()
{
    dropTokens();
    // The callback holds a pointer to this object and must not outlive it, even if the timer does.
    if (m_refreshTimer)
        m_refreshTimer->setCallback({});
    m_eventHistory.reset();
    m_refreshTimer.reset();
    m_authDataConnection.disconnect();
}

void AuthTokenServiceRequestAuthenticator::setActive(bool active)
{
    // The same state again does nothing: no fetch and no event.
    if (active == m_active)
        return;
    // Set before the fetch, because fetchToken() may call setActive(false), which would return at
    // once if the state still read as off.
    m_active = active;
    if (m_active)
        fetchToken();
    else
        dropTokens();
    // The fetch may have switched the authenticator off again: the event tells the state it is left in.
    addEvent<AuthenticatorEnabledStateChangedEventDesc>(m_active);
}

void AuthTokenServiceRequestAuthenticator::authenticate(QNetworkRequest& request)
{
    // Checked first, so a refused address neither starts a fetch nor counts as a use of the token.
    if (!mayCarryToken(request.url())) {
        JXV_WARN("Request not signed: a token goes only to https addresses, not to " +
                 addressForLog(request.url()).toStdString());
        return;
    }
    // Without credentials there is nothing to sign with: the normal state of an installation that
    // has no client secret, not a fault.
    if (!hasValidToken() && !hasCredentials()) {
        Logger::write(LogStream::Level::Debug, "Request not signed: no credentials configured");
        return;
    }
    // Has to come before the fetch: with the count at its limit, fetchToken() would switch the
    // authenticator off instead of asking for a token.
    m_tokenFetchWithoutUseCount = 0;
    if (!hasValidToken())
        fetchToken();
    // The fetch waits for its reply, so the token can be checked right away. It is still absent if
    // the fetch failed or another one was already waiting.
    if (!hasValidToken()) {
        JXV_WARN("Failed to authenticate (no valid auth token).");
        return;
    }
    // The type and the token with one blank between them: "Bearer" and "abc" give "Bearer abc".
    const QString value = QStringLiteral("%1 %2").arg(QString::fromStdString(m_tokenType),
                                                       QString::fromStdString(m_accessToken));
    request.setRawHeader("Authorization", value.toLocal8Bit());
}

void AuthTokenServiceRequestAuthenticator::fetchToken()
{
    if (m_fetching || !hasCredentials())
        return;
    // With a limit of 3, three counted fetches without a request to sign are allowed, and the
    // fourth attempt switches off instead.
    if (m_tokenFetchWithoutUseCount >= m_maxTokenFetchWithoutUseCount) {
        setActive(false);
        return;
    }
    // The service is not owned here; once it is gone, no token can be fetched.
    const auto service = m_accessService.lock();
    if (!service)
        return;
    // The request body carries the password and the client secret, so the token URL has to meet
    // the same rule as a signed request.
    if (!mayCarryToken(QUrl(m_tokenUrl))) {
        JXV_WARN("No token requested: the token URL is not https: " + addressForLog(QUrl(m_tokenUrl)).toStdString());
        return;
    }
    // The flag is cleared again by now, so the repeated call is not turned away.
    if (sendTokenRequest(*service) == Next::FetchAgain)
        fetchToken();
}

AuthTokenServiceRequestAuthenticator::Next AuthTokenServiceRequestAuthenticator::sendTokenRequest(IHttpAccess& service)
{
    // Remembered before the wait: if it was 4 and updateAuthData() made it 5 meanwhile, the reply
    // is dropped without touching the tokens.
    const std::uint64_t generation = m_credentialsGeneration;
    HttpResponse response;
    {
        FlagScope waiting(m_fetching);
        response = service.postRequest(tokenRequestData(), dataBlob());
    }
    // The credentials changed while the request waited: its reply belongs to the old ones.
    if (generation != m_credentialsGeneration)
        return m_active ? Next::FetchAgain : Next::Done;
    if (handleStatus(response) == Next::FetchAgain)
        return Next::FetchAgain;

    // Counts replies, including failed ones. A reply for old credentials or a refused refresh
    // token returns earlier and is not counted.
    ++m_tokenFetchWithoutUseCount;
    // Stays 0 if the reply has no data, which makes refreshTimeoutInSecs() choose the retry delay.
    int lifetime = 0;
    if (response.data) {
        try {
            lifetime = readTokenReply(*response.data, {m_accessToken, m_tokenType, m_refreshToken});
        } catch (const TokenReplyError& error) {
            warnAt(__FILE__, std::to_string(__LINE__), "fetchToken", std::string("Invalid token reply: ") + error.what());
            addEvent<AuthenticatorJsonErrorEventDesc>();
            // Switching off drops the tokens and stops the timer, so an unreadable reply is not
            // requested over and over.
            setActive(false);
            return Next::Done;
        }
        addEvent<AuthenticatorTokenFetchSuccessfulEventDesc>();
    }
    // After a refusal no timer is armed; the next attempt comes from a request to sign, changed
    // credentials or switching on again.
    if (!isRejection(static_cast<std::uint64_t>(response.status)))
        armRefreshTimer(lifetime);
    return Next::Done;
}

AuthTokenServiceRequestAuthenticator::Next AuthTokenServiceRequestAuthenticator::handleStatus(const HttpResponse& response)
{
    const auto status = static_cast<std::uint64_t>(response.status);
    // Clearing the refresh token makes jsonData() send the password next. A second refusal finds
    // no refresh token and ends below, so this cannot repeat endlessly.
    if (isRejection(status) && !m_refreshToken.empty()) {
        // The refresh token is no longer accepted: fall back to the password grant at once.
        addEvent<AuthenticatorRefreshTokenExpiredEventDesc>();
        m_refreshToken.clear();
        return Next::FetchAgain;
    }
    if (isRejection(status))
        addEvent<AuthenticatorInvalidCredentialsEventDesc>();
    else if (status == 408 || status == 499)
        addEvent<AuthenticatorTimeoutEventDesc>(response.error, response.status);
    else if (status == 429)
        addEvent<AuthenticatorTooManyRequestsEventDesc>();
    else if (status >= 500 && status <= 599)
        addEvent<AuthenticatorServerErrorEventDesc>(response.error, response.status);
    else if (status != 200)
        addEvent<AuthenticatorUnexpectedErrorEventDesc>(response.error, response.status);
    return Next::Done;
}

// Leaves the active state as it is and records no event, unlike setActive(false).
void AuthTokenServiceRequestAuthenticator::stop() { dropTokens(); }

nlohmann::ordered_json AuthTokenServiceRequestAuthenticator::jsonData() const
{
    nlohmann::ordered_json data;
    data["client_id"] = "Velmora";
    data["client_secret"] = m_clientSecret;
    // A held refresh token is preferred, and the user name and password are then left out of the
    // request.
    if (!m_refreshToken.empty()) {
        data["grant_type"] = "refresh_token";
        data["refresh_token"] = m_refreshToken;
    } else {
        data["scope"] = "*";
        data["grant_type"] = "password";
        data["username"] = m_userName;
        data["password"] = m_password;
    }
    return data;
}

QByteArray AuthTokenServiceRequestAuthenticator::dataBlob() const
{
    // Credentials that are not valid UTF-8 are sent with replacement characters rather than throw.
    const std::string text = jsonData().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

int AuthTokenServiceRequestAuthenticator::refreshTimeoutInSecs(int lifetimeInSeconds) const
{
    // Refreshes a minute before expiry, or at half the lifetime if that is later: 3600 seconds
    // give 3540, while 100 seconds give 50, since 40 would be earlier.
    if (lifetimeInSeconds > 0)
        return std::min(std::max(lifetimeInSeconds / 2, lifetimeInSeconds - 60), MaxRefreshDelaySeconds);
    JXV_WARN("Invalid expiry time: " + std::to_string(lifetimeInSeconds) + " seconds. Retry in " +
             std::to_string(RetryDelaySeconds) + " seconds.");
    return RetryDelaySeconds;
}

void AuthTokenServiceRequestAuthenticator::updateAuthData()
{
    const auto provider = m_authDataProvider.lock();
    if (!provider)
        return;
    std::string userName = provider->userName();
    std::string password = provider->password();
    // A signal without a real change keeps the tokens and starts no fetch.
    if (userName == m_userName && password == m_password)
        return;
    // Tokens of the old account must go first, or the next request would still send its refresh
    // token.
    dropTokens();
    m_userName = std::move(userName);
    m_password = std::move(password);
    // Tells a request that is still waiting that its reply is out of date. The fetch below returns
    // at once in that case, and the waiting one asks again.
    ++m_credentialsGeneration;
    if (m_active)
        fetchToken();
}

bool AuthTokenServiceRequestAuthenticator::hasCredentials() const
{
    return !m_userName.empty() && !m_password.empty() && !m_clientSecret.empty();
}

RequestData AuthTokenServiceRequestAuthenticator::tokenRequestData() const
{
    // The content type has to match the JSON that dataBlob() produces.
    RequestData data(m_tokenUrl, TokenRequestTimeoutSeconds, std::nullopt, QString(), false,
                     {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}});
    // The service only logs the token request's own outcome; this authenticator records its events.
    data.recordInEventHistory = false;
    return data;
}

void AuthTokenServiceRequestAuthenticator::armRefreshTimer(int lifetimeInSeconds)
{
    if (!m_refreshTimer)
        return;
    m_refreshTimer->setCallback([this] { fetchToken(); });
    // The timer counts in milliseconds: 3540 seconds become 3540000. The largest delay gives
    // 2147483000, just below the 32-bit limit of 2147483647.
    m_refreshTimer->start(refreshTimeoutInSecs(lifetimeInSeconds) * 1000);
}

// Stops the timer as well, so no refresh fires for tokens that are gone. The user name and
// password stay, so a later fetch can start afresh.
void AuthTokenServiceRequestAuthenticator::dropTokens()
{
    if (m_refreshTimer)
        m_refreshTimer->stop();
    m_accessToken.clear();
    m_refreshToken.clear();
}

} // namespace JXV::network

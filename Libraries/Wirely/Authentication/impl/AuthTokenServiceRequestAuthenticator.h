#pragma once

#include <Wirely/Authentication/IRequestAuthenticator.h>
#include <Wirely/WirelyExport.h>
#include <Content/NetworkUtils.h>

#include <Core/ITimer.h>

#include <nlohmann/json.hpp>
#include <nod/nod.hpp>

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace JXV {
class EventHistory;
class ITimerFactory;
} // namespace JXV

namespace JXV::network {

class IHttpAccess;
class IAuthDataProvider;

// Signs requests with a bearer token that it obtains from the authorization service's token endpoint
// and refreshes on a timer, until its tokens go unused for a few refreshes.
class JXV_WIRELY_EXPORT AuthTokenServiceRequestAuthenticator : public virtual IRequestAuthenticator
{
public:
    AuthTokenServiceRequestAuthenticator(std::string id, std::shared_ptr<IHttpAccess> accessService,
                                         std::shared_ptr<IAuthDataProvider> authDataProvider, const QString& tokenUrl,
                                         const std::string& clientSecret, std::shared_ptr<ITimerFactory> timerFactory,
                                         std::size_t maxTokenFetchWithoutUseCount);
    AuthTokenServiceRequestAuthenticator(const AuthTokenServiceRequestAuthenticator&) = delete;
    AuthTokenServiceRequestAuthenticator& operator=(const AuthTokenServiceRequestAuthenticator&) = delete;
    ~AuthTokenServiceRequestAuthenticator() override;

    bool isActive() const override { return m_active; }
    void setActive(bool active) override;
    void authenticate(QNetworkRequest& request) override;
    std::shared_ptr<EventHistory> eventHistory() const override { return m_eventHistory; }

    // Sends one token request and handles its reply; also the refresh timer's action.
    void fetchToken();
    bool hasValidToken() const { return !m_tokenType.empty() && !m_accessToken.empty(); }
    // Token requests handled since the last authenticate().
    std::size_t tokenFetchWithoutUseCount() const { return m_tokenFetchWithoutUseCount; }
    // Stops refreshing and drops the tokens; the active state stays.
    void stop();

    // The body of the next token request: the refresh-token grant while a refresh token is held,
    // else the password grant.
    nlohmann::ordered_json jsonData() const;
    QByteArray dataBlob() const;
    // Seconds until the next refresh for a token that lives lifetimeInSeconds.
    int refreshTimeoutInSecs(int lifetimeInSeconds) const;

private:
    enum class Next { Done, FetchAgain };

    void updateAuthData();
    bool hasCredentials() const;
    RequestData tokenRequestData() const;
    Next sendTokenRequest(IHttpAccess& service);
    Next handleStatus(const HttpResponse& response);
    void armRefreshTimer(int lifetimeInSeconds);
    void dropTokens();
    template <class Event, class... Args>
    void addEvent(Args&&... args);

    std::string m_id;
    std::weak_ptr<IHttpAccess> m_accessService;
    std::weak_ptr<IAuthDataProvider> m_authDataProvider;
    nod::connection m_authDataConnection;
    bool m_active = false;
    QString m_tokenUrl;
    std::string m_userName;
    std::string m_password;
    std::string m_clientSecret;
    std::string m_tokenType;
    std::string m_accessToken;
    std::string m_refreshToken;
    std::shared_ptr<ITimer> m_refreshTimer;
    std::size_t m_tokenFetchWithoutUseCount = 0;
    std::size_t m_maxTokenFetchWithoutUseCount;
    std::shared_ptr<EventHistory> m_eventHistory;
    // A token request is waiting for its reply: the calls that enter meanwhile return at once.
    bool m_fetching = false;
    // Counts credential changes, so that a reply to the old credentials is recognised and dropped.
    std::uint64_t m_credentialsGeneration = 0;
};

} // namespace JXV::network

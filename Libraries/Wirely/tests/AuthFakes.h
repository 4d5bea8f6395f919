#pragma once
// Scripted stand-ins for the services an authenticator uses, for the tests and the benchmark: the HTTP
// access service answers token requests from a script, the timer fires only when told, and the
// credentials change on demand.

#include <Core/testing/ManualTimerFactory.h>
#include <Wirely/Authentication/IAuthDataProvider.h>
#include <Content/IHttpAccess.h>

#include <Core/EventHistory.h>
#include <Core/ITimerFactory.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace JXV::network::test {

// The secrets every authenticator test uses; none of them may ever reach the log.
inline const std::string kUser = "pupil@example.invalid";
inline const std::string kPassword = "pw-Kx81-secret";
inline const std::string kClientSecret = "cs-Qv27-secret";
inline const std::string kAccessToken = "at-Zq93-token";
inline const std::string kRefreshToken = "rt-Lm44-token";
inline const QString kTokenUrl = QStringLiteral("https://auth.invalid/api/v1/auth/token");

struct ScriptedReply
{
    int status = 200;
    NetworkError error = NetworkError::NoError;
    // Absent: the service reports the call as failed (no data).
    std::optional<QByteArray> body;
};

// A reply the authorization service gives to a good request.
inline QByteArray tokenBody(int expiresIn = 3600, const std::string& accessToken = kAccessToken,
                            const std::string& refreshToken = kRefreshToken)
{
    return QByteArray::fromStdString(R"({"access_token":")" + accessToken + R"(","token_type":"Bearer","refresh_token":")" +
                                     refreshToken + R"(","expires_in":)" + std::to_string(expiresIn) + "}");
}

inline ScriptedReply goodReply(int expiresIn = 3600) { return {200, NetworkError::NoError, tokenBody(expiresIn)}; }

class ScriptedHttpAccess : public IHttpAccess, public AbstractRegisteredObject
{
public:
    struct SentRequest
    {
        RequestData data;
        QByteArray body;
    };

    std::deque<ScriptedReply> replies;
    std::vector<SentRequest> sent;
    // Requests that found no scripted reply left.
    int unscriptedRequests = 0;
    // Runs while a request waits for its reply, as the nested event loop of a real request would.
    std::function<void()> whileWaiting;

    void initAuthenticators() override {}
    HttpResponse request(const RequestData&) const override { return {}; }
    HttpResponse postRequest(const RequestData&, const std::vector<HttpPart>&) const override { return {}; }
    HttpResponse postRequest(const RequestData&, const std::map<QString, QString>&) const override { return {}; }
    HttpResponse postRequest(const RequestData& data, const QByteArray& body) const override
    {
        auto& self = const_cast<ScriptedHttpAccess&>(*this);
        self.sent.push_back({data, body});
        if (self.whileWaiting)
            std::exchange(self.whileWaiting, {})();
        if (self.replies.empty()) {
            ++self.unscriptedRequests;
            return {nullptr, NetworkError::UnknownNetworkError, HttpStatus{0}, {}};
        }
        const ScriptedReply reply = self.replies.front();
        self.replies.pop_front();
        HttpResponse response;
        if (reply.body)
            response.data = std::make_shared<QByteArray>(*reply.body);
        response.error = reply.error;
        response.status = static_cast<HttpStatus>(reply.status);
        return response;
    }
    HttpResponse customRequest(const RequestData&, const QString&, const QByteArray&) const override { return {}; }
    std::shared_ptr<FileSystem::IAsyncRequest> request(const RequestData&, DataCallback) const override { return {}; }
    std::shared_ptr<FileSystem::IAsyncRequest> createRequest(const RequestData&, DataCallback) const override { return {}; }
    std::shared_ptr<FileSystem::IAsyncRequest> createPostRequest(const RequestData&, const std::vector<HttpPart>&,
                                                                 DataCallback) const override
    {
        return {};
    }
    std::shared_ptr<FileSystem::IAsyncRequest> createPostRequest(const RequestData&, const std::map<QString, QString>&,
                                                                 DataCallback) const override
    {
        return {};
    }
    std::shared_ptr<FileSystem::IAsyncRequest> createPostRequest(const RequestData&, const QByteArray&,
                                                                 DataCallback) const override
    {
        return {};
    }
    std::shared_ptr<FileSystem::IAsyncRequest> createCustomRequest(const RequestData&, const QString&, const QByteArray&,
                                                                   DataCallback) const override
    {
        return {};
    }
    std::shared_ptr<EventHistory> eventHistory() const override { return m_history; }

private:
    std::shared_ptr<EventHistory> m_history = std::make_shared<EventHistory>(true);
};

// Timers that fire only when a test says so.
using ManualTimer = JXV::testclock::ManualTimer;
using ManualTimerFactory = JXV::testclock::ManualTimerFactory;

class FakeAuthDataProvider : public IAuthDataProvider, public AbstractRegisteredObject
{
public:
    FakeAuthDataProvider(std::string userName, std::string password)
        : m_userName(std::move(userName)), m_password(std::move(password))
    {
    }

    std::string userName() const override { return m_userName; }
    std::string password() const override { return m_password; }
    Signals::Signal<>& authDataChangedSignal() override { return m_changed; }

    void set(std::string userName, std::string password)
    {
        m_userName = std::move(userName);
        m_password = std::move(password);
        m_changed.emit();
    }

private:
    std::string m_userName;
    std::string m_password;
    Signals::Signal<> m_changed;
};

} // namespace JXV::network::test

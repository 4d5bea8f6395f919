#pragma once
// Scripted stand-ins for the services an authenticator uses: the HTTP access service answers token
// requests from a script, the timer fires only when a test says so, and the credentials change on demand.

#include <Wirely/Authentication/IAuthDataProvider.h>
#include <Wirely/Authentication/impl/AuthTokenServiceRequestAuthenticator.h>
#include <Wirely/IHttpAccess.h>

#include <Core/EventHistory.h>
#include <Core/ITimerFactory.h>
#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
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
            ADD_FAILURE() << "No scripted reply left";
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

// Fires only through fire(), never on its own.
class ManualTimer : public ITimer
{
public:
    void setCallback(std::function<void()> callback) override { m_callback = std::move(callback); }
    void start(int milliseconds) override
    {
        m_running = true;
        lastInterval = milliseconds;
    }
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }
    const Signals::Signal<>& timeoutSignal() const override { return m_timeout; }

    // The expiry of a running timer.
    void fire()
    {
        ASSERT_TRUE(m_running);
        m_running = false;
        if (m_callback)
            m_callback();
    }

    int lastInterval = -1;

private:
    std::function<void()> m_callback;
    bool m_running = false;
    Signals::Signal<> m_timeout;
};

class ManualTimerFactory : public ITimerFactory, public AbstractRegisteredObject
{
public:
    std::shared_ptr<ITimer> createTimer(bool) override
    {
        timers.push_back(std::make_shared<ManualTimer>());
        return timers.back();
    }
    std::shared_ptr<ITimer> createTimer(std::function<void()> callback, int milliseconds, bool startNow) override
    {
        auto timer = createTimer(true);
        timer->setCallback(std::move(callback));
        if (startNow)
            timer->start(milliseconds);
        return timer;
    }

    std::vector<std::shared_ptr<ManualTimer>> timers;
};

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

// The type names of events, without the "Authenticator" prefix and "EventDesc" suffix they all share.
inline std::vector<std::string> shortTypes(const std::vector<EventHistory::EventPtr>& events)
{
    std::vector<std::string> names;
    for (const auto& event : events) {
        std::string name = event->type();
        const std::string prefix = "Authenticator";
        const std::string suffix = "EventDesc";
        if (name.rfind(prefix, 0) == 0)
            name.erase(0, prefix.size());
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            name.erase(name.size() - suffix.size());
        names.push_back(name);
    }
    return names;
}

// Every authenticator test captures the log and checks at its end that no secret reached it.
class SecretFreeLogTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (const auto& entry : log.entries())
            for (const std::string& secret : {kPassword, kClientSecret, kAccessToken, kRefreshToken})
                EXPECT_EQ(entry.text.find(secret), std::string::npos) << "A secret reached the log: " << entry.text;
    }

    LogCapture log;
};

// One authenticator over the scripted services.
class AuthenticatorTest : public SecretFreeLogTest
{
protected:
    std::shared_ptr<AuthTokenServiceRequestAuthenticator> makeAuthenticator(const std::string& clientSecret = kClientSecret,
                                                                           const QString& tokenUrl = kTokenUrl)
    {
        auto made = std::make_shared<AuthTokenServiceRequestAuthenticator>("DV_AUTH_SERVICE", access, credentials,
                                                                           tokenUrl, clientSecret, timers, 3);
        timer = timers->timers.back();
        m_seenEvents = 0;
        return made;
    }

    // The events added since the last call.
    std::vector<std::string> newEvents()
    {
        const auto all = authenticator->eventHistory()->events();
        std::vector<EventHistory::EventPtr> fresh(all.begin() + static_cast<std::ptrdiff_t>(m_seenEvents), all.end());
        m_seenEvents = all.size();
        return shortTypes(fresh);
    }

    std::shared_ptr<ScriptedHttpAccess> access = std::make_shared<ScriptedHttpAccess>();
    std::shared_ptr<FakeAuthDataProvider> credentials = std::make_shared<FakeAuthDataProvider>(kUser, kPassword);
    std::shared_ptr<ManualTimerFactory> timers = std::make_shared<ManualTimerFactory>();
    // Events of the current authenticator that newEvents() has returned.
    std::size_t m_seenEvents = 0;
    // The refresh timer of the last authenticator made.
    std::shared_ptr<ManualTimer> timer;
    std::shared_ptr<AuthTokenServiceRequestAuthenticator> authenticator = makeAuthenticator();
};

} // namespace JXV::network::test

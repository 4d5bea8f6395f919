#pragma once
// The authenticator tests' fixtures over the scripted services.

#include "AuthFakes.h"

#include <Wirely/Authentication/impl/AuthTokenServiceRequestAuthenticator.h>

#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::network::test {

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
    void TearDown() override
    {
        EXPECT_EQ(access->unscriptedRequests, 0) << "a token request found no scripted reply";
        SecretFreeLogTest::TearDown();
    }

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

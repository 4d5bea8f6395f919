#pragma once
// The access service over the real network client, against the loopback fake, and what its tests count.

#include "FakeService.h"

#include <Wirely/impl/HttpAccess.h>

#include <Strata/NetworkClientFactory.h>

#include <Core/EventHistory.h>
#include <Core/FileSystem/IAsyncRequest.h>
#include <Core/LogCapture.h>
#include <Core/AsyncRequestFactory.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JXV::network::test {

// The real factory, remembering each client it made and the time-out it was asked for: the clients still
// alive are the requests still running.
class CountingClientFactory : public INetworkClientFactory, public AbstractRegisteredObject
{
public:
    std::shared_ptr<INetworkClient> create(int timeoutSeconds, bool followRedirects) const override
    {
        auto client = m_real.create(timeoutSeconds, followRedirects);
        m_made.push_back(client);
        m_timeouts.push_back(timeoutSeconds);
        return client;
    }

    std::size_t alive() const
    {
        return static_cast<std::size_t>(std::count_if(m_made.begin(), m_made.end(),
                                                      [](const auto& client) { return !client.expired(); }));
    }
    std::size_t made() const { return m_made.size(); }
    const std::vector<int>& timeouts() const { return m_timeouts; }

private:
    NetworkClientFactory m_real;
    mutable std::vector<std::weak_ptr<INetworkClient>> m_made;
    mutable std::vector<int> m_timeouts;
};

// Turns the event loop until done() holds; gives up after a minute, so a broken test fails instead of
// hanging. Tests bound their requests by their own time-outs well below that.
inline bool waitUntil(const std::function<bool()>& done)
{
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(60000);
    while (!done() && guard.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

inline std::size_t countContaining(const std::vector<std::string>& lines, const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

inline std::vector<std::string> eventTypes(const EventHistory& history)
{
    std::vector<std::string> types;
    for (const auto& event : history.events())
        types.push_back(event->type());
    return types;
}

// The service over the counting factory and the Core request factory, with no authenticators.
class AccessTest : public ::testing::Test
{
protected:
    std::shared_ptr<HttpAccess> makeAccess(std::vector<AuthenticatorConfig> configs = {},
                                           std::shared_ptr<IObjectRegistry> registry = nullptr)
    {
        return std::make_shared<HttpAccess>(clients, requests, std::move(registry), std::move(configs));
    }

    std::vector<std::string> infos() const { return log.texts(LogStream::Level::Info); }
    std::vector<std::string> warnings() const { return log.warnings(); }

    static bool ended(const std::shared_ptr<FileSystem::IAsyncRequest>& request)
    {
        return FileSystem::IAsyncRequest::hasEnded(request->state());
    }

    LogCapture log;
    FakeService fake;
    std::shared_ptr<CountingClientFactory> clients = std::make_shared<CountingClientFactory>();
    std::shared_ptr<AsyncRequestFactory> requests = std::make_shared<AsyncRequestFactory>();
    std::shared_ptr<HttpAccess> access = makeAccess();
};

} // namespace JXV::network::test

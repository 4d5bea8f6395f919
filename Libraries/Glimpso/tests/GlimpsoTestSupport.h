#pragma once

#include <Glimpso/GlimpsoServer.h>

#include "server/ServerTestSupport.h"

#include <Core/ITimerFactory.h>

#include <QCoreApplication>

#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace JXV::glimpso::testing {

// A timer the test fires by hand.
class FakeTimer : public ITimer
{
public:
    FakeTimer(std::function<void()> callback, int milliseconds) : interval(milliseconds), m_callback(std::move(callback))
    {
    }
    void setCallback(std::function<void()> callback) override { m_callback = std::move(callback); }
    void start(int milliseconds) override
    {
        interval = milliseconds;
        running = true;
        ++starts;
    }
    void stop() override { running = false; }
    bool isRunning() const override { return running; }
    const Signals::Signal<>& timeoutSignal() const override { return m_timeout; }

    // Runs the pending expiry, as the event loop would.
    void fire()
    {
        if (!running)
            return;
        running = false;
        const auto callback = m_callback;
        callback();
    }

    int interval;
    bool running = false;
    int starts = 0;

private:
    std::function<void()> m_callback;
    Signals::Signal<> m_timeout;
};

// Makes fake timers and keeps a weak list of them in creation order.
class FakeTimerFactory : public ITimerFactory, public AbstractRegisteredObject
{
public:
    std::shared_ptr<ITimer> createTimer(bool) override
    {
        auto timer = std::make_shared<FakeTimer>(std::function<void()>([] {}), 0);
        timers.push_back(timer);
        return timer;
    }
    std::shared_ptr<ITimer> createTimer(std::function<void()> callback, int milliseconds, bool startNow) override
    {
        auto timer = std::make_shared<FakeTimer>(std::move(callback), milliseconds);
        if (startNow)
            timer->start(milliseconds);
        timer->starts = 0;
        timers.push_back(timer);
        return timer;
    }

    // The timers still held by their owner and armed, with the given interval.
    std::vector<std::shared_ptr<FakeTimer>> running(int milliseconds) const
    {
        std::vector<std::shared_ptr<FakeTimer>> found;
        for (const auto& weak : timers)
            if (auto timer = weak.lock(); timer && timer->running && timer->interval == milliseconds)
                found.push_back(timer);
        return found;
    }

    std::vector<std::weak_ptr<FakeTimer>> timers;
};

// Runs the event loop until done() holds, at most maxSteps passes.
inline bool pumpUntil(const std::function<bool()>& done, int maxSteps = 5000)
{
    for (int step = 0; step < maxSteps; ++step) {
        if (done())
            return true;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// A GET of the web app (or of another page) against one loopback host.
inline httplib::Result get(const std::string& host, int port, const std::string& path,
                           const std::string& origin = GlimpsoServer::s_zaptHost)
{
    httplib::Client client(host, port);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    httplib::Headers headers;
    if (!origin.empty())
        headers.emplace("Origin", origin);
    return client.Get(path, headers);
}

using network::testing::HeldPort;

// Every port of the preview range taken on 127.0.0.1 (by the test, or by somebody else already).
inline std::vector<std::unique_ptr<HeldPort>> holdThePreviewRange()
{
    std::vector<std::unique_ptr<HeldPort>> held;
    for (int port = GlimpsoServer::FIRST_PORT; port <= GlimpsoServer::LAST_PORT; ++port)
        held.push_back(std::make_unique<HeldPort>(false, port));
    return held;
}

// Whether this machine has the IPv6 loopback address.
inline bool hasIpv6Loopback()
{
    const int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

} // namespace JXV::glimpso::testing

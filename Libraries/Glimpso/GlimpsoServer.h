// GlimpsoServer, the preview server over a loopback HTTP server.
#pragma once

#include <Glimpso/GlimpsoExport.h>
#include <Glimpso/IGlimpsoServer.h>

#include <Core/ITimer.h>
#include <Core/ITimerFactory.h>

#include <nod/nod.hpp>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace JXV::network {
class IHttpServer;
}

namespace JXV::glimpso {

// The preview server over a loopback HTTP server. The HTTP server's threads only store which control
// route was answered last; the GUI thread polls that value and emits the signals.
class JXV_GLIMPSO_EXPORT GlimpsoServer : public IGlimpsoServer
{
public:
    static const std::string s_serverName;
    // The companion web app's origin, the only one the server answers.
    static const std::string s_zaptHost;
    static const std::string s_zaptBaseUrl;

    static constexpr int FIRST_PORT = 60100;
    static constexpr int LAST_PORT = 60120;
    // How often the GUI thread looks at the route state while a download runs.
    static constexpr int POLL_INTERVAL_MILLISECONDS = 10;

    // Route states.
    static constexpr int NOTHING_YET = 0;
    static constexpr int PING_ANSWERED = 2;
    static constexpr int FINISHED_ANSWERED = 3;
    static constexpr int ABORTED_ANSWERED = 4;

    GlimpsoServer(std::shared_ptr<network::IHttpServer> httpServer, std::shared_ptr<ITimerFactory> timerFactory);
    GlimpsoServer(const GlimpsoServer&) = delete;
    GlimpsoServer& operator=(const GlimpsoServer&) = delete;
    ~GlimpsoServer() override;

    void addDataEndpoints(const std::vector<DataEndpoint>& endpoints) override;
    void start() override;
    Signals::Signal<>& pingReceived() override { return *m_pingSignal; }
    Signals::Signal<>& downloadAborted() override { return *m_abortSignal; }
    Signals::Signal<>& downloadFinished() override { return *m_finishSignal; }
    std::optional<int> getPort() override;

    // One polling step, run by the poll timer on the GUI thread.
    void checkState();

private:
    std::shared_ptr<Signals::Signal<>> m_pingSignal;
    std::shared_ptr<Signals::Signal<>> m_abortSignal;
    std::shared_ptr<Signals::Signal<>> m_finishSignal;
    std::vector<std::shared_ptr<QByteArray>> m_endpointBytes;
    std::shared_ptr<network::IHttpServer> m_httpServer;
    std::weak_ptr<ITimerFactory> m_timerFactory;
    std::shared_ptr<ITimer> m_pollTimer;
    nod::connection m_eventConnection;
    // Shared with the route listener, which may still run on a worker thread while the server goes.
    std::shared_ptr<std::atomic<int>> m_routeState;
    int m_lastHandledState = NOTHING_YET;
    // Cleared by the destructor: a slot may release the server while it emits.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace JXV::glimpso

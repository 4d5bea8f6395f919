// HttpServer, cpp-httplib's server, which also closes a socket that is bound but not listening.
#pragma once

#include <Wirely/IHttpServer.h>

#include <Core/EventHistory.h>

#include <httplib.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace JXV::network {

// cpp-httplib's server, which also closes a socket that is bound but not listening: the library
// itself closes it only when a running accept loop is stopped.
class ClosableServer : public httplib::Server
{
public:
    ~ClosableServer() override;

    // Closes the bound socket; only while no accept loop runs on it.
    void closeBoundSocket();
    // Lets the bound socket queue as many connections as the system allows, instead of the library's 5.
    void raiseBacklog();
    // Runs the accept loop on the bound socket until stopped; then marks the listener ended.
    bool listenOnBoundSocket();
    bool hasEnded() const { return m_ended; }
    void clearEnded() { m_ended = false; }

private:
    std::atomic<bool> m_ended = false;
};

// The loopback server of one allowed origin: 127.0.0.1 and ::1 on one reserved port.
class HttpServer : public IHttpServer
{
public:
    HttpServer(const std::string& serverName, const std::string& allowedOrigin);
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;
    ~HttpServer() override;

    void configureAllowOriginInPreflightForRoute(const std::string& route) override;
    void addGetStaticContentRoute(const std::string& route, const std::string& contentType, const std::string& content,
                                  const RouteOptions& options) override;
    void addGetContentRoute(const std::string& route, std::shared_ptr<QByteArray> content,
                            const std::string& contentType) override;
    std::optional<int> reserveFreePortOnLocalhostFromRange(int firstPort, int lastPort) override;
    bool startServerOnLocalhost() override;
    bool isRunning() override;
    std::optional<int> getPort() override;
    const std::string& getServerName() override;
    EventHistory& eventHistory() const override;
    EventHistory& _eventHistory() const;

    // How long the start waits for both listeners before it counts as failed.
    static constexpr int START_WAIT_MILLISECONDS = 5000;

private:
    bool isOriginAllowed(const std::string& origin) const;
    void addCorsHeaders(const httplib::Request& request, httplib::Response& response) const;
    void refuse(const httplib::Request& request, httplib::Response& response, bool preflight) const;
    std::string serverAddress(const char* host) const;
    void addEvent(std::shared_ptr<const IEventDesc> event) const;
    void joinListeners();

    std::unique_ptr<ClosableServer> m_ipv4Server;
    std::thread m_ipv4Thread;
    std::unique_ptr<ClosableServer> m_ipv6Server;
    std::thread m_ipv6Thread;
    const std::string m_allowedOrigin;
    std::optional<int> m_port;
    const std::string m_serverName;
    std::shared_ptr<EventHistory> m_eventHistory;
};

} // namespace JXV::network

// HttpServer, cpp-httplib's server closing a bound socket and keeping idle connections off its workers.
#pragma once

#include <Wirely/IHttpServer.h>
#include <Wirely/WirelyExport.h>

#include <Core/EventHistory.h>

#include <httplib.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

namespace JXV::network {

class ConnectionPool;

// cpp-httplib's server, which also closes a socket that is bound but not listening (the library itself
// closes it only when a running accept loop is stopped), and whose workers serve a connection only while
// requests arrive on it: an idle keep-alive connection waits in the pool's watch, not on a worker, so
// idle connections never keep a new client waiting.
class ClosableServer : public httplib::Server
{
public:
    ClosableServer();
    ~ClosableServer() override;

    // Closes the bound socket; only while no accept loop runs on it.
    void closeBoundSocket();
    // Lets the bound socket queue as many connections as the system allows, instead of the library's 5.
    void raiseBacklog();
    // Runs the accept loop on the bound socket until stopped; then marks the listener ended.
    bool listenOnBoundSocket();
    bool hasEnded() const { return m_ended; }
    void clearEnded() { m_ended = false; }
    // The idle keep-alive connections waiting for their next request; 0 while no accept loop runs.
    std::size_t idleConnectionCount() const;

private:
    bool process_and_close_socket(socket_t sock) override;
    // Serves the connection's requests while they arrive without waiting, then parks it in the pool;
    // closes it once it is done.
    void serve(socket_t sock, std::size_t requestsLeft);

    std::atomic<bool> m_ended = false;
    // The pool of the running accept loop, which owns it.
    std::atomic<ConnectionPool*> m_pool = nullptr;
};

// The loopback server of one allowed origin: 127.0.0.1 and ::1 on one reserved port.
class JXV_WIRELY_EXPORT HttpServer : public IHttpServer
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
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    void addGetHandler(const std::string& route, const Handler& handler);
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
    // The GET handler of each route, for a request whose Range header the library refused to read.
    std::unordered_map<std::string, Handler> m_getHandlers;
};

} // namespace JXV::network

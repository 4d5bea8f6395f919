#include <Wirely/HttpServer.h>
#include <Wirely/ListenBacklog.h>

#include <Wirely/ServerEventDescs.h>

#include <Core/BaseException.h>
#include <Core/EventHistory.h>

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <functional>
#include <utility>

namespace JXV::network {

namespace {

constexpr const char* kServerSource = "Libraries/Wirely/impl/HttpServer.cpp";
constexpr const char* kIpv4Host = "127.0.0.1";
constexpr const char* kIpv6Host = "::1";
constexpr int kLowestPort = 1;
constexpr int kHighestPort = 65535;

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

// One static-content route, shared by the handlers of both servers so that it is consumed once.
struct RouteSlot
{
    std::atomic<bool> consumed = false;
    bool consumeOnlyOnSuccess = false;
    int consumedStatus = 404;
    std::atomic<std::shared_ptr<const Handler>> handler;
};

// A bound port is not shared with another socket, a port in TIME_WAIT can be bound again, and the
// IPv6 socket takes no IPv4-mapped connections. Failures change nothing and are ignored.
void hardenSocket(socket_t sock)
{
    const int yes = 1;
    const int no = 0;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    setsockopt(sock, SOL_SOCKET, SO_REUSEPORT, &no, sizeof(no));
    setsockopt(sock, IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof(yes));
}

// How a request's byte ranges of content of a size are answered. The library answers each range as
// written: one that starts past the end gets a 206 whose Content-Length is near 2^64, one whose last
// byte lies past the end keeps that end in its Content-Length, and "-0" an empty 206. So the ranges are
// looked at first, and only those it serves right are handed to it.
enum class RangeAnswer {
    // No range asked for, or ranges the library serves as they are.
    AsAsked,
    // One range that reaches past the end: the whole content, as a server may answer any range.
    Whole,
    // None of them holds a byte of the content, or several of which some do not: 416.
    NotSatisfiable,
};

RangeAnswer rangeAnswer(const httplib::Ranges& ranges, std::size_t size)
{
    bool anySatisfiable = false;
    bool allServedRight = true;
    for (const auto& [first, last] : ranges) {
        // "-N" asks for the last N bytes, "N-" for all from N on.
        const bool satisfiable = first < 0 ? last > 0 && size > 0 : static_cast<std::size_t>(first) < size;
        const bool servedRight = satisfiable && (first < 0 || last < 0 || static_cast<std::size_t>(last) < size);
        anySatisfiable = anySatisfiable || satisfiable;
        allServedRight = allServedRight && servedRight;
    }
    if (allServedRight)
        return RangeAnswer::AsAsked;
    return anySatisfiable && ranges.size() == 1 ? RangeAnswer::Whole : RangeAnswer::NotSatisfiable;
}

// The library matches a route as a regular expression; routes are literal paths.
std::string literalPattern(const std::string& route)
{
    std::string pattern;
    pattern.reserve(route.size() * 2);
    for (const char c : route) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos)
            pattern.push_back('\\');
        pattern.push_back(c);
    }
    return pattern;
}

std::string requestAddress(const httplib::Request& request)
{
    return request.local_addr + ':' + std::to_string(request.local_port) + request.path;
}

// Ends the connections this process accepted on port. The library waits out its keep-alive time-out
// (seconds) on an idle connection before its stop completes; a shut-down connection ends that wait.
void shutDownAcceptedConnections(int port)
{
    DIR* folder = opendir("/proc/self/fd");
    if (!folder)
        return;
    while (const dirent* entry = readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == dirfd(folder))
            continue;
        sockaddr_storage local{};
        socklen_t length = sizeof(local);
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &length) != 0)
            continue;
        int localPort = -1;
        if (local.ss_family == AF_INET)
            localPort = ntohs(reinterpret_cast<const sockaddr_in&>(local).sin_port);
        else if (local.ss_family == AF_INET6)
            localPort = ntohs(reinterpret_cast<const sockaddr_in6&>(local).sin6_port);
        sockaddr_storage peer{};
        socklen_t peerLength = sizeof(peer);
        // The listening socket has no peer; a client of this process has an ephemeral local port.
        if (localPort == port && getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0)
            ::shutdown(static_cast<int>(fd), SHUT_RDWR);
    }
    closedir(folder);
}

} // namespace

ClosableServer::~ClosableServer() { closeBoundSocket(); }

void ClosableServer::closeBoundSocket()
{
    const socket_t sock = svr_sock_.exchange(INVALID_SOCKET);
    if (sock != INVALID_SOCKET)
        ::close(sock);
}

void ClosableServer::raiseBacklog()
{
    const socket_t sock = svr_sock_;
    // The library's socket listens already: listening again only changes the length of its queue.
    if (sock != INVALID_SOCKET)
        ::listen(sock, largestListenBacklog());
}

bool ClosableServer::listenOnBoundSocket()
{
    const bool listened = listen_after_bind();
    // The library has closed the socket either way (stopped or failed accept), without forgetting it.
    svr_sock_ = INVALID_SOCKET;
    m_ended = true;
    return listened;
}

HttpServer::HttpServer(const std::string& serverName, const std::string& allowedOrigin)
    : m_ipv4Server(std::make_unique<ClosableServer>()),
      m_ipv6Server(std::make_unique<ClosableServer>()),
      m_allowedOrigin(allowedOrigin),
      m_serverName(serverName),
      m_eventHistory(std::make_shared<EventHistory>(true))
{
}

HttpServer::~HttpServer()
{
    for (const auto& [serverPointer, threadPointer] :
         {std::pair{m_ipv4Server.get(), &m_ipv4Thread}, std::pair{m_ipv6Server.get(), &m_ipv6Thread}}) {
        ClosableServer& server = *serverPointer;
        std::thread& thread = *threadPointer;
        if (thread.joinable()) {
            // The library stops only a running accept loop: a listener that has not yet begun to run
            // is stopped as soon as it does.
            while (!server.hasEnded()) {
                server.stop();
                if (m_port)
                    shutDownAcceptedConnections(*m_port);
                if (!server.hasEnded())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            thread.join();
        }
        server.closeBoundSocket();
    }
    addEvent(std::make_shared<ServerStoppedEventDesc>(m_serverName, IEventDesc::Success, serverAddress(kIpv4Host)));
    addEvent(std::make_shared<ServerStoppedEventDesc>(m_serverName, IEventDesc::Success, serverAddress(kIpv6Host)));
}

bool HttpServer::isOriginAllowed(const std::string& origin) const
{
    // An empty allowed origin allows nothing: browsers send no Origin on plain GETs of any page.
    return !m_allowedOrigin.empty() && origin == m_allowedOrigin;
}

void HttpServer::addCorsHeaders(const httplib::Request& request, httplib::Response& response) const
{
    if (!request.get_header_value("Access-Control-Request-Method").empty())
        response.set_header("Access-Control-Allow-Methods", "GET");
    const std::string requestHeaders = request.get_header_value("Access-Control-Request-Headers");
    if (!requestHeaders.empty())
        response.set_header("Access-Control-Allow-Headers", requestHeaders);
    response.set_header("Access-Control-Max-Age", "600");
    response.set_header("Vary", "Origin, Access-Control-Request-Method, Access-Control-Request-Headers");
    response.set_header("Access-Control-Allow-Origin", m_allowedOrigin);
}

void HttpServer::refuse(const httplib::Request& request, httplib::Response& response, bool preflight) const
{
    response.status = 403;
    const std::string origin = request.get_header_value("Origin");
    if (preflight) {
        addEvent(std::make_shared<PreflightWrongOriginEventDesc>(m_serverName, IEventDesc::Failure,
                                                                 requestAddress(request),
                                                                 ServerFailure::SecurityUnauthorizedAccess,
                                                                 HttpStatus::Forbidden, origin));
        return;
    }
    response.set_content("Forbidden", "text/plain");
    addEvent(std::make_shared<ResponseWrongOriginEventDesc>(m_serverName, IEventDesc::Failure, requestAddress(request),
                                                            ServerFailure::SecurityUnauthorizedAccess,
                                                            HttpStatus::Forbidden, origin));
}

std::string HttpServer::serverAddress(const char* host) const
{
    return m_port ? std::string(host) + ':' + std::to_string(*m_port) : std::string(host);
}

void HttpServer::addEvent(std::shared_ptr<const IEventDesc> event) const { m_eventHistory->addEvent(std::move(event)); }

void HttpServer::configureAllowOriginInPreflightForRoute(const std::string& route)
{
    const Handler preflight = [this](const httplib::Request& request, httplib::Response& response) {
        if (!isOriginAllowed(request.get_header_value("Origin"))) {
            refuse(request, response, true);
            return;
        }
        addCorsHeaders(request, response);
        response.status = 204;
        addEvent(std::make_shared<PreflightSuccessEventDesc>(m_serverName, IEventDesc::Success, requestAddress(request),
                                                             HttpStatus::NoContent));
    };
    const std::string pattern = literalPattern(route);
    m_ipv4Server->Options(pattern, preflight);
    m_ipv6Server->Options(pattern, preflight);
}

void HttpServer::addGetStaticContentRoute(const std::string& route, const std::string& contentType,
                                          const std::string& content, const RouteOptions& options)
{
    const auto slot = std::make_shared<RouteSlot>();
    slot->consumeOnlyOnSuccess = options.consumeOnlyOnSuccess;
    slot->consumedStatus = options.consumedStatus;

    // The slot holds both answers, so they capture it weakly; the dispatchers hold the slot.
    const std::weak_ptr<RouteSlot> weakSlot = slot;
    const auto consumedAnswer = std::make_shared<const Handler>(
        [this, weakSlot](const httplib::Request& request, httplib::Response& response) {
            const auto routeSlot = weakSlot.lock();
            if (!routeSlot)
                return;
            if (!isOriginAllowed(request.get_header_value("Origin"))) {
                refuse(request, response, false);
                return;
            }
            addCorsHeaders(request, response);
            response.status = routeSlot->consumedStatus;
            response.set_content("", "text/plain");
            addEvent(std::make_shared<ResponseConsumedEventDesc>(m_serverName, IEventDesc::Success,
                                                                 requestAddress(request),
                                                                 static_cast<HttpStatus>(routeSlot->consumedStatus)));
        });
    const bool consumable = options.consumable;
    const auto contentAnswer = std::make_shared<const Handler>(
        [this, weakSlot, consumedAnswer, consumable, content, contentType](const httplib::Request& request,
                                                                           httplib::Response& response) {
            const auto routeSlot = weakSlot.lock();
            if (!routeSlot)
                return;
            const bool allowed = isOriginAllowed(request.get_header_value("Origin"));
            // The answer that consumes the route is claimed before it is given, so that concurrent
            // requests never both receive the content.
            if (consumable) {
                const bool consumes = allowed || !routeSlot->consumeOnlyOnSuccess;
                bool expected = false;
                const bool taken = consumes ? !routeSlot->consumed.compare_exchange_strong(expected, true)
                                            : routeSlot->consumed.load();
                if (taken) {
                    (*consumedAnswer)(request, response);
                    return;
                }
                if (consumes)
                    routeSlot->handler.store(consumedAnswer);
            }
            if (allowed) {
                addCorsHeaders(request, response);
                response.set_content(content, contentType);
                response.status = content.empty() ? 204 : 200;
                addEvent(std::make_shared<ResponseSuccessEventDesc>(m_serverName, IEventDesc::Success,
                                                                    requestAddress(request),
                                                                    static_cast<HttpStatus>(response.status)));
            } else {
                refuse(request, response, false);
            }
        });
    slot->handler.store(contentAnswer);

    const Handler dispatcher = [slot](const httplib::Request& request, httplib::Response& response) {
        const std::shared_ptr<const Handler> handler = slot->handler.load();
        (*handler)(request, response);
    };
    const std::string pattern = literalPattern(route);
    m_ipv4Server->Get(pattern, dispatcher);
    m_ipv6Server->Get(pattern, dispatcher);
}

void HttpServer::addGetContentRoute(const std::string& route, std::shared_ptr<QByteArray> content,
                                    const std::string& contentType)
{
    const std::shared_ptr<const QByteArray> bytes = content ? std::move(content) : std::make_shared<QByteArray>();
    const Handler handler = [this, bytes, contentType](const httplib::Request& request, httplib::Response& response) {
        if (!isOriginAllowed(request.get_header_value("Origin"))) {
            refuse(request, response, false);
            return;
        }
        addCorsHeaders(request, response);
        const std::size_t size = static_cast<std::size_t>(bytes->size());
        switch (rangeAnswer(request.ranges, size)) {
        case RangeAnswer::NotSatisfiable:
            response.status = 416;
            response.set_header("Content-Range", "bytes */" + std::to_string(size));
            response.set_content(std::string(), contentType);
            addEvent(std::make_shared<ResponseFailureEventDesc>(m_serverName, IEventDesc::Failure,
                                                                requestAddress(request), ServerFailure::ContentNoData,
                                                                HttpStatus::RangeNotSatisfiable));
            return;
        case RangeAnswer::Whole:
            // A provider without a length is never cut to ranges.
            response.status = 200;
            response.set_chunked_content_provider(contentType, [bytes, size](std::size_t offset, httplib::DataSink& sink) {
                if (offset < size)
                    return sink.write(bytes->constData() + offset, size - offset);
                sink.done();
                return true;
            });
            break;
        case RangeAnswer::AsAsked:
            // The library never ends an answer whose content provider has nothing to give.
            if (size == 0)
                response.set_content(std::string(), contentType);
            else
                response.set_content_provider(
                    size, contentType, [bytes, size](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                        if (offset > size)
                            return false;
                        return sink.write(bytes->constData() + offset, std::min(length, size - offset));
                    });
            break;
        }
        addEvent(std::make_shared<ResponseSuccessEventDesc>(m_serverName, IEventDesc::Success, requestAddress(request),
                                                            request.ranges.empty() || response.status == 200
                                                                ? HttpStatus::OK
                                                                : HttpStatus::PartialContent));
    };
    const std::string pattern = literalPattern(route);
    m_ipv4Server->Get(pattern, handler);
    m_ipv6Server->Get(pattern, handler);
}

std::optional<int> HttpServer::reserveFreePortOnLocalhostFromRange(int firstPort, int lastPort)
{
    if (isRunning())
        throwAt<BaseException>(kServerSource, std::to_string(__LINE__), "reserveFreePortOnLocalhostFromRange",
                               "Once started it is not possible to reserve another port!");
    if (m_port)
        return m_port;
    m_ipv4Server->set_socket_options(hardenSocket);
    m_ipv6Server->set_socket_options(hardenSocket);
    // Only ports a socket can have.
    const int first = std::max(firstPort, kLowestPort);
    const int last = std::min(lastPort, kHighestPort);
    for (int port = first; port <= last; ++port) {
        if (m_ipv4Server->bind_to_port(kIpv4Host, port, 0) && m_ipv6Server->bind_to_port(kIpv6Host, port, 0)) {
            m_ipv4Server->raiseBacklog();
            m_ipv6Server->raiseBacklog();
            m_port = port;
            return m_port;
        }
        // A socket bound in this attempt would keep the skipped port occupied.
        m_ipv4Server->closeBoundSocket();
        m_ipv6Server->closeBoundSocket();
    }
    addEvent(std::make_shared<ServerControlFailureEventDesc>(m_serverName, IEventDesc::Failure, kIpv4Host,
                                                             ServerFailure::ProtocolNoFreePort));
    addEvent(std::make_shared<ServerControlFailureEventDesc>(m_serverName, IEventDesc::Failure, kIpv6Host,
                                                             ServerFailure::ProtocolNoFreePort));
    return std::nullopt;
}

bool HttpServer::startServerOnLocalhost()
{
    if (isRunning())
        return false;
    if (!m_port)
        throwAt<BaseException>(kServerSource, std::to_string(__LINE__), "startServerOnLocalhost",
                               "No port was reserved to start the server on.");
    // Listeners of an earlier start have ended: their sockets are gone, so there is nothing to restart.
    if (m_ipv4Thread.joinable() || m_ipv6Thread.joinable()) {
        joinListeners();
        return false;
    }
    m_ipv4Server->set_socket_options(hardenSocket);
    m_ipv6Server->set_socket_options(hardenSocket);

    const auto listen = [this](ClosableServer& server, const char* host) {
        if (!server.listenOnBoundSocket())
            addEvent(std::make_shared<ServerControlFailureEventDesc>(m_serverName, IEventDesc::Failure,
                                                                     serverAddress(host),
                                                                     ServerFailure::ProtocolListenFailed));
    };
    m_ipv4Thread = std::thread(listen, std::ref(*m_ipv4Server), kIpv4Host);
    m_ipv6Thread = std::thread(listen, std::ref(*m_ipv6Server), kIpv6Host);

    // Bounded: a listener that neither runs nor ends in time counts as failed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(START_WAIT_MILLISECONDS);
    for (ClosableServer* server : {m_ipv4Server.get(), m_ipv6Server.get()})
        while (!server->is_running() && !server->hasEnded() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const bool ipv4Running = m_ipv4Server->is_running();
    const bool ipv6Running = m_ipv6Server->is_running();
    if (ipv4Running)
        addEvent(std::make_shared<ServerStartedEventDesc>(m_serverName, IEventDesc::Success, serverAddress(kIpv4Host)));
    if (ipv6Running)
        addEvent(std::make_shared<ServerStartedEventDesc>(m_serverName, IEventDesc::Success, serverAddress(kIpv6Host)));
    return ipv4Running && ipv6Running;
}

void HttpServer::joinListeners()
{
    if (m_ipv4Thread.joinable() && m_ipv4Server->hasEnded())
        m_ipv4Thread.join();
    if (m_ipv6Thread.joinable() && m_ipv6Server->hasEnded())
        m_ipv6Thread.join();
}

bool HttpServer::isRunning() { return m_ipv4Server->is_running() || m_ipv6Server->is_running(); }

std::optional<int> HttpServer::getPort() { return m_port; }

const std::string& HttpServer::getServerName() { return m_serverName; }

EventHistory& HttpServer::eventHistory() const { return *m_eventHistory; }

EventHistory& HttpServer::_eventHistory() const { return *m_eventHistory; }

} // namespace JXV::network

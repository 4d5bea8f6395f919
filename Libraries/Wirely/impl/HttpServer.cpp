#include <Wirely/HttpServer.h>
#include <Wirely/ListenBacklog.h>

#include <Wirely/ServerEventDescs.h>
#include <Wirely/impl/ConnectionPool.h>

#include <Core/BaseException.h>
#include <Core/EventHistory.h>

#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string_view>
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

// How a request's Range header is answered for content of a size (RFC 9110, 14.2): a header of another
// unit or of another syntax is ignored; of a byte-range set the satisfiable ranges are kept, their last
// bytes cut to the content's end. One is answered alone (206), several with the whole content (200), and
// none at all with 416.
struct RangeAnswer
{
    enum class Kind { Whole, Part, NotSatisfiable };
    Kind kind = Kind::Whole;
    // The part's first and last byte.
    std::size_t first = 0;
    std::size_t last = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits to a number that stops at the largest one: a position past any content is as good as any other.
std::optional<std::size_t> positionOf(std::string_view digits)
{
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit))
        return std::nullopt;
    constexpr std::size_t largest = std::numeric_limits<std::size_t>::max();
    std::size_t value = 0;
    for (const char c : digits) {
        const auto digit = static_cast<std::size_t>(c - '0');
        value = value > (largest - digit) / 10 ? largest : value * 10 + digit;
    }
    return value;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// One range-spec: "first-", "first-last" or "-suffix"; nothing when it is not one, or names no byte of
// the content (then the second is false).
std::optional<std::pair<RangeAnswer, bool>> rangeSpec(std::string_view spec, std::size_t size)
{
    const std::size_t dash = spec.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const std::string_view firstText = spec.substr(0, dash);
    const std::string_view lastText = spec.substr(dash + 1);
    RangeAnswer part{RangeAnswer::Kind::Part};
    if (firstText.empty()) {
        const auto suffix = positionOf(lastText);
        if (!suffix)
            return std::nullopt;
        if (*suffix == 0 || size == 0)
            return std::pair{part, false};
        part.first = size - std::min(*suffix, size);
        part.last = size - 1;
        return std::pair{part, true};
    }
    const auto first = positionOf(firstText);
    const auto last = lastText.empty() ? std::optional<std::size_t>(std::numeric_limits<std::size_t>::max())
                                       : positionOf(lastText);
    if (!first || !last || *last < *first)
        return std::nullopt;
    if (*first >= size)
        return std::pair{part, false};
    part.first = *first;
    part.last = std::min(*last, size - 1);
    return std::pair{part, true};
}

RangeAnswer answerRange(std::string_view header, std::size_t size)
{
    const std::size_t equals = header.find('=');
    if (equals == std::string_view::npos)
        return {};
    const std::string_view unit = header.substr(0, equals);
    const bool bytes = unit.size() == 5 && std::equal(unit.begin(), unit.end(), "bytes", [](char a, char b) {
                           return std::tolower(static_cast<unsigned char>(a)) == b;
                       });
    if (!bytes)
        return {};
    std::optional<RangeAnswer> satisfiable;
    std::size_t satisfiableCount = 0;
    bool anySpec = false;
    std::string_view rest = header.substr(equals + 1);
    for (;;) {
        const std::size_t comma = rest.find(',');
        const std::string_view spec = trimmed(rest.substr(0, comma));
        // Empty list elements are skipped.
        if (!spec.empty()) {
            const auto range = rangeSpec(spec, size);
            if (!range)
                return {};
            anySpec = true;
            if (range->second) {
                satisfiable = range->first;
                ++satisfiableCount;
            }
        }
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    if (!anySpec)
        return {};
    if (satisfiableCount == 0)
        return {RangeAnswer::Kind::NotSatisfiable};
    return satisfiableCount == 1 ? *satisfiable : RangeAnswer{};
}

// The library cuts a 2xx answer to the ranges it parsed, each as written: one starting past the end
// gets a Content-Length near 2^64, several an answer in parts, even where a handler answers the whole.
// Ranges are answered here instead, from the header as sent, so the library's list is emptied. The
// request is the library's own object, which it hands to handlers by const reference.
void answerRangesHere(const httplib::Request& request)
{
    const_cast<httplib::Request&>(request).ranges.clear();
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

ClosableServer::ClosableServer()
{
    new_task_queue = [this] {
        auto* pool = new ConnectionPool(
            CPPHTTPLIB_THREAD_POOL_COUNT, [this](socket_t sock, std::size_t requestsLeft) { serve(sock, requestsLeft); },
            std::chrono::seconds(keep_alive_timeout_sec_), ConnectionPool::defaultMostIdle());
        m_pool = pool;
        return pool;
    };
}

ClosableServer::~ClosableServer() { closeBoundSocket(); }

bool ClosableServer::process_and_close_socket(socket_t sock)
{
    // The library writes an answer's head and body apart: on a kept-alive connection Nagle's rule would
    // hold the body until the client's delayed acknowledgement, some 40 ms for every small answer.
    const int yes = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
    serve(sock, keep_alive_max_count_);
    return true;
}

void ClosableServer::serve(socket_t sock, std::size_t requestsLeft)
{
    ConnectionStream stream(sock, std::chrono::seconds(read_timeout_sec_) + std::chrono::microseconds(read_timeout_usec_),
                            std::chrono::seconds(write_timeout_sec_) + std::chrono::microseconds(write_timeout_usec_));
    try {
        while (requestsLeft > 0 && svr_sock_ != INVALID_SOCKET) {
            if (!stream.hasInput()) {
                if (ConnectionPool* pool = m_pool) {
                    pool->park(sock, requestsLeft);
                    return;
                }
                break;
            }
            bool closed = false;
            if (!process_request(stream, requestsLeft == 1, closed, nullptr) || closed)
                break;
            --requestsLeft;
        }
    } catch (const std::exception&) {
        // A request the library could not answer ends its connection, not the process.
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

std::size_t ClosableServer::idleConnectionCount() const
{
    const ConnectionPool* pool = m_pool;
    return pool ? pool->idleCount() : 0;
}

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
    // The library has deleted the pool, and closed the socket either way (stopped or failed accept)
    // without forgetting it.
    m_pool = nullptr;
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
    // The library answers 416 to a Range header it cannot read before any route sees the request; such
    // a header is ignored instead, so the route answers as it does without one.
    const httplib::Server::HandlerWithResponse unreadRange = [this](const httplib::Request& request,
                                                                     httplib::Response& response) {
        if (response.status != 416 || response.has_header("Content-Range") ||
            (request.method != "GET" && request.method != "HEAD"))
            return httplib::Server::HandlerResponse::Unhandled;
        const auto route = m_getHandlers.find(request.path);
        answerRangesHere(request);
        try {
            if (route == m_getHandlers.end())
                response.status = 404;
            else
                route->second(request, response);
        } catch (const std::exception&) {
            response.status = 500;
        }
        return httplib::Server::HandlerResponse::Handled;
    };
    m_ipv4Server->set_error_handler(unreadRange);
    m_ipv6Server->set_error_handler(unreadRange);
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
        answerRangesHere(request);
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

    // A static text is always answered whole: a part of it would consume the route all the same.
    const Handler dispatcher = [slot](const httplib::Request& request, httplib::Response& response) {
        answerRangesHere(request);
        const std::shared_ptr<const Handler> handler = slot->handler.load();
        (*handler)(request, response);
    };
    addGetHandler(route, dispatcher);
}

void HttpServer::addGetHandler(const std::string& route, const Handler& handler)
{
    const std::string pattern = literalPattern(route);
    m_ipv4Server->Get(pattern, handler);
    m_ipv6Server->Get(pattern, handler);
    m_getHandlers.try_emplace(route, handler);
}

void HttpServer::addGetContentRoute(const std::string& route, std::shared_ptr<QByteArray> content,
                                    const std::string& contentType)
{
    const std::shared_ptr<const QByteArray> bytes = content ? std::move(content) : std::make_shared<QByteArray>();
    const Handler handler = [this, bytes, contentType](const httplib::Request& request, httplib::Response& response) {
        answerRangesHere(request);
        if (!isOriginAllowed(request.get_header_value("Origin"))) {
            refuse(request, response, false);
            return;
        }
        addCorsHeaders(request, response);
        const std::size_t size = static_cast<std::size_t>(bytes->size());
        const RangeAnswer answer = answerRange(request.get_header_value("Range"), size);
        if (answer.kind == RangeAnswer::Kind::NotSatisfiable) {
            response.status = 416;
            response.set_header("Content-Range", "bytes */" + std::to_string(size));
            response.set_content(std::string(), contentType);
            addEvent(std::make_shared<ResponseFailureEventDesc>(m_serverName, IEventDesc::Failure,
                                                                requestAddress(request), ServerFailure::ContentNoData,
                                                                HttpStatus::RangeNotSatisfiable));
            return;
        }
        const bool part = answer.kind == RangeAnswer::Kind::Part;
        const std::size_t first = part ? answer.first : 0;
        const std::size_t length = part ? answer.last - answer.first + 1 : size;
        response.status = part ? 206 : 200;
        if (part)
            response.set_header("Content-Range", "bytes " + std::to_string(answer.first) + '-' +
                                                     std::to_string(answer.last) + '/' + std::to_string(size));
        // The library never ends an answer whose content provider has nothing to give.
        if (length == 0)
            response.set_content(std::string(), contentType);
        else
            response.set_content_provider(
                length, contentType, [bytes, first, length](std::size_t offset, std::size_t count, httplib::DataSink& sink) {
                    if (offset > length)
                        return false;
                    return sink.write(bytes->constData() + first + offset, std::min(count, length - offset));
                });
        addEvent(std::make_shared<ResponseSuccessEventDesc>(m_serverName, IEventDesc::Success, requestAddress(request),
                                                            part ? HttpStatus::PartialContent : HttpStatus::OK));
    };
    addGetHandler(route, handler);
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

/*
 * Runs an HTTP server inside the test process and keeps a copy of each request that matches a
 * route, so that tests can check what was really sent. The constructor registers the routes, and
 * each handler is wrapped to record its request before it answers. Handlers run on the server's
 * threads while the test runs on its own, so one mutex guards the recorded list, the permits for
 * held requests and the stopping flag. A test typically sends to url(), waits until requestsTo()
 * shows the request, and calls release() when a held one may answer.
 */
#pragma once
// A loopback stand-in for the maker's services, answering on 32 threads of its own and recording every
// request it gets: /echo returns what it got, /status/{code} answers with that status, /hold waits until
// the test releases it, /slow drips its body a byte at a time, /bytes?n= sends n bytes of a fixed pattern,
// /headers?n= sends n extra reply headers and /api/v1/auth/token hands out a bearer token.

#include <Strata/tests/NetworkTestSupport.h>

#include <httplib.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace JXV::network::test {

// Byte i of every /bytes body.
inline char patternByte(std::size_t index) { return static_cast<char>('a' + index % 23); }

// Builds the body expected from /bytes?n=size with the same patternByte() as the server, so
// contents and digests can be compared directly. Index 22 gives 'w' and index 23 starts again at
// 'a'.
inline QByteArray patternBody(std::size_t size)
{
    // The bytes need no initial value because the loop writes every one of them.
    QByteArray body(static_cast<int>(size), Qt::Uninitialized);
    char* bytes = body.data();
    for (std::size_t index = 0; index < size; ++index)
        bytes[index] = patternByte(index);
    return body;
}

inline QString md5Hex(const QByteArray& bytes)
{
    // toHex() yields 32 lower-case digits.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

class FakeService
{
public:
    // Holds copies, so an entry stays valid after the server has dropped the request it came from.
    struct Recorded
    {
        std::string method;
        std::string path;
        // A multimap, because a header name may occur more than once.
        std::multimap<std::string, std::string> headers;
        std::string body;
        // Query and form parameters, decoded.
        std::multimap<std::string, std::string> params;
        // Multipart parts by name: their contents and file names.
        std::map<std::string, std::pair<std::string, std::string>> parts;

        // Walks the list because the keys are ordered by exact spelling, and a lookup of X-Caller
        // would miss x-caller. Returns the first match, or an empty string, so a missing header
        // looks the same as an empty one.
        std::string header(const std::string& name) const
        {
            for (const auto& [key, value] : headers)
                if (caseInsensitiveEqual(key, name))
                    return value;
            return {};
        }
    };

    // Each waiting /hold and each running /slow occupies a thread, so fewer than 32 of them may be
    // open at once if other routes are still to answer.
    static constexpr int kThreads = 32;
    // The longest any hold or drip lasts, so a failing test never leaves a thread behind for good.
    static constexpr int kLongestWaitSeconds = 60;
    // 64 shifted left by 20 is 67108864 bytes, or 64 MiB.
    static constexpr std::size_t kLongestBody = std::size_t(64) << 20;
    static constexpr std::size_t kMostHeaders = 200000;

    // Read by a server thread without the lock, so change it only while no token request is under
    // way. It goes into the JSON unescaped and must not contain quotes or backslashes.
    std::string accessToken = "at-fake-token";

    FakeService()
        : m_server([this](httplib::Server& server) {
            // The server takes ownership of the pool returned here.
            server.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
            // Sends small writes at once instead of gathering them, which the single bytes of
            // /slow rely on.
            server.set_tcp_nodelay(true);
            addRoutes(server);
        })
    {
    }
    // The route handlers capture this object's address, so it must not be copied or moved.
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;
    // Lets every hold and drip end before the server stops.
    ~FakeService()
    {
        {
            // Setting the flag under the lock keeps a /hold that has just tested its condition
            // from missing the wake-up.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_released.notify_all();
    }

    QString url(const QString& path) const { return m_server.url(path); }

    // Lets count waiting (or future) /hold requests answer.
    void release(int count)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Permits add up and each /hold takes one. With nine waiting, release(2) lets two
            // answer and seven wait on.
            m_permits += count;
        }
        // Wakes all waiters, since count may be above one. Those that find no permit left go back
        // to sleep.
        m_released.notify_all();
    }

    // Returns a copy, so a test can walk the list while server threads add to it.
    std::vector<Recorded> requests() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

    std::vector<Recorded> requestsTo(const std::string& path) const
    {
        // The path is compared without its query, so /hold?n=10 is found under "/hold". Matches
        // keep the order in which they were recorded.
        std::vector<Recorded> found;
        for (const Recorded& request : requests())
            if (request.path == path)
                found.push_back(request);
        return found;
    }

private:
    static bool caseInsensitiveEqual(const std::string& a, const std::string& b)
    {
        // The sizes are compared first because std::equal reads as many characters from b as a
        // has.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // std::tolower() is undefined for negative values, which a plain char may hold,
                   // hence the casts.
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    }

    // A missing parameter counts as 0 and a large one is cut to the limit: n=300000 for /headers
    // gives 200000. Text that does not start with a number makes std::stoull() throw.
    static std::size_t sizeParameter(const httplib::Request& request, const char* name, std::size_t largest)
    {
        if (!request.has_param(name))
            return 0;
        return std::min<std::size_t>(std::stoull(request.get_param_value(name)), largest);
    }

    void record(const httplib::Request& request)
    {
        // The copy is made before the lock is taken, so a large body does not hold up other
        // threads. If a part name repeats, the last part wins.
        Recorded recorded{request.method, request.path, {}, request.body, {}, {}};
        for (const auto& [name, value] : request.params)
            recorded.params.emplace(name, value);
        for (const auto& [name, value] : request.headers)
            recorded.headers.emplace(name, value);
        for (const auto& [name, file] : request.files)
            recorded.parts[name] = {file.content, file.filename};
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(std::move(recorded));
    }

    // The handler, after the request is recorded: a test sees it as soon as the server has read it.
    template <class Handler>
    httplib::Server::Handler recorded(Handler handler)
    {
        // The handler is captured by value because the route lives on after addRoutes() has
        // returned.
        return [this, handler](const httplib::Request& request, httplib::Response& response) {
            record(request);
            handler(request, response);
        };
    }

    void addRoutes(httplib::Server& server)
    {
        const auto echo = [](const httplib::Request& request, httplib::Response& response) {
            response.set_header("X-Fake", "echo");
            // A request without a body is answered with its method, which is why a plain GET
            // yields "GET".
            response.set_content(request.body.empty() ? request.method : request.body, "text/plain");
        };
        server.Get("/echo", recorded(echo));
        server.Post("/echo", recorded(echo));
        server.Put("/echo", recorded(echo));
        server.Patch("/echo", recorded(echo));
        server.Delete("/echo", recorded(echo));

        // Exactly three digits match, and they become both the status and the text: /status/404
        // answers 404 with "status 404".
        server.Get(R"(/status/(\d{3}))", recorded([](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            response.set_header("X-Fake", "status");
            response.set_content("status " + std::string(request.matches[1]), "text/plain");
        }));

        server.Get("/hold", recorded([this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The condition is tested before sleeping, so a permit granted earlier lets the
            // request through at once. The lock is given up while waiting.
            m_released.wait_for(lock, std::chrono::seconds(kLongestWaitSeconds),
                                [this] { return m_permits > 0 || m_stopping; });
            // The wait may also end by stopping or by the time limit, with no permit to take. The
            // test keeps the count from going below zero, and the reply is sent in each case.
            if (m_permits > 0)
                --m_permits;
            response.set_content("released", "text/plain");
        }));

        server.Get("/slow", recorded([this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream", [this](std::size_t offset,
                                                                                      httplib::DataSink& sink) {
                // One byte every 50 ms, for at most the longest wait.
                if (offset >= std::size_t(kLongestWaitSeconds) * 20 || stopping() || !sink.is_writable()) {
                    // Ends the chunked body normally after 60 * 20 = 1200 bytes, or earlier when
                    // the service stops or the connection can no longer be written to.
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return sink.write("x", 1);
            });
        }));

        server.Get("/bytes", recorded([](const httplib::Request& request, httplib::Response& response) {
            const std::size_t size = sizeParameter(request, "n", kLongestBody);
            // Size 0 is answered here, so the provider below always has bytes to send.
            if (size == 0) {
                response.set_content("", "application/octet-stream");
                return;
            }
            response.set_content_provider(size, "application/octet-stream",
                                          [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                              // The provider is called again with a higher offset
                                              // until the full size is sent, so even the largest
                                              // body needs no more than 64 KiB here at a time.
                                              std::string chunk(std::min<std::size_t>(length, 64 * 1024), '\0');
                                              // Counting from offset keeps the pattern unbroken
                                              // between chunks: a chunk at offset 65536 starts
                                              // with 65536 % 23 = 9, which is 'j'.
                                              for (std::size_t index = 0; index < chunk.size(); ++index)
                                                  chunk[index] = patternByte(offset + index);
                                              return sink.write(chunk.data(), chunk.size());
                                          });
        }));

        server.Get("/headers", recorded([](const httplib::Request& request, httplib::Response& response) {
            const std::size_t count = sizeParameter(request, "n", kMostHeaders);
            for (std::size_t index = 0; index < count; ++index)
                response.set_header("X-Many-" + std::to_string(index), "v");
            response.set_content("many headers", "text/plain");
        }));

        server.Post("/api/v1/auth/token", recorded([this](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"access_token":")" + accessToken +
                                     R"(","token_type":"Bearer","refresh_token":"rt-fake","expires_in":3600})",
                                 "application/json");
        }));
    }

    // Takes the lock itself, so it must not be called with m_mutex held. The condition in /hold
    // therefore reads m_stopping directly.
    bool stopping() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_stopping;
    }

    // Mutable so that the const readers can lock it.
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    // Replies that /hold may still give, guarded by m_mutex.
    int m_permits = 0;
    bool m_stopping = false;
    std::vector<Recorded> m_requests;
    // Last: it serves from its construction on, and stops first.
    StrataTesting::LoopbackServer m_server;
};

} // namespace JXV::network::test

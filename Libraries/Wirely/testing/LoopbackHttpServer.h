// Test support: a cpp-httplib server on 127.0.0.1 and a free port for tests and benchmarks.
#pragma once
// A cpp-httplib server on 127.0.0.1 for tests and benchmarks: a free port, its own threads, stopped
// and joined when it goes. Header only; the target links cpp-httplib (Wirely brings it).

#include <Wirely/ListenBacklog.h>

#include <httplib.h>

#include <sys/socket.h>
#include <unistd.h>

#include <QString>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace JXV::network {

class LoopbackHttpServer
{
public:
    // How many connections the bound socket queues: the library's own 5, or the system's largest, as
    // the project's server asks for.
    enum class Backlog
    {
        Library,
        Largest
    };

    // setUp gives the server its routes and settings before it binds (a socket setting such as
    // TCP_NODELAY is taken at the bind); a route that needs the port asks port() when it answers.
    explicit LoopbackHttpServer(const std::function<void(httplib::Server&)>& setUp, Backlog backlog = Backlog::Library)
    {
        setUp(m_server);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0)
            throw std::runtime_error("no loopback port");
        if (backlog == Backlog::Largest)
            m_server.listenAgain(largestListenBacklog());
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
    ~LoopbackHttpServer()
    {
        m_server.stop();
        m_thread.join();
    }

    int port() const { return m_port; }
    // "http://127.0.0.1:" and the port; url adds a path.
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    QString url(const QString& path) const { return QString::fromStdString(base()) + path; }

private:
    // The library's server, whose bound socket may listen again with another backlog.
    class Server : public httplib::Server
    {
    public:
        // The library closes a bound socket only when its accept loop stops: a failure closes it here.
        void listenAgain(int backlog)
        {
            if (::listen(svr_sock_, backlog) == 0)
                return;
            ::close(svr_sock_.exchange(INVALID_SOCKET));
            throw std::runtime_error("the loopback server's backlog could not be raised");
        }
    };

    Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

// Answers with bytes that outlive the server, handed out in writes of at most 1 MiB as a large
// download streams.
inline void setStreamedContent(httplib::Response& response, const std::string& bytes, const char* type)
{
    response.set_content_provider(bytes.size(), type,
                                  [&bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      const std::size_t chunk = std::min<std::size_t>(length, 1 << 20);
                                      return sink.write(bytes.data() + offset, chunk);
                                  });
}

} // namespace JXV::network

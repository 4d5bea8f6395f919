/*
 * Takes form posts from a client under test and keeps them for later inspection. The constructor
 * opens a listening socket and starts one thread, which accepts a connection, reads until the
 * announced body length has arrived, stores the request and sends the reply. The test reads the
 * stored requests from its own thread, so the list is guarded by a mutex. Destruction stops the
 * accept loop and joins the thread before the members go away.
 */
#pragma once
// A bare loopback HTTP endpoint that keeps the bytes of each request exactly as they came, so a form can
// be handed to another parser. One connection at a time, each answered with the JSON the test's function
// picks for the body and closed; every read waits at most five seconds.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <QString>

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace JXV::printery::test {

class RawFormCapture
{
public:
    struct Captured
    {
        std::string headers;
        std::string body;
        // The name must be given in lower case, because only the stored headers are lowered for
        // the search. The value keeps its original case, and a header that is absent gives an
        // empty string.
        std::string header(const std::string& name) const
        {
            std::string lower = headers;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The leading line break ties the match to the start of a line, so "length" does not
            // match inside "content-length". The request line comes first, so even the first
            // header has a break before it.
            const auto at = lower.find("\r\n" + name + ":");
            if (at == std::string::npos)
                return {};
            auto from = at + name.size() + 3;
            while (from < headers.size() && headers[from] == ' ')
                ++from;
            return headers.substr(from, headers.find("\r\n", from) - from);
        }
    };

    // 16 times 2^20, that is 16777216 bytes. It is checked before each read, so the last read may
    // go past it.
    static constexpr std::size_t kLargestRequest = std::size_t(16) << 20;

    explicit RawFormCapture(std::function<std::string(const std::string& body)> reply) : m_reply(std::move(reply))
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The port stays 0, which lets the system choose a free one; getsockname then reads it
        // back into the same structure.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_socket, 8) != 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback port");
        m_port = ntohs(address.sin_port);
        // Started last, when the socket listens and the port is known.
        m_thread = std::thread([this] { serve(); });
    }
    RawFormCapture(const RawFormCapture&) = delete;
    RawFormCapture& operator=(const RawFormCapture&) = delete;
    ~RawFormCapture()
    {
        // Set before the socket is shut down, so the loop sees it once a connection in progress
        // has been answered.
        m_stopping = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    std::vector<Captured> captured() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_captured;
    }

private:
    void serve()
    {
        while (!m_stopping) {
            const int connection = ::accept(m_socket, nullptr, nullptr);
            if (connection < 0)
                return;
            // The limit holds for each read, not for the request. A read that times out drops the
            // connection with no reply and nothing stored.
            timeval wait{5, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
            answer(connection);
            ::close(connection);
        }
    }

    void answer(int connection)
    {
        std::string request;
        char buffer[65536];
        std::size_t headerEnd = std::string::npos;
        std::size_t expected = 0;
        while (request.size() < kLargestRequest) {
            const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
            if (got <= 0)
                return;
            request.append(buffer, static_cast<std::size_t>(got));
            // The whole text is searched again after each read, since the blank line may be split
            // between two of them.
            if (headerEnd == std::string::npos && (headerEnd = request.find("\r\n\r\n")) != std::string::npos) {
                // Two bytes past the match keep the last header's line break, which header() needs
                // to find the end of its value.
                Captured probe{request.substr(0, headerEnd + 2), {}};
                // The "0" in front turns a missing length into 0 and leaves "20" as 20. With the
                // blank line at 100, a 20-byte body is complete at 124 bytes.
                expected = headerEnd + 4 + std::stoull("0" + probe.header("content-length"));
            }
            if (headerEnd != std::string::npos && request.size() >= expected)
                break;
        }
        if (headerEnd == std::string::npos)
            return;
        Captured captured{request.substr(0, headerEnd + 2), request.substr(headerEnd + 4)};
        // Runs on the serving thread and outside the lock, so the function may itself call
        // captured().
        const std::string json = m_reply(captured.body);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Stored before the reply is sent, so a client that has its answer can already find
            // its request in captured().
            m_captured.push_back(std::move(captured));
        }
        const std::string response = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                     std::to_string(json.size()) + "\r\nConnection: close\r\n\r\n" + json;
        ::send(connection, response.data(), response.size(), MSG_NOSIGNAL);
    }

    std::function<std::string(const std::string&)> m_reply;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    // Mutable so that the const captured() can lock it.
    mutable std::mutex m_mutex;
    std::vector<Captured> m_captured;
    std::thread m_thread;
};

} // namespace JXV::printery::test

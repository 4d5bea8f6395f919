#pragma once

#include <Wirely/ServerEventDescs.h>
#include <Wirely/HttpServer.h>

#include <Core/EventHistory.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace JXV::network::testing {

inline const std::string kOrigin = "https://app.example.test";

// The hosts with a LISTEN socket on port, from the kernel's tables ("127.0.0.1", "::1", or the raw
// hexadecimal address of any other).
inline std::multiset<std::string> listeningHosts(int port)
{
    std::multiset<std::string> hosts;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            const std::size_t colon = local.find(':');
            if (state != "0A" || colon == std::string::npos ||
                std::stoi(local.substr(colon + 1), nullptr, 16) != port)
                continue;
            const std::string address = local.substr(0, colon);
            if (address == "0100007F")
                hosts.insert("127.0.0.1");
            else if (address == "00000000000000000000000001000000")
                hosts.insert("::1");
            else
                hosts.insert(address);
        }
    }
    return hosts;
}

// The loopback host of one family, with a port.
struct LoopbackAddress
{
    sockaddr_storage address{};
    socklen_t length = 0;

    LoopbackAddress(bool ipv6, int port)
    {
        if (ipv6) {
            auto& in6 = reinterpret_cast<sockaddr_in6&>(address);
            in6.sin6_family = AF_INET6;
            in6.sin6_port = htons(static_cast<uint16_t>(port));
            in6.sin6_addr = in6addr_loopback;
            length = sizeof(sockaddr_in6);
        } else {
            auto& in4 = reinterpret_cast<sockaddr_in&>(address);
            in4.sin_family = AF_INET;
            in4.sin_port = htons(static_cast<uint16_t>(port));
            in4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            length = sizeof(sockaddr_in);
        }
    }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address); }
};

// A socket of the test's own listening on one loopback host. It reuses the address, as the server does,
// so a port an earlier test left in TIME_WAIT is held all the same.
class HeldPort
{
public:
    HeldPort(bool ipv6, int port)
    {
        m_socket = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        if (ipv6)
            setsockopt(m_socket, IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof(yes));
        const LoopbackAddress address(ipv6, port);
        m_held = ::bind(m_socket, address.get(), address.length) == 0 && ::listen(m_socket, 4) == 0;
    }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    ~HeldPort() { ::close(m_socket); }
    bool held() const { return m_held; }

private:
    int m_socket = -1;
    bool m_held = false;
};

// A plain connection of the test's own to a loopback port, for connections held open and idle. Reads
// wait at most 20 s, so a server that never answers fails the test instead of hanging it.
class RawConnection
{
public:
    RawConnection(bool ipv6, int port)
    {
        m_socket = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
        const timeval wait{20, 0};
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
        const LoopbackAddress address(ipv6, port);
        m_connected = ::connect(m_socket, address.get(), address.length) == 0;
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    ~RawConnection() { ::close(m_socket); }

    bool connected() const { return m_connected; }

    bool send(const std::string& bytes)
    {
        return ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    // The status of the next response, read with its Content-Length body; 0 when none arrives whole.
    int readResponse()
    {
        std::size_t headEnd;
        while ((headEnd = m_pending.find("\r\n\r\n")) == std::string::npos)
            if (!receive())
                return 0;
        const std::string head = m_pending.substr(0, headEnd);
        std::size_t length = 0;
        const std::size_t field = head.find("Content-Length: ");
        if (field != std::string::npos)
            length = std::stoul(head.substr(field + 16));
        while (m_pending.size() < headEnd + 4 + length)
            if (!receive())
                return 0;
        m_pending.erase(0, headEnd + 4 + length);
        return head.starts_with("HTTP/1.1 ") ? std::stoi(head.substr(9, 3)) : 0;
    }

    // Whether the server has closed the connection (the next read ends without a byte).
    bool closedByServer()
    {
        char byte = 0;
        return ::recv(m_socket, &byte, 1, 0) == 0;
    }

private:
    bool receive()
    {
        char buffer[4096];
        const ssize_t received = ::recv(m_socket, buffer, sizeof(buffer), 0);
        if (received <= 0)
            return false;
        m_pending.append(buffer, static_cast<std::size_t>(received));
        return true;
    }

    int m_socket = -1;
    bool m_connected = false;
    std::string m_pending;
};

// Every event the server recorded of one class.
template <class Event>
std::vector<std::shared_ptr<const Event>> eventsOf(const EventHistory& history)
{
    std::vector<std::shared_ptr<const Event>> found;
    for (const auto& event : history.events())
        if (auto typed = std::dynamic_pointer_cast<const Event>(event))
            found.push_back(typed);
    return found;
}

inline std::vector<std::string> typesOf(const EventHistory& history)
{
    std::vector<std::string> types;
    for (const auto& event : history.events())
        types.push_back(event->type());
    return types;
}

inline std::vector<QString> detailsOf(const EventHistory& history)
{
    std::vector<QString> texts;
    for (const auto& event : history.events())
        texts.push_back(dynamic_cast<const AbstractNetworkEventDesc&>(*event).details());
    return texts;
}

inline std::unique_ptr<httplib::Client> clientFor(bool ipv6, int port)
{
    auto client = std::make_unique<httplib::Client>(ipv6 ? "::1" : "127.0.0.1", port);
    client->set_connection_timeout(5);
    client->set_read_timeout(10);
    return client;
}

} // namespace JXV::network::testing

#pragma once

#include <Wirely/ServerEventDescs.h>
#include <Wirely/HttpServer.h>

#include <Core/EventHistory.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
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
        if (ipv6) {
            setsockopt(m_socket, IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof(yes));
            sockaddr_in6 address{};
            address.sin6_family = AF_INET6;
            address.sin6_port = htons(static_cast<uint16_t>(port));
            address.sin6_addr = in6addr_loopback;
            m_held = ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        } else {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            m_held = ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        }
        m_held = m_held && ::listen(m_socket, 4) == 0;
    }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    ~HeldPort() { ::close(m_socket); }
    bool held() const { return m_held; }

private:
    int m_socket = -1;
    bool m_held = false;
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

#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/tcp.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

using namespace JXV;
using namespace JXV::network;
using namespace JXV::network::testing;

namespace {

// This binary's own ports, apart from every other test program's.
constexpr int kFirstPort = 47500;
constexpr int kLastPort = 47539;

using Hosts = std::multiset<std::string>;
const Hosts kBoth = {"127.0.0.1", "::1"};

// The first port of the range that nothing listens on, on either host, with the next one also free.
int freeBase()
{
    for (int port = kFirstPort; port + 2 <= kLastPort; ++port)
        if (listeningHosts(port).empty() && listeningHosts(port + 1).empty() && listeningHosts(port + 2).empty())
            return port;
    ADD_FAILURE() << "no free ports in the test's range";
    return kFirstPort;
}

TEST(HttpServerPortTest, BindsOnlyBothLoopbackHosts)
{
    const int base = freeBase();
    HttpServer server("S", kOrigin);
    ASSERT_EQ(server.reserveFreePortOnLocalhostFromRange(base, kLastPort), base);
    EXPECT_EQ(listeningHosts(base), kBoth);
    ASSERT_TRUE(server.startServerOnLocalhost());
    EXPECT_EQ(listeningHosts(base), kBoth);
    // A second reservation keeps the port, whatever the range.
    HttpServer second("T", kOrigin);
    EXPECT_EQ(second.reserveFreePortOnLocalhostFromRange(base, kLastPort), base + 1);
    EXPECT_EQ(second.reserveFreePortOnLocalhostFromRange(1, 2), base + 1);
}

TEST(HttpServerPortTest, SkipsPortsTakenOnEitherHost)
{
    for (const bool heldOnIpv6 : {false, true}) {
        SCOPED_TRACE(heldOnIpv6 ? "held on ::1" : "held on 127.0.0.1");
        const int base = freeBase();
        const HeldPort held(heldOnIpv6, base);
        ASSERT_TRUE(held.held());
        {
            HttpServer server("S", kOrigin);
            EXPECT_EQ(server.reserveFreePortOnLocalhostFromRange(base, kLastPort), base + 1);
            // Nothing of the server's stays on the skipped port.
            EXPECT_EQ(listeningHosts(base), Hosts{heldOnIpv6 ? "::1" : "127.0.0.1"});
            EXPECT_EQ(listeningHosts(base + 1), kBoth);
        }
        // Reserved, never started, destroyed: no socket left.
        EXPECT_TRUE(listeningHosts(base + 1).empty());
    }
}

TEST(HttpServerPortTest, EmptyOrImpossibleRangesFindNothing)
{
    const std::vector<std::pair<int, int>> ranges = {{kLastPort, kFirstPort}, {70000, 70010}, {-10, 0}};
    for (const auto& [first, last] : ranges) {
        HttpServer server("S", kOrigin);
        EXPECT_FALSE(server.reserveFreePortOnLocalhostFromRange(first, last)) << first << ".." << last;
        EXPECT_FALSE(server.getPort());
        EXPECT_EQ(detailsOf(server.eventHistory()),
                  (std::vector<QString>{"'127.0.0.1' | ServerFailure: ProtocolNoFreePort",
                                        "'::1' | ServerFailure: ProtocolNoFreePort"}));
    }
}

// The backlog of each loopback socket listening on port, as the kernel's socket diagnostics report it
// (what ss shows as Send-Q), IPv4 first.
std::vector<unsigned> listenBacklogs(int port)
{
    std::vector<unsigned> backlogs;
    for (const int family : {AF_INET, AF_INET6}) {
        const int sock = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
        if (sock < 0) {
            ADD_FAILURE() << "no socket diagnostics";
            return backlogs;
        }
        struct
        {
            nlmsghdr header;
            inet_diag_req_v2 request;
        } message{};
        message.header.nlmsg_len = sizeof(message);
        message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
        message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
        message.request.sdiag_family = static_cast<__u8>(family);
        message.request.sdiag_protocol = IPPROTO_TCP;
        message.request.idiag_states = 1u << TCP_LISTEN;
        if (::send(sock, &message, sizeof(message), 0) != static_cast<ssize_t>(sizeof(message)))
            ADD_FAILURE() << "the diagnostics request was not sent";
        bool done = false;
        // Bounded: a dump ends with NLMSG_DONE; the count stops a kernel that never says so.
        for (int reads = 0; !done && reads < 10000; ++reads) {
            alignas(nlmsghdr) char buffer[32768];
            ssize_t length = ::recv(sock, buffer, sizeof(buffer), 0);
            if (length <= 0)
                break;
            for (auto* header = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(header, length);
                 header = NLMSG_NEXT(header, length)) {
                if (header->nlmsg_type == NLMSG_DONE || header->nlmsg_type == NLMSG_ERROR) {
                    done = true;
                    break;
                }
                const auto* socketInfo = static_cast<const inet_diag_msg*>(NLMSG_DATA(header));
                if (ntohs(socketInfo->id.idiag_sport) == port)
                    backlogs.push_back(socketInfo->idiag_wqueue);
            }
        }
        ::close(sock);
    }
    return backlogs;
}

// Fifty clients at once must not overflow the queue of connections waiting to be accepted: the
// kernel drops what does not fit, and each dropped client waits a second or more to try again.
TEST(HttpServerPortTest, ListensWithTheSystemsLargestBacklog)
{
    int limit = SOMAXCONN;
    std::ifstream("/proc/sys/net/core/somaxconn") >> limit;
    const int base = freeBase();
    HttpServer server("S", kOrigin);
    ASSERT_EQ(server.reserveFreePortOnLocalhostFromRange(base, kLastPort), base);
    EXPECT_EQ(listenBacklogs(base), (std::vector<unsigned>(2, static_cast<unsigned>(limit))));
    ASSERT_TRUE(server.startServerOnLocalhost());
    EXPECT_EQ(listenBacklogs(base), (std::vector<unsigned>(2, static_cast<unsigned>(limit))));
    EXPECT_GT(limit, 50);
}

// The listening socket of this process on 127.0.0.1:port, found among its open files.
int ownListeningSocket(int port)
{
    DIR* directory = opendir("/proc/self/fd");
    int found = -1;
    while (dirent* entry = readdir(directory)) {
        const int fd = std::atoi(entry->d_name);
        sockaddr_in address{};
        socklen_t length = sizeof(address);
        int listening = 0;
        socklen_t optionLength = sizeof(listening);
        if (fd > 2 && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
            address.sin_family == AF_INET && ntohs(address.sin_port) == port &&
            getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &optionLength) == 0 && listening)
            found = fd;
    }
    closedir(directory);
    return found;
}

// A listener whose accept fails reports it from its thread and ends; the other runs on until the
// server is destroyed. (The library marks a listener running before its first accept, so whether the
// start still saw it running is a race; the outcome after the failure is not.)
TEST(HttpServerPortTest, FailedListenerEndsAlone)
{
    const int base = freeBase();
    std::vector<std::string> types;
    {
        HttpServer server("S", kOrigin);
        ASSERT_EQ(server.reserveFreePortOnLocalhostFromRange(base, kLastPort), base);
        const int fd = ownListeningSocket(base);
        ASSERT_GE(fd, 0);
        ::shutdown(fd, SHUT_RDWR); // accept now fails at once
        server.startServerOnLocalhost();
        std::vector<std::shared_ptr<const ServerControlFailureEventDesc>> failures;
        for (int poll = 0; poll < 10000 && failures.empty(); ++poll) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            failures = eventsOf<ServerControlFailureEventDesc>(server.eventHistory());
        }
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0]->details(),
                  "'127.0.0.1:" + QString::number(base) + "' | ServerFailure: ProtocolListenFailed");
        EXPECT_TRUE(server.isRunning()); // the IPv6 listener runs on
        EXPECT_FALSE(server.startServerOnLocalhost());
        const auto started = eventsOf<ServerStartedEventDesc>(server.eventHistory());
        ASSERT_FALSE(started.empty());
        EXPECT_EQ(started.back()->address, "::1:" + std::to_string(base));
        EXPECT_EQ(listeningHosts(base), Hosts{"::1"});
        auto connection = server.eventHistory().eventAddedSignal().connect(
            [&types](const EventHistory::EventPtr& event) { types.push_back(event->type()); });
    }
    EXPECT_EQ(types, (std::vector<std::string>{"ServerStoppedEventDesc", "ServerStoppedEventDesc"}));
    EXPECT_TRUE(listeningHosts(base).empty());
}

} // namespace

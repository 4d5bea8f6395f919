#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <chrono>
#include <cstdlib>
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

#include "GlimpsoTestSupport.h"

#include "server/ServerTestSupport.h"

#include <Wirely/HttpServer.h>

#include <Core/BaseException.h>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::glimpso;
using namespace JXV::glimpso::testing;
using JXV::network::testing::listeningHosts;

namespace {

std::unique_ptr<GlimpsoServer> makeServer()
{
    return std::make_unique<GlimpsoServer>(
        std::make_shared<network::HttpServer>(GlimpsoServer::s_serverName, GlimpsoServer::s_zaptHost),
        std::make_shared<FakeTimerFactory>());
}

// The first port of the preview range with nothing listening on either host.
std::optional<int> firstFreePort(int from = GlimpsoServer::FIRST_PORT)
{
    for (int port = from; port <= GlimpsoServer::LAST_PORT; ++port)
        if (listeningHosts(port).empty())
            return port;
    return std::nullopt;
}

TEST(GlimpsoServerPortTest, APortTakenOnOneHostIsSkipped)
{
    const bool ipv6 = hasIpv6Loopback();
    for (const bool heldOnIpv6 : {false, true}) {
        SCOPED_TRACE(heldOnIpv6 ? "taken on ::1" : "taken on 127.0.0.1");
        if (heldOnIpv6 && !ipv6) {
            std::cout << "[  SKIPPED ] no IPv6 loopback address here: the ::1 case is left out\n";
            continue;
        }
        const auto taken = firstFreePort();
        ASSERT_TRUE(taken);
        const auto next = firstFreePort(*taken + 1);
        ASSERT_TRUE(next);
        const HeldPort held(heldOnIpv6, *taken);
        ASSERT_TRUE(held.held());
        auto server = makeServer();
        server->start();
        // Other servers of the machine may take or free ports of the range meanwhile: whatever the server
        // picks, it is not the port held on one host, and it answers on both.
        const auto port = server->getPort();
        ASSERT_TRUE(port);
        EXPECT_NE(*port, *taken);
        const auto ping = get("127.0.0.1", *port, "/ping");
        ASSERT_TRUE(ping) << "no answer on 127.0.0.1:" << *port;
        EXPECT_EQ(ping->status, 200);
        if (ipv6) {
            const auto finished = get("::1", *port, "/download-finished");
            ASSERT_TRUE(finished) << "no answer on [::1]:" << *port;
            EXPECT_EQ(finished->status, 200);
        }
    }
}

TEST(GlimpsoServerPortTest, NoFreePortInTheRangeFailsTheStart)
{
    // Every port of the range taken, on 127.0.0.1 (a port somebody else holds is taken as well).
    auto held = holdThePreviewRange();
    auto httpServer = std::make_shared<network::HttpServer>(GlimpsoServer::s_serverName, GlimpsoServer::s_zaptHost);
    GlimpsoServer server(httpServer, std::make_shared<FakeTimerFactory>());
    try {
        server.start();
        FAIL() << "the start succeeded without a free port";
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.what(), "Could not find free port.");
        EXPECT_EQ(error.sourceFile(), "Libraries/Glimpso/impl/GlimpsoServer");
        EXPECT_EQ(error.sourceLine(), "98");
        EXPECT_EQ(error.functionName(), "start");
    }
    EXPECT_FALSE(server.getPort());
    EXPECT_FALSE(httpServer->isRunning());
    // Released, the range is usable again.
    held.clear();
    auto later = makeServer();
    later->start();
    EXPECT_TRUE(later->getPort());
}

} // namespace

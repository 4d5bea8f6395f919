/*
 * Runs a preview server against real HTTP requests on loopback and checks both the answers and the
 * ping, finish and abort signals that follow. Most tests use StartedServer, which connects its
 * counters and adds the data routes before it starts the server. A request alone does not move the
 * counters: get() changes the route state, and a later poll() fires the fake timer that turns this
 * state into a signal. Tests that need a check without the timer call checkState() on the server
 * directly. The last tests build the server themselves or drop handles early, to cover real
 * timers, a second start and lifetimes.
 */
#include "GlimpsoTestSupport.h"

#include <Wirely/ServerEventDescs.h>
#include <Wirely/HttpServer.h>

#include <Core/BaseException.h>
#include <Core/EventHistory.h>
#include <Core/TimerFactory.h>

#include <gtest/gtest.h>

#include <thread>

using namespace JXV;
using namespace JXV::glimpso;
using namespace JXV::glimpso::testing;

namespace {

// How often each signal has arrived, in the order ping, finish, abort, so Counts{1, 0, 0} means
// one ping and nothing else.
struct Counts
{
    int ping = 0;
    int finish = 0;
    int abort = 0;
    // Comparing all three together makes a test fail on an extra signal as well as on a missing
    // one.
    bool operator==(const Counts&) const = default;
};

// GoogleTest finds this operator through the type's namespace and uses it to print both sides of a
// failed comparison.
std::ostream& operator<<(std::ostream& out, const Counts& counts)
{
    return out << "ping " << counts.ping << ", finish " << counts.finish << ", abort " << counts.abort;
}

// A started preview server whose poll timer the test fires.
class StartedServer
{
public:
    explicit StartedServer(const std::vector<DataEndpoint>& endpoints = {})
        : httpServer(std::make_shared<network::HttpServer>(GlimpsoServer::s_serverName, GlimpsoServer::s_zaptHost)),
          timers(std::make_shared<FakeTimerFactory>()),
          server(std::make_unique<GlimpsoServer>(httpServer, timers))
    {
        // The slots capture this, so a fixture has to stay at the address where it was built.
        connections.push_back(server->pingReceived().connect([this] { ++counts.ping; }));
        connections.push_back(server->downloadFinished().connect([this] { ++counts.finish; }));
        connections.push_back(server->downloadAborted().connect([this] { ++counts.abort; }));
        server->addDataEndpoints(endpoints);
        server->start();
        // A start that yields no port leaves 0 here, and the requests of the test then fail.
        port = server->getPort().value_or(0);
    }

    // One pass of the event loop for the poll timer: fires it when it is armed.
    void poll()
    {
        // The factory keeps weak pointers only, so a timer its owner has dropped is passed over.
        // fire() clears running before it calls back, so a timer armed again by the callback stays
        // armed for the next poll().
        for (const auto& timer : timers->timers)
            if (auto armed = timer.lock(); armed && armed->running)
                armed->fire();
    }
    bool polling() const
    {
        for (const auto& timer : timers->timers)
            if (auto armed = timer.lock(); armed && armed->running)
                return true;
        return false;
    }

    httplib::Result get(const std::string& path, const std::string& origin = GlimpsoServer::s_zaptHost) const
    {
        return glimpso::testing::get("127.0.0.1", port, path, origin);
    }

    // Members are destroyed in reverse order: the connections go first, then the preview server,
    // then the timer factory and the fixture's handle on the HTTP server. No slot can therefore
    // run on a fixture whose counters are gone.
    std::shared_ptr<network::HttpServer> httpServer;
    std::shared_ptr<FakeTimerFactory> timers;
    std::unique_ptr<GlimpsoServer> server;
    std::vector<nod::scoped_connection> connections;
    Counts counts;
    int port = 0;
};

std::shared_ptr<QByteArray> bytes(const QByteArray& content) { return std::make_shared<QByteArray>(content); }

TEST(GlimpsoServerTest, ControlRoutesAnswerOnceThenNotFound)
{
    StartedServer fixture;
    ASSERT_GE(fixture.port, GlimpsoServer::FIRST_PORT);
    ASSERT_LE(fixture.port, GlimpsoServer::LAST_PORT);
    for (const std::string path : {"/ping", "/download-finished", "/download-aborted"}) {
        SCOPED_TRACE(path);
        const auto first = fixture.get(path);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->status, 200);
        EXPECT_EQ(first->body, "zapt-ok");
        EXPECT_EQ(first->get_header_value("Content-Type"), "text/plain");
        EXPECT_EQ(first->get_header_value("Access-Control-Allow-Origin"), GlimpsoServer::s_zaptHost);
        // Each route is used up on its own: the calls to /ping before this leave the first call to
        // /download-finished at 200.
        const auto second = fixture.get(path);
        ASSERT_TRUE(second);
        EXPECT_EQ(second->status, 404);
        EXPECT_EQ(second->body, "");
    }
}

TEST(GlimpsoServerTest, SignalsFollowTheRouteStatePolledOnEachPass)
{
    StartedServer fixture;
    fixture.poll();
    EXPECT_EQ(fixture.counts, Counts{});
    EXPECT_TRUE(fixture.polling());
    // A waiting preview looks again after a short pause, not on every pass.
    for (const auto& timer : fixture.timers->timers) {
        if (auto armed = timer.lock(); armed && armed->running) {
            EXPECT_EQ(armed->interval, GlimpsoServer::POLL_INTERVAL_MILLISECONDS);
        }
    }

    ASSERT_TRUE(fixture.get("/ping"));
    fixture.poll();
    EXPECT_EQ(fixture.counts, (Counts{1, 0, 0}));
    // A second ping is used up: no second signal.
    ASSERT_EQ(fixture.get("/ping")->status, 404);
    fixture.poll();
    EXPECT_EQ(fixture.counts, (Counts{1, 0, 0}));
    EXPECT_TRUE(fixture.polling());

    ASSERT_TRUE(fixture.get("/download-finished"));
    fixture.poll();
    EXPECT_EQ(fixture.counts, (Counts{1, 1, 0}));
    // Polling has ended: an abort after the finish reaches nobody.
    EXPECT_FALSE(fixture.polling());
    // The route itself still answers 200, since finishing does not use up the abort route. Only
    // the signal is missing, because no armed timer is left to look at the state.
    ASSERT_EQ(fixture.get("/download-aborted")->status, 200);
    fixture.poll();
    EXPECT_EQ(fixture.counts, (Counts{1, 1, 0}));
}

TEST(GlimpsoServerTest, CallsBetweenTwoPollsEmitOnlyTheLast)
{
    struct Case
    {
        // Called in this order with no poll in between. For /ping then /download-finished the
        // expected counts are {0, 1, 0}: the ping is overtaken before anyone looks.
        std::vector<std::string> paths;
        Counts expected;
    };
    const std::vector<Case> cases = {
        {{"/ping", "/download-finished"}, {0, 1, 0}},
        {{"/ping", "/download-aborted"}, {0, 0, 1}},
        {{"/download-aborted"}, {0, 0, 1}},
        // A used-up ping answered after the finish is no ping.
        {{"/ping", "/download-finished", "/ping"}, {0, 1, 0}},
    };
    for (const auto& [paths, expected] : cases) {
        SCOPED_TRACE(paths.size() == 1 ? paths[0] : paths[0] + " " + paths[1] + " ...");
        // A fresh server for each case, because a control route answers 200 only once.
        StartedServer fixture;
        for (std::size_t i = 0; i < paths.size(); ++i)
            ASSERT_EQ(fixture.get(paths[i])->status, i == 2 ? 404 : 200);
        // A single pass must deliver the outcome and also end the polling, as each case contains a
        // finish or an abort.
        fixture.poll();
        EXPECT_EQ(fixture.counts, expected);
        EXPECT_FALSE(fixture.polling());
    }
}

TEST(GlimpsoServerTest, OtherOriginsAreForbiddenAndChangeNothing)
{
    StartedServer fixture({{"/data.json", "application/json", bytes("{}")}});
    for (const std::string path : {"/ping", "/download-finished", "/data.json"}) {
        for (const std::string& origin :
             std::vector<std::string>{"", "https://elsewhere.example", GlimpsoServer::s_zaptHost + ".evil"}) {
            SCOPED_TRACE(path + " from '" + origin + "'");
            // The last origin begins with the whole allowed one, so a comparison by prefix alone
            // would wrongly let it through.
            const auto result = fixture.get(path, origin);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 403);
            EXPECT_EQ(result->body, "Forbidden");
        }
    }
    // Looks at the route state directly, so a refused call that had been recorded all the same
    // would show up in the counts.
    fixture.server->checkState();
    EXPECT_EQ(fixture.counts, Counts{});
    // The control routes were not used up by the refused calls.
    EXPECT_EQ(fixture.get("/ping")->status, 200);
}

TEST(GlimpsoServerTest, PreflightIsAnsweredForEveryRouteAndIsNoCall)
{
    StartedServer fixture({{"/zadozudev.json", "application/json", bytes("{}")}});
    for (const std::string path : {"/ping", "/download-finished", "/download-aborted", "/zadozudev.json"}) {
        SCOPED_TRACE(path);
        // The get() helper sends GET requests only, so the OPTIONS request needs its own client.
        httplib::Client client("127.0.0.1", fixture.port);
        const auto allowed = client.Options(path, {{"Origin", GlimpsoServer::s_zaptHost},
                                                   {"Access-Control-Request-Method", "GET"},
                                                   {"Access-Control-Request-Headers", "x-zapt"}});
        ASSERT_TRUE(allowed);
        EXPECT_EQ(allowed->status, 204);
        EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), GlimpsoServer::s_zaptHost);
        EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Methods"), "GET");
        // The header name asked for in the request comes back as the allowed one.
        EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Headers"), "x-zapt");
        EXPECT_EQ(allowed->get_header_value("Access-Control-Max-Age"), "600");
        const auto refused = client.Options(path, {{"Origin", "https://elsewhere.example"},
                                                   {"Access-Control-Request-Method", "GET"}});
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 403);
    }
    // A preflight is no call of the web app.
    fixture.server->checkState();
    EXPECT_EQ(fixture.counts, Counts{});
    // A 200 here shows that the preflight to /ping did not use up its single answer.
    EXPECT_EQ(fixture.get("/ping")->status, 200);
}

TEST(GlimpsoServerTest, DataEndpointsServeTheirBytesOnTheirOwnPathOnly)
{
    // Since 7 and 256 share no factor, the pattern runs through all 256 byte values before it
    // repeats: 0, 7, 14, and at i = 37 it wraps to 259 % 256 = 3. The very first byte is zero, so
    // a body treated as a C string would arrive empty.
    QByteArray binary;
    for (int i = 0; i < 70000; ++i)
        binary.append(static_cast<char>(i * 7 % 256));
    const std::vector<DataEndpoint> endpoints = {
        {"/zadozudev.json", "application/json", bytes(R"({"id":"w1"})")},
        {"/content/a1b2.png", "image/png", bytes(binary)},
        {"/background.pdf", "application/pdf", nullptr},
        {"/a.b(c)+d", "text/plain", bytes("literal")},
        {"/mapping", "text/plain", bytes("not a ping")},
    };
    StartedServer fixture(endpoints);
    for (const auto& [route, mimeType, content] : endpoints) {
        SCOPED_TRACE(route);
        // Asked twice: data routes are never used up.
        for (int round = 0; round < 2; ++round) {
            const auto result = fixture.get(route);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 200);
            EXPECT_EQ(result->get_header_value("Content-Type"), mimeType);
            // An endpoint without content, such as /background.pdf, is still a valid route: it
            // answers 200 with its MIME type and an empty body.
            const QByteArray expected = content ? *content : QByteArray();
            EXPECT_EQ(result->body, expected.toStdString());
        }
    }
    // Routes are literal: what a pattern would match is not served.
    for (const std::string path : {"/aXb(c)+d", "/a.b(c)d", "/a.bcd", "/zadozudev_json", "/content/a1b2.pngx"}) {
        // Read as a regular expression, /a.b(c)+d would match /a.bcd, and the dot in
        // /zadozudev.json would match the underscore. /content/a1b2.pngx merely extends a served
        // route, which a prefix match would accept.
        const auto result = fixture.get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 404) << path;
    }
    // A data route that ends like a control route is no ping.
    fixture.server->checkState();
    // /mapping was fetched twice above and ends in the letters of ping, so a match on the end of
    // the path would count here.
    EXPECT_EQ(fixture.counts, Counts{});
}

TEST(GlimpsoServerTest, PortOnlyWhileListening)
{
    auto httpServer = std::make_shared<network::HttpServer>("P", GlimpsoServer::s_zaptHost);
    GlimpsoServer server(httpServer, std::make_shared<FakeTimerFactory>());
    EXPECT_FALSE(server.getPort());
    server.start();
    const auto port = server.getPort();
    ASSERT_TRUE(port);
    // The preview server reports the very port its HTTP server listens on.
    EXPECT_EQ(httpServer->getPort(), port);
    // Started once: a second start fails in the reservation.
    try {
        server.start();
        FAIL() << "a second start succeeded";
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.what(), "Once started it is not possible to reserve another port!");
    }
}

TEST(GlimpsoServerTest, SignalsArriveOnTheGuiThreadWithTheRealTimers)
{
    // Both ways of building the server have to deliver on the GUI thread, with a timer factory
    // passed in and with a null one.
    for (const bool withFactory : {true, false}) {
        SCOPED_TRACE(withFactory ? "timer factory" : "no timer factory");
        const auto timerFactory = withFactory ? std::make_shared<TimerFactory>() : nullptr;
        GlimpsoServer server(std::make_shared<network::HttpServer>("G", GlimpsoServer::s_zaptHost), timerFactory);
        // Filled by the slots and read by pumpUntil() without a lock, which holds only while the
        // signals arrive on this thread, the very thing checked at the end.
        std::vector<std::thread::id> threads;
        nod::scoped_connection ping = server.pingReceived().connect([&] { threads.push_back(std::this_thread::get_id()); });
        nod::scoped_connection finish =
            server.downloadFinished().connect([&] { threads.push_back(std::this_thread::get_id()); });
        server.start();
        const int port = server.getPort().value_or(0);

        // The web app calls from a thread of its own while the GUI thread runs its loop.
        std::thread webApp([port] { ASSERT_EQ(get("127.0.0.1", port, "/ping")->status, 200); });
        // The event loop has to run here for the real timers to expire. pumpUntil() makes up to
        // 5000 passes with a pause of 1 ms each, so a missing signal fails the test after roughly
        // five seconds or more.
        ASSERT_TRUE(pumpUntil([&] { return threads.size() == 1; }));
        webApp.join();
        // This request blocks the GUI thread, so its answer must come without the event loop; the
        // signal follows once pumping resumes.
        ASSERT_EQ(get("127.0.0.1", port, "/download-finished")->status, 200);
        ASSERT_TRUE(pumpUntil([&] { return threads.size() == 2; }));
        for (const auto& thread : threads)
            EXPECT_EQ(thread, std::this_thread::get_id());
    }
}

TEST(GlimpsoServerTest, TheHttpServerMayOutliveThePreviewServer)
{
    auto httpServer = std::make_shared<network::HttpServer>("L", GlimpsoServer::s_zaptHost);
    int port = 0;
    {
        // The inner scope destroys the preview server while httpServer keeps the HTTP server, and
        // with it the port, alive.
        GlimpsoServer server(httpServer, std::make_shared<FakeTimerFactory>());
        server.start();
        port = server.getPort().value_or(0);
    }
    // The routes stay with the HTTP server; their events find no preview server and need none.
    EXPECT_EQ(get("127.0.0.1", port, "/ping")->status, 200);
    EXPECT_EQ(get("127.0.0.1", port, "/download-finished")->status, 200);
}

TEST(GlimpsoServerTest, ReleasingTheLastHolderStopsListening)
{
    int port = 0;
    {
        StartedServer fixture;
        port = fixture.port;
        // Drops only the fixture's handle. The preview server holds its own, so the next request
        // is still answered.
        fixture.httpServer.reset();
        ASSERT_EQ(fixture.get("/ping")->status, 200);
    }
    // With the preview server gone at the end of the scope, nothing holds the HTTP server. The
    // result is empty because no connection is made, which differs from an error status.
    EXPECT_FALSE(get("127.0.0.1", port, "/ping"));
}

} // namespace

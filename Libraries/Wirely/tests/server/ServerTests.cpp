#include "ServerTestSupport.h"

#include <Wirely/impl/ConnectionPool.h>

#include <Core/BaseException.h>

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

using namespace JXV;
using namespace JXV::network;
using namespace JXV::network::testing;

namespace {

// This binary's own ports; the port tests and the curl script use others.
constexpr int kFirstPort = 47400;
// Some tests run two servers at once, so the range must have room for more than one port.
constexpr int kLastPort = 47499;

// Keeps empty parts, so "a||b" gives "a", "" and "b", and a trailing separator gives a last empty
// part. The table relies on this for its fixed column count.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    // An empty text gives no parts rather than one empty part. Without this, an empty header
    // column would yield a header without ": ", and the substr calls in readTable would throw.
    if (text.empty())
        return parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // For the last part end is npos, and the oversized count is cut by substr to what is left
        // of the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// One request of the table and the answer it must get. The names in absent are headers the answer
// must not carry.
struct TableRow
{
    // The line number in the table file, used to name the row when it fails.
    int line = 0;
    bool ipv6 = false;
    std::string method, path, origin;
    httplib::Headers requestHeaders;
    int status = 0;
    std::vector<std::pair<std::string, std::string>> expected;
    std::vector<std::string> absent;
    std::string body;
};

// Reads nine columns separated by '|': family, method, path, origin, further request headers,
// status, expected headers, absent headers and body. Header columns hold several entries separated
// by ';', so neither separator can appear inside a value. A file that cannot be opened gives no
// rows, which the row count check in TableOfAnswers turns into a failure.
std::vector<TableRow> readTable()
{
    std::ifstream in(VELMORA_SERVER_TABLE);
    std::vector<TableRow> rows;
    std::string line;
    // Counts blank lines and '#' lines too, so that the number matches the one an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line.starts_with('#'))
            continue;
        const auto fields = split(line, '|');
        // A malformed line fails the test but does not end the reading. The skip after it protects
        // the fixed indices up to fields[8].
        EXPECT_EQ(fields.size(), 9u) << line;
        if (fields.size() != 9)
            continue;
        TableRow row;
        row.line = number;
        row.ipv6 = fields[0] == "6";
        row.method = fields[1];
        row.path = fields[2];
        row.origin = fields[3];
        // "-" sends no Origin header, while an empty column sends one with an empty value. The two
        // are different requests.
        if (row.origin != "-")
            row.requestHeaders.emplace("Origin", row.origin);
        for (const std::string& header : split(fields[4], ';')) {
            // Each entry must contain ": ", as in "Range: bytes=0-3", which is cut into "Range"
            // and "bytes=0-3".
            const std::size_t colon = header.find(": ");
            row.requestHeaders.emplace(header.substr(0, colon), header.substr(colon + 2));
        }
        row.status = std::stoi(fields[5]);
        for (const std::string& header : split(fields[6], ';')) {
            const std::size_t colon = header.find(": ");
            row.expected.emplace_back(header.substr(0, colon), header.substr(colon + 2));
        }
        row.absent = split(fields[7], ';');
        row.body = fields[8];
        rows.push_back(row);
    }
    return rows;
}

// The host's -serve set-up: a streamed /content and a one-time /ping.
std::unique_ptr<HttpServer> previewServer(const std::shared_ptr<QByteArray>& content, const std::string& origin = kOrigin)
{
    auto server = std::make_unique<HttpServer>("S", origin);
    server->configureAllowOriginInPreflightForRoute("/content");
    server->addGetContentRoute("/content", content, "application/octet-stream");
    server->configureAllowOriginInPreflightForRoute("/ping");
    // These options let the route answer one successful GET and give 404 from then on; a refused
    // request does not use it up.
    server->addGetStaticContentRoute("/ping", "text/plain", "pong", RouteOptions{true, true, 404});
    return server;
}

// Makes bytes in which misplaced or repeated chunks show. i * 131 alone would repeat every 256
// bytes; adding i / 7 stretches the repeat to 1,792, so content shifted by 4,096 bytes does not
// match. For i = 7 the sum is 917 + 1 = 918, which is stored as 150. The sum is computed in int,
// which limits size to about 16 million.
std::shared_ptr<QByteArray> someContent(int size)
{
    auto content = std::make_shared<QByteArray>(size, '\0');
    for (int i = 0; i < size; ++i)
        (*content)[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    return content;
}

// Reserves and starts in the order the server requires. It uses EXPECT because the ASSERT macros
// cannot be used in a function that returns a value.
int startedPort(HttpServer& server)
{
    const auto port = server.reserveFreePortOnLocalhostFromRange(kFirstPort, kLastPort);
    EXPECT_TRUE(port.has_value());
    EXPECT_TRUE(server.startServerOnLocalhost());
    return port.value_or(0);
}

// Runs the whole table against one server, so the order of the rows matters: the one-time /ping is
// used up by an earlier row, and the event checks at the end depend on which requests came first.
TEST(HttpServerTest, TableOfAnswers)
{
    // The odd 17 bytes keep the size from being a multiple of a power-of-two chunk, so the last
    // chunk is a short one.
    const auto content = someContent(3 * 1024 * 1024 + 17);
    auto server = previewServer(content);
    const int port = startedPort(*server);
    const auto rows = readTable();
    ASSERT_GE(rows.size(), 10u);
    for (const TableRow& row : rows) {
        SCOPED_TRACE("table line " + std::to_string(row.line));
        const auto client = clientFor(row.ipv6, port);
        // Any method other than GET and HEAD is sent as OPTIONS, so a mistyped method in the table
        // becomes a preflight.
        httplib::Result result = row.method == "GET"       ? client->Get(row.path, row.requestHeaders)
                                 : row.method == "HEAD"    ? client->Head(row.path, row.requestHeaders)
                                                           : client->Options(row.path, row.requestHeaders);
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, row.status);
        for (const auto& [name, value] : row.expected) {
            // Checked apart from the value because get_header_value gives an empty text for a
            // missing header too.
            EXPECT_TRUE(result->has_header(name)) << name;
            EXPECT_EQ(result->get_header_value(name), value) << name;
            // Catches a header that is sent twice, which the value check alone would let pass.
            EXPECT_EQ(result->get_header_value_count(name), 1u) << name;
        }
        for (const std::string& name : row.absent)
            EXPECT_FALSE(result->has_header(name)) << name;
        if (row.body == "@content") {
            // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of content.
            EXPECT_TRUE(result->body == content->toStdString());
        } else if (row.body != "*") {
            // "*" accepts any body. Other texts must match exactly, and an empty column demands an
            // empty body.
            EXPECT_EQ(result->body, row.body);
        }
    }
    // Request events carry the connection's address and end with the path, on both families.
    const auto successes = eventsOf<ResponseSuccessEventDesc>(server->eventHistory());
    ASSERT_FALSE(successes.empty());
    // The table must therefore begin its successful requests with /content over IPv4, followed by
    // /content over IPv6.
    EXPECT_EQ(successes.front()->address, "127.0.0.1:" + std::to_string(port) + "/content");
    EXPECT_EQ(successes[1]->address, "::1:" + std::to_string(port) + "/content");
    const auto consumed = eventsOf<ResponseConsumedEventDesc>(server->eventHistory());
    ASSERT_EQ(consumed.size(), 2u);
    EXPECT_EQ(consumed[0]->details(), "'::1:" + QString::number(port) + "/ping' | S | HTTP status: 404 - NotFound");
    // eventsOf casts dynamically, so it also collects derived event classes. That is how the
    // refused preflight is counted here among the refused GETs, and it must be the first refusal
    // in the table.
    const auto refusals = eventsOf<ResponseWrongOriginEventDesc>(server->eventHistory());
    ASSERT_EQ(refusals.size(), 5u); // four GETs and one preflight
    EXPECT_EQ(refusals.front()->requestedOrigin, "https://other.test");
    EXPECT_EQ(refusals.front()->type(), "PreflightWrongOriginEventDesc");
    // The first refused GET names no origin, which the event shows as an empty text between
    // quotes.
    EXPECT_EQ(refusals[1]->details(), "'127.0.0.1:" + QString::number(port) +
                                          "/content' | HTTP status: 403 - Forbidden | SecurityUnauthorizedAccess | "
                                          "requested origin: ''");
}

// One route set-up with the requests made to it in order, the status each must get and the events
// they must leave.
struct ConsumptionCase
{
    const char* name;
    RouteOptions options;
    std::string content;
    std::vector<std::pair<std::string, int>> originsAndStatuses;
    // Leaves out the two start events, which the test puts in front.
    std::vector<std::string> eventTypes;
};

TEST(HttpServerTest, StaticRoutesAndConsumption)
{
    const std::string other = "https://other.test";
    // The first option limits the route to one use, the second keeps refused requests from using
    // it up, and the third is the status given afterwards. In the second case the foreign origin
    // gets 403 and uses the route up, so the allowed origin gets 410. The foreign origin still
    // gets 403 after that, which shows that the origin is checked before the consumption.
    const std::vector<ConsumptionCase> cases = {
        {"consumed by its first success", {true, true, 404}, "x",
         {{other, 403}, {kOrigin, 200}, {kOrigin, 404}, {kOrigin, 404}},
         {"ResponseWrongOriginEventDesc", "ResponseSuccessEventDesc", "ResponseConsumedEventDesc",
          "ResponseConsumedEventDesc"}},
        {"consumed by a refusal", {true, false, 410}, "x",
         {{other, 403}, {kOrigin, 410}, {other, 403}},
         {"ResponseWrongOriginEventDesc", "ResponseConsumedEventDesc", "ResponseWrongOriginEventDesc"}},
        {"never consumed", {false, true, 404}, "x", {{kOrigin, 200}, {kOrigin, 200}},
         {"ResponseSuccessEventDesc", "ResponseSuccessEventDesc"}},
        {"empty content", {true, true, 404}, "", {{kOrigin, 204}, {kOrigin, 404}},
         {"ResponseSuccessEventDesc", "ResponseConsumedEventDesc"}},
    };
    for (const ConsumptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> expectedTypes = {"ServerStartedEventDesc", "ServerStartedEventDesc"};
        expectedTypes.insert(expectedTypes.end(), c.eventTypes.begin(), c.eventTypes.end());
        // A new server for each case, so that neither consumption nor events carry over.
        HttpServer server("S", kOrigin);
        server.addGetStaticContentRoute("/r", "text/html", c.content, c.options);
        const int port = startedPort(server);
        bool ipv6 = false;
        for (const auto& [origin, status] : c.originsAndStatuses) {
            const auto result = clientFor(ipv6 = !ipv6, port)->Get("/r", {{"Origin", origin}});
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, status);
            if (status == 200) {
                EXPECT_EQ(result->get_header_value("Content-Type"), "text/html");
            }
        }
        // Compares the whole history in order, so an extra event fails too. It is read right after
        // the last answer, which requires an event to be recorded by the time its client has the
        // answer.
        EXPECT_EQ(typesOf(server.eventHistory()), expectedTypes);
        if (c.content.empty()) {
            EXPECT_EQ(eventsOf<ResponseSuccessEventDesc>(server.eventHistory()).front()->status, HttpStatus::NoContent);
        }
    }
}

// Checks that testing and marking a one-time route is a single step: of 32 simultaneous requests
// across both hosts exactly one may succeed.
TEST(HttpServerTest, ThirtyTwoConcurrentRequestsConsumeOnce)
{
    HttpServer server("S", kOrigin);
    server.addGetStaticContentRoute("/once", "text/plain", "yes", RouteOptions{true, true, 404});
    const int port = startedPort(server);
    std::atomic<int> ok = 0, notFound = 0, other = 0;
    // A starting gate: each thread counts itself down once its client is built and then spins
    // until the last one is ready, so the requests go out as close together as possible.
    std::atomic<int> waiting = 32;
    std::vector<std::thread> threads;
    for (int i = 0; i < 32; ++i)
        threads.emplace_back([&, i] {
            const auto client = clientFor(i % 2 == 1, port);
            --waiting;
            while (waiting > 0)
                std::this_thread::yield();
            // A request without any answer counts as other, so a dropped connection fails the test
            // instead of going unnoticed.
            const auto result = client->Get("/once", {{"Origin", kOrigin}});
            (result && result->status == 200 ? ok : result && result->status == 404 ? notFound : other)++;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(notFound, 31);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(eventsOf<ResponseConsumedEventDesc>(server.eventHistory()).size(), 31u);
}

// Wrong call orders differ in their result: starting without a port and reserving after the start
// throw, while a second start only returns false.
TEST(HttpServerTest, LifecycleErrorsAndStopEvents)
{
    {
        HttpServer server("S", kOrigin);
        EXPECT_FALSE(server.getPort());
        EXPECT_EQ(server.getServerName(), "S");
        EXPECT_THROW(server.startServerOnLocalhost(), BaseException);
        EXPECT_FALSE(server.isRunning());
        const int port = startedPort(server);
        EXPECT_TRUE(server.isRunning());
        EXPECT_FALSE(server.startServerOnLocalhost());
        try {
            server.reserveFreePortOnLocalhostFromRange(kFirstPort, kLastPort);
            ADD_FAILURE() << "reserving after the start";
        } catch (const BaseException& e) {
            EXPECT_STREQ(e.what(), "Once started it is not possible to reserve another port!");
        }
        // The refused reservation must leave the port in use unchanged.
        EXPECT_EQ(server.getPort(), port);
        // Exactly two events, so neither the start that threw nor the repeated one may leave a
        // trace in the history.
        EXPECT_EQ(detailsOf(server.eventHistory()),
                  (std::vector<QString>{"'127.0.0.1:" + QString::number(port) + "' | S | Server started!",
                                        "'::1:" + QString::number(port) + "' | S | Server started!"}));
    }
    // Never started, never reserved: two stop events without a port.
    EventHistory* history = nullptr;
    // Declared outside the block so that the texts outlive the server they come from.
    std::vector<QString> texts;
    {
        auto server = std::make_unique<HttpServer>("Idle", kOrigin);
        history = &server->eventHistory();
        // The stop events come while the server is being destroyed, when its history can no longer
        // be read afterwards. The slot therefore copies each text as the event is added.
        auto connection = history->eventAddedSignal().connect(
            [&texts](const EventHistory::EventPtr& event) {
                texts.push_back(dynamic_cast<const AbstractNetworkEventDesc&>(*event).details());
            });
        try {
            server->startServerOnLocalhost();
            ADD_FAILURE() << "starting without a port";
        } catch (const BaseException& e) {
            EXPECT_STREQ(e.what(), "No port was reserved to start the server on.");
        }
        // Destroys the server while the connection is still in scope, so that the slot receives
        // the stop events.
        server.reset();
    }
    EXPECT_EQ(texts, (std::vector<QString>{"'127.0.0.1' | Idle | Server stopped!", "'::1' | Idle | Server stopped!"}));
}

// Routes are literal paths: pattern characters neither throw nor match other paths.
TEST(HttpServerTest, RouteTextsAreLiteral)
{
    HttpServer server("S", kOrigin);
    // Read as patterns, "/a(b" would be malformed for its open parenthesis, and the others would
    // match different paths from the ones they spell.
    const std::vector<std::string> routes = {"/a(b", "/[x]", "/v1.0/data", "/q?x*", "/c{2}", "/e\\d"};
    for (const std::string& route : routes) {
        server.configureAllowOriginInPreflightForRoute(route);
        server.addGetStaticContentRoute(route, "text/plain", route, RouteOptions{});
    }
    server.addGetStaticContentRoute("/wrong(", "text/plain", "", RouteOptions{});
    const int port = startedPort(server);
    const auto client = clientFor(false, port);
    // The 404 rows are paths a pattern would accept: "/v1x0/data" for the dot, "/q" for "/q?x*",
    // "/cc" for "/c{2}" and "/e1" for "/e\d". The question mark is sent as %3F because a bare one
    // would begin the query.
    const std::vector<std::pair<std::string, int>> requests = {
        {"/a(b", 200}, {"/%5Bx%5D", 200}, {"/v1.0/data", 200}, {"/v1x0/data", 404}, {"/q%3Fx*", 200},
        {"/q", 404},   {"/c%7B2%7D", 200}, {"/cc", 404},         {"/e%5Cd", 200},    {"/e1", 404}};
    for (const auto& [path, status] : requests) {
        const auto result = client->Get(path, {{"Origin", kOrigin}});
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, status) << path;
    }
}

// Large and many-headed requests get the library's answers; the server keeps serving.
TEST(HttpServerTest, HostileRequests)
{
    HttpServer server("S", kOrigin);
    server.addGetStaticContentRoute("/ok", "text/plain", "fine", RouteOptions{});
    const int port = startedPort(server);
    const auto client = clientFor(true, port);

    const auto longPath = client->Get("/" + std::string(64 * 1024, 'a'), {{"Origin", kOrigin}});
    // Getting no answer is accepted here; if one comes, it must be an error.
    if (longPath) {
        EXPECT_GE(longPath->status, 400);
    }

    httplib::Headers many = {{"Origin", kOrigin}};
    for (int i = 0; i < 1000; ++i)
        many.emplace("X-H" + std::to_string(i), "v");
    const auto manyHeaders = client->Get("/ok", many);
    // Unlike the long path, this request must be answered, either normally or with an error.
    ASSERT_TRUE(manyHeaders);
    EXPECT_TRUE(manyHeaders->status == 200 || manyHeaders->status >= 400) << manyHeaders->status;

    // A new client on the other host, so the check does not depend on the state of the connection
    // used above.
    const auto after = clientFor(false, port)->Get("/ok", {{"Origin", kOrigin}});
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
    EXPECT_EQ(after->body, "fine");
}

// An empty allowed origin allows nothing, with or without an Origin header.
TEST(HttpServerTest, EmptyAllowedOriginAllowsNothing)
{
    auto server = previewServer(someContent(10), "");
    const int port = startedPort(*server);
    const auto client = clientFor(false, port);
    // No Origin, an empty one and a foreign one. The empty one is the critical case, because it
    // equals the allowed text and a plain comparison would let it in.
    for (const httplib::Headers& headers : {httplib::Headers{}, httplib::Headers{{"Origin", ""}},
                                           httplib::Headers{{"Origin", "https://any.test"}}}) {
        const auto get = client->Get("/content", headers);
        ASSERT_TRUE(get);
        EXPECT_EQ(get->status, 403);
        const auto preflight = client->Options("/ping", headers);
        ASSERT_TRUE(preflight);
        EXPECT_EQ(preflight->status, 403);
    }
    EXPECT_TRUE(eventsOf<ResponseSuccessEventDesc>(server->eventHistory()).empty());
}

// Byte ranges of a file of 1,000 bytes: a header in another unit or of another syntax is ignored (the
// whole file), the satisfiable ranges of a byte-range set are kept with their last byte cut to the end
// of the file, one answered alone and several with the whole file, and a set of none gets 416.
TEST(HttpServerTest, RangesKeepTheirSatisfiablePartsAndIgnoreWhatCannotBeRead)
{
    const auto content = someContent(1000);
    const std::string bytes = content->toStdString();
    auto server = previewServer(content);
    const int port = startedPort(*server);
    // The order of the rows matters to the event checks below: the 416 rows come first and a
    // whole-file row comes last. As examples, "bytes=-5" means the last five of 1,000 bytes, 995
    // to 999, and "bytes=990-5000" is cut to 990-999. 9223372036854775807 is the largest signed
    // 64-bit number, and the twenty nines do not fit into 64 bits at all.
    const struct
    {
        const char* range;
        int status;
        // Empty where the answer must carry no Content-Range, since a missing header reads as an
        // empty text.
        std::string contentRange;
        std::string body;
    } cases[] = {
        // Nothing to give.
        {"bytes=200000-", 416, "bytes */1000", ""},
        {"bytes=1000-", 416, "bytes */1000", ""},
        {"bytes=-0", 416, "bytes */1000", ""},
        {"bytes=2000-,5000-6000", 416, "bytes */1000", ""},
        {"bytes=99999999999999999999-", 416, "bytes */1000", ""},
        // One part to give, alone or beside parts past the end.
        {"bytes=0-3", 206, "bytes 0-3/1000", bytes.substr(0, 4)},
        {"bytes=999-", 206, "bytes 999-999/1000", bytes.substr(999)},
        {"bytes=-5", 206, "bytes 995-999/1000", bytes.substr(995)},
        {"bytes=-5000", 206, "bytes 0-999/1000", bytes},
        {"bytes=0-0,200000-", 206, "bytes 0-0/1000", bytes.substr(0, 1)},
        {"bytes=2000-, 10-19", 206, "bytes 10-19/1000", bytes.substr(10, 10)},
        // A last byte past the end is cut to it, however large.
        {"bytes=990-5000", 206, "bytes 990-999/1000", bytes.substr(990)},
        {"bytes=0-9223372036854775807", 206, "bytes 0-999/1000", bytes},
        {"bytes=0-99999999999999999999", 206, "bytes 0-999/1000", bytes},
        // The unit is a token compared without case; empty list elements are skipped.
        {"Bytes=0-0", 206, "bytes 0-0/1000", bytes.substr(0, 1)},
        {"bytes=, 2-3 ,", 206, "bytes 2-3/1000", bytes.substr(2, 2)},
        // Several parts to give: the whole file.
        {"bytes=0-1,5-6", 200, "", bytes},
        {"bytes=0-1,0-1", 200, "", bytes},
        // Another unit, or not a byte-range set: the header is ignored.
        {"items=0-5", 200, "", bytes},
        {"bytes=5-2", 200, "", bytes},
        {"bytes=0-1,5-2", 200, "", bytes},
        {"bytes=0-1,x", 200, "", bytes},
        {"bytes=1-2-3", 200, "", bytes},
        {"bytes=", 200, "", bytes},
        {"bytes=-", 200, "", bytes},
        {"bytes 0-5", 200, "", bytes},
        {"bytes=+1-2", 200, "", bytes},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.range);
        const auto result = clientFor(false, port)->Get("/content", {{"Origin", kOrigin}, {"Range", row.range}});
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, row.status);
        EXPECT_EQ(result->get_header_value("Content-Range"), row.contentRange);
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/octet-stream");
        EXPECT_TRUE(result->body == row.body) << result->body.size() << " bytes";
        if (result->has_header("Content-Length")) {
            EXPECT_EQ(result->get_header_value("Content-Length"), std::to_string(row.body.size()));
        }
        // The library's own parts would come as multipart/byteranges.
        EXPECT_EQ(result->get_header_value("Content-Type").find("multipart"), std::string::npos);
    }
    const auto refusals = eventsOf<ResponseFailureEventDesc>(server->eventHistory());
    // One for each 416 row; a row added with that status changes this count and the subtraction
    // below.
    ASSERT_EQ(refusals.size(), 5u);
    EXPECT_EQ(refusals.front()->status, HttpStatus::RangeNotSatisfiable);
    const auto parts = eventsOf<ResponseSuccessEventDesc>(server->eventHistory());
    ASSERT_EQ(parts.size(), std::size(cases) - 5);
    // The first row that succeeds is "bytes=0-3", a part, and the last is "bytes=+1-2", answered
    // with the whole file.
    EXPECT_EQ(parts.front()->status, HttpStatus::PartialContent);
    EXPECT_EQ(parts.back()->status, HttpStatus::OK);

    // A HEAD names the part it would give; an empty file holds no byte to give.
    const auto head = clientFor(true, port)->Head("/content", {{"Origin", kOrigin}, {"Range", "bytes=10-"}});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 206);
    EXPECT_EQ(head->get_header_value("Content-Range"), "bytes 10-999/1000");
    // From byte 10 to the end of 1,000 bytes is 990, the length of the part and not of the file.
    EXPECT_EQ(head->get_header_value("Content-Length"), "990");
    auto empty = previewServer(std::make_shared<QByteArray>());
    // This server starts while the first is still running, so it has to get another port from the
    // same range.
    const auto none = clientFor(true, startedPort(*empty))->Get("/content", {{"Origin", kOrigin}, {"Range", "bytes=0-"}});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 416);
    EXPECT_EQ(none->get_header_value("Content-Range"), "bytes */0");
}

// A static text is answered whole whatever range is asked for, and a Range header the library cannot
// read neither keeps the answer from the page nor consumes the route without it.
TEST(HttpServerTest, StaticTextsIgnoreRanges)
{
    auto server = previewServer(someContent(10));
    const int port = startedPort(*server);
    const auto client = clientFor(false, port);
    for (const char* range : {"bytes=100-", "bytes=1-2", "bytes=0-99999999999999999999", "items=1-2"}) {
        SCOPED_TRACE(range);
        // A server of its own for each range, running beside the one whose /ping is used below.
        HttpServer text("S", kOrigin);
        text.addGetStaticContentRoute("/t", "text/plain", "pong", RouteOptions{});
        const auto result = clientFor(true, startedPort(text))->Get("/t", {{"Origin", kOrigin}, {"Range", range}});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->body, "pong");
        EXPECT_EQ(result->get_header_value("Content-Range"), "");
    }
    // The range starts past the four bytes of "pong", yet the text comes whole. This one success
    // uses the route up, so the plain request after it gets 404.
    const auto ping = client->Get("/ping", {{"Origin", kOrigin}, {"Range", "bytes=100-"}});
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->status, 200);
    EXPECT_EQ(ping->body, "pong");
    const auto again = client->Get("/ping", {{"Origin", kOrigin}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 404);
    // A route that does not exist stays one, also with a header the library cannot read.
    const auto nothing = client->Get("/nothing", {{"Origin", kOrigin}, {"Range", "bytes=5-2"}});
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->status, 404);
}

// Sends a body of several megabytes over both hosts and compares digests, which keeps a failure
// message short.
TEST(HttpServerTest, StreamedContentKeepsItsBytes)
{
    const auto content = someContent(8 * 1024 * 1024 + 3);
    const QByteArray digest = QCryptographicHash::hash(*content, QCryptographicHash::Md5);
    auto server = previewServer(content);
    const int port = startedPort(*server);
    for (const bool ipv6 : {false, true}) {
        const auto result = clientFor(ipv6, port)->Get("/content", {{"Origin", kOrigin}});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        // The length must be announced even though the content is streamed.
        EXPECT_EQ(result->get_header_value("Content-Length"), std::to_string(content->size()));
        EXPECT_EQ(QCryptographicHash::hash(QByteArray::fromStdString(result->body), QCryptographicHash::Md5), digest);
    }
}

// Idle connections, kept alive after a request or never used, hold no worker: with a few hundred of them
// open on both hosts a new client is answered, and each still answers its next request.
TEST(HttpServerTest, IdleConnectionsKeepNoNewClientWaiting)
{
    HttpServer server("S", kOrigin);
    server.addGetStaticContentRoute("/r", "text/plain", "ok", RouteOptions{});
    const int port = startedPort(server);
    // HTTP/1.1 keeps a connection open unless told otherwise, so a request without a Connection
    // header leaves it idle after the answer.
    const std::string request = "GET /r HTTP/1.1\r\nHost: localhost\r\nOrigin: " + kOrigin + "\r\n\r\n";
    constexpr std::size_t count = 300;
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (std::size_t index = 0; index < count; ++index) {
        // Indices 0 and 1 of each four go to IPv4, 2 and 3 to IPv6. As the even ones send a
        // request below and the odd ones do not, each host holds 75 connections of either kind.
        idle.push_back(std::make_unique<RawConnection>(index % 4 >= 2, port));
        ASSERT_TRUE(idle.back()->connected()) << index;
    }
    // The even ones are kept alive after a request; the odd ones never send one.
    for (std::size_t index = 0; index < count; index += 2)
        ASSERT_TRUE(idle[index]->send(request));
    // Answers are read only after the requests have gone out on all the even connections.
    for (std::size_t index = 0; index < count; index += 2)
        ASSERT_EQ(idle[index]->readResponse(), 200) << index;

    for (const bool ipv6 : {false, true}) {
        // If idle connections held the workers, this client would run into its 10 second read
        // timeout and give no result.
        const auto result = clientFor(ipv6, port)->Get("/r", {{"Origin", kOrigin}});
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, 200);
    }
    // For the even connections this is the second request, for the odd ones the first.
    for (std::size_t index = 0; index < count; ++index) {
        ASSERT_TRUE(idle[index]->send(request));
        ASSERT_EQ(idle[index]->readResponse(), 200) << index;
    }
}

// The pool's watch over idle connections: a connection whose request arrives is handed back with the
// requests it has left, the longest idle one is closed when too many are idle, and the shutdown closes
// the rest.
TEST(ConnectionPoolTest, ParkedConnectionsAreResumedOrClosed)
{
    // Declared before the pool, and so destroyed after it, because the pool's callback refers to
    // these three.
    std::mutex mutex;
    std::condition_variable resumedOne;
    std::vector<std::pair<socket_t, std::size_t>> resumed;
    ConnectionPool pool(
        2,
        [&](socket_t sock, std::size_t requestsLeft) {
            const std::lock_guard lock(mutex);
            resumed.emplace_back(sock, requestsLeft);
            resumedOne.notify_all();
        },
        std::chrono::hours(1), 2);
    // In each pair the first socket is handed to the pool and the second stays with the test as
    // the client's end.
    int pairs[3][2];
    for (auto& pair : pairs)
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // The counts 1, 2 and 3 differ so that the callback's value shows which connection came back.
    for (int index = 0; index < 3; ++index)
        pool.park(pairs[index][0], std::size_t(index + 1));
    // Three parked where two may idle: the first is closed.
    char byte = 0;
    // recv waits until the other end is closed and then returns 0, so no separate wait for the
    // pool is needed.
    EXPECT_EQ(::recv(pairs[0][1], &byte, 1, 0), 0);
    EXPECT_EQ(pool.idleCount(), 2u);

    // One byte makes the third connection readable, which is what has it handed back; the second
    // stays silent.
    ASSERT_EQ(::send(pairs[2][1], "G", 1, 0), 1);
    {
        std::unique_lock lock(mutex);
        // The predicate covers a callback that ran before the wait began, and the limit turns a
        // lost one into a failure instead of a hang.
        ASSERT_TRUE(resumedOne.wait_for(lock, std::chrono::seconds(30), [&] { return !resumed.empty(); }));
        EXPECT_EQ(resumed, (std::vector<std::pair<socket_t, std::size_t>>{{pairs[2][0], 3}}));
    }
    // A resumed connection no longer belongs to the pool, so the test closes that socket itself.
    EXPECT_EQ(pool.idleCount(), 1u);
    ::close(pairs[2][0]);

    pool.shutdown();
    // The second connection was still idle, so it was the shutdown that closed it.
    EXPECT_EQ(::recv(pairs[1][1], &byte, 1, 0), 0);
    EXPECT_EQ(pool.idleCount(), 0u);
    // After the shutdown a connection is closed as it is parked.
    int late[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, late), 0);
    pool.park(late[0], 5);
    EXPECT_EQ(::recv(late[1], &byte, 1, 0), 0);
    // Only the test's own ends are left to close; the pool has closed the sockets it kept.
    for (int index = 0; index < 3; ++index)
        ::close(pairs[index][1]);
    ::close(late[1]);
}

} // namespace

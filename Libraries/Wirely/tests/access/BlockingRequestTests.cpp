// Blocking requests of the access service through the real network client.
#include "AccessTestSupport.h"

#include <Wirely/NetworkEventDescs.h>

#include <optional>

namespace JXV::network::test {
namespace {

using ::testing::ElementsAre;

using BlockingRequestTest = AccessTest;

TEST_F(BlockingRequestTest, AGetReturnsBodyStatusAndHeadersAndRecordsOneSuccess)
{
    // Without a callback argument, request() blocks and returns the whole reply.
    const HttpResponse response = access->request(RequestData(fake.url("/echo")));

    ASSERT_TRUE(response.data);
    EXPECT_EQ(*response.data, "GET");
    EXPECT_EQ(response.error, NetworkError::NoError);
    EXPECT_EQ(response.status, HttpStatus::OK);
    EXPECT_EQ(response.headers.at(QStringLiteral("X-Fake")), QStringLiteral("echo"));
    const auto events = access->eventHistory()->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->type(), RequestSuccessEventDesc::s_type);
    // Only the end of the message is compared, so what precedes the quoted address may change
    // freely.
    EXPECT_TRUE(events[0]->logMsg().endsWith(QStringLiteral("'%1' | HTTP status: 200 - OK").arg(fake.url("/echo"))));
}

TEST_F(BlockingRequestTest, ThePostsAndACustomVerbSendTheirBodies)
{
    // The same data serves all four calls, so the caller's header has to turn up in each request
    // whatever its verb or kind of body.
    const RequestData data(fake.url("/echo"), std::nullopt, std::nullopt, QString(), false,
                           {{QStringLiteral("X-Caller"), QStringLiteral("tests")}});
    const auto blob = std::make_shared<QByteArray>("blob bytes");
    // The index picks the kind of content: 0 is a plain text value, 2 is a blob of shared bytes
    // with the file name to send.
    const std::vector<HttpPart> parts = {{QStringLiteral("text"), HttpPart::Content(std::in_place_index<0>, "value")},
                                         {QStringLiteral("file"),
                                          HttpPart::Content(std::in_place_index<2>, HttpPart::Blob{blob, "b.bin"})}};

    const HttpResponse multipart = access->postRequest(data, parts);
    // Both values need escaping. Sent raw, a=1 2&b=& would lose the ampersand as a separator and b
    // would arrive empty.
    const HttpResponse form = access->postRequest(
        data, std::map<QString, QString>{{QStringLiteral("a"), QStringLiteral("1 2")}, {QStringLiteral("b"), QStringLiteral("&")}});
    const HttpResponse bytes = access->postRequest(data, QByteArray("raw body"));
    const HttpResponse custom = access->customRequest(data, QStringLiteral("PATCH"), QByteArray("patched"));

    for (const HttpResponse* response : {&multipart, &form, &bytes, &custom}) {
        EXPECT_EQ(response->error, NetworkError::NoError);
        EXPECT_EQ(response->status, HttpStatus::OK);
    }
    EXPECT_EQ(*bytes.data, "raw body");
    EXPECT_EQ(*custom.data, "patched");
    // Each call returned before the next began, so the recorded order is the order of the calls
    // above.
    const auto sent = fake.requestsTo("/echo");
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].parts.at("text").first, "value");
    EXPECT_EQ(sent[0].parts.at("file"), std::make_pair(std::string("blob bytes"), std::string("b.bin")));
    EXPECT_EQ(sent[1].params, (std::multimap<std::string, std::string>{{"a", "1 2"}, {"b", "&"}}));
    EXPECT_EQ(sent[2].body, "raw body");
    EXPECT_EQ(sent[3].method, "PATCH");
    EXPECT_EQ(sent[3].body, "patched");
    for (const auto& request : sent)
        EXPECT_EQ(request.header("X-Caller"), "tests");
    EXPECT_EQ(access->eventHistory()->events().size(), 4u);
}

TEST_F(BlockingRequestTest, TheClientGetsTheTimeOutInWholeSecondsRoundedHalfAway)
{
    // 2.5 and 4.5 set rounding half away from zero apart from rounding half to even, which would
    // give 2 and 4. The value -0.6 becomes -1, and a request without a time-out gets the default
    // of 5.
    const std::vector<std::pair<std::optional<float>, int>> cases = {
        {std::nullopt, 5}, {2.5f, 3}, {0.4f, 0}, {4.5f, 5}, {1.49f, 1}, {-0.6f, -1}};
    for (const auto& [seconds, expected] : cases)
        access->request(RequestData(fake.url("/echo"), seconds));
    std::vector<int> expected;
    for (const auto& entry : cases)
        expected.push_back(entry.second);
    // The replies are ignored here. What counts is the whole seconds handed to each client, in
    // order of the calls.
    EXPECT_EQ(clients->timeouts(), expected);
    EXPECT_EQ(access->timeout(RequestData(fake.url("/echo"))), 5.0f);
    // timeout() reports the unrounded value: 2.5 stays 2.5 here, though the client was given 3.
    EXPECT_EQ(access->timeout(RequestData(fake.url("/echo"), 2.5f)), 2.5f);
}

TEST_F(BlockingRequestTest, ANotFoundReplyHasNoDataItsErrorStatusAndHeaders)
{
    const HttpResponse response = access->request(RequestData(fake.url("/status/404")));

    // The server does send the text "status 404", but an error reply leaves data null, so a caller
    // must test the pointer before reading it. The headers are kept all the same.
    EXPECT_FALSE(response.data);
    EXPECT_EQ(response.error, NetworkError::ContentNotFoundError);
    // Pins the number to the one Qt uses for this error.
    EXPECT_EQ(static_cast<int>(response.error), 203);
    EXPECT_EQ(response.status, HttpStatus::NotFound);
    EXPECT_EQ(response.headers.at(QStringLiteral("X-Fake")), QStringLiteral("status"));
    const auto events = access->eventHistory()->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->type(), RequestFailureEventDesc::s_type);
    EXPECT_TRUE(events[0]->logMsg().endsWith(QStringLiteral("| HTTP status: 404 - NotFound | ContentNotFoundError")))
        << events[0]->logMsg().toStdString();
}

TEST_F(BlockingRequestTest, ARequestKeptOutOfTheHistoryWritesOneLogLine)
{
    RequestData data(fake.url("/echo"));
    data.recordInEventHistory = false;
    RequestData failing(fake.url("/status/500"));
    failing.recordInEventHistory = false;

    access->request(data);
    access->request(failing);

    EXPECT_TRUE(access->eventHistory()->events().empty());
    const auto lines = infos();
    // Two requests ran but one line is expected here, because the success is logged as information
    // and the failure as a warning.
    ASSERT_EQ(countContaining(lines, "executeBlockingRequest"), 1u);
    const std::string line = lines[lines.size() - 1];
    // rfind() with position 0 can match only at the start, so this tests that the line begins with
    // the source path.
    EXPECT_EQ(line.rfind("Libraries/Wirely/impl/HttpAccess.cpp(", 0), 0u) << line;
    EXPECT_NE(line.find(std::string("'") + data.url.toStdString() + "' | HTTP status: 200 - OK"), std::string::npos)
        << line;
    EXPECT_EQ(countContaining(warnings(), "HTTP status: 500 - InternalServerError | InternalServerError"), 1u);
}

TEST_F(BlockingRequestTest, WithoutAClientFactoryARequestFailsWithAnEvent)
{
    clients.reset();
    const HttpResponse response = access->postRequest(RequestData(fake.url("/echo")), QByteArray("x"));

    EXPECT_FALSE(response.data);
    EXPECT_EQ(response.error, NetworkError::UnknownNetworkError);
    // No reply was ever received, so the status is 0. The failure is returned and recorded like
    // any other, not thrown.
    EXPECT_EQ(response.status, HttpStatus{0});
    EXPECT_THAT(eventTypes(*access->eventHistory()), ElementsAre(RequestFailureEventDesc::s_type));
    EXPECT_TRUE(fake.requests().empty());
}

TEST_F(BlockingRequestTest, TheClientsTimeOutEndsARequestAsCancelled)
{
    // Nothing releases the hold, so the limit of one second ends the call. A blocking request
    // reports this as OperationCanceledError, where an asynchronous one that times out reports
    // TimeoutError.
    const HttpResponse response = access->request(RequestData(fake.url("/hold"), 1.0f));

    EXPECT_FALSE(response.data);
    EXPECT_EQ(response.error, NetworkError::OperationCanceledError);
    EXPECT_THAT(eventTypes(*access->eventHistory()), ElementsAre(RequestFailureEventDesc::s_type));
}

} // namespace
} // namespace JXV::network::test

// Asynchronous requests of the access service: delivery, the MD5 test, cancel and time-out, progress and
// the caller's callback, through the real network client.
#include "AccessTestSupport.h"

#include <Wirely/NetworkEventDescs.h>

#include <stdexcept>

namespace JXV::network::test {
namespace {

using FileSystem::IAsyncRequest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture for the callback form of the access service. The callbacks that get() installs capture
// the fixture and append to received, so a test waits for its requests to end before it checks
// that list.
class AsyncRequestTest : public AccessTest
{
protected:
    // A started GET whose body, when delivered, is kept in received.
    std::shared_ptr<IAsyncRequest> get(const QString& path, std::optional<float> seconds = std::nullopt,
                                       const QString& expectedMd5 = {})
    {
        // The service hands back a shared handle that the test has to keep, since a request whose
        // last owner lets go ends without delivering.
        return access->request(RequestData(fake.url(path), seconds, std::nullopt, expectedMd5),
                               [this](std::shared_ptr<QByteArray> body) { received.push_back(body); });
    }

    bool finish(const std::shared_ptr<IAsyncRequest>& request)
    {
        // The state alone is not enough: the client may still be on its way back when the request
        // has ended. Because alive() counts the clients of all requests, this succeeds only when
        // no other request is running.
        return waitUntil([&] { return ended(request) && clients->alive() == 0; });
    }

    // Bodies in order of delivery. A withheld body adds no entry, so the size doubles as a count
    // of successful callbacks.
    std::vector<std::shared_ptr<QByteArray>> received;
};

TEST_F(AsyncRequestTest, ACreatedRequestSendsNothingUntilStarted)
{
    // createRequest() leaves the start to the caller, whereas request() starts by itself. Hence
    // the state is Created and no client has been made before start().
    const auto request = access->createRequest(RequestData(fake.url("/echo")), [this](auto body) { received.push_back(body); });
    ASSERT_TRUE(request);
    EXPECT_EQ(request->state(), IAsyncRequest::Created);
    EXPECT_EQ(clients->made(), 0u);

    request->start();
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(request->state(), IAsyncRequest::Finished);
    EXPECT_EQ(request->httpStatus(), 200u);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(*received[0], "GET");
    // ElementsAre also fixes the count: one finished request leaves exactly one event.
    EXPECT_THAT(eventTypes(*access->eventHistory()), ElementsAre(RequestSuccessEventDesc::s_type));
}

TEST_F(AsyncRequestTest, ThePostsAndACustomVerbSendTheirBodies)
{
    const RequestData data(fake.url("/echo"));
    const auto keep = [this](auto body) { received.push_back(body); };
    const std::vector<HttpPart> parts = {{QStringLiteral("text"), HttpPart::Content(std::in_place_index<0>, "value")}};
    const std::vector<std::shared_ptr<IAsyncRequest>> started = {
        access->createPostRequest(data, parts, keep),
        access->createPostRequest(data, std::map<QString, QString>{{QStringLiteral("a"), QStringLiteral("b")}}, keep),
        access->createPostRequest(data, QByteArray("raw"), keep),
        access->createCustomRequest(data, QStringLiteral("PUT"), QByteArray("put body"), keep)};
    // Each request is finished before the next one starts, so the indexes into sent and received
    // follow the order of started.
    for (const auto& request : started) {
        request->start();
        ASSERT_TRUE(finish(request));
        EXPECT_EQ(request->state(), IAsyncRequest::Finished);
    }
    const auto sent = fake.requestsTo("/echo");
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].parts.at("text").first, "value");
    EXPECT_EQ(sent[1].params, (std::multimap<std::string, std::string>{{"a", "b"}}));
    EXPECT_EQ(sent[2].body, "raw");
    EXPECT_EQ(sent[3].method, "PUT");
    ASSERT_EQ(received.size(), 4u);
    // /echo replies with the body it was sent, so the delivered bytes prove both directions for
    // the PUT.
    EXPECT_EQ(*received[3], "put body");
}

TEST_F(AsyncRequestTest, AnUpperCaseDigestPassesAndAMismatchWithholdsTheBody)
{
    // The digest is computed here from the same pattern that the server sends. md5Hex() gives
    // lower case, so toUpper() makes the comparison depend on ignoring case.
    const QString digest = md5Hex(patternBody(1000));
    const auto matching = get(QStringLiteral("/bytes?n=1000"), std::nullopt, digest.toUpper());
    ASSERT_TRUE(finish(matching));
    EXPECT_EQ(matching->state(), IAsyncRequest::Finished);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(*received[0], patternBody(1000));

    // Well formed, with 32 hexadecimal digits in mixed case, so it can fail only because its value
    // differs.
    const QString wrong = QStringLiteral("0123456789ABCDEF0123456789abcdef");
    const auto mismatching = get(QStringLiteral("/bytes?n=1000"), std::nullopt, wrong);
    ASSERT_TRUE(finish(mismatching));
    EXPECT_EQ(mismatching->state(), IAsyncRequest::FailedWithError);
    // The mismatch is reported as -1, and received keeps its single entry from the first request:
    // the caller never sees the body that failed the test.
    EXPECT_EQ(mismatching->errorCode(), -1);
    EXPECT_EQ(received.size(), 1u);
    // The message repeats the expected digest in the caller's own mixed case and gives the actual
    // one in lower case.
    const std::string expected = "MD5-check failed for '" + fake.url("/bytes?n=1000").toStdString() +
                                 "' failed. Expected MD5: '" + wrong.toStdString() + "' - Actual MD5: '" +
                                 digest.toStdString() + "'";
    const auto lines = warnings();
    ASSERT_EQ(countContaining(lines, "MD5-check failed"), 1u);
    // The brackets hold the name of the logging function, which is operator() for a lambda. The
    // warning also has to be the latest one logged.
    EXPECT_NE(lines.back().find("[operator()] " + expected), std::string::npos) << lines.back();
    EXPECT_THAT(eventTypes(*access->eventHistory()),
                ElementsAre(RequestSuccessEventDesc::s_type, RequestWrongChecksumEventDesc::s_type));
}

TEST_F(AsyncRequestTest, ACancelEndsSilentlyAndATimeOutIsATimeoutError)
{
    const auto cancelled = get(QStringLiteral("/hold"), 30.0f);
    // Once the server has recorded the request it is truly in flight, so the cancel below does not
    // merely stop something still unsent.
    ASSERT_TRUE(waitUntil([&] { return fake.requestsTo("/hold").size() == 1; }));
    cancelled->cancel();
    ASSERT_TRUE(finish(cancelled));
    EXPECT_EQ(cancelled->state(), IAsyncRequest::Aborted);
    EXPECT_FALSE(cancelled->abortedByTimeout());
    // A cancel by the caller leaves no event, unlike the time-out below, although both end in the
    // state Aborted. abortedByTimeout() tells them apart.
    EXPECT_THAT(access->eventHistory()->events(), IsEmpty());

    // Nothing releases this hold, so the limit of 0.3 seconds is what ends the request.
    const auto timedOut = get(QStringLiteral("/hold"), 0.3f);
    ASSERT_TRUE(finish(timedOut));
    EXPECT_EQ(timedOut->state(), IAsyncRequest::Aborted);
    EXPECT_TRUE(timedOut->abortedByTimeout());
    const auto events = access->eventHistory()->events();
    ASSERT_EQ(events.size(), 1u);
    const auto failure = std::dynamic_pointer_cast<const RequestFailureEventDesc>(events[0]);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->error, NetworkError::TimeoutError);
    EXPECT_THAT(received, IsEmpty());
}

TEST_F(AsyncRequestTest, ProgressComesOnlyWithAKnownTotal)
{
    std::vector<double> empty;
    // An empty body offers no total to take a percentage of, so the callback must stay silent even
    // though the request finishes.
    const auto none = get(QStringLiteral("/bytes?n=0"));
    none->connectProgress([&](double percent) { empty.push_back(percent); });
    ASSERT_TRUE(finish(none));
    EXPECT_EQ(none->state(), IAsyncRequest::Finished);
    EXPECT_THAT(empty, IsEmpty());

    std::vector<double> steps;
    const auto sized = access->createRequest(RequestData(fake.url("/bytes?n=200000")), [](auto) {});
    sized->connectProgress([&](double percent) { steps.push_back(percent); });
    sized->start();
    ASSERT_TRUE(finish(sized));
    ASSERT_FALSE(steps.empty());
    // How many steps arrive depends on how the body is split on its way, so the test fixes only
    // their order and the final 100. Equal neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_DOUBLE_EQ(steps.back(), 100.0);
}

TEST_F(AsyncRequestTest, AThrowingCallbackIsCaughtAndTheRequestFails)
{
    const auto throwing = access->request(RequestData(fake.url("/echo")), [](std::shared_ptr<QByteArray>) {
        throw std::runtime_error("caller broke");
    });
    ASSERT_TRUE(finish(throwing));
    EXPECT_EQ(throwing->state(), IAsyncRequest::FailedWithError);
    // 99 is Qt's number for UnknownNetworkError, the error that the event carries below.
    EXPECT_EQ(throwing->errorCode(), 99);
    EXPECT_EQ(countContaining(warnings(), "caller broke"), 1u);
    const auto events = access->eventHistory()->events();
    ASSERT_EQ(events.size(), 1u);
    const auto failure = std::dynamic_pointer_cast<const RequestFailureEventDesc>(events[0]);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->error, NetworkError::UnknownNetworkError);
    // The reply had arrived in full before the callback threw, so the status stays 200 while the
    // error marks the failure.
    EXPECT_EQ(failure->status, HttpStatus::OK);

    // The client went back: the next request runs as usual.
    const auto next = get(QStringLiteral("/echo"));
    ASSERT_TRUE(finish(next));
    EXPECT_EQ(next->state(), IAsyncRequest::Finished);
}

TEST_F(AsyncRequestTest, AnHttpErrorGivesTheRequestItsCodeAndStatus)
{
    RequestData data(fake.url("/status/503"));
    // With recording off the failure must appear as one warning in the log and leave the history
    // empty.
    data.recordInEventHistory = false;
    const auto failing = access->request(data, [this](auto body) { received.push_back(body); });
    ASSERT_TRUE(finish(failing));
    EXPECT_EQ(failing->state(), IAsyncRequest::FailedWithError);
    // errorCode() carries the NetworkError value as an integer, while httpStatus() keeps the plain
    // 503.
    EXPECT_EQ(failing->errorCode(), static_cast<int>(NetworkError::ServiceUnavailableError));
    EXPECT_EQ(failing->httpStatus(), 503u);
    EXPECT_THAT(received, IsEmpty());
    EXPECT_THAT(access->eventHistory()->events(), IsEmpty());
    EXPECT_EQ(countContaining(warnings(), "[operator()] "), 1u);
}

TEST_F(AsyncRequestTest, AnOwnerThatLetsGoEndsItsRequestSilently)
{
    auto dropped = get(QStringLiteral("/hold"), 30.0f);
    ASSERT_TRUE(waitUntil([&] { return fake.requestsTo("/hold").size() == 1; }));
    dropped.reset();
    // Lets the server answer after the owner has gone. The client must still go away, and the
    // reply must reach neither the callback nor the history.
    fake.release(1);
    ASSERT_TRUE(waitUntil([&] { return clients->alive() == 0; }));
    EXPECT_THAT(received, IsEmpty());
    EXPECT_THAT(access->eventHistory()->events(), IsEmpty());
}

TEST_F(AsyncRequestTest, WithoutFactoriesNothingIsCreatedOrStarted)
{
    // The service was built with this factory, yet dropping it here is enough to make each call
    // return null, so the service does not keep it alive.
    requests.reset();
    EXPECT_FALSE(access->createRequest(RequestData(fake.url("/echo")), {}));
    EXPECT_FALSE(access->request(RequestData(fake.url("/echo")), {}));
    EXPECT_FALSE(access->createCustomRequest(RequestData(fake.url("/echo")), QStringLiteral("PUT"), {}, {}));

    // The service has to be rebuilt to use the new factory. The client factory goes only
    // afterwards, which leaves a service that can create requests but not run them.
    requests = std::make_shared<AsyncRequestFactory>();
    access = makeAccess();
    clients.reset();
    const auto unstarted = get(QStringLiteral("/echo"));
    ASSERT_TRUE(unstarted);
    // The caller still gets a request, not null. It stays in Waiting and nothing reaches the
    // server.
    EXPECT_EQ(unstarted->state(), IAsyncRequest::Waiting);
    EXPECT_EQ(countContaining(infos(), "No clientFactory. Cannot start request: "), 1u);
    EXPECT_TRUE(fake.requests().empty());
}

} // namespace
} // namespace JXV::network::test

// The client queue, counted on the client side: the clients alive are the requests running (Qt itself
// sends only six of them to one host at a time).
#include "AccessTestSupport.h"

namespace JXV::network::test {
namespace {

using FileSystem::IAsyncRequest;

class ClientQueueTest : public AccessTest
{
protected:
    void TearDown() override
    {
        fake.release(100);
        EXPECT_TRUE(waitUntil([&] { return clients->alive() == 0; }));
    }

    // A held request, told apart by its number.
    std::shared_ptr<IAsyncRequest> hold(int number)
    {
        return access->request(RequestData(fake.url(QStringLiteral("/hold?n=%1").arg(number)), 30.0f),
                               [this](std::shared_ptr<QByteArray>) { ++delivered; });
    }

    std::shared_ptr<IAsyncRequest> created(int number)
    {
        return access->createRequest(RequestData(fake.url(QStringLiteral("/hold?n=%1").arg(number)), 30.0f),
                                     [this](std::shared_ptr<QByteArray>) { ++delivered; });
    }

    // Lets count held requests answer and waits until they have been delivered.
    void finishHeld(int count)
    {
        const int target = delivered + count;
        fake.release(count);
        ASSERT_TRUE(waitUntil([&] { return delivered >= target; }));
    }

    std::size_t lines(const std::string& text) const { return countContaining(infos(), text); }

    int delivered = 0;
    std::vector<std::shared_ptr<IAsyncRequest>> started;
};

TEST_F(ClientQueueTest, NineRunTheRestWaitAndAReleaseRefillsToEight)
{
    for (int number = 1; number <= 10; ++number)
        started.push_back(hold(number));
    EXPECT_EQ(clients->alive(), 9u);
    EXPECT_EQ(lines("Queuing request: "), 1u);
    EXPECT_EQ(lines("[tryToStartRequest] Queuing request: " + fake.url("/hold?n=10").toStdString()), 1u);
    EXPECT_EQ(started[9]->state(), IAsyncRequest::Waiting);

    // Eight still run: the queued one waits.
    finishHeld(1);
    EXPECT_EQ(clients->alive(), 8u);
    EXPECT_EQ(lines("Starting queued request: "), 0u);

    // A new request does not consult the queue.
    started.push_back(hold(11));
    EXPECT_EQ(clients->alive(), 9u);
    EXPECT_EQ(lines("Queuing request: "), 1u);
    started.push_back(hold(12));
    EXPECT_EQ(lines("Queuing request: "), 2u);

    // Down to seven: the front of the queue starts, and only it.
    finishHeld(2);
    EXPECT_EQ(clients->alive(), 8u);
    EXPECT_EQ(lines("Starting queued request: "), 1u);
    EXPECT_EQ(lines("[releaseClient] Starting queued request: " + fake.url("/hold?n=10").toStdString()), 1u);
    EXPECT_EQ(started[11]->state(), IAsyncRequest::Waiting);

    finishHeld(9);
    EXPECT_EQ(delivered, 12);
    EXPECT_EQ(lines("Starting queued request: "), 2u);
    for (const auto& request : started)
        EXPECT_EQ(request->state(), IAsyncRequest::Finished);
}

TEST_F(ClientQueueTest, DroppedAndCancelledQueuedRequestsAreSkipped)
{
    for (int number = 1; number <= 9; ++number)
        started.push_back(hold(number));
    auto dropped = hold(10);
    const auto cancelled = hold(11);
    const auto waiting = hold(12);
    EXPECT_EQ(lines("Queuing request: "), 3u);

    dropped.reset();
    cancelled->cancel();
    EXPECT_EQ(cancelled->state(), IAsyncRequest::Aborted);

    finishHeld(2);
    EXPECT_EQ(countContaining(warnings(), "[releaseClient] Queued request already destroyed."), 1u);
    EXPECT_EQ(lines("[releaseClient] Queued request already finished: " + fake.url("/hold?n=11").toStdString()), 1u);
    EXPECT_EQ(lines("Starting queued request: "), 1u);
    EXPECT_EQ(lines("Starting queued request: " + fake.url("/hold?n=12").toStdString()), 1u);
    EXPECT_EQ(clients->alive(), 8u);
    EXPECT_EQ(waiting->state(), IAsyncRequest::Running);
    // Only the two finished requests have events.
    EXPECT_EQ(access->eventHistory()->events().size(), 2u);
}

TEST_F(ClientQueueTest, AQueuedRequestThatTimesOutIsSkipped)
{
    for (int number = 1; number <= 9; ++number)
        started.push_back(hold(number));
    const auto shortLived = access->request(RequestData(fake.url("/hold?n=10"), 0.2f), {});
    ASSERT_TRUE(waitUntil([&] { return ended(shortLived); }));
    EXPECT_TRUE(shortLived->abortedByTimeout());

    finishHeld(2);
    EXPECT_EQ(lines("Queued request already finished: " + fake.url("/hold?n=10").toStdString()), 1u);
    EXPECT_EQ(clients->alive(), 7u);
}

TEST_F(ClientQueueTest, BlockingRequestsAreNotCounted)
{
    for (int number = 1; number <= 9; ++number)
        started.push_back(hold(number));
    // Another port: Qt's six connections to the first are all held.
    FakeService other;
    const HttpResponse response = access->request(RequestData(other.url("/echo")));
    EXPECT_EQ(response.error, NetworkError::NoError);
    EXPECT_EQ(lines("Queuing request: "), 0u);
    EXPECT_EQ(clients->alive(), 9u);
}

TEST_F(ClientQueueTest, DestroyingTheServiceDropsItsQueue)
{
    for (int number = 1; number <= 10; ++number)
        started.push_back(hold(number));
    access.reset();
    fake.release(100);
    ASSERT_TRUE(waitUntil([&] { return clients->alive() == 0; }));
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(clients->made(), 9u);

    // A request of a service that has gone starts nothing, however often it is started.
    const auto queued = started[9];
    EXPECT_EQ(queued->state(), IAsyncRequest::Waiting);
    queued->cancel();
    queued->start();
    EXPECT_EQ(queued->state(), IAsyncRequest::Waiting);
    EXPECT_EQ(clients->made(), 9u);
}

} // namespace
} // namespace JXV::network::test

// Replies no service should send: huge bodies, a flood of headers, bodies that drip forever. Each request
// ends, by its own time-out where nothing else ends it. A binary of its own: its requests take long.
#include "AccessTestSupport.h"

#include <Wirely/NetworkEventDescs.h>

namespace JXV::network::test {
namespace {

using FileSystem::IAsyncRequest;

constexpr std::size_t kFiftyMegabytes = std::size_t(50) << 20;

using HostileReplyTest = AccessTest;

TEST_F(HostileReplyTest, AFiftyMegabyteReplyArrivesWhole)
{
    const QString path = QStringLiteral("/bytes?n=%1").arg(kFiftyMegabytes);
    const QString digest = md5Hex(patternBody(kFiftyMegabytes));

    const HttpResponse blocking = access->request(RequestData(fake.url(path), 60.0f));
    ASSERT_TRUE(blocking.data);
    EXPECT_EQ(static_cast<std::size_t>(blocking.data->size()), kFiftyMegabytes);
    EXPECT_EQ(md5Hex(*blocking.data), digest);

    std::size_t delivered = 0;
    const auto checked = access->request(RequestData(fake.url(path), 60.0f, std::nullopt, digest),
                                         [&](std::shared_ptr<QByteArray> body) { delivered = body->size(); });
    ASSERT_TRUE(waitUntil([&] { return ended(checked); }));
    EXPECT_EQ(checked->state(), IAsyncRequest::Finished);
    EXPECT_EQ(delivered, kFiftyMegabytes);
}

// Qt stores reply headers in quadratic time on the GUI thread, where no time-out can interrupt it: the
// request takes minutes in the sanitizer build, but it ends, whole, and nothing else grows with it.
TEST_F(HostileReplyTest, AHundredThousandReplyHeadersEndTheRequest)
{
    const HttpResponse response = access->request(RequestData(fake.url("/headers?n=100000"), 30.0f));
    EXPECT_EQ(access->eventHistory()->events().size(), 1u);
    if (response.error != NetworkError::NoError) {
        EXPECT_FALSE(response.data);
        return;
    }
    // The client's time-out may have fired while Qt was still storing the headers: then no body.
    if (!response.data)
        return;
    EXPECT_EQ(*response.data, "many headers");
    EXPECT_EQ(response.headers.size(), 100003u);
    EXPECT_EQ(response.headers.at(QStringLiteral("X-Many-99999")), QStringLiteral("v"));
}

TEST_F(HostileReplyTest, ADrippingBodyIsEndedByTheTimeOut)
{
    const HttpResponse blocking = access->request(RequestData(fake.url("/slow"), 1.0f));
    EXPECT_FALSE(blocking.data);
    EXPECT_EQ(blocking.error, NetworkError::OperationCanceledError);

    const auto dripping = access->request(RequestData(fake.url("/slow"), 0.5f), [](auto) { FAIL() << "delivered"; });
    ASSERT_TRUE(waitUntil([&] { return ended(dripping) && clients->alive() == 0; }));
    EXPECT_EQ(dripping->state(), IAsyncRequest::Aborted);
    EXPECT_TRUE(dripping->abortedByTimeout());
    const auto events = access->eventHistory()->events();
    ASSERT_EQ(events.size(), 2u);
    const auto failure = std::dynamic_pointer_cast<const RequestFailureEventDesc>(events[1]);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->error, NetworkError::TimeoutError);
}

} // namespace
} // namespace JXV::network::test

/*
 * Drives clients made by the factory, through their interface, against local HTTP servers. One
 * server echoes the path of a GET or the body of a POST, so the text read back shows which request
 * a reply belongs to; the silent one serves where a request must end by timeout. A blocking call
 * leaves its reply with the client as the current one, while a non-blocking reply is owned by the
 * test.
 */
#include "NetworkTestSupport.h"

#include <Strata/NetworkClientFactory.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkReply>
#include <QPointer>

#include <gtest/gtest.h>

using StrataTesting::LoopbackServer;
using StrataTesting::SilentServer;

namespace {

LoopbackServer pathServer()
{
    return LoopbackServer([](httplib::Server& server) {
        server.Get(".*", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.path, "text/plain");
        });
        server.Post(".*", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.body, "text/plain");
        });
    });
}

std::shared_ptr<JXV::network::INetworkClient> makeClient(int timeoutSeconds = 3)
{
    return JXV::network::NetworkClientFactory().create(timeoutSeconds, false);
}

} // namespace

TEST(NetworkClientFactory, CurrentReplyFollowsBlockingRequestsOnly)
{
    const LoopbackServer server = pathServer();
    const auto client = makeClient();
    EXPECT_EQ(client->currentReply(), nullptr);

    ASSERT_TRUE(client->getBlocking(server.url("/first"), nullptr, {}));
    // A QPointer becomes null when its object is deleted, so the check for deletion further down
    // never touches a dangling pointer.
    const QPointer<QNetworkReply> first = client->currentReply();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->readAll(), "/first");

    // Left in flight across the next blocking request, to show that neither disturbs the other.
    std::unique_ptr<QNetworkReply> detached(client->getNonBlocking(server.url("/detached"), nullptr, {}));
    EXPECT_EQ(client->currentReply(), first.data());

    ASSERT_TRUE(client->postBlocking(server.url("/second"), QByteArray("body"), nullptr, {}));
    EXPECT_NE(client->currentReply(), first.data());
    EXPECT_EQ(client->currentReply()->readAll(), "body");
    // Deferred deletions wait for an event loop, and none is running here, so they are delivered
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    QEventLoop loop;
    QObject::connect(detached.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The reply may already have finished inside the event loop of the blocking POST; its signal
    // would not come again and exec() would never return.
    if (!detached->isFinished())
        loop.exec();
    EXPECT_EQ(detached->readAll(), "/detached");
}

TEST(NetworkClientFactory, TolerantUrlsAndFormFields)
{
    const LoopbackServer server = pathServer();
    const auto client = makeClient();
    // httplib decodes the path before the handler sees it, so the space comes back as a space
    // although it travelled encoded.
    ASSERT_TRUE(client->getBlocking(server.url("/a b"), nullptr, {}));
    EXPECT_EQ(client->currentReply()->readAll(), "/a b");
    ASSERT_TRUE(client->postBlocking(server.url("/form"), std::map<QString, QString>{{"k", "v"}}, nullptr, {}));
    EXPECT_EQ(client->currentReply()->readAll(), "k=v");
}

TEST(NetworkClientFactory, SetTimeoutTakesEffectWithTheNextRequest)
{
    const SilentServer server;
    const auto client = makeClient(-1);
    // Replaces the value given at construction: the request below is cut off at once instead of
    // waiting for the default time.
    client->setTimeout(0);
    EXPECT_FALSE(client->getBlocking(server.url("/"), nullptr, {}));
    ASSERT_NE(client->currentReply(), nullptr);
    EXPECT_EQ(client->currentReply()->error(), QNetworkReply::OperationCanceledError);
}

TEST(NetworkClientFactory, EveryClientIsIndependent)
{
    const LoopbackServer server = pathServer();
    const SilentServer silent;
    const JXV::network::NetworkClientFactory factory;
    const auto first = factory.create(3, false);
    const auto second = factory.create(3, false);
    ASSERT_NE(first, second);
    // Only the first client gets the zero timeout; if the setting were shared, the second request
    // would be cut off as well.
    first->setTimeout(0);
    EXPECT_FALSE(first->getBlocking(silent.url("/"), nullptr, {}));
    EXPECT_TRUE(second->getBlocking(server.url("/fine"), nullptr, {}));
    EXPECT_NE(first->currentReply(), second->currentReply());
    EXPECT_EQ(second->currentReply()->readAll(), "/fine");
}

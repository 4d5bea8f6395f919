/*
 * Exercises the network client directly, including its public fields, against a loopback server
 * that answers 200 or 404 and a silent one. Blocking requests run an event loop until the reply
 * finishes, the timeout expires or cancel() is called, and the tests tell these endings apart by
 * the return value, error(), errorString() and the emitted signals. The reply of a blocking
 * request stays in m_pReply until a later one replaces it, whereas a non-blocking reply goes to
 * the caller and leaves the client's state alone. The last test covers a thread that has no
 * network manager.
 */
#include "NetworkTestSupport.h"

#include <Strata/src/Network/NetworkClient.h>

#include <Core/LogCapture.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

using StrataTesting::LoopbackServer;
using StrataTesting::QtMessageCapture;
using StrataTesting::SilentServer;

namespace {

LoopbackServer statusServer()
{
    return LoopbackServer([](httplib::Server& server) {
        server.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    });
}

// What the client reported through its signals during one request.
struct SignalCounts
{
    int canceled = 0;
    int finished = 0;
    std::vector<QNetworkReply::NetworkError> errors;
    std::vector<QString> statuses;
    std::vector<int> progress;

    // The lambdas capture this, so the counter must stay where it is for as long as the client can
    // emit.
    explicit SignalCounts(CNetworkClient& client)
    {
        QObject::connect(&client, &CNetworkClient::canceled, [this] { ++canceled; });
        QObject::connect(&client, &CNetworkClient::finished, [this] { ++finished; });
        // error is both a signal and a getter without arguments, so the signal has to be picked by
        // its parameter type.
        QObject::connect(&client, qOverload<QNetworkReply::NetworkError>(&CNetworkClient::error),
                         [this](QNetworkReply::NetworkError code) { errors.push_back(code); });
        QObject::connect(&client, &CNetworkClient::statusChanged, [this](const QString& text) { statuses.push_back(text); });
        QObject::connect(&client, &CNetworkClient::progressChanged, [this](int percent) { progress.push_back(percent); });
    }
};

// Searches for a part of each text, because the captured messages carry more around the piece a
// test cares about.
bool contains(const std::vector<std::string>& texts, const std::string& part)
{
    for (const std::string& text : texts)
        if (text.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(NetworkClient, BlockingGetAnswersByStatus)
{
    const LoopbackServer server = statusServer();
    struct Row
    {
        QString path;
        bool result;
        QNetworkReply::NetworkError error;
        int status;
    };
    const Row rows[] = {
        {"/ok", true, QNetworkReply::NoError, 200},
        {"/missing", false, QNetworkReply::ContentNotFoundError, 404},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        // Captures and client are new for each row, so a message from one request cannot satisfy
        // the check of the next.
        JXV::LogCapture log;
        QtMessageCapture qtOutput;
        CNetworkClient client(3, false);
        EXPECT_EQ(client.getBlocking(QUrl(server.url(row.path)), nullptr, {}), row.result);
        ASSERT_NE(client.m_pReply, nullptr);
        EXPECT_EQ(client.error(), row.error);
        EXPECT_EQ(client.m_pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), row.status);
        EXPECT_TRUE(contains(log.texts(JXV::LogStream::Level::Debug),
                             "[executeRequest] Reply finished with HTTP Status Code: " + std::to_string(row.status)));
        // 203 is the numeric value of ContentNotFoundError. The text stops before Qt's own error
        // description, which is not compared.
        const std::string failure = "CNetworkClient::executeRequest: Failed to connect to server '" +
                                    server.url(row.path).toStdString() + "'. Error code 203: ";
        // Checks both directions: the message must appear for the 404 and must be absent for the
        // 200.
        EXPECT_EQ(contains(qtOutput.messages(), failure), !row.result);
        if (row.result) {
            EXPECT_EQ(client.m_pReply->readAll(), "hello");
        }
    }
}

TEST(NetworkClient, SilentServerTimesOutWithCancelAndFinish)
{
    const SilentServer server;
    QtMessageCapture qtOutput;
    CNetworkClient client(1, false);
    const SignalCounts signals(client);
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(client.getBlocking(QUrl(server.url("/")), nullptr, {}));
    EXPECT_GE(waited.elapsed(), 1000);
    // The two error codes differ on purpose: aborting the reply makes the signal carry
    // OperationCanceledError, while error() reports the timeout as the reason.
    EXPECT_EQ(client.error(), QNetworkReply::TimeoutError);
    EXPECT_EQ(client.errorString(), "The network request has timed out");
    EXPECT_EQ(signals.canceled, 1);
    EXPECT_EQ(signals.finished, 1);
    EXPECT_EQ(signals.errors, std::vector{QNetworkReply::OperationCanceledError});
    EXPECT_EQ(qtOutput.count("CNetworkClient: Aborting network operation due to timeout"), 1);
}

TEST(NetworkClient, TimeOutSettings)
{
    const SilentServer server;
    struct Row
    {
        int constructed;
        int stored;
    };
    // -1 and any other negative value mean 10 seconds; 0 times out at the first turn of the loop.
    for (const Row& row : {Row{-1, 10}, Row{-7, 10}, Row{3, 3}, Row{0, 0}})
        EXPECT_EQ(CNetworkClient(row.constructed, false).m_nTimeoutSeconds, row.stored) << row.constructed;

    CNetworkClient immediate(5, false);
    // Set on the field, past the constructor, to show that the value is read when the request
    // starts.
    immediate.m_nTimeoutSeconds = 0;
    EXPECT_FALSE(immediate.getBlocking(QUrl(server.url("/")), nullptr, {}));
    EXPECT_EQ(immediate.error(), QNetworkReply::TimeoutError);

    // A negative value written directly still waits: a cancel after a moment ends the request.
    CNetworkClient negative(5, false);
    // The constructor would have turned -5 into 10; written here it stays negative, so the timer
    // below is what ends the wait.
    negative.m_nTimeoutSeconds = -5;
    QTimer::singleShot(300, &negative, [&negative] { negative.cancel(); });
    EXPECT_FALSE(negative.getBlocking(QUrl(server.url("/")), nullptr, {}));
    EXPECT_FALSE(negative.m_bTimedOut);
    EXPECT_EQ(negative.errorString(), "The network request has been canceled");
}

TEST(NetworkClient, CancelEndsTheWait)
{
    // With no request running, cancel() leaves no trace: the flag stays false and no error is
    // recorded.
    CNetworkClient idle(3, false);
    idle.cancel();
    EXPECT_FALSE(idle.m_bCanceled);
    EXPECT_EQ(idle.errorString(), "Unknown error");
    EXPECT_EQ(idle.error(), QNetworkReply::NoError);

    const SilentServer server;
    CNetworkClient client(5, false);
    const SignalCounts signals(client);
    // The timer can fire only because getBlocking() runs an event loop while it waits; 100 ms is
    // well before the timeout of 5 seconds.
    QTimer::singleShot(100, &client, [&client] { client.cancel(); });
    EXPECT_FALSE(client.getBlocking(QUrl(server.url("/")), nullptr, {}));
    EXPECT_TRUE(client.m_bCanceled);
    EXPECT_FALSE(client.m_bTimedOut);
    EXPECT_EQ(client.errorString(), "The network request has been canceled");
    EXPECT_EQ(client.error(), QNetworkReply::OperationCanceledError);
    EXPECT_EQ(signals.canceled, 1);
    EXPECT_EQ(signals.finished, 1);
    EXPECT_EQ(signals.statuses, std::vector<QString>{"The operation is canceled..."});
}

TEST(NetworkClient, ProgressPercentages)
{
    CNetworkClient client(3, false);
    const SignalCounts signals(client);
    struct Row
    {
        qint64 received;
        qint64 total;
    };
    // Five calls give four signals. The two rows with a total of 0 yield a single 0 between them,
    // 1 of 3 yields 33 and 3 of 3 yields 100. A total of -1, which Qt uses for an unknown size,
    // yields 0 again rather than a negative percentage.
    for (const Row& row : {Row{0, 0}, Row{50, 0}, Row{1, 3}, Row{3, 3}, Row{7, -1}})
        client.triggerProgressUpdateSignal(row.received, row.total);
    EXPECT_EQ(signals.progress, (std::vector<int>{0, 33, 100, 0}));
    EXPECT_EQ(client.m_nProgress, 0);
}

TEST(NetworkClient, StatusTextOnlyWhileAReplyExists)
{
    const LoopbackServer server = statusServer();
    CNetworkClient client(3, false);
    const SignalCounts signals(client);
    // No request has been made yet, so there is no reply and the text is dropped. The finished
    // reply of the request below is kept, which is enough for "after" to get through.
    client.triggerStatusMessageSignal("before");
    ASSERT_TRUE(client.getBlocking(QUrl(server.url("/ok")), nullptr, {}));
    client.triggerStatusMessageSignal("after");
    EXPECT_EQ(signals.statuses, std::vector<QString>{"after"});
}

TEST(NetworkClient, ReplacedReplyIsDeletedLater)
{
    const LoopbackServer server = statusServer();
    CNetworkClient client(3, false);
    ASSERT_TRUE(client.getBlocking(QUrl(server.url("/ok")), nullptr, {}));
    const QPointer<QNetworkReply> first = client.m_pReply;
    // Without a parent no QObject tree will delete the reply, so its removal depends on the
    // client.
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_FALSE(client.getBlocking(QUrl(server.url("/missing")), nullptr, {}));
    EXPECT_NE(client.m_pReply, first.data());
    // The replaced reply is only scheduled for deletion; delivering the deferred event here makes
    // the QPointer null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(client.m_pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
}

TEST(NetworkClient, NonBlockingReplyBelongsToTheCaller)
{
    const LoopbackServer server = statusServer();
    CNetworkClient client(3, false);
    const SignalCounts signals(client);
    std::unique_ptr<QNetworkReply> reply(client.getNonBlocking(QUrl(server.url("/ok")), nullptr, {}));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->parent(), nullptr);
    // The client keeps no pointer to this reply, so the unique_ptr is its only owner.
    EXPECT_EQ(client.m_pReply, nullptr);
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply is already finished, its signal has passed and waiting for it would block
    // forever.
    if (!reply->isFinished())
        loop.exec();
    EXPECT_EQ(reply->readAll(), "hello");
    // The reply's own finished signal is not passed on as the client's.
    EXPECT_EQ(signals.finished, 0);
    EXPECT_EQ(client.m_pReply, nullptr);
}

TEST(NetworkClient, WithoutAManagerRequestsFailAtOnce)
{
    // A thread that first asks while no host application is set never gets a manager.
    JXV::LogCapture log;
    // A new thread has not asked for a manager yet, unlike the test's main thread, which may have
    // got one in an earlier test.
    std::thread([] {
        // Declared before the client so that the host is absent from its construction until after
        // its destruction.
        const StrataTesting::ScopedApplication noHost(nullptr);
        CNetworkClient client(3, false);
        EXPECT_FALSE(client.getBlocking(QUrl("http://127.0.0.1:1/"), nullptr, {}));
        EXPECT_NE(client.errorString().indexOf("No network access manager"), -1) << client.errorString().toStdString();
        EXPECT_NE(client.error(), QNetworkReply::NoError);
        std::unique_ptr<QNetworkReply> reply(client.postNonBlocking(QUrl("http://127.0.0.1:1/"), QByteArray("x"), nullptr, {}));
        // The caller still gets a reply object, already finished and carrying an error, so a null
        // check alone does not reveal the failure.
        ASSERT_NE(reply, nullptr);
        EXPECT_TRUE(reply->isFinished());
        EXPECT_NE(reply->error(), QNetworkReply::NoError);
        // No event loop runs in this thread after the requests, so queued events are delivered
        // here, while client and reply still exist.
        QCoreApplication::sendPostedEvents();
    }).join();
    // Read after join(), when the thread can no longer add to the log.
    EXPECT_TRUE(contains(log.warnings(), "[CAppNetworkManager] Cannot instantiate CAppNetworkManager without a IApplication instance."));
}

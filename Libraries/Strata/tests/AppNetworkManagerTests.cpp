// Managers per thread and their ends. The last test quits the application: it stays last in the
// one file of this binary.
#include "NetworkTestSupport.h"

#include <Strata/src/Network/AppNetworkManager.h>
#include <Strata/src/Network/NetworkClient.h>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

using StrataTesting::LoopbackServer;

namespace {

LoopbackServer helloServer()
{
    return LoopbackServer([](httplib::Server& server) {
        server.Get("/", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
    });
}

// The calling thread's manager, counted when it is destroyed.
QNetworkAccessManager* countedManager(std::atomic<int>& destroyed)
{
    QNetworkAccessManager* manager = CAppNetworkManager::instance();
    // Without a context object the lambda runs directly in the thread that destroys the manager,
    // hence the atomic counter, which must outlive the manager. After the quit, instance() can be
    // null and there is nothing to connect.
    if (manager)
        QObject::connect(manager, &QObject::destroyed, [&destroyed] { ++destroyed; });
    return manager;
}

} // namespace

// Runs the same work on a std::thread and on a QThread, so the clean-up is checked for both kinds.
TEST(AppNetworkManager, OneManagerPerThreadEndingWithIt)
{
    const LoopbackServer server = helloServer();
    EXPECT_EQ(CAppNetworkManager::instance(), CAppNetworkManager::instance());

    std::atomic<int> destroyed{0};
    QNetworkAccessManager* managers[2] = {};
    bool answered[2] = {};
    const auto work = [&](int index) {
        managers[index] = countedManager(destroyed);
        EXPECT_EQ(managers[index], CAppNetworkManager::instance());
        CNetworkClient client(5, false);
        answered[index] = client.getBlocking(QUrl(server.url("/")), nullptr, {});
    };
    std::thread first(work, 0);
    // The join comes before the checks: it makes the plain arrays readable here, and by then the
    // manager must already be gone.
    first.join();
    EXPECT_EQ(destroyed, 1);
    std::unique_ptr<QThread> second(QThread::create(work, 1));
    second->start();
    second->wait();
    EXPECT_EQ(destroyed, 2);

    EXPECT_NE(managers[0], nullptr);
    EXPECT_NE(managers[1], nullptr);
    // Compared only with the main thread's living manager. The two could equal each other, as the
    // second may reuse the freed address of the first.
    EXPECT_NE(managers[0], CAppNetworkManager::instance());
    EXPECT_NE(managers[1], CAppNetworkManager::instance());
    EXPECT_TRUE(answered[0]);
    EXPECT_TRUE(answered[1]);
}

TEST(AppNetworkManager, QuitDestroysOnlyTheManagersStillAlive)
{
    // This manager is gone before the quit; its counter is checked again at the end to show that
    // the quit does not destroy it twice.
    std::atomic<int> exited{0};
    std::thread([&exited] { countedManager(exited); }).join();
    ASSERT_EQ(exited, 1);

    // A thread that keeps running its event loop until after the quit.
    QThread running;
    running.start();
    QObject inRunning;
    inRunning.moveToThread(&running);
    std::atomic<int> runningDestroyed{0};
    // Blocks until the lambda has run in the other thread, so its manager exists before the quit.
    QMetaObject::invokeMethod(&inRunning, [&runningDestroyed] { countedManager(runningDestroyed); },
                              Qt::BlockingQueuedConnection);

    std::atomic<int> mainDestroyed{0};
    ASSERT_NE(countedManager(mainDestroyed), nullptr);

    // Queued for the event loop, because a quit before exec() would have no effect.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_EQ(mainDestroyed, 1);
    // The count is read after the thread has ended, so 1 also rules out a second destruction at
    // thread end.
    running.quit();
    running.wait();
    EXPECT_EQ(runningDestroyed, 1);
    EXPECT_EQ(exited, 1);
    // Not made again on a thread whose manager the quit destroyed.
    EXPECT_EQ(CAppNetworkManager::instance(), nullptr);
}

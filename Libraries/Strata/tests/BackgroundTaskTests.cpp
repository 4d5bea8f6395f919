#include <Strata/ASyncTaskExecutor.h>
#include <Strata/BackgroundTask.h>
#include <Strata/BackgroundTaskEventListener.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <utility>

namespace {

// A task whose body is a function; the body must not touch the task object, which may be going
// away while the body still runs.
class FunctionTask : public CBackgroundTask
{
public:
    explicit FunctionTask(std::function<int()> body) : m_body(std::move(body)) {}

    int Execute() override
    {
        const std::function<int()> body = m_body;
        return body();
    }

private:
    std::function<int()> m_body;
};

TEST(BackgroundTaskTest, ATaskNotStartedReportsItAtOnce)
{
    FunctionTask task([] { return 1; });
    CASyncTaskExecutor executor(task);
    EXPECT_EQ(executor.QueryState(), CASyncTaskExecutor::NotStarted);
    EXPECT_EQ(executor.WaitUntilFinished(-1), CASyncTaskExecutor::NotStarted);
    EXPECT_EQ(executor.WaitUntilFinished(1000), CASyncTaskExecutor::NotStarted);
    EXPECT_EQ(task.GetDescription(), "No description set for background task");
    EXPECT_EQ(task.GetResult(), 0);
}

TEST(BackgroundTaskTest, AWaitTimesOutNoSoonerThanAskedThenWaitsForTheResult)
{
    // The body holds until the test lets it go: the short waits see it running however long a busy
    // machine keeps this thread from running.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    FunctionTask task([released] {
        released.wait();
        return 42;
    });
    CASyncTaskExecutor executor(task);
    ASSERT_TRUE(executor.Start());
    EXPECT_EQ(executor.QueryState(), CASyncTaskExecutor::Running);

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(executor.WaitUntilFinished(300), CASyncTaskExecutor::Running);
    EXPECT_GE(clock.elapsed(), 300);

    EXPECT_EQ(executor.WaitUntilFinished(0), CASyncTaskExecutor::Running);
    release.set_value();
    EXPECT_EQ(executor.WaitUntilFinished(-1), CASyncTaskExecutor::Finished);
    EXPECT_EQ(task.GetResult(), 42);
    EXPECT_EQ(executor.QueryState(), CASyncTaskExecutor::Finished);
    EXPECT_EQ(executor.WaitUntilFinished(0), CASyncTaskExecutor::Finished);
}

TEST(BackgroundTaskTest, StartProcessesEventsForTenMilliseconds)
{
    FunctionTask task([] { return 7; });
    CASyncTaskExecutor executor(task);
    bool timerRan = false;
    QTimer::singleShot(0, [&timerRan] { timerRan = true; });

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(executor.Start());
    EXPECT_GE(clock.elapsed(), 10);
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(executor.WaitUntilFinished(-1), CASyncTaskExecutor::Finished);
    EXPECT_EQ(task.GetResult(), 7);
}

// What the task reports through a listener reaches the waiting thread while it waits.
TEST(BackgroundTaskTest, ProgressReachesTheWaitingThreadDuringTheWait)
{
    CBackgroundTaskEventListener listener;
    std::vector<int> progress;
    QString status;
    QObject::connect(&listener, &CBackgroundTaskEventListener::progressChanged, &listener,
                     [&progress](int value) { progress.push_back(value); });
    QObject::connect(&listener, &CBackgroundTaskEventListener::statusChanged, &listener,
                     [&status](const QString& text) { status = text; });

    FunctionTask task([&listener] {
        for (int step = 1; step <= 3; ++step) {
            QThread::msleep(20);
            Q_EMIT listener.progressChanged(step);
        }
        Q_EMIT listener.statusChanged(QStringLiteral("done"));
        return 0;
    });
    CASyncTaskExecutor executor(task);
    ASSERT_TRUE(executor.Start());
    ASSERT_EQ(executor.WaitUntilFinished(-1), CASyncTaskExecutor::Finished);
    // The last report may still be queued when the task ends; one more pass delivers it.
    QCoreApplication::processEvents();
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(status, "done");
}

TEST(BackgroundTaskTest, DestroyingARunningTaskWaitsForItsBody)
{
    std::atomic<bool> started = false;
    std::atomic<bool> ended = false;
    {
        FunctionTask task([&started, &ended] {
            started = true;
            QThread::msleep(200);
            ended = true;
            return 0;
        });
        task.start();
        while (!started)
            QThread::msleep(1);
    }
    EXPECT_TRUE(ended);
}

} // namespace

/*
 * Starts a background task's thread and lets the caller wait for it while the waiting thread goes
 * on handling its own events. Nothing about the task is cached: the state is read from the thread
 * at each query.
 */
#include <Strata/ASyncTaskExecutor.h>

#include <Strata/BackgroundTask.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

constexpr int kStartEventMilliseconds = 10;
constexpr int kWaitSliceMilliseconds = 100;

} // namespace

CASyncTaskExecutor::CASyncTaskExecutor(CBackgroundTask& task) : m_task(task) {}

bool CASyncTaskExecutor::Start()
{
    m_task.start(QThread::InheritPriority);
    processEventsFor(kStartEventMilliseconds);
    return true;
}

int CASyncTaskExecutor::QueryState() const
{
    if (m_task.isFinished())
        return Finished;
    return m_task.isRunning() ? Running : NotStarted;
}

int CASyncTaskExecutor::WaitUntilFinished(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The finished state is checked again after the running check, because the task may end
    // between the two.
    while (!m_task.isFinished()) {
        if (!m_task.isRunning())
            return m_task.isFinished() ? Finished : NotStarted;
        // A negative time-out waits without limit. The clock is read between slices of 100 ms, so
        // a limit of 250 returns after about 300.
        if (timeoutMs >= 0 && clock.elapsed() > timeoutMs)
            return Running;
        processEventsFor(kWaitSliceMilliseconds);
    }
    return Finished;
}

void CASyncTaskExecutor::processEventsFor(int milliseconds)
{
    QElapsedTimer slice;
    slice.start();
    while (slice.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // A short pause between passes keeps the waiting thread from spinning on an idle queue.
        QThread::msleep(1);
    }
}

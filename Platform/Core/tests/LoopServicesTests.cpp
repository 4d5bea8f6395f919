/*
 * Checks the timers and the asynchronous requests, whose expiries arrive through the Qt event
 * loop. The fixture supplies an application object and runs the loop until a condition holds, so a
 * test drives time itself instead of sleeping. A request goes from Created to Waiting when
 * started, to Running once its work is under way, and then to one end state. The tests check that
 * each end is reported once, whether it comes from the owner, the work or the time-out, and that
 * listeners may restart or release the request.
 */
#include <Core/FileSystem/AsyncRequest.h>
#include <Core/AsyncRequestFactory.h>
#include <Core/TimerFactory.h>

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace JXV;
using namespace JXV::FileSystem;

namespace {

// Tests that run the Qt event loop: an application object for each test, and loop passes until
// what the test waits for has happened. Nothing sleeps.
class QtLoopTest : public ::testing::Test
{
protected:
    QtLoopTest()
    {
        // Qt allows one application object at a time, so one is made only if the process has none
        // yet.
        if (!QCoreApplication::instance())
            m_application = std::make_unique<QCoreApplication>(s_argc, s_argv);
    }

    static void runUntil(const std::function<bool()>& done)
    {
        // Blocks until an event arrives instead of spinning. The condition is tested first, so one
        // that already holds returns at once; one that never comes true hangs the test.
        while (!done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // Runs the loop until a zero-interval timer started now has fired: everything due before it has run.
    static void runPendingTimers()
    {
        bool passed = false;
        QTimer::singleShot(0, [&passed] { passed = true; });
        runUntil([&passed] { return passed; });
    }

    // Runs the loop until at least milliseconds have passed (for a time-out that must not fire).
    static void runFor(int milliseconds)
    {
        bool passed = false;
        QTimer::singleShot(milliseconds, [&passed] { passed = true; });
        runUntil([&passed] { return passed; });
    }

private:
    // QCoreApplication keeps referring to argc and argv, so they must live as long as it does.
    static inline int s_argc = 1;
    static inline char s_name[] = "CoreTests";
    static inline char* s_argv[] = {s_name, nullptr};
    std::unique_ptr<QCoreApplication> m_application;
};

using TimerTest = QtLoopTest;
using AsyncRequestTest = QtLoopTest;

} // namespace

TEST_F(TimerTest, FiresOncePerStartOnTheLoopCallbackBeforeSignal)
{
    TimerFactory factory;
    // With this overload the flag means a single shot; false makes a timer that repeats.
    const std::shared_ptr<ITimer> timer = factory.createTimer(true);
    std::vector<std::string> order;
    timer->setCallback([&order] { order.push_back("callback"); });
    const nod::connection connection = timer->timeoutSignal().connect([&order] { order.push_back("signal"); });

    // Even a zero interval does not fire inside start(): the expiry waits for the loop, so nothing
    // has been recorded yet.
    timer->start(0);
    EXPECT_TRUE(timer->isRunning());
    EXPECT_TRUE(order.empty());
    runUntil([&order] { return order.size() == 2; });
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "signal"}));
    EXPECT_FALSE(timer->isRunning());
    // One more pass of the loop would bring out an unwanted second expiry.
    runPendingTimers();
    EXPECT_EQ(order.size(), 2u);

    // A second start replaces the pending expiry.
    timer->start(0);
    timer->start(0);
    // One expiry adds two entries, so 2 + 2 = 4. Had both starts fired, the pass after this would
    // raise the count to 6.
    runUntil([&order] { return order.size() == 4; });
    runPendingTimers();
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(TimerTest, StopAndUnstartedTimersNeverFire)
{
    TimerFactory factory;
    int fired = 0;
    const auto count = [&fired] { ++fired; };

    // In this overload the flag says whether the timer starts at once, unlike the single-shot flag
    // of the shorter one.
    const std::shared_ptr<ITimer> stopped = factory.createTimer(count, 0, true);
    EXPECT_TRUE(stopped->isRunning());
    stopped->stop();
    EXPECT_FALSE(stopped->isRunning());
    const std::shared_ptr<ITimer> idle = factory.createTimer(count, 0, false);
    EXPECT_FALSE(idle->isRunning());
    runPendingTimers();
    EXPECT_EQ(fired, 0);

    // A negative interval is accepted and fires once, as a zero one does.
    const std::shared_ptr<ITimer> started = factory.createTimer(count, -5, true);
    runUntil([&fired] { return fired == 1; });
    runPendingTimers();
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, RepeatingTimerFiresUntilStoppedAndCallbackMayReleaseItsTimer)
{
    TimerFactory factory;
    const std::shared_ptr<ITimer> repeating = factory.createTimer(false);
    int ticks = 0;
    // The timer is stopped from inside its own callback on the third tick; the extra pass below
    // shows that no fourth follows.
    repeating->setCallback([&] {
        if (++ticks == 3)
            repeating->stop();
    });
    repeating->start(0);
    runUntil([&ticks] { return ticks == 3; });
    runPendingTimers();
    EXPECT_EQ(ticks, 3);

    std::shared_ptr<ITimer> released;
    bool fired = false;
    released = factory.createTimer(
        [&] {
            // Drops the test's only handle while the callback is running. The next line still uses
            // the lambda's captures, so the timer has to keep the callback alive until it returns.
            released.reset();
            fired = true;
        },
        0, true);
    runUntil([&fired] { return fired; });
    EXPECT_EQ(released, nullptr);
}

TEST_F(AsyncRequestTest, TimeOutAndCancelBothEndInStateFourToldApartByAbortedByTimeout)
{
    const struct
    {
        const char* name;
        bool ownerCancels;
        // Whether the work reports its abort from inside the cancel method, as an aborted reply does.
        bool workReportsAbort;
    } cases[] = {
        {"time-out, abort reported", false, true},
        {"time-out, abort not reported", false, false},
        {"cancel, abort reported", true, true},
        {"cancel, abort not reported", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 600 is far longer than the test runs, so a row with a cancel cannot time out; 0.001 is
        // due almost at once.
        auto request = std::make_shared<AsyncRequest>(QStringLiteral("https://host.invalid/a"), c.ownerCancels ? 600.0f : 0.001f);
        std::vector<int> states;
        int cancels = 0;
        request->connectStateChanged([&states](IAsyncRequest::RequestState state) { states.push_back(state); });
        // The request stores the start method, so a shared pointer captured by value would make it
        // own itself and never be freed.
        const std::weak_ptr<AsyncRequest> weak = request;
        request->setStartMethod([&, weak] {
            weak.lock()->setCancelMethod([&, weak] {
                ++cancels;
                if (c.workReportsAbort)
                    weak.lock()->notifyAborted();
            });
        });

        request->start();
        EXPECT_EQ(request->state(), IAsyncRequest::Running);
        if (c.ownerCancels)
            request->cancel();
        // Returns at once if cancel() has already ended the request; only the time-out rows need
        // the loop.
        runUntil([&request] { return request->state() == IAsyncRequest::Aborted; });

        // Waiting, Running, Aborted. The 4 appears once even when the work reports its abort from
        // inside the cancel method, while the request is already being aborted.
        EXPECT_EQ(states, (std::vector<int>{1, 2, 4}));
        EXPECT_EQ(cancels, 1);
        EXPECT_EQ(request->abortedByTimeout(), !c.ownerCancels);
        // Ended requests ignore further ends.
        request->cancel();
        request->finishSuccessfully();
        request->setErrorCode(5);
        EXPECT_EQ(request->state(), IAsyncRequest::Aborted);
        EXPECT_EQ(states.size(), 3u);
    }
}

TEST_F(AsyncRequestTest, AbortsOutsideTheOwnersCancelCountAsTimeOuts)
{
    // The work's own time-out (a network client's) aborts without the owner.
    auto running = std::make_shared<AsyncRequest>(QStringLiteral("r"), 600.0f);
    running->setStartMethod([&running] { running->setCancelMethod([] {}); });
    running->start();
    // No cancel() came from the owner, so this counts as a time-out although the request's own
    // limit of 600 is not nearly reached.
    running->notifyAborted();
    EXPECT_EQ(running->state(), IAsyncRequest::Aborted);
    EXPECT_TRUE(running->abortedByTimeout());

    // A request still waiting for its work (queued) times out without a cancel method.
    auto waiting = std::make_shared<AsyncRequest>(QStringLiteral("w"), 0.001f);
    waiting->start();
    EXPECT_EQ(waiting->state(), IAsyncRequest::Waiting);
    runUntil([&waiting] { return waiting->state() == IAsyncRequest::Aborted; });
    EXPECT_TRUE(waiting->abortedByTimeout());

    // Cancelling a request that was never started ends it too.
    AsyncRequest unstarted(QStringLiteral("u"), 1.0f);
    unstarted.cancel();
    EXPECT_EQ(unstarted.state(), IAsyncRequest::Aborted);
    EXPECT_FALSE(unstarted.abortedByTimeout());
}

TEST_F(AsyncRequestTest, FinishedRequestIsNotTimedOutLater)
{
    auto request = std::make_shared<AsyncRequest>(QStringLiteral("f"), 0.001f);
    std::vector<double> progress;
    request->connectProgress([&progress](double percent) { progress.push_back(percent); });
    request->start();
    // No start method is set, so the request is still waiting; reported progress is what moves it
    // to Running.
    request->setProgress(50.0);
    EXPECT_EQ(request->state(), IAsyncRequest::Running);
    request->setHttpStatus(200);
    request->finishSuccessfully();
    // Runs the loop long enough for the 0.001 time-out to come due, had finishing the request not
    // ended it.
    runFor(20);
    EXPECT_EQ(request->state(), IAsyncRequest::Finished);
    EXPECT_FALSE(request->abortedByTimeout());
    EXPECT_EQ(request->httpStatus(), 200u);
    EXPECT_EQ(progress, std::vector<double>{50.0});
}

TEST_F(AsyncRequestTest, FailedRequestCanBeStartedAgainFromItsStateListener)
{
    auto request = std::make_shared<AsyncRequest>(QStringLiteral("e"), 0.0f);
    int starts = 0;
    std::vector<int> errors;
    // The work fails inside start() itself, so the restarts are nested: starts goes 1, 2, 3, and
    // the listener leaves the third failure alone. That gives three errors of 99.
    request->setStartMethod([&] {
        ++starts;
        // Set before the error code, because setErrorCode() ends the request.
        request->setHttpStatus(503);
        request->setErrorCode(99);
    });
    request->connectError([&errors](int code) { errors.push_back(code); });
    request->connectStateChanged([&](IAsyncRequest::RequestState state) {
        if (state == IAsyncRequest::FailedWithError && starts < 3)
            request->start();
    });
    request->start();
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(errors, (std::vector<int>{99, 99, 99}));
    EXPECT_EQ(request->state(), IAsyncRequest::FailedWithError);
    EXPECT_EQ(request->errorCode(), 99);
    EXPECT_EQ(request->httpStatus(), 503u);

    // A request under way ignores a second start; fail() ends it in state 6.
    auto other = std::make_shared<AsyncRequest>(QStringLiteral("o"), 0.0f);
    int otherStarts = 0;
    other->setStartMethod([&otherStarts] { ++otherStarts; });
    other->start();
    other->start();
    EXPECT_EQ(otherStarts, 1);
    other->fail();
    EXPECT_EQ(other->state(), IAsyncRequest::Failed);
}

TEST_F(AsyncRequestTest, OwnerMayLetGoOfTheRequestWhenItTimesOut)
{
    auto request = std::make_shared<AsyncRequest>(QStringLiteral("t"), 0.001f);
    bool ended = false;
    request->connectStateChanged([&](IAsyncRequest::RequestState state) {
        if (state == IAsyncRequest::Aborted) {
            // Releases the test's only handle while the request is still telling its listeners.
            // The request must outlive that call, and the pass at the end lets anything still
            // queued for it run.
            request.reset();
            ended = true;
        }
    });
    request->start();
    runUntil([&ended] { return ended; });
    EXPECT_EQ(request, nullptr);
    runPendingTimers();
}

TEST(AsyncRequestFactory, MakesCoreRequestsWithNameAndTimeOut)
{
    AsyncRequestFactory factory;
    // The name holds a character outside ASCII, which must come back unchanged.
    const std::shared_ptr<IAsyncRequest> request = factory.createRequest(QStringLiteral("https://host.invalid/ü"), 2.5f);
    ASSERT_NE(std::dynamic_pointer_cast<AsyncRequest>(request), nullptr);
    EXPECT_EQ(request->name(), QStringLiteral("https://host.invalid/ü"));
    EXPECT_FLOAT_EQ(request->timeout(), 2.5f);
    EXPECT_EQ(request->state(), IAsyncRequest::Created);
    // The ids are compared as texts because objects are looked up by them; changing one would
    // break each lookup that spells it out.
    EXPECT_EQ(std::string(IAsyncRequestFactory::ID), "ASYNC_REQUEST_FACTORY");
    EXPECT_EQ(std::string(ITimerFactory::ID), "TIMER_FACTORY_ID");
}

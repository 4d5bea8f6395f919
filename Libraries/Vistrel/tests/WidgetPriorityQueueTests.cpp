/*
 * Drives WidgetPriorityQueue with show functions that only record their call, so the order and the
 * timing of shows can be checked without real widgets. A push or a close schedules work, and the
 * queue calls a show function on a later turn of the event loop, which the tests advance by hand.
 * The show function receives two callbacks, one to report the widget as shown and one to report it
 * closed. Until the closed callback runs, the queue holds back the waiting widgets.
 */
#include "VistrelTestSupport.h"

#include <Vistrel/StartWidgetPriorities.h>
#include <Vistrel/impl/WidgetPriorityQueue.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace JXV::uibase {
namespace {

// The tests mostly number a widget after its priority, such as 5 for High and 9 for Top; 0 and 1
// are both Low.
enum class Priority : std::uint64_t { Low = 1, Middle = 3, High = 5, Top = 9 };

using Queue = WidgetPriorityQueue<Priority>;
using Callback = IWidgetPriorityQueue<Priority>::Callback;

// Records which widget was shown on which turn of the event loop and keeps its callbacks.
struct ShowLog
{
    // Raised before each turn runs, so a widget shown during the first turn is recorded with 1.
    int turn = 0;
    std::vector<std::pair<int, int>> shown; // (widget, turn)
    std::map<int, std::pair<Callback, Callback>> callbacks;

    IWidgetPriorityQueue<Priority>::ShowFunction showFunction(int widget)
    {
        return [this, widget](Callback shownCallback, Callback closedCallback) {
            shown.emplace_back(widget, turn);
            callbacks[widget] = {shownCallback, closedCallback};
        };
    }
    void runTurns(int count)
    {
        for (int i = 0; i < count; ++i) {
            ++turn;
            test::runOneTurn();
        }
    }
    // The callback runs within this call; at() throws if the widget was never shown.
    void close(int widget) { (*callbacks.at(widget).second)(); }
};

TEST(WidgetPriorityQueueTest, ShowsTheWaitingWidgetsHighestFirstEachOnALaterTurn)
{
    Queue queue;
    ShowLog log;
    queue.push(Priority::Low, log.showFunction(0));
    EXPECT_TRUE(log.shown.empty()) << "push never shows directly";
    log.runTurns(1);
    ASSERT_EQ(log.shown.size(), 1u);

    // Pushed while a widget is shown: nothing moves, even for a higher priority.
    queue.push(Priority::Low, log.showFunction(1));
    queue.push(Priority::High, log.showFunction(5));
    queue.push(Priority::Middle, log.showFunction(3));
    log.runTurns(3);
    ASSERT_EQ(log.shown.size(), 1u);

    for (const int widget : {0, 5, 3}) {
        const int closedOn = log.turn;
        log.close(widget);
        // A close shows nothing by itself: after closing 0, 5 and 3 the log still holds 1, 2 and 3
        // entries, and the next widget is added only by the turns that follow.
        EXPECT_EQ(log.shown.size(), static_cast<std::size_t>(widget == 0 ? 1 : widget == 5 ? 2 : 3));
        log.runTurns(2);
        ASSERT_GT(log.shown.back().second, closedOn) << "shown on a later turn than the close";
    }
    log.close(1);
    log.runTurns(2);
    const std::vector<int> order = [&] {
        std::vector<int> widgets;
        for (const auto& [widget, turn] : log.shown)
            widgets.push_back(widget);
        return widgets;
    }();
    EXPECT_EQ(order, (std::vector<int>{0, 5, 3, 1}));
}

TEST(WidgetPriorityQueueTest, ReportsAWidgetShownOnlyBetweenItsShownAndClosedCalls)
{
    Queue queue;
    ShowLog log;
    queue.push(Priority::Middle, log.showFunction(3));
    log.runTurns(1);
    // The show function has run by now, but that alone does not count as shown; the first callback
    // has to report it.
    EXPECT_FALSE(queue.isWidgetShown(Priority::Middle));
    (*log.callbacks.at(3).first)();
    EXPECT_TRUE(queue.isWidgetShown(Priority::Middle));
    EXPECT_FALSE(queue.isWidgetShown(Priority::High));
    log.close(3);
    EXPECT_FALSE(queue.isWidgetShown(Priority::Middle));
}

TEST(WidgetPriorityQueueTest, PushesWithinOneTurnShowOneWidgetAtATime)
{
    Queue queue;
    ShowLog log;
    queue.push(Priority::Low, log.showFunction(1));
    queue.push(Priority::Top, log.showFunction(9));
    queue.push(Priority::Middle, log.showFunction(3));
    log.runTurns(3);
    // Three turns pass without a close, so only one widget appears, and it is the highest although
    // Low was pushed first.
    ASSERT_EQ(log.shown.size(), 1u);
    EXPECT_EQ(log.shown.front().first, 9);
}

TEST(WidgetPriorityQueueTest, LateCallbacksOfAReleasedItemDoNothing)
{
    Queue queue;
    ShowLog log;
    queue.push(Priority::High, log.showFunction(5));
    log.runTurns(1);
    // Copied out of the log, so both callbacks stay at hand after the queue has let go of the
    // item.
    const auto [shown5, closed5] = log.callbacks.at(5);
    (*closed5)();
    log.runTurns(1);
    queue.push(Priority::Low, log.showFunction(1));
    log.runTurns(1);
    ASSERT_EQ(log.shown.size(), 2u);

    // The first widget's callbacks, called again after its item was released, neither mark a widget
    // shown nor move the queue on.
    (*closed5)();
    (*shown5)();
    log.runTurns(2);
    EXPECT_EQ(log.shown.size(), 2u);
    EXPECT_FALSE(queue.isWidgetShown(Priority::High));
    // If a late callback had freed the queue, this waiting widget would now be shown as a third
    // entry.
    queue.push(Priority::Middle, log.showFunction(3));
    log.runTurns(2);
    EXPECT_EQ(log.shown.size(), 2u) << "widget 1 is still open";
}

TEST(WidgetPriorityQueueTest, AFailingShowFunctionIsLoggedAndTheNextWidgetFollows)
{
    Queue queue;
    ShowLog log;
    // An empty show function stands for the failure; being the higher priority, it is tried before
    // widget 1.
    queue.push(Priority::High, {});
    queue.push(Priority::Low, log.showFunction(1));
    log.runTurns(3);
    ASSERT_EQ(log.shown.size(), 1u);
    EXPECT_EQ(log.shown.front().first, 1);
}

TEST(WidgetPriorityQueueTest, ADestroyedQueueDropsItsScheduledCall)
{
    ShowLog log;
    {
        // The inner scope destroys the queue before any turn has run, while the log lives on to
        // notice a call.
        Queue queue;
        queue.push(Priority::Low, log.showFunction(1));
    }
    log.runTurns(2);
    EXPECT_TRUE(log.shown.empty());
}

} // namespace
} // namespace JXV::uibase

/*
 * Checks an event history under concurrent additions and with and without its capacity limit, then
 * the base data events carry. Numbered events go in through addEvent, and the history tests
 * compare what a connected listener received with what events() returns. The numbers reveal lost,
 * dropped or reordered events.
 */
#include <Core/AbstractEventDesc.h>
#include <Core/EventHistory.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace JXV;

namespace {

// An event that says which thread added it and in which turn.
class CountedEvent : public AbstractEventDesc
{
public:
    CountedEvent(int thread, int turn, Category category = Success)
        : AbstractEventDesc(category), thread(thread), turn(turn)
    {
    }
    std::string type() const override { return "CountedEvent"; }

    const int thread;
    const int turn;
};

// The reference cast throws std::bad_cast for an event of another type instead of yielding wrong
// numbers.
const CountedEvent& counted(const EventHistory::EventPtr& event) { return dynamic_cast<const CountedEvent&>(*event); }

} // namespace

TEST(EventHistory, ConcurrentAdditionsLoseNothingAndKeepEachThreadsOrder)
{
    constexpr int threads = 8;
    constexpr int perThread = 10000;
    // Unbounded, since all 80000 events are checked at the end.
    EventHistory history(false);
    // Several workers may be in the listener at once, and plain ints could then lose counts.
    std::atomic<int> signalled{0};
    std::atomic<int> reads{0};
    // A listener that reads the history from inside the emission must not deadlock.
    const nod::connection listener = history.eventAddedSignal().connect([&](const EventHistory::EventPtr& event) {
        ++signalled;
        // Holds for turns 0, 1000 to 9000, so 10 times per thread and 80 in all. The count is only
        // reached if an event is stored before it is signalled, as the very first one must already
        // find the history filled.
        if (counted(event).turn % 1000 == 0 && !history.events().empty())
            ++reads;
    });

    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&history, t] {
            for (int turn = 0; turn < perThread; ++turn)
                history.addEvent(std::make_shared<CountedEvent>(t, turn));
        });
    for (std::thread& worker : workers)
        worker.join();

    const std::vector<EventHistory::EventPtr> events = history.events();
    ASSERT_EQ(events.size(), static_cast<std::size_t>(threads * perThread));
    EXPECT_EQ(signalled.load(), threads * perThread);
    EXPECT_EQ(reads.load(), threads * perThread / 1000);
    // Holds the turn expected next from each thread. Threads may interleave freely, but turn 2 of
    // a thread right after its turn 0 fails.
    std::vector<int> next(threads, 0);
    for (const EventHistory::EventPtr& event : events) {
        const CountedEvent& e = counted(event);
        ASSERT_EQ(e.turn, next[e.thread]) << "thread " << e.thread;
        ++next[e.thread];
    }
}

TEST(EventHistory, BoundedHistoryKeepsTheNewestAndSignalsEveryAddition)
{
    // Five more than fit, so the bounded history drops turns 0 to 4 and its front is turn 5.
    constexpr int added = static_cast<int>(EventHistory::BOUNDED_CAPACITY) + 5;
    for (const bool bounded : {true, false}) {
        SCOPED_TRACE(bounded);
        EventHistory history(bounded);
        EXPECT_EQ(history.isBounded(), bounded);
        std::vector<EventHistory::EventPtr> received;
        const nod::connection listener =
            history.eventAddedSignal().connect([&](const EventHistory::EventPtr& event) { received.push_back(event); });
        for (int turn = 0; turn < added; ++turn)
            history.addEvent(std::make_shared<CountedEvent>(0, turn));
        // A null event must be neither stored nor signalled; otherwise the sizes below would be
        // off by one.
        history.addEvent(nullptr);

        const std::vector<EventHistory::EventPtr> events = history.events();
        ASSERT_EQ(received.size(), static_cast<std::size_t>(added));
        ASSERT_EQ(events.size(), bounded ? EventHistory::BOUNDED_CAPACITY : static_cast<std::size_t>(added));
        EXPECT_EQ(counted(events.front()).turn, bounded ? 5 : 0);
        EXPECT_EQ(counted(events.back()).turn, added - 1);
        // The listener receives the very object that was added.
        EXPECT_EQ(received.back(), events.back());
    }
}

TEST(EventHistory, EventsCarryCategoryTimeStampAndBaseLogMessage)
{
    // The two clock readings enclose the construction. The comparisons allow equality because all
    // may fall into the same millisecond.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const CountedEvent success(0, 0);
    const CountedEvent failure(0, 1, IEventDesc::Failure);
    const QDateTime after = QDateTime::currentDateTimeUtc();

    EXPECT_EQ(success.category(), IEventDesc::Success);
    EXPECT_EQ(failure.category(), IEventDesc::Failure);
    // Pins the numeric values, so reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(IEventDesc::Success), 1);
    EXPECT_EQ(static_cast<int>(IEventDesc::Failure), 0);
    EXPECT_EQ(success.timeStamp().timeSpec(), Qt::UTC);
    EXPECT_LE(before, success.timeStamp());
    EXPECT_LE(success.timeStamp(), after);

    const QString stamp = QStringLiteral("[") + failure.timeStamp().toString(Qt::ISODateWithMs) + QStringLiteral("] ");
    EXPECT_EQ(success.logMsg(), QStringLiteral("[") + success.timeStamp().toString(Qt::ISODateWithMs) + "] Success");
    EXPECT_EQ(failure.logMsg(), stamp + "Failure");
    // The expected texts use the event's own time and would match in any time zone; the trailing Z
    // is what pins the UTC form.
    EXPECT_TRUE(stamp.endsWith(QStringLiteral("Z] "))) << stamp.toStdString();
}

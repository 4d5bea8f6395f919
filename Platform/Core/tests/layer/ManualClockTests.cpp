/*
 * Steps a hand-driven clock and checks which timers fire, in what order and how often.
 */
#include <Core/testing/ManualTimerFactory.h>

#include <gtest/gtest.h>

#include <string>

using namespace JXV;

TEST(ManualClock, TimersFireInExpiryOrderOnlyWhenTheClockPassesThem)
{
    testclock::ManualTimerFactory factory;
    std::string fired;
    auto slow = factory.createTimer([&] { fired += "s"; }, 500, true);
    auto repeating = factory.createTimer(false);
    repeating->setCallback([&] { fired += "r"; });
    repeating->start(200);
    auto idle = factory.createTimer([&] { fired += "i"; }, 100, false);
    int signalled = 0;
    slow->timeoutSignal().connect([&] { ++signalled; });

    EXPECT_EQ(factory.advance(199), 0);
    EXPECT_EQ(factory.advance(1), 1);
    EXPECT_EQ(fired, "r");
    // The clock goes from 200 to 600: the repeating timer fires at 400 and 600, the single shot at
    // 500, giving "rsr" after the first "r".
    EXPECT_EQ(factory.advance(400), 3);
    EXPECT_EQ(fired, "rrsr");
    EXPECT_EQ(factory.now(), 600);
    EXPECT_FALSE(slow->isRunning());
    EXPECT_TRUE(repeating->isRunning());
    EXPECT_EQ(signalled, 1);

    // A restart replaces the pending expiry; a stopped timer never fires.
    slow->start(50);
    // Counted from 600, the expiry is now 900, so 299 falls one short.
    slow->start(300);
    repeating->stop();
    EXPECT_EQ(factory.advance(299), 0);
    EXPECT_EQ(factory.advance(1), 1);
    EXPECT_EQ(fired, "rrsrs");
    EXPECT_FALSE(idle->isRunning());
}

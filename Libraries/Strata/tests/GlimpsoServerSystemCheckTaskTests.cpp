/*
 * Runs the system check task for real and compares its two lists, report and errors, with the
 * complete expected text. One test lets the scenarios "generic", "old" and "new" reach a server
 * over loopback, and adapts the expectation to whether the machine has IPv6. The other occupies
 * the port range, so the run ends in its first scenario. Since whole lists are compared, the
 * wording and order of the lines count too.
 */
#include <Strata/GlimpsoServerSystemCheckTask.h>

#include "GlimpsoTestSupport.h"

#include <Core/TimerFactory.h>

#include <gtest/gtest.h>

using namespace JXV;

namespace {

using glimpso::testing::hasIpv6Loopback;

QStringList reachedScenario(const QString& name)
{
    return {"=== Scenario: " + name + " ===", "STARTED: Server successfully started!",
            "CONNECTED: Client connected to server with status: '200'", "CONNECTED: Server connected to client!"};
}

TEST(GlimpsoServerSystemCheckTaskTest, EveryLoopbackScenarioReachesTheServer)
{
    const bool ipv6 = hasIpv6Loopback();
    if (!ipv6)
        std::cout << "[  NOTE    ] no IPv6 loopback address here: the IPv6 scenario is expected to fail\n";
    for (const bool withTimerFactory : {true, false}) {
        SCOPED_TRACE(withTimerFactory ? "timer factory" : "timer factory released");
        auto timerFactory = std::make_shared<TimerFactory>();
        GlimpsoServerSystemCheckTask task(timerFactory);
        // The constructor gets a living factory in both rounds; only the test's own reference is
        // dropped before run().
        if (!withTimerFactory)
            timerFactory.reset();
        EXPECT_EQ(task.name(), "Interactive Zadozudev Preview");
        QStringList report;
        QStringList errors;
        task.run(report, errors);
        QStringList expected = reachedScenario("generic") + reachedScenario("old");
        if (ipv6) {
            expected += reachedScenario("new");
            EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        } else {
            // Without IPv6 the server still starts, so STARTED stays and two errors take the place
            // of the CONNECTED lines.
            expected += QStringList{"=== Scenario: new ===", "STARTED: Server successfully started!"};
            EXPECT_EQ(errors, (QStringList{"NO RESPONSE: Client (new) couldn't find server!",
                                           "NOT CONNECTED: Server failed to connect to client (new)!"}));
        }
        EXPECT_EQ(report, expected);
    }
}

TEST(GlimpsoServerSystemCheckTaskTest, NoFreePortEndsTheRunInTheFirstScenario)
{
    // Kept in a named local so that the range stays occupied until run() has returned.
    const auto held = glimpso::testing::holdThePreviewRange();
    GlimpsoServerSystemCheckTask task(std::make_shared<TimerFactory>());
    QStringList report;
    QStringList errors;
    task.run(report, errors);
    EXPECT_EQ(report, QStringList{"=== Scenario: generic ==="});
    EXPECT_EQ(errors, QStringList{"NOT STARTED: Server threw base-exception during start in scenario 'generic': "
                                  "Could not find free port."});
}

} // namespace

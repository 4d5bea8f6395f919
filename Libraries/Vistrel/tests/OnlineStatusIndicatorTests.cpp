/*
 * Checks how the network event history turns into the indicator's tooltip and globe colour, when a
 * main window gets an indicator at all, and how clicks, a resize and a screen change act on the
 * log and the picture. The tests build on the ShownMainWindow fixture, whose window, indicator and
 * log are ready once SetUp has passed. After adding events the tests run one turn of the event
 * loop before they look at the indicator, because the events are handed over in that turn.
 */
#include "OnlineTestSupport.h"
#include "VistrelTestSupport.h"

#include <Vistrel/Network/OnlineEventLog.h>
#include <Vistrel/Network/impl/OnlineStatusIndicator.h>
#include <Vistrel/MainWindow.h>

#include <Core/impl/ObjectRegistry.h>

#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace JXV::uibase {
namespace {

using test::Globe;
using test::globeOf;

// The tooltip is compared as a whole, so this tail must match to the letter, markup included. With
// no counted outcome it follows the label directly.
const QString clickHint = QStringLiteral("<br/>Click the icon to show a detailed event log.");

using OnlineStatusIndicatorTest = test::ShownMainWindow;

TEST_F(OnlineStatusIndicatorTest, StatusFollowsTheEightNewestCountedOutcomes)
{
    using Events = std::vector<std::shared_ptr<const IEventDesc>>;
    const auto repeat = [](int count, const std::function<std::shared_ptr<const IEventDesc>()>& make) {
        Events events;
        for (int i = 0; i < count; ++i)
            events.push_back(make());
        return events;
    };
    const auto join = [](std::initializer_list<Events> parts) {
        Events all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const auto ok = [] { return test::success(); };
    const auto failed = [] { return test::failure(); };
    const auto paused = [] { return test::enabledState(false); };
    const auto renewed = [] {
        return std::make_shared<network::AuthenticatorTokenFetchSuccessfulEventDesc>("DV_AUTH_SERVICE");
    };
    // Seven successes and then one failure leave that failure among the newest eight: unstable.
    // One failure followed by eight successes is pushed out: online. In the case with pauses only
    // 1 + 4 + 3 = 8 events count, so the oldest failure still does.
    const struct
    {
        const char* name;
        Events events;
        QString status;
        Globe globe;
    } cases[] = {
        {"nothing yet", {}, "", Globe::Red},
        {"only enabled-state changes", repeat(3, paused), "", Globe::Red},
        {"eight successes after failures", join({repeat(20, failed), repeat(8, ok)}), "online", Globe::Green},
        {"one failure among the eight newest", join({repeat(7, ok), repeat(1, failed)}), "unstable", Globe::Yellow},
        {"the failure pushed out by eight successes", join({repeat(1, failed), repeat(8, ok)}), "online", Globe::Green},
        {"eight failures", join({repeat(5, ok), repeat(8, failed)}), "offline", Globe::Red},
        {"pauses in between push nothing out",
         join({repeat(1, failed), repeat(4, ok), repeat(5, paused), repeat(3, ok)}), "unstable", Globe::Yellow},
        {"a token renewal counts as a success", join({repeat(7, failed), repeat(1, renewed)}), "unstable",
         Globe::Yellow},
        {"token renewals alone", repeat(2, renewed), "online", Globe::Green},
    };
    for (const auto& [name, events, status, globe] : cases) {
        SCOPED_TRACE(name);
        // A fresh history and indicator per case, half of the events already held when it is made.
        auto access = std::make_shared<test::HistoryOnlyAccess>();
        // Both ways in are covered: 28 events give 14 that the indicator finds in the history and
        // 14 that arrive while it exists. Three events split into 1 and 2.
        const std::size_t before = events.size() / 2;
        for (std::size_t i = 0; i < before; ++i)
            access->history->addEvent(events[i]);
        OnlineStatusIndicator indicator(access, &window);
        for (std::size_t i = before; i < events.size(); ++i)
            access->history->addEvent(events[i]);
        test::runOneTurn();
        EXPECT_EQ(indicator.toolTip(), QStringLiteral("Connection status: ") + status + clickHint);
        // A null picture has no opaque pixel and would merely be classed as Other below, so the
        // test stops here with the clearer failure.
        ASSERT_FALSE(indicator.pixmap(Qt::ReturnByValue).isNull());
        EXPECT_EQ(globeOf(indicator.pixmap(Qt::ReturnByValue)), globe);
        // The record stays bounded even after the case that adds 28 counted events.
        EXPECT_LE(indicator.recordedCategories().size(), OnlineStatusIndicator::RecordedEvents);
    }
}

TEST_F(OnlineStatusIndicatorTest, TheMainWindowPutsOneIndicatorInItsStatusBar)
{
    EXPECT_EQ(window.statusBar()->findChildren<OnlineStatusIndicator*>().size(), 1);
    EXPECT_EQ(indicator->parentWidget(), window.statusBar());
    EXPECT_FALSE(log->isVisible());

    // Without the service, or with something else under its id, there is none.
    for (const bool other : {false, true}) {
        // The first round leaves the registry empty, the second stores an object of the bare base
        // class under the id. initializeStatusBar() has to get through both without making an
        // indicator.
        auto registry = std::make_shared<ObjectRegistry>();
        if (other)
            registry->addRegisteredObject("HTTP_ACCESS_ID", std::make_shared<AbstractRegisteredObject>());
        MainWindow bare(registry);
        bare.initializeStatusBar();
        EXPECT_TRUE(bare.findChildren<OnlineStatusIndicator*>().isEmpty()) << other;
    }
}

TEST_F(OnlineStatusIndicatorTest, OnlyALeftClickShowsTheLogAndAClickWhileShownKeepsIt)
{
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(indicator, button);
        EXPECT_FALSE(log->isVisible()) << button;
    }
    QTest::mouseClick(indicator, Qt::LeftButton);
    EXPECT_TRUE(log->isVisible());
    // The log's filter hides it at the press, the indicator shows it again.
    QTest::mouseClick(indicator, Qt::LeftButton);
    EXPECT_TRUE(log->isVisible());
    // The fixture's window is 640 by 400, so this is a real size change, and it hides the open
    // log.
    window.resize(700, 420);
    EXPECT_FALSE(log->isVisible());
}

TEST_F(OnlineStatusIndicatorTest, AScreenChangeRendersThePicturesAgainDpr)
{
    addEvents(3, [](int) { return test::success(); });
    const qreal ratio = window.devicePixelRatioF();
    EXPECT_EQ(indicator->pixmap(Qt::ReturnByValue).devicePixelRatio(), ratio);
    // The picture is 20 by 20 in logical pixels: at a ratio of 1.5 it must hold 30 by 30 device
    // pixels.
    EXPECT_EQ(indicator->pixmap(Qt::ReturnByValue).size(), QSize(20, 20) * ratio);
    // Clearing the picture first proves that the green globe found below was set by the signal and
    // is not left over. No turn is run after the signal, so the new picture must be there when the
    // emit returns.
    indicator->setPixmap(QPixmap());
    Q_EMIT window.dpiScaleChanged();
    EXPECT_EQ(globeOf(indicator->pixmap(Qt::ReturnByValue)), Globe::Green);
    EXPECT_EQ(indicator->pixmap(Qt::ReturnByValue).devicePixelRatio(), ratio);
}

} // namespace
} // namespace JXV::uibase

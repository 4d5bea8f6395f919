#include "VistrelTestSupport.h"

#include <Vistrel/MainWindow.h>

#include <Core/impl/ObjectRegistry.h>

#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace JXV::uibase {
namespace {

class MainWindowTest : public ::testing::Test
{
protected:
    std::shared_ptr<ObjectRegistry> m_registry = std::make_shared<ObjectRegistry>();
    MainWindow m_window{m_registry};
};

TEST_F(MainWindowTest, HoldsTheRegistryWeakly)
{
    EXPECT_EQ(m_window.objectRegistry(), m_registry);
    m_registry.reset();
    EXPECT_EQ(m_window.objectRegistry(), nullptr);
}

TEST_F(MainWindowTest, StatusBarHoldsTheStatusAndIndicatorLabelsOnlyOnceInitialised)
{
    m_window.setStatusText(QStringLiteral("too early"));
    m_window.clearStatusText();
    EXPECT_EQ(m_window.statusBarClipartSourceIndicatorLabel(), nullptr);

    m_window.initializeStatusBar();
    const QList<QLabel*> labels = m_window.statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), 2);
    EXPECT_TRUE(labels.contains(m_window.statusBarClipartSourceIndicatorLabel()));
    QLabel* status = labels[0] == m_window.statusBarClipartSourceIndicatorLabel() ? labels[1] : labels[0];
    m_window.setStatusText(QStringLiteral("Saved"));
    EXPECT_EQ(status->text(), QStringLiteral("Saved"));
    m_window.clearStatusText();
    EXPECT_TRUE(status->text().isEmpty());
}

TEST_F(MainWindowTest, ScreenSignalsAreConnectedOnceAndFollowOnlyTheCurrentScreen)
{
    QSignalSpy dpi(&m_window, &MainWindow::dpiScaleChanged);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    EXPECT_EQ(dpi.count(), 1);
    m_window.hide();
    m_window.show();
    EXPECT_EQ(dpi.count(), 1) << "a second show connects nothing and emits nothing";

    QWindow* handle = m_window.windowHandle();
    ASSERT_NE(handle, nullptr);
    QScreen* screen = handle->screen();
    Q_EMIT handle->screenChanged(screen);
    EXPECT_EQ(dpi.count(), 2) << "one screen change, one emission: screenChanged is connected once";

    // Bound to the screen anew: the earlier binding is gone, so a DPI change emits once.
    Q_EMIT screen->logicalDotsPerInchChanged(144.0);
    EXPECT_EQ(dpi.count(), 3);
}

TEST_F(MainWindowTest, MaximisingReportsTheStateBeforeTheNewSize)
{
    m_window.resize(300, 200);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    std::vector<std::string> events;
    QObject::connect(&m_window, &MainWindow::windowStateChanged, [&](const Qt::WindowStates& state) {
        events.push_back(state.testFlag(Qt::WindowMaximized) ? "maximised" : "state");
    });
    QSize reported;
    QObject::connect(&m_window, &MainWindow::sizeChanged, [&](const QSize& size) {
        events.push_back("size");
        reported = size;
    });
    m_window.setWindowState(Qt::WindowMaximized);
    QTest::qWait(0);
    for (int i = 0; i < 5 && reported != m_window.size(); ++i)
        test::runOneTurn();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "maximised");
    EXPECT_NE(std::find(events.begin(), events.end(), "size"), events.end());
    EXPECT_EQ(reported, m_window.size());
}

TEST_F(MainWindowTest, MovesAreReported)
{
    QSignalSpy moved(&m_window, &MainWindow::moved);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    m_window.move(40, 30);
    for (int i = 0; i < 3 && moved.isEmpty(); ++i)
        test::runOneTurn();
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_EQ(moved.last().at(0).toPoint(), m_window.pos());
}

TEST_F(MainWindowTest, GrabFollowsTheScreensPixelRatioDpr)
{
    m_window.initializeStatusBar();
    m_window.setStatusText(QStringLiteral("Ready"));
    m_window.resize(320, 200);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    const QPixmap picture = test::keepGrab(m_window, QStringLiteral("MainWindow"));
    const qreal ratio = m_window.windowHandle()->screen()->devicePixelRatio();
    EXPECT_EQ(picture.devicePixelRatio(), ratio);
    EXPECT_EQ(picture.size(), m_window.size() * ratio);
}

} // namespace
} // namespace JXV::uibase

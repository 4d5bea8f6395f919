#include "VistrelTestSupport.h"

#include <Vistrel/FloatingToolbar.h>
#include <Vistrel/MainWindow.h>

#include <Core/impl/ObjectRegistry.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

namespace JXV::uibase {
namespace {

void sendMouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class FloatingToolbarTest : public ::testing::Test
{
protected:
    FloatingToolbarTest()
    {
        m_window.resize(400, 300);
        m_window.show();
        m_toolbar = new FloatingToolbar(
            [this] {
                auto* content = new QWidget;
                auto* layout = new QHBoxLayout(content);
                layout->setContentsMargins(20, 20, 20, 20);
                m_button = new QPushButton(QStringLiteral("Bold"));
                layout->addWidget(m_button);
                return content;
            },
            [this](QSize) {
                ++m_positioned;
                return m_window.geometry().topLeft() + QPoint(40, 50);
            },
            m_positionTrigger, [] {}, &m_window);
        m_toolbar->show();
        test::runOneTurn();
        test::runOneTurn();
    }
    ~FloatingToolbarTest() override { delete m_toolbar; }

    QPoint expectedByPositioner() const { return m_window.geometry().topLeft() + QPoint(40, 50); }

    std::shared_ptr<ObjectRegistry> m_registry = std::make_shared<ObjectRegistry>();
    MainWindow m_window{m_registry};
    Signals::Signal<> m_positionTrigger;
    FloatingToolbar* m_toolbar = nullptr;
    QPushButton* m_button = nullptr;
    int m_positioned = 0;
};

TEST_F(FloatingToolbarTest, IsAFramelessToolWindowAtThePositionersPoint)
{
    EXPECT_TRUE(m_toolbar->isWindow());
    EXPECT_TRUE(m_toolbar->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(m_toolbar->objectName(), QStringLiteral("FloatingToolbar"));
    EXPECT_EQ(m_toolbar->pos(), expectedByPositioner());
    EXPECT_EQ(m_toolbar->cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(FloatingToolbarTest, DragStaysWhenTheMainWindowMoves)
{
    const QPoint start = m_toolbar->pos();
    const QPoint grip(5, 5);
    sendMouse(m_toolbar, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(m_toolbar->cursor().shape(), Qt::ClosedHandCursor);
    sendMouse(m_toolbar, QEvent::MouseMove, grip + QPoint(15, 5), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m_toolbar->pos(), start + QPoint(15, 5));
    sendMouse(m_toolbar, QEvent::MouseButtonRelease, grip + QPoint(15, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m_toolbar->cursor().shape(), Qt::OpenHandCursor);

    m_window.move(m_window.pos() + QPoint(60, 30));
    Q_EMIT m_window.moved(m_window.pos());
    m_positionTrigger.emit();
    EXPECT_EQ(m_toolbar->pos(), start + QPoint(15, 5));
    ASSERT_TRUE(m_toolbar->userPosition());

    // A move without a held button is no drag.
    sendMouse(m_toolbar, QEvent::MouseMove, grip + QPoint(40, 40), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(m_toolbar->pos(), start + QPoint(15, 5));
}

TEST_F(FloatingToolbarTest, BothButtonsStartNoDrag)
{
    const QPoint start = m_toolbar->pos();
    sendMouse(m_toolbar, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    sendMouse(m_toolbar, QEvent::MouseMove, QPoint(20, 10), Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(m_toolbar->pos(), start);
    EXPECT_FALSE(m_toolbar->userPosition());
}

TEST_F(FloatingToolbarTest, MinimiseHidesAndRestoreShows)
{
    Q_EMIT m_window.windowStateChanged(Qt::WindowMinimized);
    EXPECT_TRUE(m_toolbar->isHidden());
    Q_EMIT m_window.windowStateChanged(Qt::WindowNoState);
    EXPECT_FALSE(m_toolbar->isHidden());
    m_toolbar->hide();
    Q_EMIT m_window.windowStateChanged(Qt::WindowMaximized);
    EXPECT_FALSE(m_toolbar->isHidden()) << "every other state change shows it";
}

TEST_F(FloatingToolbarTest, DpiChangeReturnsToThePositionerAndASecondShowConnectsNothingNew)
{
    m_toolbar->hide();
    m_toolbar->show();
    test::runOneTurn();

    sendMouse(m_toolbar, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    sendMouse(m_toolbar, QEvent::MouseMove, QPoint(35, 25), Qt::NoButton, Qt::LeftButton);
    sendMouse(m_toolbar, QEvent::MouseButtonRelease, QPoint(35, 25), Qt::LeftButton, Qt::NoButton);
    ASSERT_NE(m_toolbar->pos(), expectedByPositioner());

    QScreen* screen = m_toolbar->windowHandle()->screen();
    ASSERT_NE(screen, nullptr);
    const int before = m_positioned;
    Q_EMIT screen->logicalDotsPerInchChanged(screen->logicalDotsPerInch());
    EXPECT_EQ(m_positioned, before + 1) << "one reaction per change: the second show connected nothing";
    EXPECT_FALSE(m_toolbar->userPosition());
    EXPECT_EQ(m_toolbar->pos(), expectedByPositioner());
}

TEST(PageToolbarContainerTest, LaysWidgetsSideBySideWithTenPixelSides)
{
    PageToolbarContainer container({new QPushButton(QStringLiteral("a")), new QPushButton(QStringLiteral("b")),
                                    new QPushButton(QStringLiteral("c"))});
    EXPECT_EQ(container.contentsMargins(), QMargins(10, 0, 10, 0));
    EXPECT_EQ(container.layout()->spacing(), 0);
    EXPECT_EQ(container.layout()->count(), 3);
    container.resize(container.sizeHint());
    container.show();
    test::runOneTurn();
    const auto buttons = container.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[0]->geometry().left(), 10);
    EXPECT_EQ(buttons[1]->geometry().left(), buttons[0]->geometry().right() + 1);
    const QImage picture = container.grab().toImage();
    EXPECT_EQ(QColor(picture.pixel(3, picture.height() - 1)).name(), QStringLiteral("#abd1d7"));
}

} // namespace
} // namespace JXV::uibase

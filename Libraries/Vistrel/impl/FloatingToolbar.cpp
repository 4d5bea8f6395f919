/*
 * Implements a frameless tool window that follows the main window and can be dragged, and a
 * container that paints a page toolbar's rounded background. Moves and resizes of the main window,
 * drags and DPI changes end in updatePosition(), which prefers the place the user dragged to over
 * the one the positioner gives. A drag lasts from press to release through m_dragOffset; the place
 * it leaves in m_userPosition stays in force, even when the main window moves, until a DPI change
 * resets it.
 */
#include <Vistrel/FloatingToolbar.h>

#include <Vistrel/MainWindow.h>
#include "ToolbarStyle.h"

#include <Vistrel/Utils.h>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace JXV::uibase {

FloatingToolbar::FloatingToolbar(const std::function<QWidget*()>& contentFactory,
                                 const std::function<QPoint(QSize)>& positioner,
                                 const Signals::Signal<>& positionTrigger, std::function<void()> closeCallback,
                                 QPointer<MainWindow> mainWindow)
    : Toolbar(contentFactory, positioner, positionTrigger, true, std::move(closeCallback), mainWindow.data())
{
    init(mainWindow);
}

FloatingToolbar::FloatingToolbar(const std::function<QWidget*()>& contentFactory,
                                 const std::function<QPoint(QSize)>& positioner,
                                 const Signals::Signal<>& positionTrigger, const Signals::Signal<>& contentTrigger,
                                 std::function<void()> closeCallback, QPointer<MainWindow> mainWindow)
    : Toolbar(contentFactory, positioner, positionTrigger, contentTrigger, true, std::move(closeCallback),
              mainWindow.data())
{
    init(mainWindow);
}

void FloatingToolbar::init(QPointer<MainWindow> mainWindow)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setCursor(Qt::OpenHandCursor);

    if (mainWindow) {
        connect(mainWindow, &MainWindow::sizeChanged, this, [this] { updatePosition(); });
        connect(mainWindow, &MainWindow::moved, this, [this] { updatePosition(); });
        connect(mainWindow, &MainWindow::windowStateChanged, this, [this](const Qt::WindowStates& state) {
            if (state.testFlag(Qt::WindowMinimized))
                hide();
            else
                show();
        });
    } else {
        JXV_WARN("The floating toolbar has no main window to follow.");
    }

    setAttribute(Qt::WA_ShowWithoutActivating);
    // With tracking on, move events also arrive with no button pressed, hence the m_dragOffset
    // test in mouseMoveEvent().
    setAttribute(Qt::WA_MouseTracking);
    setObjectName(ToolbarStyle::floatingToolbarObjectName);
    setStyleSheet(ToolbarStyle::floatingToolbarStyleSheet);
}

void FloatingToolbar::mousePressEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::LeftButton) {
        m_dragOffset = event->pos();
        setCursor(Qt::ClosedHandCursor);
    }
    QWidget::mousePressEvent(event);
}

void FloatingToolbar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragOffset) {
        // After a press at (12, 8) inside the toolbar, a pointer at (500, 300) on the screen puts
        // the toolbar's corner at (488, 292), so the grabbed point stays under the pointer.
        m_userPosition = event->globalPos() - *m_dragOffset;
        updatePosition();
    }
    QWidget::mouseMoveEvent(event);
}

void FloatingToolbar::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragOffset.reset();
    setCursor(Qt::OpenHandCursor);
    QWidget::mouseReleaseEvent(event);
}

void FloatingToolbar::updatePosition()
{
    if (m_userPosition)
        move(*m_userPosition);
    else
        moveToPositionerPoint(frameGeometry().size());
}

void FloatingToolbar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A live connection means that an earlier show has done this; connecting again would call
    // onScreenChanged() twice per change.
    if (m_dpiConnection)
        return;
    // The native window need not exist before the toolbar is shown, so this cannot be done in
    // init().
    if (QWindow* window = windowHandle()) {
        connect(window, &QWindow::screenChanged, this, &FloatingToolbar::onScreenChanged);
        onScreenChanged(window->screen());
    }
}

void FloatingToolbar::onScreenChanged(QScreen* screen)
{
    // Without this, DPI changes of the old screen would still reset a toolbar that has left it.
    if (m_dpiConnection)
        disconnect(m_dpiConnection);
    if (screen) {
        m_dpiConnection = connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] {
            // The dragged place was chosen at the old scale, so the positioner decides again; a
            // mere change of screen keeps it.
            m_userPosition.reset();
            updatePosition();
            QTimer::singleShot(0, this, [this] { adjustSize(); });
        });
    }
    QTimer::singleShot(0, this, [this] { adjustSize(); });
}

PageToolbarContainer::PageToolbarContainer(const std::vector<QWidget*>& widgets)
    : QWidget(nullptr)
{
    // The bare QWidget selector reaches the child widgets too, so the background from paintEvent()
    // shows through them.
    setStyleSheet(QStringLiteral("QWidget { background-color: transparent }"));
    auto* layout = new QHBoxLayout;
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setContentsMargins(10, 0, 10, 0);
    // Installing the layout makes the given widgets children of the container, which then owns
    // them.
    setLayout(layout);
}

void PageToolbarContainer::paintEvent(QPaintEvent* event)
{
    utils::fillBackgroundWithUpperCornersRounded(this, 10, ToolbarStyle::pageToolbarBackgroundColor);
    QWidget::paintEvent(event);
}

} // namespace JXV::uibase

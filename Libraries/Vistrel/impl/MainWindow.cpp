/*
 * Provides a main window with a status bar and turns its state, move, resize and screen events
 * into signals. Showing the window connects it to the native window's screenChanged signal;
 * onScreenChanged() then keeps one DPI connection on the current screen, and that connection also
 * tells later shows that the set-up is done.
 */
#include <Vistrel/MainWindow.h>

#include <Vistrel/Network/impl/OnlineStatusIndicator.h>
#include <Vistrel/InfoLog.h>

#include <Content/IHttpAccess.h>

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMoveEvent>
#include <QScreen>
#include <QStatusBar>
#include <QWindow>

namespace JXV::uibase {

MainWindow::MainWindow(std::shared_ptr<IObjectRegistry> registry, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , m_registry(registry)
{
}

// Only a weak reference is held, so this is null once the registry has been destroyed, and callers
// must check it.
std::shared_ptr<IObjectRegistry> MainWindow::objectRegistry() const
{
    return m_registry.lock();
}

void MainWindow::initializeStatusBar()
{
    m_statusLabel = new QLabel(this);
    statusBar()->addWidget(m_statusLabel, 0);
    m_clipartSourceIndicatorLabel = new QLabel(this);
    statusBar()->addPermanentWidget(m_clipartSourceIndicatorLabel, 0);
    addOnlineStatusIndicator();
    m_statusLabel->setText(QString());
}

void MainWindow::addOnlineStatusIndicator()
{
    const auto registry = objectRegistry();
    const auto access = registry ? registry->getObjectIfAvailable<network::IHttpAccess>("HTTP_ACCESS_ID") : nullptr;
    if (!access)
        return;
    statusBar()->addPermanentWidget(new OnlineStatusIndicator(access, this), 0);
}

void MainWindow::setStatusText(QString text)
{
    // The label exists once initializeStatusBar() has run; without it the text is dropped.
    if (m_statusLabel != nullptr)
        m_statusLabel->setText(text);
}

void MainWindow::clearStatusText()
{
    if (m_statusLabel != nullptr)
        m_statusLabel->setText(QString());
}

QLabel* MainWindow::statusBarClipartSourceIndicatorLabel() const
{
    return m_clipartSourceIndicatorLabel;
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange)
        Q_EMIT windowStateChanged(windowState());
    QWidget::changeEvent(event);
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    Q_EMIT moved(event->pos());
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Q_EMIT sizeChanged(size());
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_dpiConnection)
        return;
    // The native window handle does not exist until the widget has been created on the platform,
    // so this is done here and not in the constructor.
    QWindow* window = windowHandle();
    if (window == nullptr)
        return;
    connect(window, &QWindow::screenChanged, this, [this](QScreen* screen) { onScreenChanged(screen); });
    onScreenChanged(window->screen());
}

void MainWindow::onScreenChanged(QScreen* screen)
{
    VISTREL_INFO("Screen changed");
    if (layout() != nullptr)
        layout()->activate();
    // Drops the link to the former screen, whose DPI changes no longer concern this window.
    if (m_dpiConnection)
        disconnect(m_dpiConnection);
    if (screen != nullptr)
        m_dpiConnection = connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this](qreal) {
            VISTREL_INFO("Logical DPI changed");
            Q_EMIT dpiScaleChanged();
        });
    Q_EMIT dpiScaleChanged();
}

} // namespace JXV::uibase

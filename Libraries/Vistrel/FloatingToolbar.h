// FloatingToolbar, a toolbar shown as a frameless tool window over the main window.
#pragma once

#include <Vistrel/Toolbar.h>
#include <Vistrel/VistrelExport.h>

#include <QMetaObject>
#include <QPoint>
#include <QPointer>

#include <optional>
#include <vector>

class QScreen;

namespace JXV::uibase {

class MainWindow;

// A toolbar shown as a frameless tool window over the main window: it follows the window's moves,
// resizes and minimising, can be dragged away by its background, and goes back to the positioner when
// its screen's logical DPI changes. The positioner answers in screen coordinates.
class JXV_VISTREL_EXPORT FloatingToolbar : public Toolbar
{
    Q_OBJECT

public:
    FloatingToolbar(const std::function<QWidget*()>& contentFactory, const std::function<QPoint(QSize)>& positioner,
                    const Signals::Signal<>& positionTrigger, std::function<void()> closeCallback,
                    QPointer<MainWindow> mainWindow);
    FloatingToolbar(const std::function<QWidget*()>& contentFactory, const std::function<QPoint(QSize)>& positioner,
                    const Signals::Signal<>& positionTrigger, const Signals::Signal<>& contentTrigger,
                    std::function<void()> closeCallback, QPointer<MainWindow> mainWindow);

    void init(QPointer<MainWindow> mainWindow);
    void onScreenChanged(QScreen* screen);
    void updatePosition() override;

    std::optional<QPoint> userPosition() const { return m_userPosition; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::optional<QPoint> m_userPosition;
    std::optional<QPoint> m_dragOffset;
    QMetaObject::Connection m_dpiConnection;
};

// A page's toolbar widgets side by side on a light-blue strip with rounded upper corners.
class JXV_VISTREL_EXPORT PageToolbarContainer : public QWidget
{
    Q_OBJECT

public:
    explicit PageToolbarContainer(const std::vector<QWidget*>& widgets);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace JXV::uibase

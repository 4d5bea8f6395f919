// MainWindow, the base of the application's main windows.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <Core/IObjectRegistry.h>
#include <Core/IRegisteredObject.h>

#include <QMainWindow>
#include <QMetaObject>

#include <memory>

class QLabel;
class QScreen;

namespace JXV::uibase {

// The base of the application's main windows: the registry, signals for moves, resizes, state and
// DPI changes of the screen it is on, and a status bar that the derived window fills once with
// initializeStatusBar().
class JXV_VISTREL_EXPORT MainWindow : public QMainWindow, public AbstractRegisteredObject
{
    Q_OBJECT

public:
    MainWindow(std::shared_ptr<IObjectRegistry> registry, QWidget* parent = nullptr,
               Qt::WindowFlags flags = Qt::WindowFlags());

    std::shared_ptr<IObjectRegistry> objectRegistry() const;

    virtual void initializeStatusBar();
    // Before initializeStatusBar() these do nothing.
    void setStatusText(QString text);
    void clearStatusText();
    QLabel* statusBarClipartSourceIndicatorLabel() const;

    void onScreenChanged(QScreen* screen);

Q_SIGNALS:
    void dpiScaleChanged();
    void moved(const QPoint& pos);
    void sizeChanged(const QSize& size);
    void windowStateChanged(const Qt::WindowStates& newState);

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The online status indicator, right of the clipart source label, when the registry holds the HTTP
    // access service; without it the bar has none.
    void addOnlineStatusIndicator();

    QMetaObject::Connection m_dpiConnection;
    std::weak_ptr<IObjectRegistry> m_registry;
    QLabel* m_clipartSourceIndicatorLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
};

} // namespace JXV::uibase

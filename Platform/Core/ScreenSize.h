// The size of the offscreen screen that tests and the host's -screen show windows on (links Qt5::GuiPrivate).
#pragma once
// The size of the screen that tests and the host's widget gallery show windows on. Qt 5.15's
// offscreen platform has one screen of 800 x 600 and no option to change it; the window system
// interface changes it the way a platform plugin reports a changed monitor. Targets that include
// this header link Qt5::GuiPrivate.

#include <QGuiApplication>
#include <QScreen>
#include <QSize>

#include <qpa/qwindowsysteminterface.h>

namespace JXV {

// Gives the primary screen the size (in device-independent pixels), all of it available to windows.
// Returns whether the screen has that size now.
inline bool setPrimaryScreenSize(const QSize& size)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || size.isEmpty())
        return false;
    const QRect native(screen->geometry().topLeft() * screen->devicePixelRatio(), size * screen->devicePixelRatio());
    QWindowSystemInterface::handleScreenGeometryChange(screen, native, native);
    QWindowSystemInterface::flushWindowSystemEvents();
    return screen->size() == size && screen->availableSize() == size;
}

// The primary screen at a size for one test, at its former size afterwards.
class ScopedScreenSize
{
public:
    explicit ScopedScreenSize(const QSize& size)
        : m_former(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize())
        , m_set(setPrimaryScreenSize(size))
    {
    }
    ScopedScreenSize(const ScopedScreenSize&) = delete;
    ScopedScreenSize& operator=(const ScopedScreenSize&) = delete;
    ~ScopedScreenSize() { setPrimaryScreenSize(m_former); }

    bool isSet() const { return m_set; }

private:
    QSize m_former;
    bool m_set;
};

} // namespace JXV

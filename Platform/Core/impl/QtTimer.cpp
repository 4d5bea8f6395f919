/*
 * Wraps a Qt timer: each timeout runs the callback first, then emits the signal.
 */
#include <Core/QtTimer.h>

#include <algorithm>

namespace JXV {

QtTimer::QtTimer(bool singleShot)
{
    m_timer.setSingleShot(singleShot);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { fire(); });
}

void QtTimer::setCallback(std::function<void()> callback) { m_callback = std::move(callback); }

// Negative times count as 0, which fires as soon as the event loop gets to it.
void QtTimer::start(int milliseconds) { m_timer.start(std::max(milliseconds, 0)); }

void QtTimer::stop() { m_timer.stop(); }

bool QtTimer::isRunning() const { return m_timer.isActive(); }

void QtTimer::fire()
{
    // The callback may destroy this timer: keep what runs after it.
    const std::shared_ptr<Signals::Signal<>> timeout = m_timeout;
    // Calling a copy lets the callback replace itself through setCallback while running.
    if (const std::function<void()> callback = m_callback)
        callback();
    timeout->emit();
}

} // namespace JXV

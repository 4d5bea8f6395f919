/*
 * Makes QtTimer objects behind the ITimer interface; the form that takes a callback gives a
 * single-shot timer and sets the callback before any start.
 */
#include <Core/TimerFactory.h>

#include <Core/QtTimer.h>

namespace JXV {

std::shared_ptr<ITimer> TimerFactory::createTimer(bool singleShot) { return std::make_shared<QtTimer>(singleShot); }

std::shared_ptr<ITimer> TimerFactory::createTimer(std::function<void()> callback, int milliseconds, bool startNow)
{
    auto timer = std::make_shared<QtTimer>(true);
    timer->setCallback(std::move(callback));
    if (startNow)
        timer->start(milliseconds);
    return timer;
}

} // namespace JXV

/*
 * Starts the preview's one-shot timers, from the timer factory or directly as Qt timers.
 */
#include "Timers.h"

#include <Core/QtTimer.h>

namespace JXV::glimpso {

std::shared_ptr<ITimer> startSingleShotTimer(const std::weak_ptr<ITimerFactory>& factory,
                                             std::function<void()> callback, int milliseconds)
{
    // The lock keeps the factory alive during the call; true asks for a single shot.
    if (const auto timerFactory = factory.lock())
        return timerFactory->createTimer(std::move(callback), milliseconds, true);
    auto timer = std::make_shared<QtTimer>(true);
    timer->setCallback(std::move(callback));
    timer->start(milliseconds);
    return timer;
}

} // namespace JXV::glimpso

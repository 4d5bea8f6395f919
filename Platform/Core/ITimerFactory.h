// ITimerFactory, which makes the timers of the GUI thread.
#pragma once

#include <Core/IRegisteredObject.h>
#include <Core/ITimer.h>

#include <functional>
#include <memory>

namespace JXV {

// Makes the timers of the GUI thread.
class ITimerFactory : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "TIMER_FACTORY_ID";

    // An idle timer; singleShot false makes one that fires at every interval until stopped.
    virtual std::shared_ptr<ITimer> createTimer(bool singleShot) = 0;
    // A single-shot timer with its callback, started at once when startNow is set.
    virtual std::shared_ptr<ITimer> createTimer(std::function<void()> callback, int milliseconds, bool startNow) = 0;
};

} // namespace JXV

// ITimer, a timer of the GUI thread's event loop.
#pragma once

#include <Core/Signals/Signal.h>

#include <functional>

namespace JXV {

// A timer of the GUI thread's event loop. Every operation is called on the GUI thread.
class ITimer
{
public:
    virtual ~ITimer() = default;

    // The action run when the interval has passed: once per start for a single-shot timer.
    virtual void setCallback(std::function<void()> callback) = 0;
    // Arms the timer, replacing a pending expiry; a negative interval counts as 0.
    virtual void start(int milliseconds) = 0;
    // Disarms the timer; a pending expiry never runs.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // Emitted at each expiry, after the callback.
    virtual const Signals::Signal<>& timeoutSignal() const = 0;
};

} // namespace JXV

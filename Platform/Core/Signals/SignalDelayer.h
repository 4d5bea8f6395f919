// SignalDelayer: while it lives, its signal holds emissions back.
#pragma once

#include <Core/Signals/SignalHold.h>

#include <memory>

namespace JXV::Signals {

// While a delayer lives, its signal holds emissions back; when the last delayer
// (and blocker) of the signal is gone, the held-back emission goes out once.
class SignalDelayer : public SignalHold
{
public:
    // Throws std::bad_weak_ptr when the signal is not owned by a shared pointer.
    static std::shared_ptr<SignalDelayer> create(const AbstractSignal& signal)
    {
        return std::shared_ptr<SignalDelayer>(new SignalDelayer(lock(signal)));
    }
    // Throws std::bad_weak_ptr for an empty pointer.
    static std::shared_ptr<SignalDelayer> create(const std::shared_ptr<const AbstractSignal>& signal)
    {
        return std::shared_ptr<SignalDelayer>(new SignalDelayer(lock(signal)));
    }

private:
    explicit SignalDelayer(const std::shared_ptr<AbstractSignal>& signal) : SignalHold(signal, Kind::Delay) {}
};

} // namespace JXV::Signals

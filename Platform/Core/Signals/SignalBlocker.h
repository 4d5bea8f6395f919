// SignalBlocker: while it lives, its signal drops every emission.
#pragma once

#include <Core/Signals/SignalHold.h>

#include <memory>

namespace JXV::Signals {

// While a blocker lives, its signal drops every emission. An emission held back by a
// delayer before the block began survives it and goes out when the last hold is gone.
class SignalBlocker : public SignalHold
{
public:
    // Throws std::bad_weak_ptr when the signal is not owned by a shared pointer.
    static std::shared_ptr<SignalBlocker> create(const AbstractSignal& signal)
    {
        return std::shared_ptr<SignalBlocker>(new SignalBlocker(lock(signal)));
    }
    // Throws std::bad_weak_ptr for an empty pointer.
    static std::shared_ptr<SignalBlocker> create(const std::shared_ptr<const AbstractSignal>& signal)
    {
        return std::shared_ptr<SignalBlocker>(new SignalBlocker(lock(signal)));
    }

private:
    explicit SignalBlocker(const std::shared_ptr<AbstractSignal>& signal) : SignalHold(signal, Kind::Block) {}
};

} // namespace JXV::Signals

#pragma once

#include <Core/Signals/SignalHold.h>

#include <memory>

namespace JXV::worksheet::model::tableX {

// Holds a signal's emissions back for exactly its own scope, as a delayer does, but lives where it
// is declared: a rectangle or format holding its own signal back pays no heap object. When the last
// hold ends, the held-back emission goes out once, a failing listener logged.
class ScopedDelay : public Signals::SignalHold
{
public:
    // Throws std::bad_weak_ptr when the signal is not owned by a shared pointer.
    explicit ScopedDelay(const Signals::AbstractSignal& signal) : SignalHold(lock(signal), Kind::Delay) {}
    ~ScopedDelay() = default;
};

} // namespace JXV::worksheet::model::tableX

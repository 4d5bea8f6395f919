#pragma once

#include <Core/Signals/LazySignal.h>
#include <Core/Signals/Signal.h>

#include <utility>

namespace JXV::worksheet::model {

// The public setters' rule: an equal value changes nothing; otherwise it is stored and the signal
// (a Signals::Signal<> or a LazySignal<>) emitted. True when the value changed.
template <class T, class U, class SignalType>
bool setAndNotify(T& field, U&& value, SignalType& signal)
{
    if (field == value)
        return false;
    field = std::forward<U>(value);
    signal.emit();
    return true;
}

} // namespace JXV::worksheet::model

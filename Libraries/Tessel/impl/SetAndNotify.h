#pragma once

#include <Core/Signals/LazySignal.h>
#include <Core/Signals/Signal.h>

#include <utility>

namespace JXV::worksheet::model {

// The public setters' rule: an equal value changes nothing; otherwise it is stored and the signal
// emitted. True when the value changed.
template <class T, class U>
bool setAndNotify(T& field, U&& value, Signals::Signal<>& signal)
{
    if (field == value)
        return false;
    field = std::forward<U>(value);
    signal.emit();
    return true;
}

template <class T, class U>
bool setAndNotify(T& field, U&& value, Signals::LazySignal<>& signal)
{
    if (field == value)
        return false;
    field = std::forward<U>(value);
    signal.emit();
    return true;
}

} // namespace JXV::worksheet::model

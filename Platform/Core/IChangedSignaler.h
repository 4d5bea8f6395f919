// IChangedSignaler, an object with one argument-less change signal.
#pragma once

#include <Core/Signals/Signal.h>

namespace JXV {

// An object with one argument-less change signal.
class IChangedSignaler
{
public:
    virtual ~IChangedSignaler() = default;

    virtual const Signals::Signal<>& changedSignal() const = 0;
    virtual Signals::Signal<>& changedSignal() = 0;
};

} // namespace JXV

// LazySignal, a signal made when it is first asked for, so emitting one nobody asked for does nothing.
#pragma once

#include <Core/Signals/Signal.h>

#include <memory>

namespace JXV::Signals {

// A signal made when it is first asked for: most objects are never listened to, and one that
// nobody asked for has no listener, no block and no delay, so emitting it can do nothing.
template <class... Args>
class LazySignal
{
public:
    Signal<Args...>& get() const
    {
        if (!m_signal)
            m_signal = std::make_shared<Signal<Args...>>();
        return *m_signal;
    }

    // Emits when the signal was ever asked for.
    void emit(Args... args)
    {
        if (m_signal)
            m_signal->emit(args...);
    }

private:
    // Shared, as every signal is, so that blockers and delayers can hold it weakly.
    mutable std::shared_ptr<Signal<Args...>> m_signal;
};

} // namespace JXV::Signals

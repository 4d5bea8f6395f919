// ValuesChangedSignal, a signal that carries the new value of a change.
#pragma once

#include <Core/Signals/Signal.h>

#include <optional>
#include <tuple>

namespace JXV::Signals {

// A signal that carries the new value of a change. While delayed it remembers where the
// first held-back change started, and drops the emission when the value ended there again.
template <class T>
class ValuesChangedSignal : public Signal<T>
{
public:
    ValuesChangedSignal() = default;

    // Listeners receive only newValue. Not delayed, the slots are called even when the
    // values are equal: callers test for a change first.
    void emit(const T& oldValue, const T& newValue)
    {
        if (this->isBlocked())
            return;
        if (this->isDelayed() && !m_oldValue)
            m_oldValue = oldValue;
        Signal<T>::emit(newValue);
    }

    void emitPending() override
    {
        const bool hasOld = m_oldValue.has_value();
        const bool hasNew = this->m_pending.has_value();
        // Shared pointers compare by the object they point to.
        if (hasOld != hasNew || (hasOld && !(*m_oldValue == std::get<0>(*this->m_pending))))
            Signal<T>::emitPending();
        else
            clearPending();
    }

    void clearPending() override
    {
        Signal<T>::clearPending();
        m_oldValue.reset();
    }

private:
    std::optional<T> m_oldValue;
};

} // namespace JXV::Signals

// CollectingSetSignal, a signal that carries a set of values (changed-property ids).
#pragma once

#include <Core/Signals/AbstractSignal.h>

#include <nod/nod.hpp>

#include <optional>
#include <set>
#include <utility>

namespace JXV::Signals {

// A signal that carries a set of values (changed-property ids). While delayed, the
// emitted sets are merged into one pending set that goes out once the last delay ends.
template <class T>
class CollectingSetSignal : public AbstractSignal
{
public:
    using Set = std::set<T>;
    using SlotList = nod::signal_type<nod::multithread_policy, void(const Set&)>;

    CollectingSetSignal() = default;

    template <class Slot>
    nod::connection connect(Slot&& slot) const
    {
        return m_slots.connect(std::forward<Slot>(slot));
    }

    void emit(const Set& values)
    {
        if (isBlocked())
            return;
        if (!isDelayed()) {
            m_slots(values);
            return;
        }
        if (!m_pending)
            m_pending.emplace();
        m_pending->insert(values.begin(), values.end());
    }

    void emitPending() override
    {
        if (!m_pending)
            return;
        const Set values = std::move(*m_pending);
        clearPending();
        callSlots(m_slots, values);
        // A set held back by a slot of this very emission is not sent after it.
        clearPending();
    }

    void clearPending() override { m_pending.reset(); }

private:
    SlotList m_slots;
    std::optional<Set> m_pending;
};

} // namespace JXV::Signals

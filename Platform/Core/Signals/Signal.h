// Signal, a signal over the argument types Args that can be blocked and delayed.
#pragma once

#include <Core/Signals/AbstractSignal.h>

#include <nod/nod.hpp>

#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace JXV::Signals {

// A signal over the argument types Args that can be blocked (emissions dropped) and
// delayed (only the latest arguments are kept and emitted once the last delay ends).
template <class... Args>
class Signal : public AbstractSignal
{
public:
    using SlotList = nod::signal_type<nod::multithread_policy, void(Args...)>;

    Signal() = default;

    // Appends a slot; allowed on a signal reached through a constant reference.
    template <class Slot>
    nod::connection connect(Slot&& slot) const
    {
        return m_slots.connect(std::forward<Slot>(slot));
    }

    void emit(Args... args)
    {
        if (isBlocked())
            return;
        if (!isDelayed()) {
            m_slots(args...);
            return;
        }
        m_pending.emplace(std::forward<Args>(args)...);
    }

    void emitPending() override
    {
        std::optional<Arguments> pending;
        pending.swap(m_pending);
        clearPending();
        if (pending)
            std::apply([this](auto&... args) { callSlots(m_slots, args...); }, *pending);
    }

    void clearPending() override { m_pending.reset(); }

protected:
    using Arguments = std::tuple<std::decay_t<Args>...>;

    // For a signal without arguments this is the pending flag.
    std::optional<Arguments> m_pending;

private:
    SlotList m_slots;
};

} // namespace JXV::Signals

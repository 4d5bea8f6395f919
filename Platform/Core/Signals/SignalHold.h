// SignalHold, which raises one count of a signal for exactly its own lifetime.
#pragma once

#include <Core/Signals/AbstractSignal.h>

#include <memory>

namespace JXV::Signals {

// Raises one count of a signal for exactly its own lifetime; the shared part of
// SignalDelayer and SignalBlocker. Holds the signal weakly, so it may outlive it.
class SignalHold
{
public:
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

protected:
    enum class Kind { Block, Delay };

    SignalHold(const std::shared_ptr<AbstractSignal>& signal, Kind kind) : m_signal(signal), m_kind(kind)
    {
        count(*signal).fetch_add(1);
    }

    ~SignalHold()
    {
        const auto signal = m_signal.lock();
        if (!signal)
            return;
        auto& held = count(*signal);
        if (held.fetch_sub(1) - 1 < 0)
            held.store(0);
        // The last hold is gone: what was held back goes out now. A slot that fails is logged, and
        // the other slots and holds still run.
        if (signal->m_blockCount.load() == 0 && signal->m_delayCount.load() == 0)
            signal->releasePending();
    }

    // The signal's owning pointer; std::bad_weak_ptr when no shared pointer owns it (any more).
    static std::shared_ptr<AbstractSignal> lock(const AbstractSignal& signal)
    {
        // Signals are made mutable by make_shared; only the reference handed out may be const.
        return std::const_pointer_cast<AbstractSignal>(signal.shared_from_this());
    }

    static std::shared_ptr<AbstractSignal> lock(const std::shared_ptr<const AbstractSignal>& signal)
    {
        if (!signal)
            throw std::bad_weak_ptr();
        return lock(*signal);
    }

private:
    std::atomic<std::int32_t>& count(AbstractSignal& signal) const
    {
        return m_kind == Kind::Block ? signal.m_blockCount : signal.m_delayCount;
    }

    std::weak_ptr<AbstractSignal> m_signal;
    Kind m_kind;
};

} // namespace JXV::Signals

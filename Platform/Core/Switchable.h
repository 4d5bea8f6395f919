// Switchable, the usual switchable: the state and two signals.
#pragma once

#include <Core/ISwitchable.h>

#include <atomic>
#include <utility>

namespace JXV {

// The usual switchable: the state and two signals. A change of the enabled state runs the hook
// enablingChanged first, then the slots; setting the current state again does nothing.
class Switchable : public virtual ISwitchable
{
public:
    explicit Switchable(bool enabled = true, bool blocked = false) : m_enabled(enabled), m_blocked(blocked) {}
    Switchable(const Switchable&) = delete;
    Switchable& operator=(const Switchable&) = delete;
    ~Switchable() override = default;

    bool isBlocked() const override { return m_blocked.load(); }
    nod::connection connectBlockingChanged(std::function<void(bool)> slot) override
    {
        return m_blockingChanged.connect(std::move(slot));
    }
    void setBlocked(bool blocked)
    {
        if (m_blocked.exchange(blocked) != blocked)
            m_blockingChanged(blocked);
    }

    void setEnabled(bool enabled) override
    {
        if (m_enabled.exchange(enabled) == enabled)
            return;
        enablingChanged();
        m_enablingChanged(enabled);
    }
    bool isEnabled() const override { return m_enabled.load(); }
    nod::connection connectEnablingChanged(std::function<void(bool)> slot) override
    {
        return m_enablingChanged.connect(std::move(slot));
    }

protected:
    // Runs on every change of the enabled state, before the slots.
    virtual void enablingChanged() {}

private:
    std::atomic<bool> m_enabled;
    std::atomic<bool> m_blocked;
    nod::signal_type<nod::multithread_policy, void(bool)> m_blockingChanged;
    nod::signal_type<nod::multithread_policy, void(bool)> m_enablingChanged;
};

} // namespace JXV

// AbstractChangedSignaler, an object's change signal made at its first use; ChangeRelay, an owner's forward of it.
#pragma once

#include <Core/IChangedSignaler.h>

#include <nod/nod.hpp>

#include <memory>
#include <typeinfo>
#include <utility>

namespace JXV {

// Owns the change signal, made at its first use: most objects are never listened to. A copy gets
// a signal of its own: connections are never copied, and assignment keeps the target's signal.
// Like the rest of the model, an object is used from one thread at a time.
class AbstractChangedSignaler : public virtual IChangedSignaler
{
public:
    // A slot connected first to the signal once it is made: an owner that relays this object's
    // changes needs no connection while the signal is not made, as then nothing emits or hears it.
    // Told when the object goes while the slot still waits.
    class FirstSlot
    {
    public:
        virtual void connectTo(Signals::Signal<>& signal) = 0;
        // A change while the signal is not made: only this slot would hear it.
        virtual void changed() = 0;
        virtual void signalerGone() = 0;

    protected:
        ~FirstSlot() = default;
    };

    AbstractChangedSignaler() = default;
    AbstractChangedSignaler(const AbstractChangedSignaler&) : AbstractChangedSignaler() {}
    AbstractChangedSignaler& operator=(const AbstractChangedSignaler&) { return *this; }
    ~AbstractChangedSignaler() override
    {
        if (m_firstSlot)
            m_firstSlot->signalerGone();
    }

    const Signals::Signal<>& changedSignal() const override { return signal(); }
    Signals::Signal<>& changedSignal() override { return signal(); }

    // Connects slot when the signal is made, or at once when it is there. A second slot waiting
    // makes the signal, so the first is connected first.
    void connectFirstWhenMade(FirstSlot& slot)
    {
        if (m_firstSlot && m_firstSlot != &slot)
            signal();
        if (m_changedSignal)
            slot.connectTo(*m_changedSignal);
        else
            m_firstSlot = &slot;
    }
    void cancelFirstSlot(const FirstSlot& slot)
    {
        if (m_firstSlot == &slot)
            m_firstSlot = nullptr;
    }

    // Emits the change signal where it can be heard: a signal not made has no listener, so only a
    // waiting first slot hears of the change, and nothing is made for it.
    void emitChanged()
    {
        if (m_changedSignal)
            m_changedSignal->emit();
        else if (m_firstSlot)
            m_firstSlot->changed();
    }

private:
    Signals::Signal<>& signal() const
    {
        if (!m_changedSignal) {
            m_changedSignal = std::make_shared<Signals::Signal<>>();
            m_changedSignal->setOwnerType(typeid(*this));
            if (FirstSlot* const first = std::exchange(m_firstSlot, nullptr))
                first->connectTo(*m_changedSignal);
        }
        return *m_changedSignal;
    }

    mutable std::shared_ptr<Signals::Signal<>> m_changedSignal;
    mutable FirstSlot* m_firstSlot = nullptr;
};

// An owner's forward of a held object's changes to its own change signal, connected when the held
// object's signal is made (at once when it is there): first among its slots, as a forward connected
// when the owner was made would be. The owner keeps the relay; it ends with the relay.
class ChangeRelay final : private AbstractChangedSignaler::FirstSlot
{
public:
    ChangeRelay() = default;
    ChangeRelay(const ChangeRelay&) = delete;
    ChangeRelay& operator=(const ChangeRelay&) = delete;
    ~ChangeRelay() { stop(); }

    void relay(AbstractChangedSignaler& from, AbstractChangedSignaler& owner)
    {
        stop();
        m_owner = &owner;
        m_waitingOn = &from;
        from.connectFirstWhenMade(*this);
    }

    void stop()
    {
        if (AbstractChangedSignaler* const waitingOn = std::exchange(m_waitingOn, nullptr))
            waitingOn->cancelFirstSlot(*this);
        m_connection.disconnect();
    }

private:
    void connectTo(Signals::Signal<>& signal) override
    {
        m_waitingOn = nullptr;
        AbstractChangedSignaler* const owner = m_owner;
        m_connection = signal.connect([owner] { owner->changedSignal().emit(); });
    }
    void changed() override { m_owner->emitChanged(); }
    void signalerGone() override { m_waitingOn = nullptr; }

    AbstractChangedSignaler* m_waitingOn = nullptr;
    AbstractChangedSignaler* m_owner = nullptr;
    nod::scoped_connection m_connection;
};

} // namespace JXV

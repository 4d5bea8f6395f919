// AbstractChangedSignaler, which owns an object's change signal and makes it at its first use.
#pragma once

#include <Core/IChangedSignaler.h>

#include <memory>
#include <typeinfo>

namespace JXV {

// Owns the change signal, made at its first use: most objects are never listened to. A copy gets
// a signal of its own: connections are never copied, and assignment keeps the target's signal.
// Like the rest of the model, an object is used from one thread at a time.
class AbstractChangedSignaler : public virtual IChangedSignaler
{
public:
    AbstractChangedSignaler() = default;
    AbstractChangedSignaler(const AbstractChangedSignaler&) : AbstractChangedSignaler() {}
    AbstractChangedSignaler& operator=(const AbstractChangedSignaler&) { return *this; }
    ~AbstractChangedSignaler() override = default;

    const Signals::Signal<>& changedSignal() const override { return signal(); }
    Signals::Signal<>& changedSignal() override { return signal(); }

private:
    Signals::Signal<>& signal() const
    {
        if (!m_changedSignal) {
            m_changedSignal = std::make_shared<Signals::Signal<>>();
            m_changedSignal->setOwnerType(typeid(*this));
        }
        return *m_changedSignal;
    }

    mutable std::shared_ptr<Signals::Signal<>> m_changedSignal;
};

} // namespace JXV

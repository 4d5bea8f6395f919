#pragma once

#include <Core/IChangedSignaler.h>

#include <memory>

namespace JXV {

// Owns the change signal. A copy gets a signal of its own: connections are never copied,
// and assignment keeps the target's signal.
class AbstractChangedSignaler : public virtual IChangedSignaler
{
public:
    AbstractChangedSignaler() : m_changedSignal(std::make_shared<Signals::Signal<>>()) {}
    AbstractChangedSignaler(const AbstractChangedSignaler&) : AbstractChangedSignaler() {}
    AbstractChangedSignaler& operator=(const AbstractChangedSignaler&) { return *this; }
    ~AbstractChangedSignaler() override = default;

    const Signals::Signal<>& changedSignal() const override { return *m_changedSignal; }
    Signals::Signal<>& changedSignal() override { return *m_changedSignal; }

private:
    std::shared_ptr<Signals::Signal<>> m_changedSignal;
};

} // namespace JXV

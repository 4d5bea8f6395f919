// AbstractSignal, the base of every signal: the block and delay counts that blockers and delayers raise.
#pragma once

#include <Core/CoreExport.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <typeinfo>
#include <utility>

#ifdef emit
#error "Qt's emit macro clashes with Signal::emit: build with QT_NO_KEYWORDS and use Q_EMIT"
#endif

namespace JXV::Signals {

class SignalHold;

// Base of every signal: the block and delay counts that blockers and delayers raise.
// Signals live in shared ownership, so a blocker or delayer can hold one weakly.
class JXV_CORE_EXPORT AbstractSignal : public std::enable_shared_from_this<AbstractSignal>
{
public:
    AbstractSignal(const AbstractSignal&) = delete;
    AbstractSignal& operator=(const AbstractSignal&) = delete;
    virtual ~AbstractSignal() = default;

    // Emits the held-back emission, if any, whatever the counts.
    virtual void emitPending() = 0;
    // Drops the held-back emission.
    virtual void clearPending() = 0;

    std::int32_t blockCount() const { return m_blockCount.load(); }
    std::int32_t delayCount() const { return m_delayCount.load(); }

    // The class of the object that emits the signal, named when one of its slots fails; null
    // when the owner did not say.
    const std::type_info* ownerType() const { return m_ownerType; }
    void setOwnerType(const std::type_info& owner) { m_ownerType = &owner; }

protected:
    AbstractSignal() = default;

    bool isBlocked() const { return m_blockCount.load() > 0; }
    bool isDelayed() const { return m_delayCount.load() > 0; }

    // Calls the slots of list. When the last hold lets the held-back emission go, this runs in a
    // destructor, where nothing may escape: then every slot is called even when one throws, and
    // each failure is logged.
    template <class SlotList, class... Values>
    void callSlots(const SlotList& list, Values&... values)
    {
        if (!std::exchange(m_releasing, false)) {
            list(values...);
            return;
        }
        list.call_each([this](const std::exception_ptr& failure) { reportSlotFailure(failure); }, values...);
    }

private:
    friend class SignalHold;

    // Emits what was held back; a failure is logged, never thrown.
    void releasePending() noexcept
    {
        m_releasing = true;
        try {
            emitPending();
        } catch (...) {
            reportSlotFailure(std::current_exception());
        }
        m_releasing = false;
    }

    void reportSlotFailure(const std::exception_ptr& failure) const noexcept;

    std::atomic<std::int32_t> m_blockCount{0};
    std::atomic<std::int32_t> m_delayCount{0};
    const std::type_info* m_ownerType = nullptr;
    // Set only while releasePending runs, for the one emission it lets go.
    bool m_releasing = false;
};

} // namespace JXV::Signals

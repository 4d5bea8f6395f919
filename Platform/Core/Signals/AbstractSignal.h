#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#ifdef emit
#error "Qt's emit macro clashes with Signal::emit: build with QT_NO_KEYWORDS and use Q_EMIT"
#endif

namespace JXV::Signals {

class SignalHold;

// Base of every signal: the block and delay counts that blockers and delayers raise.
// Signals live in shared ownership, so a blocker or delayer can hold one weakly.
class AbstractSignal : public std::enable_shared_from_this<AbstractSignal>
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

protected:
    AbstractSignal() = default;

    bool isBlocked() const { return m_blockCount.load() > 0; }
    bool isDelayed() const { return m_delayCount.load() > 0; }

private:
    friend class SignalHold;

    std::atomic<std::int32_t> m_blockCount{0};
    std::atomic<std::int32_t> m_delayCount{0};
};

} // namespace JXV::Signals

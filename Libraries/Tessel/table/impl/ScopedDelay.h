#pragma once

#include <Core/Signals/SignalHold.h>

#include <cstddef>
#include <memory>
#include <optional>

namespace JXV::worksheet::model::tableX {

// Holds a signal's emissions back for exactly its own scope, as a delayer does, but lives where it
// is declared: the table holds back many signals at once and a heap object for each shows. When the
// last hold ends, the held-back emission goes out once, a failing listener logged.
class ScopedDelay : public Signals::SignalHold
{
public:
    // Throws std::bad_weak_ptr when the signal is not owned by a shared pointer.
    explicit ScopedDelay(const Signals::AbstractSignal& signal) : SignalHold(lock(signal), Kind::Delay) {}
    ~ScopedDelay() = default;
};

// Holds back the signals of many objects in one block of memory, and lets them go in the order they
// were held.
class ScopedDelays
{
public:
    explicit ScopedDelays(std::size_t capacity)
        : m_delays(std::make_unique<std::optional<ScopedDelay>[]>(capacity)), m_capacity(capacity)
    {
    }
    ScopedDelays(const ScopedDelays&) = delete;
    ScopedDelays& operator=(const ScopedDelays&) = delete;
    ~ScopedDelays()
    {
        for (std::size_t i = 0; i < m_held; ++i)
            m_delays[i].reset();
    }

    // Beyond the capacity nothing more is held.
    void hold(const Signals::AbstractSignal& signal)
    {
        if (m_held < m_capacity) {
            m_delays[m_held].emplace(signal);
            ++m_held;
        }
    }

private:
    std::unique_ptr<std::optional<ScopedDelay>[]> m_delays;
    std::size_t m_capacity;
    std::size_t m_held = 0;
};

} // namespace JXV::worksheet::model::tableX

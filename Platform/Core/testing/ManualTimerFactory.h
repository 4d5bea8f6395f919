// Test support: timers on a manual clock, which move only through advance() or fire().
#pragma once
// Timers on a manual clock for tests: time moves only through advance(), and a timer fires only
// when the clock passes its expiry (or through fire()), never on its own.

#include <Core/ITimerFactory.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace JXV::testclock {

class ManualClock
{
public:
    std::int64_t now() const { return m_now; }

private:
    friend class ManualTimerFactory;
    std::int64_t m_now = 0;
};

class ManualTimer : public ITimer
{
public:
    explicit ManualTimer(bool singleShot = true, std::shared_ptr<const ManualClock> clock = nullptr)
        : m_singleShot(singleShot), m_clock(std::move(clock))
    {
    }

    void setCallback(std::function<void()> callback) override { m_callback = std::move(callback); }
    void start(int milliseconds) override
    {
        m_running = true;
        lastInterval = std::max(0, milliseconds);
        m_expiry = (m_clock ? m_clock->now() : 0) + lastInterval;
    }
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }
    const Signals::Signal<>& timeoutSignal() const override { return m_timeout; }

    // The expiry of a running timer; false when it was not running.
    bool fire()
    {
        if (!m_running)
            return false;
        if (m_singleShot)
            m_running = false;
        else
            m_expiry += std::max(1, lastInterval);
        if (m_callback)
            m_callback();
        m_timeout.emit();
        return true;
    }

    std::int64_t expiry() const { return m_expiry; }
    bool singleShot() const { return m_singleShot; }
    int lastInterval = -1;

private:
    bool m_singleShot;
    std::shared_ptr<const ManualClock> m_clock;
    std::function<void()> m_callback;
    bool m_running = false;
    std::int64_t m_expiry = 0;
    Signals::Signal<> m_timeout;
};

class ManualTimerFactory : public ITimerFactory, public AbstractRegisteredObject
{
public:
    std::shared_ptr<ITimer> createTimer(bool singleShot) override
    {
        timers.push_back(std::make_shared<ManualTimer>(singleShot, m_clock));
        return timers.back();
    }
    std::shared_ptr<ITimer> createTimer(std::function<void()> callback, int milliseconds, bool startNow) override
    {
        auto timer = createTimer(true);
        timer->setCallback(std::move(callback));
        if (startNow)
            timer->start(milliseconds);
        return timer;
    }

    std::int64_t now() const { return m_clock->now(); }
    // Moves the clock on, firing every timer whose expiry it passes, earliest first (a timer that
    // fires again within the span fires again). Gives the number of expiries.
    int advance(std::int64_t milliseconds)
    {
        const std::int64_t end = m_clock->m_now + std::max<std::int64_t>(0, milliseconds);
        int fired = 0;
        for (;;) {
            std::shared_ptr<ManualTimer> next;
            for (const auto& timer : timers)
                if (timer->isRunning() && timer->expiry() <= end && (!next || timer->expiry() < next->expiry()))
                    next = timer;
            if (!next)
                break;
            m_clock->m_now = std::max(m_clock->m_now, next->expiry());
            next->fire();
            ++fired;
        }
        m_clock->m_now = end;
        return fired;
    }

    std::vector<std::shared_ptr<ManualTimer>> timers;

private:
    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
};

} // namespace JXV::testclock

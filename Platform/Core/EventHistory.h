// EventHistory, the events of one component, oldest first, added from any thread and signalled.
#pragma once

#include <Core/CoreExport.h>
#include <Core/IEventDesc.h>
#include <Core/Signals/Signal.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace JXV {

// The events of one component, oldest first. Events may be added from several threads at once;
// each addition is signalled on the adding thread, after the history's lock is released, so a
// listener may read the history.
class JXV_CORE_EXPORT EventHistory
{
public:
    using EventPtr = std::shared_ptr<const IEventDesc>;
    // Listeners get the added event by reference: an emission copies no pointer.
    using EventAddedSignal = Signals::Signal<const EventPtr&>;

    // How many events a bounded history keeps: the newest ones.
    static constexpr std::size_t BOUNDED_CAPACITY = 10000;

    // A bounded history keeps the newest BOUNDED_CAPACITY events; an unbounded one keeps all.
    explicit EventHistory(bool bounded);
    EventHistory(const EventHistory&) = delete;
    EventHistory& operator=(const EventHistory&) = delete;

    // Appends event (an empty one is ignored) and emits eventAddedSignal with it.
    void addEvent(const EventPtr& event);
    std::vector<EventPtr> events() const;
    bool isBounded() const { return m_bounded; }

    const EventAddedSignal& eventAddedSignal() const { return *m_eventAdded; }
    EventAddedSignal& eventAddedSignal() { return *m_eventAdded; }

private:
    const bool m_bounded;
    mutable std::mutex m_mutex;
    std::deque<EventPtr> m_events;
    std::shared_ptr<EventAddedSignal> m_eventAdded = std::make_shared<EventAddedSignal>();
};

} // namespace JXV

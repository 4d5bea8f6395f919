#include <Core/EventHistory.h>

#include <utility>

namespace JXV {

EventHistory::EventHistory(bool bounded) : m_bounded(bounded) {}

void EventHistory::addEvent(const EventPtr& event)
{
    if (!event)
        return;
    // Released after the lock: it may be the oldest event's last owner, and threads wait on the lock.
    EventPtr dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
        if (m_bounded && m_events.size() > BOUNDED_CAPACITY) {
            dropped = std::move(m_events.front());
            m_events.pop_front();
        }
    }
    m_eventAdded->emit(event);
}

std::vector<EventHistory::EventPtr> EventHistory::events() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return {m_events.begin(), m_events.end()};
}

} // namespace JXV

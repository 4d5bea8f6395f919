#pragma once

#include <Core/EventHistory.h>

#include <Core/Signals/Signal.h>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace JXV::uibase {

// Hands the events a history adds to a callback on the thread of a context object, in the order they
// arrive, in batches: whatever arrived since the last delivery goes out in one queued call per
// event-loop turn, so a burst of events costs one model insert and one display update. The queued
// call is dropped when the relay or its context object is gone.
class GuiEventRelay
{
public:
    // Weak, as the rows that take them: the history owns its events (and an event it dropped before
    // the delivery arrives empty).
    using Batch = std::vector<std::weak_ptr<const IEventDesc>>;
    using Deliver = std::function<void(Batch&&)>;

    // Connects to history (nothing without one) and takes the events it already holds. Made on the
    // context object's thread.
    GuiEventRelay(QObject* context, std::shared_ptr<EventHistory> history, Deliver deliver);
    ~GuiEventRelay();
    GuiEventRelay(const GuiEventRelay&) = delete;
    GuiEventRelay& operator=(const GuiEventRelay&) = delete;

    // The events the history held when the relay connected, oldest first; each later event reaches the
    // callback exactly once.
    std::vector<EventHistory::EventPtr> takeInitialEvents();

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::shared_ptr<EventHistory> m_history;
    nod::scoped_connection m_connection;
    std::vector<EventHistory::EventPtr> m_initial;
};

} // namespace JXV::uibase

#pragma once

#include <Core/EventHistory.h>

#include <Core/Signals/Signal.h>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class QThread;

namespace JXV::uibase {

// Hands the events a history adds to a callback on the thread of a context object, in the order they
// arrive. An event added on that thread is delivered at once; one added on another thread (or while
// earlier ones still wait) is queued and delivered by a queued call, which is dropped when the context
// object is gone.
class GuiEventRelay
{
public:
    using Deliver = std::function<void(const EventHistory::EventPtr&)>;

    // Connects to history (nothing without one) and takes the events it already holds.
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

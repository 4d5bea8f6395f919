#include <Vistrel/Network/impl/GuiEventRelay.h>

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <deque>
#include <mutex>
#include <unordered_set>

namespace JXV::uibase {

struct GuiEventRelay::State
{
    std::mutex mutex;
    bool alive = true;
    bool drainPosted = false;
    std::deque<EventHistory::EventPtr> pending;
    QObject* context = nullptr;
    QThread* thread = nullptr;
    Deliver deliver;

    static void receive(const std::shared_ptr<State>& state, const EventHistory::EventPtr& event)
    {
        std::unique_lock lock(state->mutex);
        if (!state->alive)
            return;
        if (QThread::currentThread() == state->thread && state->pending.empty()) {
            lock.unlock();
            state->deliver(event);
            return;
        }
        state->pending.push_back(event);
        if (state->drainPosted)
            return;
        state->drainPosted = true;
        // The owner clears alive under this lock before the context object goes, so it still exists here.
        QMetaObject::invokeMethod(
            state->context, [weak = std::weak_ptr<State>(state)] {
                if (const auto own = weak.lock())
                    drain(own);
            },
            Qt::QueuedConnection);
    }

    static void drain(const std::shared_ptr<State>& state)
    {
        for (;;) {
            std::deque<EventHistory::EventPtr> batch;
            {
                std::lock_guard lock(state->mutex);
                if (!state->alive)
                    return;
                if (state->pending.empty()) {
                    state->drainPosted = false;
                    return;
                }
                batch.swap(state->pending);
            }
            for (const auto& event : batch)
                state->deliver(event);
        }
    }
};

GuiEventRelay::GuiEventRelay(QObject* context, std::shared_ptr<EventHistory> history, Deliver deliver)
    : m_state(std::make_shared<State>())
    , m_history(std::move(history))
{
    m_state->context = context;
    m_state->thread = context->thread();
    m_state->deliver = std::move(deliver);
    if (!m_history)
        return;
    m_connection = m_history->eventAddedSignal().connect(
        [state = m_state](const EventHistory::EventPtr& event) { State::receive(state, event); });
    m_initial = m_history->events();

    // An event added on another thread between connecting and reading the history is in both: it
    // counts as held already.
    std::lock_guard lock(m_state->mutex);
    if (m_state->pending.empty())
        return;
    std::unordered_set<const IEventDesc*> waiting;
    for (const auto& event : m_state->pending)
        waiting.insert(event.get());
    std::unordered_set<const IEventDesc*> held;
    for (const auto& event : m_initial)
        if (waiting.contains(event.get()))
            held.insert(event.get());
    std::erase_if(m_state->pending, [&](const auto& event) { return held.contains(event.get()); });
}

GuiEventRelay::~GuiEventRelay()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->alive = false;
        m_state->pending.clear();
    }
    m_connection.disconnect();
}

std::vector<EventHistory::EventPtr> GuiEventRelay::takeInitialEvents()
{
    return std::exchange(m_initial, {});
}

} // namespace JXV::uibase

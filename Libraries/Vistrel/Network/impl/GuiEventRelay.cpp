#include <Vistrel/Network/impl/GuiEventRelay.h>

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <atomic>
#include <iterator>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace JXV::uibase {

// Events of the context's own thread wait in `local` without a lock, the cheap path a burst of events
// takes. Events of other threads wait in `foreign` under the lock; once any wait there, the own
// thread's events queue behind them, so a delivery (local first, then foreign) keeps the order of
// arrival.
struct GuiEventRelay::State
{
    std::mutex mutex;
    std::atomic<bool> alive = true;
    std::atomic<bool> deliveryPosted = false;
    std::atomic<bool> foreignWaiting = false;
    Batch local;
    Batch foreign;
    QObject* context = nullptr;
    // The thread that made the relay, the context's thread: compared once per event, so the cheap id.
    std::thread::id thread;
    Deliver deliver;

    static void receive(const std::shared_ptr<State>& state, const EventHistory::EventPtr& event)
    {
        if (std::this_thread::get_id() != state->thread) {
            receiveForeign(state, event);
            return;
        }
        if (!state->alive.load(std::memory_order_relaxed))
            return;
        if (state->foreignWaiting.load()) {
            receiveForeign(state, event);
            return;
        }
        state->local.emplace_back(event);
        if (!state->deliveryPosted.load(std::memory_order_relaxed))
            postDelivery(state);
    }

    static void receiveForeign(const std::shared_ptr<State>& state, const EventHistory::EventPtr& event)
    {
        std::lock_guard lock(state->mutex);
        // The owner clears alive under this lock before the context object goes, so it still exists
        // while this holds the lock.
        if (!state->alive)
            return;
        state->foreign.emplace_back(event);
        state->foreignWaiting.store(true);
        postDelivery(state);
    }

    static void postDelivery(const std::shared_ptr<State>& state)
    {
        if (state->deliveryPosted.exchange(true))
            return;
        QMetaObject::invokeMethod(
            state->context, [weak = std::weak_ptr<State>(state)] {
                if (const auto own = weak.lock())
                    deliverWaiting(own);
            },
            Qt::QueuedConnection);
    }

    // Runs on the context's thread.
    static void deliverWaiting(const std::shared_ptr<State>& state)
    {
        if (!state->alive)
            return;
        // Cleared first, and in one order with the other threads' flags: an event arriving from here on
        // is either seen below or posts another delivery (which may find nothing left), so none is
        // stranded.
        state->deliveryPosted.store(false);
        Batch batch;
        batch.swap(state->local);
        if (state->foreignWaiting.load()) {
            std::lock_guard lock(state->mutex);
            batch.insert(batch.end(), std::make_move_iterator(state->foreign.begin()),
                         std::make_move_iterator(state->foreign.end()));
            state->foreign.clear();
            state->foreignWaiting.store(false);
        }
        if (!batch.empty())
            state->deliver(std::move(batch));
    }
};

GuiEventRelay::GuiEventRelay(QObject* context, std::shared_ptr<EventHistory> history, Deliver deliver)
    : m_state(std::make_shared<State>())
    , m_history(std::move(history))
{
    Q_ASSERT(context->thread() == QThread::currentThread());
    m_state->context = context;
    m_state->thread = std::this_thread::get_id();
    m_state->deliver = std::move(deliver);
    if (!m_history)
        return;
    m_connection = m_history->eventAddedSignal().connect(
        [state = m_state](const EventHistory::EventPtr& event) { State::receive(state, event); });
    m_initial = m_history->events();

    // An event added between connecting and reading the history is in both: it counts as held already.
    std::lock_guard lock(m_state->mutex);
    if (m_state->local.empty() && m_state->foreign.empty())
        return;
    std::unordered_set<const IEventDesc*> initial;
    for (const auto& event : m_initial)
        initial.insert(event.get());
    // Still alive: the history holds it.
    const auto held = [&](const std::weak_ptr<const IEventDesc>& event) {
        const auto alive = event.lock();
        return alive && initial.contains(alive.get());
    };
    std::erase_if(m_state->local, held);
    std::erase_if(m_state->foreign, held);
}

GuiEventRelay::~GuiEventRelay()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->alive = false;
        m_state->foreign.clear();
    }
    m_state->local.clear();
    m_connection.disconnect();
}

std::vector<EventHistory::EventPtr> GuiEventRelay::takeInitialEvents()
{
    return std::exchange(m_initial, {});
}

} // namespace JXV::uibase

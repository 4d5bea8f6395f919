#pragma once

#include <Vistrel/IWidgetPriorityQueue.h>
#include <Vistrel/VistrelExport.h>

#include <Core/IRegisteredObject.h>
#include <Core/BaseException.h>

#include <nod/nod.hpp>

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <exception>
#include <memory>
#include <queue>
#include <string>
#include <vector>

namespace JXV::uibase {

namespace WidgetQueue {

// One pushed widget. Its callbacks refer to it weakly: a show function may keep them longer than the
// queue keeps the item, and a late call then does nothing.
class JXV_VISTREL_EXPORT QueueItem : public std::enable_shared_from_this<QueueItem>
{
public:
    using Callback = std::shared_ptr<std::function<void()>>;
    using ShowFunction = std::function<void(Callback, Callback)>;

    QueueItem(std::uint64_t itemPriority, ShowFunction function);
    virtual ~QueueItem();
    QueueItem(const QueueItem&) = delete;
    QueueItem& operator=(const QueueItem&) = delete;

    // Hands the show function fresh shown and closed callbacks. Throws std::bad_function_call for an
    // empty show function.
    void showWidget();

    std::uint64_t priority;
    ShowFunction showFunction;
    nod::signal<void(const QueueItem*)> closedSignal;
    Callback shownCallback;
    Callback closedCallback;
    bool isShown = false;
};

} // namespace WidgetQueue

// The start-up widget queue ("START_WIDGET_QUEUE"). At most one widget is shown at a time; the next one
// is taken on a later turn of the event loop after the shown one closed, the highest priority first.
template <class E>
class WidgetPriorityQueue : public virtual IWidgetPriorityQueue<E>, public AbstractRegisteredObject, QObject
{
public:
    using typename IWidgetPriorityQueue<E>::ShowFunction;

    WidgetPriorityQueue() = default;
    ~WidgetPriorityQueue() override = default;

    void push(E priority, ShowFunction showFunction) override
    {
        m_pending.push(std::make_shared<WidgetQueue::QueueItem>(static_cast<std::uint64_t>(priority),
                                                                std::move(showFunction)));
        if (!m_current)
            scheduleNext();
    }

    bool isWidgetShown(E priority) const override
    {
        return m_current && m_current->priority == static_cast<std::uint64_t>(priority) && m_current->isShown;
    }

private:
    struct LowerPriority
    {
        bool operator()(const std::shared_ptr<WidgetQueue::QueueItem>& a,
                        const std::shared_ptr<WidgetQueue::QueueItem>& b) const
        {
            return a->priority < b->priority;
        }
    };

    // Only one call is ever outstanding, so pushes within one turn show one widget, not several in turn.
    void scheduleNext()
    {
        if (m_nextScheduled)
            return;
        m_nextScheduled = true;
        QTimer::singleShot(0, this, [this] { showNextWidget(); });
    }

    void showNextWidget()
    {
        m_nextScheduled = false;
        // A widget still open keeps its place; its closed callback schedules the next one.
        if (m_current && !m_currentClosed)
            return;
        m_closedConnection.disconnect();
        m_current.reset();
        if (m_pending.empty())
            return;
        m_current = m_pending.top();
        m_pending.pop();
        m_currentClosed = false;
        m_closedConnection = m_current->closedSignal.connect([this](const WidgetQueue::QueueItem* item) {
            if (item != m_current.get())
                return;
            m_currentClosed = true;
            scheduleNext();
        });
        try {
            m_current->showWidget();
        } catch (const std::exception& e) {
            // A show function that fails shows nothing: the queue goes on with the next widget.
            JXV_WARN(std::string("The show function failed: ") + e.what());
            m_currentClosed = true;
            scheduleNext();
        }
    }

    std::priority_queue<std::shared_ptr<WidgetQueue::QueueItem>, std::vector<std::shared_ptr<WidgetQueue::QueueItem>>,
                        LowerPriority>
        m_pending;
    std::shared_ptr<WidgetQueue::QueueItem> m_current;
    nod::scoped_connection m_closedConnection;
    bool m_currentClosed = false;
    bool m_nextScheduled = false;
};

} // namespace JXV::uibase

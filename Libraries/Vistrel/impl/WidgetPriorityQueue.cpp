/*
 * Implements the queue item, whose showWidget passes two callbacks to the show function; they
 * record that the widget is shown and announce its closing through closedSignal.
 */
#include <Vistrel/impl/WidgetPriorityQueue.h>

namespace JXV::uibase::WidgetQueue {

QueueItem::QueueItem(std::uint64_t itemPriority, ShowFunction function)
    : priority(itemPriority)
    , showFunction(std::move(function))
{
}

QueueItem::~QueueItem() = default;

void QueueItem::showWidget()
{
    const std::weak_ptr<QueueItem> self = weak_from_this();
    auto shown = std::make_shared<std::function<void()>>([self] {
        if (const auto item = self.lock())
            item->isShown = true;
    });
    auto closed = std::make_shared<std::function<void()>>([self] {
        if (const auto item = self.lock()) {
            // The signal fires before isShown is cleared, so its handlers still see the item as
            // shown.
            item->closedSignal(item.get());
            item->isShown = false;
        }
    });
    shownCallback = shown;
    closedCallback = closed;
    showFunction(shownCallback, closedCallback);
}

} // namespace JXV::uibase::WidgetQueue

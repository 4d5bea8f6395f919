// IWidgetPriorityQueue, which shows start-up widgets one after the other, the highest priority first.
#pragma once

#include <Core/IRegisteredObject.h>

#include <functional>
#include <memory>

namespace JXV::uibase {

// Shows start-up widgets one after the other, the highest priority first. The show function gets two
// callbacks: shown, to call once its widget is visible, and closed, once it was closed (or will not be
// shown after all).
template <class E>
class IWidgetPriorityQueue : public virtual IRegisteredObject
{
public:
    using Callback = std::shared_ptr<std::function<void()>>;
    using ShowFunction = std::function<void(Callback shownCallback, Callback closedCallback)>;

    ~IWidgetPriorityQueue() override = default;

    virtual void push(E priority, ShowFunction showFunction) = 0;
    virtual bool isWidgetShown(E priority) const = 0;
};

} // namespace JXV::uibase

// AbstractContentSearchFilter: the change signal and the hit-counting check every search filter shares.
#pragma once

#include <Content/IContentSearchFilter.h>

#include <Core/Signals/Signal.h>

namespace JXV::content {

// The change signal and the hit-counting check (one hit per kept content) of every filter.
class AbstractContentSearchFilter : public virtual IContentSearchFilter, public AbstractRegisteredObject
{
public:
    nod::connection connectChanged(std::function<void()> slot) override { return m_changed.connect(std::move(slot)); }
    using IContentSearchFilter::check;
    bool check(const std::shared_ptr<IContent>& content, HitCounts& hits) const override
    {
        if (!check(content))
            return false;
        if (content)
            ++hits[content.get()];
        return true;
    }

protected:
    void notifyChanged() { m_changed.emit(); }

private:
    Signals::Signal<> m_changed;
};

} // namespace JXV::content

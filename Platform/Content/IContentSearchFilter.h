// IContentSearchFilter, which decides which contents a search keeps.
#pragma once

#include <Content/IContent.h>

#include <Core/IRegisteredObject.h>

#include <nod/nod.hpp>

#include <functional>
#include <memory>
#include <unordered_map>

namespace JXV::content {

// Decides which contents a search keeps.
class IContentSearchFilter : public virtual IRegisteredObject
{
public:
    using HitCounts = std::unordered_map<const IContent*, int>;

    // Emitted when the filter's decision may have changed.
    virtual nod::connection connectChanged(std::function<void()> slot) = 0;
    virtual bool check(const std::shared_ptr<IContent>& content) const = 0;
    // The same, adding to hits the number of the filter's values the content matched.
    virtual bool check(const std::shared_ptr<IContent>& content, HitCounts& hits) const = 0;
};

using ContentSearchFilterList = std::vector<std::shared_ptr<IContentSearchFilter>>;

} // namespace JXV::content

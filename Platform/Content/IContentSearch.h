// IContentSearch, a live list of the contents that pass a search's filters, by filters or by group.
#pragma once

#include <Content/IContentGroup.h>
#include <Content/IContentSearchResult.h>
#include <Content/IContentSearchFilter.h>

#include <Core/IRegisteredObject.h>

#include <nod/nod.hpp>

#include <functional>
#include <memory>

namespace JXV::content {

// A live list of the contents that pass a search's filters. Changes between beginUpdate and the
// matching endUpdate (pairs may nest) are evaluated once, at the outermost endUpdate.
class IContentSearch : public virtual IRegisteredObject, public virtual IContentSearchResult
{
public:
    virtual void beginUpdate() = 0;
    virtual void endUpdate() = 0;
    // results() and connectResultsChanged() (emitted after each evaluation) come from the result.
    // A further filter every result must pass (visibility, application version).
    virtual void addFilter(const std::shared_ptr<IContentSearchFilter>& filter) = 0;
};

// Searches the contents of its sources with its own filter.
class IFilterBasedContentSearch : public virtual IContentSearch
{
public:
    virtual std::shared_ptr<IContentSearchFilter> filter() const = 0;
};

// Searches the contents of one group; no group, no results.
class IGroupBasedContentSearch : public virtual IContentSearch
{
public:
    virtual void setGroup(const std::shared_ptr<IContentGroup>& group) = 0;
    virtual void clearGroup() = 0;
    virtual std::shared_ptr<IContentGroup> group() const = 0;
};

} // namespace JXV::content

// IContentSearchResult, the current contents of a search in display order, and a notice whenever they change.
#pragma once

#include <Content/IContent.h>

#include <nod/nod.hpp>

#include <functional>

namespace JXV::content {

// The current contents of a search, in display order, and a notification whenever they change.
class IContentSearchResult
{
public:
    virtual ~IContentSearchResult() = default;

    virtual ContentList results() const = 0;
    // The slot runs on the GUI thread after every change of the results.
    virtual nod::connection connectResultsChanged(std::function<void()> slot) = 0;
};

} // namespace JXV::content

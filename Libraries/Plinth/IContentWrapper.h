#pragma once

#include <Content/IContentRef.h>

#include <memory>

namespace JXV::worksheet::model {

// The document model's wrapper around one piece of content: the reference it was made for and
// the reference used in its place when that one cannot be used.
class IContentWrapper
{
public:
    virtual ~IContentWrapper() = default;

    // Empty when none was set.
    virtual std::shared_ptr<content::IContentRef> originalContentRef() const = 0;
    // Empty when none was set.
    virtual std::shared_ptr<content::IContentRef> fallbackContentRef() const = 0;
};

} // namespace JXV::worksheet::model

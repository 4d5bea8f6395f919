// ISourcedContent, a content that knows the source that lists it (held weakly: the source owns its contents).
#pragma once

#include <Content/IContent.h>
#include <Content/IContentSource.h>

#include <memory>

namespace JXV::content {

// A content that knows the source that lists it (held weakly: the source owns its contents).
class ISourcedContent
{
public:
    virtual ~ISourcedContent() = default;
    virtual std::shared_ptr<IContentSource> getSource() const = 0;
};

// The content's source, or empty when the content tells none.
inline std::shared_ptr<IContentSource> contentSourceOf(const IContent& content)
{
    const auto* sourced = dynamic_cast<const ISourcedContent*>(&content);
    return sourced ? sourced->getSource() : nullptr;
}

} // namespace JXV::content

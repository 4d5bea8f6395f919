// IContentRef, a document's reference to one piece of content.
#pragma once

#include <Content/IContent.h>

#include <nod/nod.hpp>

#include <functional>
#include <memory>

namespace JXV::content {

// A document's reference to one piece of content.
class IContentRef
{
public:
    virtual ~IContentRef() = default;

    // Equality with another reference, which may be empty.
    virtual bool isEqual(const std::shared_ptr<const IContentRef>& other) const = 0;
    // The referred content; empty when none.
    virtual std::shared_ptr<IContent> content() const = 0;
    // The content's file; may be empty.
    virtual std::shared_ptr<FileSystem::IPath> path() const = 0;
    virtual bool isAvailable() const = 0;

    virtual nod::connection connectAvailabilityChanged(std::function<void(bool)> slot) const = 0;
    virtual nod::connection connectChanged(std::function<void(bool)> slot) const = 0;
};

using IContentRefPtr = std::shared_ptr<IContentRef>;

} // namespace JXV::content

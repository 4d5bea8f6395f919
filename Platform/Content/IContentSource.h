// IContentSource, a set of contents, each found by the path it stands for.
#pragma once

#include <Content/IContent.h>

#include <Core/EventHistory.h>
#include <Core/FileSystem/IPath.h>

#include <memory>

namespace JXV::content {

// A set of contents, each found by the path it stands for.
class IContentSource
{
public:
    virtual ~IContentSource() = default;

    // The content registered for the path; empty when none (or no path).
    virtual std::shared_ptr<IContent> getContentByPath(const std::shared_ptr<FileSystem::IPath>& path) const = 0;
    // What happened to the source (its catalogue read well or not); empty for a source that keeps none.
    virtual EventHistory* eventHistory() const { return nullptr; }
};

} // namespace JXV::content

// ISimpleContentSource, a source whose contents are handed to it one by one, and SimpleContentSource.
#pragma once

#include <Content/AbstractContentSource.h>
#include <Content/IContentSource.h>

namespace JXV::content {

// A source whose contents are handed to it one by one (no folder behind it).
class ISimpleContentSource : public virtual IContentSource
{
public:
    virtual void addContent(std::shared_ptr<IContent> content) = 0;
    virtual void removeContent(const std::shared_ptr<IContent>& content) = 0;
    virtual ContentList contentList() const = 0;
};

// The plain named set of contents (a manager's contents, the fallback contents).
class SimpleContentSource : public AbstractContentSource, public ISimpleContentSource
{
public:
    using AbstractContentSource::AbstractContentSource;
    using AbstractContentSource::addContent;
    void addContent(std::shared_ptr<IContent> content) override { AbstractContentSource::addContent(std::move(content)); }
    void removeContent(const std::shared_ptr<IContent>& content) override { removeContents({content}); }
    ContentList contentList() const override { return contents(); }
};

} // namespace JXV::content

// LocalFileSystemContentSource, a source over a folder whose files its factories accept.
#pragma once

#include <Content/AbstractContentSource.h>
#include <Content/ContentExport.h>
#include <Content/IContentFactory.h>

#include <nod/nod.hpp>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace JXV::content {

// A source over a folder: every file one of its factories accepts becomes contents; a content that
// is itself a source (a package file) becomes a child source, initialised and followed while it is
// switched on and off.
class JXV_CONTENT_EXPORT LocalFileSystemContentSource : public AbstractContentSource
{
public:
    using PathList = std::vector<std::shared_ptr<FileSystem::IPath>>;
    // (added or switched on, removed or switched off)
    using SourcesChanged = std::function<void(const ContentSourceList&, const ContentSourceList&)>;

    // recursive: files of sub-folders count too; initChildSources: child sources are initialised
    // when they are found.
    LocalFileSystemContentSource(const QString& name, std::shared_ptr<FileSystem::IPath> rootPath, bool recursive,
                                 bool initChildSources, std::vector<std::shared_ptr<IContentFactory>> factories,
                                 std::vector<std::shared_ptr<IContentSourcePostProcessor>> postProcessors);
    ~LocalFileSystemContentSource() override;

    std::shared_ptr<FileSystem::IPath> rootPath() const { return m_rootPath; }
    ContentSourceList childSources() const;

    // Turns the files into contents and child sources (a file already loaded is loaded anew).
    void loadContent(const PathList& files);
    // Drops the contents and child sources made of the files.
    void removeContent(const PathList& files);

    nod::connection connectChildSourcesChanged(SourcesChanged slot);
    nod::connection connectChildStateChangedSource(SourcesChanged slot);

protected:
    // Loads every file below the root folder.
    void internalInit() override;
    // Makes the contents of the files: each file goes to the first factory that makes something
    // of it, then the post-processors see what was made.
    virtual void collectContentFromFiles(const std::shared_ptr<FileSystem::IPath>& rootPath, PathList files,
                                         ContentList& contents);

private:
    struct Child
    {
        std::shared_ptr<AbstractContentSource> source;
        nod::connection enabling;
    };

    PathList filesBelowRoot() const;
    std::shared_ptr<FileSystem::IPath> fileOf(const IContent& content) const;
    // Drops what was made of the file; the child sources that went are appended to removed.
    void forget(const QString& key, ContentSourceList& removed);

    std::shared_ptr<FileSystem::IPath> m_rootPath;
    bool m_recursive;
    bool m_initChildSources;
    std::vector<std::shared_ptr<IContentFactory>> m_factories;
    std::vector<std::shared_ptr<IContentSourcePostProcessor>> m_postProcessors;
    // Children in the order they were found, and what each file gave, keyed by the file's text.
    std::vector<Child> m_children;
    std::map<QString, ContentList> m_madeOfFile;
    nod::signal<void(const ContentSourceList&, const ContentSourceList&)> m_childSourcesChanged;
    nod::signal<void(const ContentSourceList&, const ContentSourceList&)> m_childStateChanged;
};

} // namespace JXV::content

#pragma once

#include <Trovia/TroviaExport.h>

#include <Content/LocalFileSystemContentSource.h>

#include <nod/nod.hpp>

#include <memory>
#include <vector>

namespace JXV::trovia {

// The folder of preview packages. A preview is shown only while no switched-on installed package of
// the same file base name is a child of the installed-package source, which it follows through that
// source's two signals.
class JXV_TROVIA_EXPORT AssetPreviewPackageSource : public content::LocalFileSystemContentSource
{
public:
    AssetPreviewPackageSource(const QString& name, std::shared_ptr<FileSystem::IPath> rootPath, bool recursive,
                              bool initChildSources, std::vector<std::shared_ptr<content::IContentFactory>> factories,
                              std::vector<std::shared_ptr<content::IContentSourcePostProcessor>> postProcessors,
                              const std::shared_ptr<content::LocalFileSystemContentSource>& antagonisticSource);
    ~AssetPreviewPackageSource() override;

    // counting: packages added or switched on (their previews go); notCounting: removed or switched off
    // (their previews come back).
    void sourcesChanged(const content::ContentSourceList& counting, const content::ContentSourceList& notCounting);

protected:
    void collectContentFromFiles(const std::shared_ptr<FileSystem::IPath>& rootPath, PathList files,
                                 content::ContentList& contents) override;

private:
    // The existing preview files of the asset packages among sources.
    PathList previewFilesOf(const content::ContentSourceList& sources) const;

    std::weak_ptr<content::LocalFileSystemContentSource> m_antagonisticSource;
    nod::connection m_childSourcesConnection;
    nod::connection m_childStateConnection;
};

} // namespace JXV::trovia

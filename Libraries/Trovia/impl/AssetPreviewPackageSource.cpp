/*
 * Offers the preview packages of a folder, leaving out those whose full package is present and
 * switched on in a second, antagonistic source. The two sides are matched by file base name alone.
 * A scan of the folder passes through collectContentFromFiles, which drops the hidden previews
 * before the base class reads them. Later changes in the other source arrive over two connections
 * in sourcesChanged, which removes or loads just the previews concerned.
 */
#include <Trovia/impl/AssetPreviewPackageSource.h>

#include <Trovia/IAssetPackage.h>
#include <Trovia/impl/PackageFile.h>

#include <Core/ISwitchable.h>

namespace JXV::trovia {

namespace {

const QString kPreviewFileSuffix = QStringLiteral("jxap-preview");

std::shared_ptr<IAssetPackage> asPackage(const std::shared_ptr<content::IContentSource>& source)
{
    return std::dynamic_pointer_cast<IAssetPackage>(source);
}

QString packageBaseName(const IAssetPackage& package)
{
    // A package without a file yields an empty name, which previewFilesOf skips.
    const auto file = packageFileOf(package);
    return file ? file->baseName() : QString();
}

bool isSwitchedOn(const IAssetPackage& package)
{
    // A package that does not implement ISwitchable counts as switched off, so it does not hide
    // its preview.
    const auto* switchable = dynamic_cast<const ISwitchable*>(&package);
    return switchable && switchable->isEnabled();
}

} // namespace

AssetPreviewPackageSource::AssetPreviewPackageSource(
    const QString& name, std::shared_ptr<FileSystem::IPath> rootPath, bool recursive, bool initChildSources,
    std::vector<std::shared_ptr<content::IContentFactory>> factories,
    std::vector<std::shared_ptr<content::IContentSourcePostProcessor>> postProcessors,
    const std::shared_ptr<content::LocalFileSystemContentSource>& antagonisticSource)
    : LocalFileSystemContentSource(name, std::move(rootPath), recursive, initChildSources, std::move(factories),
                                   std::move(postProcessors))
    , m_antagonisticSource(antagonisticSource)
{
    if (!antagonisticSource)
        return;
    // The slot captures a raw this, so neither connection may outlive this object; the destructor
    // cuts both.
    const auto forward = [this](const content::ContentSourceList& counting,
                                const content::ContentSourceList& notCounting) {
        sourcesChanged(counting, notCounting);
    };
    m_childSourcesConnection = antagonisticSource->connectChildSourcesChanged(forward);
    m_childStateConnection = antagonisticSource->connectChildStateChangedSource(forward);
}

AssetPreviewPackageSource::~AssetPreviewPackageSource()
{
    m_childStateConnection.disconnect();
    m_childSourcesConnection.disconnect();
}

AssetPreviewPackageSource::PathList
AssetPreviewPackageSource::previewFilesOf(const content::ContentSourceList& sources) const
{
    PathList files;
    const auto root = rootPath();
    if (!root)
        return files;
    for (const auto& source : sources) {
        const auto package = asPackage(source);
        if (!package)
            continue;
        // The base name "4711" leads to "4711.jxap-preview" directly under the root; an empty one
        // would leave only the suffix.
        const QString baseName = packageBaseName(*package);
        if (baseName.isEmpty())
            continue;
        // child() refuses names that would leave the folder.
        auto preview = root->child(baseName + QLatin1Char('.') + kPreviewFileSuffix);
        if (preview && preview->exists())
            files.push_back(std::move(preview));
    }
    return files;
}

void AssetPreviewPackageSource::sourcesChanged(const content::ContentSourceList& counting,
                                               const content::ContentSourceList& notCounting)
{
    // The lists are taken as given, without asking isSwitchedOn again. Removal runs first, so a
    // preview named by both lists is still passed to loadContent afterwards.
    if (const auto hidden = previewFilesOf(counting); !hidden.empty())
        removeContent(hidden);
    if (const auto shown = previewFilesOf(notCounting); !shown.empty())
        loadContent(shown);
}

void AssetPreviewPackageSource::collectContentFromFiles(const std::shared_ptr<FileSystem::IPath>& rootPath,
                                                        PathList files, content::ContentList& contents)
{
    // Without a living antagonist nothing can hide a preview, so the whole list goes to the base
    // class.
    const auto antagonist = m_antagonisticSource.lock();
    if (!antagonist) {
        LocalFileSystemContentSource::collectContentFromFiles(rootPath, std::move(files), contents);
        return;
    }
    const content::ContentSourceList installed = antagonist->childSources();
    PathList shown;
    for (auto& file : files) {
        if (!file)
            continue;
        const QString baseName = file->baseName();
        // Stays false when no installed package has this name. With two of the same name, the
        // first switched off and the second on, the preview is shown.
        bool hidden = false;
        for (const auto& source : installed) {
            const auto package = asPackage(source);
            if (!package || packageBaseName(*package) != baseName)
                continue;
            // Only the first installed package of that name decides.
            hidden = isSwitchedOn(*package);
            break;
        }
        if (!hidden)
            shown.push_back(std::move(file));
    }
    if (!shown.empty())
        LocalFileSystemContentSource::collectContentFromFiles(rootPath, std::move(shown), contents);
}

} // namespace JXV::trovia

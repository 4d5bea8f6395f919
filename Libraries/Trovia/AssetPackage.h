// AssetPackage, one asset package: its own content and the source of the contents inside it.
#pragma once

#include <Trovia/IAssetPackage.h>
#include <Trovia/TroviaExport.h>

#include <Content/AbstractContentSource.h>
#include <Content/AbstractContents.h>
#include <Content/IContentFactory.h>

#include <Core/ILocalization.h>

#include <QImage>

#include <memory>
#include <vector>

namespace JXV::trovia {

// One asset package: the content the package file stands for, and the source of the contents inside
// it, listed from its inventory or its "resources" folders when the source is initialised.
class JXV_TROVIA_EXPORT AssetPackage : public virtual IAssetPackage,
                     public content::AbstractDataContent<std::vector<unsigned char>, QImage>,
                     public content::AbstractContentSource
{
public:
    static constexpr const char* CONTENT_TYPE = "ASSET_PACKAGE_CONTENT_TYPE";

    AssetPackage(QString name, std::shared_ptr<content::IVariableData<std::vector<unsigned char>>> data,
                 std::shared_ptr<content::IVariableData<QImage>> preview, std::shared_ptr<FileSystem::IPath> path,
                 const std::vector<std::weak_ptr<content::IContentFactory>>& contentFactories,
                 std::weak_ptr<content::IContentSourcePostProcessor> postProcessor);

    void setLocalization(std::shared_ptr<ILocalization> localization);

    QString getName() const override;
    void setName(const QString& name) override;
    // Marks the content as a preview and the source as a preview source.
    void setPreviewFlag();
    bool isPreviewSource() const { return m_previewSource; }

    std::shared_ptr<content::IContent> getContentByPath(const std::shared_ptr<FileSystem::IPath>& path) const override;
    int productID() const override;
    bool isLegacyContent() const override;
    Version minSupportedAppVersion() const override;
    Version version() const override;
    std::vector<std::shared_ptr<FileSystem::IPath>> galleryImagePaths() const override;
    void setTranslationPaths(std::vector<std::shared_ptr<FileSystem::IPath>> paths);
    std::vector<std::shared_ptr<FileSystem::IPath>> translationPaths() const override;

    std::shared_ptr<FileSystem::IPath> packagePath() const { return m_packagePath; }

    void addContent(std::shared_ptr<content::IContent> content) override;
    // Fits the contents' visibility and feature version to the package's, then adds them.
    void addContent(const content::ContentList& contents) override;

protected:
    // Lists the package's contents: from "inventory.json" when it exists, else from "resources".
    void internalInit() override;

private:
    void inventoryBasedInit();
    void fileBasedInit();
    // Appends the contents of folder's tree, deepest folders first; depth and filesOffered bound the walk.
    void collectContent(const std::shared_ptr<FileSystem::IPath>& folder, content::ContentList& contents, int depth,
                        int& filesOffered) const;
    // The factories that still exist, in their order.
    std::vector<std::shared_ptr<content::IContentFactory>> lockedFactories() const;

    std::shared_ptr<FileSystem::IPath> m_packagePath;
    std::vector<std::shared_ptr<FileSystem::IPath>> m_translationFiles;
    std::vector<std::weak_ptr<content::IContentFactory>> m_contentFactories;
    std::weak_ptr<content::IContentSourcePostProcessor> m_postProcessor;
    std::weak_ptr<ILocalization> m_localization;
    bool m_previewSource = false;
};

} // namespace JXV::trovia

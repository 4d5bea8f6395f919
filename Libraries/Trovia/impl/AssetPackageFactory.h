#pragma once

#include <Trovia/AssetPackage.h>
#include <Trovia/TroviaExport.h>

#include <Content/AbstractContentFactory.h>

#include <Core/IApplicationConfiguration.h>
#include <Core/ILanguageManager.h>
#include <Core/ILocalization.h>

#include <QImage>

#include <memory>
#include <vector>

namespace JXV::trovia {

// Makes an AssetPackage of a "jxap" or "jxap-preview" file from its package.json (or legacy
// asset.xml): metadata, filters, name, visibility and translation files, then switches it on. Reads
// no payload; the preview comes from asset.xml's first gallery picture when first asked for.
class JXV_TROVIA_EXPORT AssetPackageFactory : public content::AbstractContentFactory<std::vector<unsigned char>, QImage>
{
public:
    static constexpr const char* ID = "ASSET_PACKAGE_FACTORY_ID";
    static constexpr int BASE_PREVIEW_SIZE = 400;

    AssetPackageFactory(const std::shared_ptr<IApplicationConfiguration>& configuration,
                        const std::shared_ptr<ILanguageManager>& languageManager,
                        const std::shared_ptr<ILocalization>& localization,
                        const std::vector<std::shared_ptr<content::IContentFactory>>& contentFactories,
                        const std::shared_ptr<content::IContentSourcePostProcessor>& postProcessor);

    std::shared_ptr<content::IContent>
    createContentInternally(const QString& name, const std::shared_ptr<FileSystem::IPath>& path,
                            const std::shared_ptr<FileSystem::IPath>& previewPath,
                            const std::shared_ptr<content::VariableData<std::vector<unsigned char>>>& data,
                            const std::shared_ptr<content::VariableData<QImage>>& preview, bool flag) const override;
    // Never fills the package's data holder.
    void extractData(const std::shared_ptr<FileSystem::IPath>& path, const DataCallback& callback) const override;
    void extractPreview(const std::shared_ptr<FileSystem::IPath>& path, const PreviewCallback& callback) const override;

private:
    std::weak_ptr<IApplicationConfiguration> m_configuration;
    std::vector<std::weak_ptr<content::IContentFactory>> m_contentFactories;
    std::weak_ptr<content::IContentSourcePostProcessor> m_postProcessor;
    std::weak_ptr<ILanguageManager> m_languageManager;
    std::weak_ptr<ILocalization> m_localization;
};

// Registers the package's translation files (a file that fails is logged and skipped) and gives it
// the localization when both services are there; switches the package on in every case.
JXV_TROVIA_EXPORT void enablePackage(const std::shared_ptr<AssetPackage>& package, const std::shared_ptr<ILanguageManager>& languageManager,
                                     const std::shared_ptr<ILocalization>& localization);

} // namespace JXV::trovia

#pragma once

#include <Trovia/TroviaExport.h>

#include <Content/ContentSourceFactory.h>

#include <memory>
#include <vector>

namespace JXV::trovia {

// The library's content sources from descriptions: "Type" "AssetPreviewPackageSource" (the default)
// makes the source of packages offered but not installed, over the installed-package source named by
// "AntagonisticSource"; "MetacomContentSource" makes the source of the outside Metacom symbols. Any
// other type makes nothing.
class JXV_TROVIA_EXPORT TroviaSourceFactory : public content::ContentSourceFactory
{
public:
    static constexpr const char* ID = "QV_CONTENT_SOURCE_FACTORY_ID";
    static constexpr const char* PREVIEW_PACKAGE_SOURCE_TYPE = "AssetPreviewPackageSource";
    static constexpr const char* METACOM_SOURCE_TYPE = "MetacomContentSource";

    explicit TroviaSourceFactory(const std::shared_ptr<IObjectRegistry>& registry);

    std::shared_ptr<IRegisteredObject> createObject(const Description& description) override;

    using ContentSourceFactory::createRegularSource;
    // The preview-package source; throws the registry's error when "AntagonisticSource" names no
    // folder source.
    std::shared_ptr<content::AbstractContentSource>
    createRegularSource(const Description& description, const QString& name,
                        const std::shared_ptr<FileSystem::IPath>& rootPath, bool recursive, bool initChildSources,
                        const std::vector<std::shared_ptr<content::IContentFactory>>& factories,
                        const std::vector<std::shared_ptr<content::IContentSourcePostProcessor>>& postProcessors)
        const override;

    // Reads "$(MetacomStorage)/<application id>.metacom-directory-data.json" when it loads.
    std::shared_ptr<content::AbstractContentSource> createMetacomSource(const QString& name) const;
};

} // namespace JXV::trovia

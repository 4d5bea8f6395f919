// IAssetPackage, an installed or preview asset package: a content of its own and the source of its contents.
#pragma once

#include <Content/IContent.h>
#include <Content/IContentSource.h>

#include <Core/FileSystem/IPath.h>
#include <Core/Version.h>

#include <memory>
#include <vector>

namespace JXV::trovia {

// An installed or preview asset package: a content of its own and the source of the contents it holds.
class IAssetPackage : public virtual content::IContent, public virtual content::IContentSource
{
public:
    static constexpr const char* METADATA_KEY_SHORT_TITLE = "Short title";
    static constexpr const char* METADATA_KEY_TITLE = "Title";
    static constexpr const char* METADATA_KEY_SHORT_DESCRIPTION = "Short description";
    static constexpr const char* METADATA_KEY_LONG_DESCRIPTION = "Long description";
    static constexpr const char* METADATA_KEY_PACKAGE_FAMILY_NAME = "Package family name";
    static constexpr const char* METADATA_KEY_PRODUCT_UNIQUE_ID = "Unique ID";
    static constexpr const char* METADATA_KEY_PRODUCT_VERSION = "Version";
    static constexpr const char* METADATA_KEY_PRODUCT_AUTHOR = "Author";
    static constexpr const char* METADATA_KEY_PRODUCT_CREATION_DATE = "Creation date";
    static constexpr const char* METADATA_KEY_PRODUCT_UPDATE_DATE = "Update date";
    static constexpr const char* METADATA_KEY_PRODUCT_MIN_APP_VERSION = "Min app-version";
    static constexpr const char* METADATA_KEY_PRODUCT_LICENSE = "License";
    static constexpr const char* METADATA_KEY_PRODUCT_LEGACY_CONTENT = "LegacyContent";
    static constexpr const char* METADATA_KEY_PRODUCT_VISIBILITY = "Visibility";
    static constexpr const char* METADATA_KEY_PUBLISHER_NAME = "Publisher name";
    static constexpr const char* METADATA_KEY_PUBLISHER_URL = "Publisher URL";
    static constexpr const char* METADATA_KEY_PUBLISHER_MAIL = "Publisher mail";
    static constexpr const char* METADATA_KEY_PRODUCT_FILESIZE = "FileSize";

    ~IAssetPackage() override = default;

    // 0 when the metadata holds no whole number under "Unique ID".
    virtual int productID() const = 0;
    virtual Version minSupportedAppVersion() const = 0;
    // Read from a whole number (package.json) or a text (asset.xml) alike.
    virtual Version version() const = 0;
    virtual bool isLegacyContent() const = 0;
    virtual std::vector<std::shared_ptr<FileSystem::IPath>> galleryImagePaths() const = 0;
    virtual std::vector<std::shared_ptr<FileSystem::IPath>> translationPaths() const = 0;
};

} // namespace JXV::trovia

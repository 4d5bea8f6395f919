/*
 * Represents one asset package, which is a piece of content and at the same time a source of
 * further contents. Its id, versions and legacy flag are not fields but are read from the metadata
 * on every call, so the metadata must be set before these getters mean anything. When the package
 * is initialised it fills itself from its inventory or from its files. Contents added as a list
 * are first fitted to the package's own visibility and minimum app version.
 */
#include <Trovia/AssetPackage.h>

#include <Trovia/impl/PackagePaths.h>

#include <Core/BaseException.h>
#include <Core/Logger.h>

#include <cmath>
#include <limits>

namespace JXV::trovia {

namespace {

constexpr const char* kSource = "Libraries/Trovia/impl/AssetPackage";

// 0 for a missing value, a fraction, a text or a number outside the int range.
int wholeNumberOf(const QVariant& value)
{
    if (!value.isValid())
        return 0;
    switch (static_cast<QMetaType::Type>(value.type())) {
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        const double number = value.toDouble();
        // The checks come before the cast because converting a double outside the int range is
        // undefined. So 12.0 gives 12, while 12.5, an infinity or 3000000000 gives 0. A 64-bit
        // number too big for an exact double is far outside the int range anyway, so the rounding
        // does no harm.
        if (!std::isfinite(number) || number != std::trunc(number) ||
            number < double(std::numeric_limits<int>::min()) || number > double(std::numeric_limits<int>::max()))
            return 0;
        return static_cast<int>(number);
    }
    default:
        return 0;
    }
}

} // namespace

AssetPackage::AssetPackage(QString name, std::shared_ptr<content::IVariableData<std::vector<unsigned char>>> data,
                           std::shared_ptr<content::IVariableData<QImage>> preview, std::shared_ptr<FileSystem::IPath> path,
                           const std::vector<std::weak_ptr<content::IContentFactory>>& contentFactories,
                           std::weak_ptr<content::IContentSourcePostProcessor> postProcessor)
    : AbstractDataContent(CONTENT_TYPE, name, std::move(data), std::move(preview))
    , AbstractContentSource(name)
    , m_packagePath(std::move(path))
    , m_contentFactories(contentFactories)
    , m_postProcessor(std::move(postProcessor))
{
}

void AssetPackage::setLocalization(std::shared_ptr<ILocalization> localization) { m_localization = localization; }

QString AssetPackage::getName() const { return ContentBase::getName(); }

// Both base classes keep a name of their own, and getName() reads only the one in ContentBase.
// Setting both keeps the content and the source under the same name.
void AssetPackage::setName(const QString& name)
{
    ContentBase::setName(name);
    AbstractContentSource::setName(name);
}

void AssetPackage::setPreviewFlag()
{
    AbstractBasicContent::setPreviewFlag(true);
    m_previewSource = true;
}

std::shared_ptr<content::IContent> AssetPackage::getContentByPath(const std::shared_ptr<FileSystem::IPath>& path) const
{
    // The prefix ends at a separator, so "/x/Animals.jxap2/a.png" is not inside "/x/Animals.jxap".
    if (!path || !m_packagePath || !liesBelow(path->toString(), m_packagePath->toString(), true))
        return nullptr;
    return AbstractContentSource::getContentByPath(path);
}

int AssetPackage::productID() const { return wholeNumberOf(getMetaDataValue(METADATA_KEY_PRODUCT_UNIQUE_ID)); }

bool AssetPackage::isLegacyContent() const { return getMetaDataValue(METADATA_KEY_PRODUCT_LEGACY_CONTENT).toBool(); }

// Without the metadata entry this is a Version made from an empty text, which addContent() takes
// as "no minimum".
Version AssetPackage::minSupportedAppVersion() const
{
    return Version(getMetaDataValue(METADATA_KEY_PRODUCT_MIN_APP_VERSION).toString());
}

Version AssetPackage::version() const { return Version(getMetaDataValue(METADATA_KEY_PRODUCT_VERSION).toString()); }

std::vector<std::shared_ptr<FileSystem::IPath>> AssetPackage::galleryImagePaths() const
{
    if (!m_packagePath)
        return {};
    return m_packagePath->child(QStringLiteral("gallery"))->files();
}

void AssetPackage::setTranslationPaths(std::vector<std::shared_ptr<FileSystem::IPath>> paths)
{
    m_translationFiles = std::move(paths);
}

std::vector<std::shared_ptr<FileSystem::IPath>> AssetPackage::translationPaths() const { return m_translationFiles; }

void AssetPackage::addContent(std::shared_ptr<content::IContent> content)
{
    AbstractContentSource::addContent(std::move(content));
}

// Changes the items in place before the base class takes them, so others who share an item see the
// change too. Visibility is only ever narrowed: a limited package lowers fully visible items and
// leaves hidden ones hidden, a hidden package hides them all, and otherwise nothing changes.
void AssetPackage::addContent(const content::ContentList& contents)
{
    using content::ContentVisibility;
    const ContentVisibility own = visibility();
    const Version minimum = minSupportedAppVersion();
    for (const auto& item : contents) {
        if (auto* basic = dynamic_cast<content::AbstractBasicContent*>(item.get())) {
            if (own == ContentVisibility::LimitedlyVisible) {
                if (basic->visibility() == ContentVisibility::FullyVisible)
                    basic->setVisibility(ContentVisibility::LimitedlyVisible);
            } else if (own == ContentVisibility::Hidden && basic->visibility() != ContentVisibility::Hidden) {
                basic->setVisibility(ContentVisibility::Hidden);
            }
        }
        // The feature version is only raised, never lowered. With a package minimum of 2.0, an
        // item at 1.5 becomes 2.0 and an item at 3.0 stays at 3.0.
        if (!minimum.text().isEmpty())
            if (auto* plain = dynamic_cast<content::ContentBase*>(item.get()))
                plain->setFeatureVersion(maxVersion(minimum, Version(plain->featureVersion())).text());
    }
    AbstractContentSource::addContent(contents);
}

void AssetPackage::internalInit()
{
    // The inventory decides when there is one; a package without a path or without inventory.json
    // is read from its files. The log line comes last and takes id and name from what is set by
    // then.
    if (m_packagePath && m_packagePath->child(QStringLiteral("inventory.json"))->exists())
        inventoryBasedInit();
    else
        fileBasedInit();
    Logger::info() << throwSitePrefix(kSource, std::to_string(__LINE__), "internalInit") << "Loaded package #"
                   << productID() << " '" << getName() << "'" << (previewFlag() ? " (Preview)" : "");
}

// Turns the weak factory references into strong ones, in the same order and without those that
// have expired. The factories stay alive as long as the caller keeps the returned list.
std::vector<std::shared_ptr<content::IContentFactory>> AssetPackage::lockedFactories() const
{
    std::vector<std::shared_ptr<content::IContentFactory>> factories;
    for (const auto& weak : m_contentFactories)
        if (auto factory = weak.lock())
            factories.push_back(std::move(factory));
    return factories;
}

} // namespace JXV::trovia

/*
 * Turns a file or a block of bytes into a content that is listed in the manager's source and named
 * by a checksum. Both creation methods take the checksum from the description or else hash the
 * bytes, build the content through describedContent, give it a path and list it through keep.
 * Bytes are also written to the root folder when their name allows it. That folder is either
 * handed to the constructor or resolved through the registry when first needed and then
 * remembered.
 */
#include <Content/impl/FallbackContentManager.h>

#include <Content/ContentNames.h>
#include <Content/NamePath.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/IPathFactory.h>

#include <QCryptographicHash>
#include <QStringList>

namespace JXV::content {

namespace {

bool isImageSuffix(const QString& suffix)
{
    static const QStringList images = {"bmp", "gif", "jpg", "jpeg", "png", "tif", "tiff", "svg"};
    return images.contains(suffix, Qt::CaseInsensitive);
}

} // namespace

FallbackContentManager::FallbackContentManager(std::weak_ptr<IObjectRegistry> registry)
    : FallbackContentManager(std::move(registry), nullptr)
{
}

FallbackContentManager::FallbackContentManager(std::weak_ptr<IObjectRegistry> registry,
                                               std::shared_ptr<FileSystem::IPath> folder)
    : ContentSourceManager(QStringLiteral("FallbackContent"), nullptr, nullptr), m_registry(std::move(registry)),
      m_folder(std::move(folder))
{
    setObjectID(IContentSourceManager::FALLBACK_ID);
    source()->setObjectID(FALLBACK_SOURCE_ID);
}

// Name and option play no part: there is a single folder for all contents, and the result is null
// when it can't be resolved.
std::shared_ptr<FileSystem::IPath> FallbackContentManager::folderForName(const QString&, int) const
{
    return rootFolder();
}

std::shared_ptr<FileSystem::IPath> FallbackContentManager::rootFolder() const
{
    if (m_folder)
        return m_folder;
    const auto registry = m_registry.lock();
    const auto factory =
        registry ? registry->getObjectIfAvailable<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID) : nullptr;
    if (!factory)
        return nullptr;
    // Only a successful result is stored in m_folder, so after a missing factory or an exception
    // the next call tries again.
    try {
        m_folder = factory->createPath(QStringLiteral("$(FallbackContent)"));
    } catch (const BaseException&) {
        return nullptr;
    }
    return m_folder;
}

void FallbackContentManager::keep(const std::shared_ptr<BasicContent>& content)
{
    // The held content goes only when its path text equals the new one exactly, so a looser match
    // by the lookup costs no other content its place.
    if (const auto held = source()->getContentByPath(content->path()); held && held->path()
        && held->path()->toString() == content->path()->toString())
        source()->removeContents({held});
    source()->addContent(content);
}

QString FallbackContentManager::checksumOf(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

std::shared_ptr<BasicContent> FallbackContentManager::describedContent(const std::shared_ptr<IContent>& description,
                                                                       const QString& checksum,
                                                                       const QString& suffix) const
{
    auto content = std::make_shared<BasicContent>(checksum);
    // The type guessed from the suffix is a default: "PNG" gives the image type, "mp3" an empty
    // one. It has to be set before applyDescription, which replaces it when the description names
    // a type.
    content->setType(isImageSuffix(suffix) ? std::string(IMAGE_CONTENT_TYPE) : std::string());
    applyDescription(*content, description);
    return content;
}

void FallbackContentManager::applyDescription(BasicContent& content, const std::shared_ptr<IContent>& description)
{
    if (!description)
        return;
    if (!description->getType().empty())
        content.setType(description->getType());
    // Unlike the type, the name is taken over even when empty, which is why createContentFromFile
    // looks for an empty name afterwards.
    content.setName(description->getName());
    content.setFeatureVersion(description->featureVersion());
    if (const auto described = std::dynamic_pointer_cast<ContentBase>(description)) {
        const QVariantMap metaData = described->metaData();
        for (auto it = metaData.cbegin(); it != metaData.cend(); ++it)
            content.setMetaData(it.key(), it.value());
    }
}

namespace {

// Gives an empty string for a null description, for one that is no IBasicContent and for one
// without a checksum. Callers take the empty string as the sign to hash the bytes themselves.
QString describedChecksum(const std::shared_ptr<IContent>& description)
{
    const auto basic = std::dynamic_pointer_cast<IBasicContent>(description);
    return basic && basic->hasChecksum() ? basic->checksum() : QString();
}

} // namespace

std::shared_ptr<IBasicContent> FallbackContentManager::createContentFromFile(const std::shared_ptr<FileSystem::IPath>& file,
                                                                             const std::shared_ptr<IContent>& description)
{
    if (!file || !file->isFile())
        return nullptr;
    // A described checksum spares reading the file; the bytes are loaded only to compute a missing
    // one.
    QString checksum = describedChecksum(description);
    if (checksum.isEmpty()) {
        const auto data = file->readAll();
        if (!data)
            return nullptr;
        checksum = checksumOf(*data);
    }
    auto content = describedContent(description, checksum, file->suffix());
    content->setPath(file);
    content->setDataPath(file);
    if (content->getName().isEmpty())
        content->setName(file->baseName());
    keep(content);
    return content;
}

std::shared_ptr<IBasicContent> FallbackContentManager::createContentFromData(const std::shared_ptr<QByteArray>& data,
                                                                             const QString& suffix,
                                                                             const std::shared_ptr<IContent>& description)
{
    if (!data || data->isEmpty())
        return nullptr;
    QString checksum = describedChecksum(description);
    if (checksum.isEmpty())
        checksum = checksumOf(*data);
    // Checksum "ab12" with suffix "png" gives "ab12.png", and without a suffix just "ab12".
    const QString name = suffix.isEmpty() ? checksum : checksum + QLatin1Char('.') + suffix;
    // Kept as a file of the folder, so references to it resolve like those to any file.
    const auto place = isPlainContentName(name) ? rootFolder() : nullptr;
    std::shared_ptr<FileSystem::IPath> path = place ? place->child(name) : nullptr;
    // A file already present under this name is used as it is. Only a failed write gives up the
    // path.
    if (path && !path->exists() && !path->write(*data))
        path = nullptr;
    // Reached without a folder, for a name that isn't plain or after a failed write: the path is
    // then the bare name, and the bytes come from setData below.
    if (!path)
        path = std::make_shared<NamePath>(name);
    auto content = describedContent(description, checksum, suffix);
    content->setPath(path);
    content->setData(data);
    keep(content);
    return content;
}

} // namespace JXV::content

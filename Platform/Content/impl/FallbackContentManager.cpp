#include <Content/impl/FallbackContentManager.h>

#include <Content/ContentNames.h>
#include <Content/impl/NamePath.h>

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

std::shared_ptr<IContent> MadeContentSource::getContentByPath(const std::shared_ptr<FileSystem::IPath>& path) const
{
    if (!path)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_contents.value(path->toString());
}

void MadeContentSource::add(const std::shared_ptr<IContent>& content)
{
    if (!content || !content->path())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_contents.insert(content->path()->toString(), content);
}

FallbackContentManager::FallbackContentManager(std::weak_ptr<IObjectRegistry> registry)
    : m_registry(std::move(registry))
{
}

FallbackContentManager::FallbackContentManager(std::weak_ptr<IObjectRegistry> registry,
                                               std::shared_ptr<FileSystem::IPath> folder)
    : m_registry(std::move(registry)), m_folder(std::move(folder))
{
}

std::shared_ptr<FileSystem::IPath> FallbackContentManager::folderForName(const QString&, int) const { return folder(); }

// Resolved at first use: the host names its locations after the libraries have registered.
std::shared_ptr<FileSystem::IPath> FallbackContentManager::folder() const
{
    if (m_folder)
        return m_folder;
    const auto registry = m_registry.lock();
    const auto factory =
        registry ? registry->getObjectIfAvailable<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID) : nullptr;
    if (!factory)
        return nullptr;
    try {
        m_folder = factory->createPath(QStringLiteral("$(FallbackContent)"));
    } catch (const BaseException&) {
        return nullptr;
    }
    return m_folder;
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
    content.setName(description->getName());
    content.setFeatureVersion(description->featureVersion());
    if (const auto described = std::dynamic_pointer_cast<ContentBase>(description)) {
        const QVariantMap metaData = described->metaData();
        for (auto it = metaData.cbegin(); it != metaData.cend(); ++it)
            content.setMetaData(it.key(), it.value());
    }
}

namespace {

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
    m_source->add(content);
    return content;
}

std::shared_ptr<IBasicContent> FallbackContentManager::createContentFromFile(const QString& absolutePath,
                                                                             const std::shared_ptr<IBasicContent>& legacy)
{
    const auto registry = m_registry.lock();
    const auto factory =
        registry ? registry->getObjectIfAvailable<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID) : nullptr;
    if (!factory || absolutePath.isEmpty())
        return nullptr;
    return createContentFromFile(factory->createPath(absolutePath), legacy);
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
    const QString name = suffix.isEmpty() ? checksum : checksum + QLatin1Char('.') + suffix;
    // Kept as a file of the folder, so references to it resolve like those to any file.
    const auto place = isPlainContentName(name) ? folder() : nullptr;
    std::shared_ptr<FileSystem::IPath> path = place ? place->child(name) : nullptr;
    if (path && !path->exists() && !path->write(*data))
        path = nullptr;
    if (!path)
        path = std::make_shared<NamePath>(name);
    auto content = describedContent(description, checksum, suffix);
    content->setPath(path);
    content->setData(data);
    m_source->add(content);
    return content;
}

namespace {

class NothingHeldBack : public IContentSourceManager::IPersistenceBlocker
{
public:
    void free() override {}
};

} // namespace

std::shared_ptr<IContentSourceManager::IPersistenceBlocker> FallbackContentManager::getPersistenceBlocker()
{
    return std::make_shared<NothingHeldBack>();
}

bool FallbackContentManager::renameContent(const std::shared_ptr<IContent>& content, const QString& name)
{
    const auto base = std::dynamic_pointer_cast<ContentBase>(content);
    if (!base || name.isEmpty() || m_source->getContentByPath(content->path()) != content)
        return false;
    base->setName(name);
    return true;
}

} // namespace JXV::content

#include <Content/impl/ContentServices.h>

#include <Content/ContentGroups.h>
#include <Content/ContentSearches.h>

#include <Content/impl/ContentSourceSerializer.h>
#include <Content/impl/FallbackContentManager.h>
#include <Content/impl/GenericContentFactory.h>
#include <Content/impl/NamePath.h>
#include <Content/impl/StandInContentFactories.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/FileSystem/IPathProvider.h>
#include <Core/IApplicationConfiguration.h>
#include <Core/IObjectRegistry.h>

namespace JXV::content {

void VisibilitySearchFilter::setAcceptedValues(const QStringList& values)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values = values;
}

QStringList VisibilitySearchFilter::acceptedValues() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values;
}

FileContentRef::FileContentRef(std::shared_ptr<FileSystem::IPath> path, std::shared_ptr<IContent> content,
                               bool resolvable)
    : m_path(std::move(path)), m_content(std::move(content)), m_resolvable(resolvable)
{
}

bool FileContentRef::isEqual(const std::shared_ptr<const IContentRef>& other) const
{
    if (!other)
        return false;
    if (other.get() == this)
        return true;
    const auto otherPath = other->path();
    if (m_path && otherPath)
        return m_path->toString() == otherPath->toString();
    return !m_path && !otherPath && m_content == other->content();
}

bool FileContentRef::isAvailable() const { return m_resolvable && m_path && m_path->exists(); }

nod::connection FileContentRef::connectAvailabilityChanged(std::function<void(bool)> slot) const
{
    return m_signals.connectAvailabilityChanged(std::move(slot));
}

nod::connection FileContentRef::connectChanged(std::function<void(bool)> slot) const
{
    return m_signals.connectChanged(std::move(slot));
}

bool HeldContentRef::isEqual(const std::shared_ptr<const IContentRef>& other) const
{
    return other && (other.get() == this || (m_content && other->content() == m_content));
}

nod::connection HeldContentRef::connectAvailabilityChanged(std::function<void(bool)> slot) const
{
    return m_signals.connectAvailabilityChanged(std::move(slot));
}

nod::connection HeldContentRef::connectChanged(std::function<void(bool)> slot) const
{
    return m_signals.connectChanged(std::move(slot));
}

ContentRefFactory::ContentRefFactory(std::weak_ptr<IObjectRegistry> registry) : m_registry(std::move(registry)) {}

ContentRefFactory::ContentRefFactory(std::shared_ptr<FileSystem::IPathFactory> pathFactory,
                                     std::shared_ptr<IContentSourceManager> sourceManager)
    : m_pathFactory(std::move(pathFactory)), m_sourceManager(sourceManager)
{
}

void ContentRefFactory::addContentSource(std::shared_ptr<IContentSource> source)
{
    if (source)
        m_sources.push_back(std::move(source));
}

std::shared_ptr<IContent> ContentRefFactory::contentForPath(const std::shared_ptr<FileSystem::IPath>& path) const
{
    for (const auto& source : m_sources)
        if (auto content = source->getContentByPath(path))
            return content;
    if (const auto manager = m_sourceManager.lock())
        if (const auto source = manager->contentSource())
            return source->getContentByPath(path);
    return nullptr;
}

std::shared_ptr<IContentRef> ContentRefFactory::createContentRef(const std::shared_ptr<IContent>& content) const
{
    if (!content)
        return nullptr;
    return std::make_shared<FileContentRef>(content->path(), content);
}

std::shared_ptr<IContentRef> ContentRefFactory::createContentRef(const QString& path, const void*) const
{
    if (m_pathFactory) {
        std::shared_ptr<FileSystem::IPath> file;
        if (!path.isEmpty() && !path.contains(QChar(0))) {
            try {
                file = m_pathFactory->createPath(path);
            } catch (const BaseException&) {
                file = nullptr;
            }
        }
        if (!file)
            return nullptr;
        return std::make_shared<FileContentRef>(file, contentForPath(file));
    }
    const auto registry = m_registry.lock();
    const auto factory =
        registry ? registry->getObjectIfAvailable<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID) : nullptr;
    if (!factory || path.isEmpty())
        return nullptr;
    std::shared_ptr<FileSystem::IPath> file;
    if (!path.contains(QChar(0))) {
        try {
            file = factory->createPath(path);
        } catch (const BaseException&) {
            file = nullptr;
        }
    }
    if (!file || !liesInKnownPlace(*file))
        return std::make_shared<FileContentRef>(std::make_shared<NamePath>(path), nullptr, false);
    return std::make_shared<FileContentRef>(file, nullptr);
}

bool ContentRefFactory::liesInKnownPlace(const FileSystem::IPath& path) const
{
    const auto registry = m_registry.lock();
    const auto provider =
        registry ? registry->getObjectIfAvailable<FileSystem::IPathProvider>(FileSystem::IPathProvider::ID) : nullptr;
    if (!provider)
        return false;
    for (const auto& location : provider->namedLocations())
        if (path.liesInNamedLocation(QStringLiteral("$(") + location.name + QLatin1Char(')')))
            return true;
    return false;
}

std::shared_ptr<IContentRef> ContentRefFactory::createBasicContentRef(const std::shared_ptr<IBasicContent>& content) const
{
    if (!content)
        return nullptr;
    return std::make_shared<HeldContentRef>(content);
}

std::string AudioContentFactory::contentType(const std::shared_ptr<FileSystem::IPath>& path, bool strict) const
{
    return canCreateContent(path, strict) ? AUDIO_CONTENT_TYPE : std::string();
}

bool AudioContentFactory::canCreateContent(const std::shared_ptr<FileSystem::IPath>& path, bool strict) const
{
    if (!path)
        return false;
    static const QStringList suffixes = {"mp3", "wav", "m4a", "aac", "ogg", "oga", "flac", "aif", "aiff"};
    if (!suffixes.contains(path->suffix(), Qt::CaseInsensitive))
        return false;
    return !strict || path->isFile();
}

} // namespace JXV::content

// Serves the content services that the system's libraries fetch.
JXV_REGISTER_OBJECT_ENTRY
{
    using namespace JXV::content;
    std::shared_ptr<JXV::IRegisteredObject> object;
    if (id == IContentSearchFilterCompare::ID)
        object = std::make_shared<VisibilitySearchFilter>();
    else if (id == IContentRefFactory::ID)
        object = std::make_shared<ContentRefFactory>(registry);
    else if (id == "AUDIO_CONTENT_FACTORY_ID")
        object = std::make_shared<AudioContentFactory>();
    else if (id == "IMAGE_CONTENT_FACTORY_ID")
        object = std::make_shared<ImageContentFactory>(
            registry->getObjectIfAvailable<JXV::IApplicationConfiguration>(JXV::IApplicationConfiguration::ID));
    else if (id == "FONT_CONTENT_FACTORY_ID")
        object = std::make_shared<FontContentFactory>(
            registry->getObjectIfAvailable<JXV::IApplicationConfiguration>(JXV::IApplicationConfiguration::ID));
    else if (id == "TEXT_CONTENT_FACTORY_ID")
        object = std::make_shared<TextContentFactory>(
            registry->getObjectIfAvailable<JXV::IApplicationConfiguration>(JXV::IApplicationConfiguration::ID));
    else if (id == GenericContentFactory::ID)
        object = std::make_shared<GenericContentFactory>(registry, GenericContentFactory::defaultFactoryIds());
    else if (id == IContentSourceManager::FALLBACK_ID)
        object = std::make_shared<FallbackContentManager>(registry);
    else if (id == IContentSourceSerializer::ID)
        object = std::make_shared<ContentSourceSerializer>();
    else if (id == IContentGroupFactory::ID)
        object = std::make_shared<ContentGroupFactory>();
    else if (id == IContentGroupSourceSerializer::ID)
        object = std::make_shared<ContentGroupSourceSerializer>(
            registry->getObjectIfAvailable<IContentRefFactory>(IContentRefFactory::ID));
    else if (id == IContentGroupSource::USER_ID || id == IContentGroupSource::SYSTEM_ID)
        object = std::make_shared<ContentGroupSource>();
    else if (id == ContentSearchFactory::GENERIC_ID)
        object = std::make_shared<ContentSearchFactory>(registry);
    else if (id == ContentSearchFactory::WORKSHEET_ID)
        object = std::make_shared<ContentSearchFactory>(
            registry, std::set<std::string>{"JXV_DOCUMENT_CONTENT_TYPE", "JXV_TEMPLATE_CONTENT_TYPE"});
    if (object)
        registry->addRegisteredObject(id, object);
}

/*
 * Provides references to contents, the factory that makes them and the registry entry that creates
 * content services by id. A reference holds a path or a content, or at first just a text from
 * which it makes its path when asked. ContentRefFactory looks contents up at once if it has
 * sources to ask, and otherwise defers the paths and packs many references into shared blocks.
 * Built from a registry alone, it fetches the path factory from there and lets only paths in named
 * locations become available. The registry entry adds each object it makes under the id that was
 * asked for.
 */
#include <Content/ContentServices.h>

#include <Content/ContentGroups.h>
#include <Content/ContentSearches.h>

#include <Content/impl/ContentSourceSerializer.h>
#include <Content/impl/FallbackContentManager.h>
#include <Content/impl/GenericContentFactory.h>
#include <Content/NamePath.h>
#include <Content/impl/StandInContentFactories.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/FileSystem/IPathProvider.h>
#include <Core/IApplicationConfiguration.h>
#include <Core/IObjectRegistry.h>

#include <algorithm>
#include <optional>

namespace JXV::content {

void VisibilitySearchFilter::setAcceptedValues(const QStringList& values)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values = values;
}

// Returns a copy made under the lock, so the caller can use it while another thread sets new
// values.
QStringList VisibilitySearchFilter::acceptedValues() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values;
}

// The content may be null if nobody knows the path. A reference that is not resolvable only
// carries a name and reports itself as unavailable without asking the disk.
FileContentRef::FileContentRef(std::shared_ptr<FileSystem::IPath> path, std::shared_ptr<IContent> content,
                               bool resolvable)
    : m_resolvable(resolvable), m_path(std::move(path)), m_content(std::move(content))
{
}

// Keeps a bare factory pointer and a view of characters it does not own. Whoever creates it has to
// keep both alive and in place until path has been asked for, which DeferredRefBlock does.
FileContentRef::FileContentRef(const FileSystem::IPathFactory* factory, QStringView text, QString folder)
    : m_pathFactory(factory), m_text(text), m_folder(std::move(folder))
{
}

std::shared_ptr<FileSystem::IPath> FileContentRef::path() const
{
    // References are shared between threads: the first ask makes the one path all see.
    std::call_once(m_pathMade, [this] {
        // A reference made from a ready path has no factory, and its path stays as it was given.
        if (!m_pathFactory)
            return;
        m_path = m_pathFactory->completePath({m_text.toString(), m_folder});
        // Dropped only after the path was made. If completePath throws, call_once does not count
        // the call as done, so the next ask finds everything still here and tries again.
        m_pathFactory = nullptr;
        m_text = {};
        m_folder.clear();
    });
    return m_path;
}

// Paths decide by their text if both sides have one, so two path objects for the same place are
// equal. Contents count only if neither side has a path, and a path on one side alone means
// unequal. Asking for the paths makes those that were still deferred.
bool FileContentRef::isEqual(const std::shared_ptr<const IContentRef>& other) const
{
    if (!other)
        return false;
    if (other.get() == this)
        return true;
    const auto own = path();
    const auto otherPath = other->path();
    if (own && otherPath)
        return own->toString() == otherPath->toString();
    return !own && !otherPath && m_content == other->content();
}

bool FileContentRef::isAvailable() const
{
    if (!m_resolvable)
        return false;
    // The file system is asked on each call, so the answer can change without any change to the
    // reference.
    const auto own = path();
    return own && own->exists();
}

nod::connection FileContentRef::connectAvailabilityChanged(std::function<void(bool)> slot) const
{
    return m_signals.connectAvailabilityChanged(std::move(slot));
}

nod::connection FileContentRef::connectChanged(std::function<void(bool)> slot) const
{
    return m_signals.connectChanged(std::move(slot));
}

// Equal means the same reference or the same content object. Two references without a content are
// therefore not equal, unlike FileContentRef, where two that lack both path and content are.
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

// Leaves m_pathFactory null, which is how createContentRef and createContentRefs recognise a
// factory that has to work through the registry.
ContentRefFactory::ContentRefFactory(std::weak_ptr<IObjectRegistry> registry) : m_registry(std::move(registry)) {}

// The manager is held weakly: the caller has to keep it alive, and once it is gone managedSource
// returns null.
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

std::shared_ptr<IContentSource> ContentRefFactory::managedSource() const
{
    const auto manager = m_sourceManager.lock();
    return manager ? manager->contentSource() : nullptr;
}

// Looking up a content needs its path, so with a source at hand paths are made right away. Without
// one there is nothing to look up, and the path can wait until somebody asks for it.
bool ContentRefFactory::resolvesAtOnce(const std::shared_ptr<IContentSource>& managed) const
{
    return !m_sources.empty() || managed;
}

// Sources added here are asked first, in the order they were added, and the first hit wins. The
// managed source is only the fallback.
std::shared_ptr<IContent> ContentRefFactory::contentForPath(const std::shared_ptr<FileSystem::IPath>& path,
                                                            const std::shared_ptr<IContentSource>& managed) const
{
    for (const auto& source : m_sources)
        if (auto content = source->getContentByPath(path))
            return content;
    return managed ? managed->getContentByPath(path) : nullptr;
}

std::shared_ptr<IContentRef> ContentRefFactory::createContentRef(const std::shared_ptr<IContent>& content) const
{
    if (!content)
        return nullptr;
    return std::make_shared<FileContentRef>(content->path(), content);
}

// Needs m_pathFactory to be set. A text that yields no path gives null instead of an exception, so
// one bad entry does not end a whole batch. A path that no source knows still gives a reference,
// with a null content.
std::shared_ptr<IContentRef> ContentRefFactory::resolvedRef(const QString& path,
                                                            const std::shared_ptr<IContentSource>& managed) const
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return nullptr;
    std::shared_ptr<FileSystem::IPath> file;
    try {
        file = m_pathFactory->createPath(path);
    } catch (const BaseException&) {
        return nullptr;
    }
    if (!file)
        return nullptr;
    return std::make_shared<FileContentRef>(file, contentForPath(file, managed));
}

std::shared_ptr<IContentRef> ContentRefFactory::createContentRef(const QString& path, const void* context) const
{
    if (m_pathFactory) {
        const auto managed = managedSource();
        // A single path takes the way of the batch, so both follow the same rules. The batch gives
        // one entry per path, so front exists even if that entry is null.
        if (!resolvesAtOnce(managed))
            return createContentRefs({path}, context).front();
        return resolvedRef(path, managed);
    }
    const auto registry = m_registry.lock();
    const auto factory =
        registry ? registry->getObjectIfAvailable<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID) : nullptr;
    if (!factory || path.isEmpty())
        return nullptr;
    std::shared_ptr<FileSystem::IPath> file;
    // From here on a text that cannot become a path is no error: the file stays null, and the text
    // ends up in the name-only reference below.
    if (!path.contains(QChar(0))) {
        try {
            file = factory->createPath(path);
        } catch (const BaseException&) {
            file = nullptr;
        }
    }
    // The text is kept in a NamePath and marked as not resolvable, so the reference still tells
    // what was meant but is never available. Null is returned only for an empty text or a missing
    // path factory.
    if (!file || !liesInKnownPlace(*file))
        return std::make_shared<FileContentRef>(std::make_shared<NamePath>(path), nullptr, false);
    return std::make_shared<FileContentRef>(file, nullptr);
}

namespace {

// Deferred references of one read with the characters of their texts, in two allocations that live
// while any of them is held; a read is cut into blocks of at most this many, so one reference kept
// long holds little else.
constexpr std::size_t maxRefsPerBlock = 256;

// Each reference views characters in m_texts and is pointed to from outside, so neither buffer may
// move. m_refs gets its full size in the constructor and does not grow, and m_texts is reserved up
// front.
class DeferredRefBlock
{
public:
    // Room for count references and for the texts of those at first.
    DeferredRefBlock(std::shared_ptr<const FileSystem::IPathFactory> factory, std::vector<QString>::const_iterator first,
                     std::size_t count)
        : m_pathFactory(std::move(factory)), m_refs(count)
    {
        qsizetype characters = 0;
        for (auto text = first; text != first + static_cast<std::ptrdiff_t>(count); ++text)
            characters += text->size();
        m_texts.reserve(static_cast<int>(characters));
    }

    // Whether another reference with a text of size characters fits, the texts kept so far staying
    // where they are.
    bool hasRoomFor(qsizetype size) const
    {
        // With room for 100 characters and 90 in use, a text of 12 does not fit. The caller then
        // starts a new block, and the old one lives on through the references already given out.
        return m_used < m_refs.size() && m_texts.capacity() - m_texts.size() >= size;
    }

    // Call only after hasRoomFor has agreed: an append beyond the capacity would move the
    // characters and leave the views of earlier references dangling. The reference is built in
    // place because its once flag can be neither copied nor moved.
    FileContentRef& add(const FileSystem::IPathFactory::DeferredPath& path)
    {
        const int start = m_texts.size();
        m_texts.append(path.text);
        return m_refs[m_used++].emplace(m_pathFactory.get(), QStringView(m_texts.constData() + start, path.text.size()),
                                        path.folder);
    }

private:
    // Shared ownership, since the references keep only a bare pointer to the factory and may
    // outlive the ContentRefFactory.
    std::shared_ptr<const FileSystem::IPathFactory> m_pathFactory;
    QString m_texts;
    // Made in place as they are added.
    std::vector<std::optional<FileContentRef>> m_refs;
    std::size_t m_used = 0;
};

} // namespace

// Gives one entry per path in the same order, null where a path cannot be used. Callers such as
// the group reader match entries to texts by index, so nothing may be left out.
std::vector<std::shared_ptr<IContentRef>> ContentRefFactory::createContentRefs(std::vector<QString> paths,
                                                                               const void* context) const
{
    const auto managed = m_pathFactory ? managedSource() : nullptr;
    if (!m_pathFactory || resolvesAtOnce(managed))
        return IContentRefFactory::createContentRefs(std::move(paths), context);
    std::vector<std::shared_ptr<IContentRef>> refs;
    refs.reserve(paths.size());
    std::shared_ptr<DeferredRefBlock> block;
    // The last path that was deferred, handed to the next deferPath call. Refused entries in
    // between leave it as it is.
    std::optional<FileSystem::IPathFactory::DeferredPath> previous;
    for (std::size_t index = 0; index < paths.size(); ++index) {
        QString& path = paths[index];
        if (path.isEmpty() || path.contains(QChar(0))) {
            refs.push_back(nullptr);
            continue;
        }
        // The room is measured from index on, where no path has been moved from yet, so this has
        // to come before deferPath. 600 usable paths whose texts fit make blocks of 256, 256 and
        // 88 references.
        if (!block || !block->hasRoomFor(path.size()))
            block = std::make_shared<DeferredRefBlock>(m_pathFactory, paths.cbegin() + static_cast<std::ptrdiff_t>(index),
                                                       std::min(maxRefsPerBlock, paths.size() - index));
        std::optional<FileSystem::IPathFactory::DeferredPath> deferred;
        try {
            deferred = m_pathFactory->deferPath(std::move(path), previous ? &*previous : nullptr);
        } catch (const BaseException&) {
            refs.push_back(nullptr);
            continue;
        }
        if (!deferred) {
            refs.push_back(resolvedRef(path, managed));
            continue;
        }
        // Points to one reference but shares ownership of the whole block, so the characters and
        // the factory live as long as any reference of the block is held.
        refs.emplace_back(block, &block->add(*deferred));
        previous = std::move(deferred);
    }
    return refs;
}

// Without a path provider no place is known, and createContentRef then makes a name-only
// reference. A location called Media is tested as "$(Media)".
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

// An empty text means that the path is not taken as audio.
std::string AudioContentFactory::contentType(const std::shared_ptr<FileSystem::IPath>& path, bool strict) const
{
    return canCreateContent(path, strict) ? AUDIO_CONTENT_TYPE : std::string();
}

bool AudioContentFactory::canCreateContent(const std::shared_ptr<FileSystem::IPath>& path, bool strict) const
{
    if (!path)
        return false;
    // Built once and shared by all calls. The comparison ignores case, so "MP3" passes like "mp3".
    static const QStringList suffixes = {"mp3", "wav", "m4a", "aac", "ogg", "oga", "flac", "aif", "aiff"};
    if (!suffixes.contains(path->suffix(), Qt::CaseInsensitive))
        return false;
    // Strict also asks for an existing file. Otherwise the suffix alone decides, and a file that
    // is not there yet passes.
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

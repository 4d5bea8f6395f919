/*
 * Keeps content files named by checksum in a "Data" folder and their descriptions in
 * "Contents.json" beside it. Imports from files, bytes or other contents go through store, which
 * adds the content to m_source and sets m_changed. ensurePersistence then writes the descriptions,
 * unless m_blockers shows that a blocker is still out, so that many changes can end in one write.
 * load goes the other way and binds the descriptions it reads to the files in the data folder.
 */
#include <Content/ContentNames.h>
#include <Content/ContentSourceManager.h>
#include <Content/ISimpleContentSource.h>
#include <Content/impl/FallbackContentManager.h>

#include <Core/BaseException.h>
#include <Core/Logger.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace JXV::content {

namespace {

QString checksumOf(const IContent& content)
{
    const auto* basic = dynamic_cast<const IBasicContent*>(&content);
    return basic ? basic->checksum() : QString();
}

} // namespace

bool PersistenceBlocker::release()
{
    // The flag makes release repeatable: one blocker lowers the manager's count once, and a second
    // call returns true whatever the first one returned. A manager that no longer exists counts as
    // success.
    if (m_freed)
        return true;
    m_freed = true;
    const auto manager = m_manager.lock();
    return !manager || manager->releaseBlocker();
}

void PersistenceBlocker::free()
{
    // The block is lifted even when this throws, because release lowers the count before the write
    // is tried.
    if (!release())
        JXV_THROW(BaseException, "Unable to store the content descriptions");
}

// The name serves just for the source created here; when a source is passed in, that one is used
// and the name is dropped.
ContentSourceManager::ContentSourceManager(QString name, std::shared_ptr<FileSystem::IPath> folder,
                                           std::shared_ptr<IContentSourceSerializer> serializer,
                                           std::shared_ptr<AbstractContentSource> source)
    : m_folder(std::move(folder)), m_serializer(std::move(serializer)),
      m_source(source ? std::move(source) : std::make_shared<SimpleContentSource>(std::move(name)))
{
}

std::shared_ptr<FileSystem::IPath> ContentSourceManager::dataFolder() const
{
    const auto folder = rootFolder();
    return folder ? folder->child(QStringLiteral("Data")) : nullptr;
}

std::shared_ptr<FileSystem::IPath> ContentSourceManager::descriptionFile() const
{
    const auto folder = rootFolder();
    return folder ? folder->child(QStringLiteral("Contents.json")) : nullptr;
}

// The name and the number have no influence: contents share one flat folder.
std::shared_ptr<FileSystem::IPath> ContentSourceManager::folderForName(const QString&, int) const { return dataFolder(); }

void ContentSourceManager::recordFailure(const QString& text)
{
    Logger::warning() << "Content/impl/ContentSourceManager.cpp [" << objectID() << "] " << text;
    m_events.addEvent(std::make_shared<ContentSourceManagerEvent>(IEventDesc::Failure, text));
}

void ContentSourceManager::load()
{
    const auto file = descriptionFile();
    if (!m_serializer || !file || !file->exists())
        return;
    ContentList kept;
    for (const auto& content : m_serializer->deserialize(file, 1)) {
        auto base = std::dynamic_pointer_cast<ContentBase>(content);
        // Paths can be set on a ContentBase but not through IContent, so other contents are passed
        // over without a recorded failure.
        if (!base || !content->path())
            continue;
        // Just the name is taken from the described path. The folder is the manager's own, so a
        // description does not decide where its file is looked for.
        const auto data = dataFolder()->child(content->path()->name());
        if (!data->isFile()) {
            recordFailure(QStringLiteral("The file of content '%1' is gone").arg(content->getName()));
            continue;
        }
        base->setPath(data);
        base->setDataPath(data);
        kept.push_back(content);
    }
    // m_changed is left alone, so loading by itself causes no write. An entry whose file is gone
    // stays in "Contents.json" until the next change rewrites it.
    m_source->addContent(kept);
}

// Shared by the import methods. Refusals write their reason through failure, which must not be
// null. Nothing is persisted here: the caller has to call ensurePersistence or release a blocker
// afterwards.
std::shared_ptr<BasicContent> ContentSourceManager::store(const QByteArray& data, const QString& suffix,
                                                          const std::shared_ptr<IContent>& description, QString* failure)
{
    const QString checksum = FallbackContentManager::checksumOf(data);
    if (isBlackListed(checksum)) {
        *failure = QStringLiteral("black-listed");
        return nullptr;
    }
    // The suffix becomes part of the file name, so it has to pass this check before the path is
    // built.
    if (!isPlainSuffix(suffix)) {
        *failure = QStringLiteral("the suffix is not a plain name");
        return nullptr;
    }
    const auto folder = dataFolder();
    if (!folder) {
        *failure = QStringLiteral("the manager has no folder");
        return nullptr;
    }
    // Checksum "ab12" with suffix "png" gives "ab12.png", and without a suffix "ab12". The same
    // bytes imported with suffix "jpg" therefore get a file and a content of their own.
    const auto file = folder->child(suffix.isEmpty() ? checksum : checksum + QLatin1Char('.') + suffix);
    // One file per checksum: the same bytes imported twice give the content held already.
    for (const auto& held : m_source->contents())
        if (checksumOf(*held) == checksum && held->path() && held->path()->matches(*file))
            return std::dynamic_pointer_cast<BasicContent>(held);
    // A file already there under this name is reused unwritten, as its name stems from the
    // checksum of the same bytes.
    if (!file->isFile()) {
        if (const auto written = file->writeChecked(data); !written) {
            *failure = written.message();
            return nullptr;
        }
    }
    auto content = std::make_shared<BasicContent>(checksum);
    FallbackContentManager::applyDescription(*content, description);
    // The paths are set after the description has been applied, so the content ends up pointing at
    // the manager's file whatever the description brought along.
    content->setPath(file);
    content->setDataPath(file);
    m_source->addContent(content);
    m_changed = true;
    return content;
}

std::shared_ptr<IBasicContent> ContentSourceManager::createContentFromFile(const std::shared_ptr<FileSystem::IPath>& file,
                                                                           const std::shared_ptr<IContent>& description)
{
    const auto data = file && file->isFile() ? file->readAll() : nullptr;
    if (!data) {
        recordFailure(QStringLiteral("Could not read '%1'").arg(file ? file->toString() : QString()));
        return nullptr;
    }
    QString failure;
    auto content = store(*data, file->suffix().toLower(), description, &failure);
    if (!content) {
        recordFailure(QStringLiteral("Could not import '%1': %2").arg(file->toString(), failure));
        return nullptr;
    }
    // A name from the description has priority over the file's base name. This comes before
    // ensurePersistence so that the name is part of what gets written.
    if (content->getName().isEmpty())
        content->setName(file->baseName());
    ensurePersistence();
    return content;
}

std::shared_ptr<IBasicContent> ContentSourceManager::createContentFromFile(const QString&,
                                                                           const std::shared_ptr<IBasicContent>& legacy)
{
    // Texts of older catalogues name files anywhere: only the content's own bytes are taken.
    return legacy ? createContentFromContent(legacy) : nullptr;
}

std::shared_ptr<IBasicContent> ContentSourceManager::createContentFromData(const std::shared_ptr<QByteArray>& data,
                                                                           const QString& suffix,
                                                                           const std::shared_ptr<IContent>& description)
{
    // Empty input returns null without a recorded failure, unlike bytes that store refuses.
    if (!data || data->isEmpty())
        return nullptr;
    QString failure;
    auto content = store(*data, suffix.toLower(), description, &failure);
    if (!content) {
        recordFailure(QStringLiteral("Could not keep the given bytes: %1").arg(failure));
        return nullptr;
    }
    ensurePersistence();
    return content;
}

std::shared_ptr<IBasicContent> ContentSourceManager::createContentFromContent(const std::shared_ptr<IBasicContent>& content)
{
    if (!content)
        return nullptr;
    // The data path is preferred to the path when looking for the suffix. The content itself is
    // passed on as the description of its copy.
    const auto file = content->dataPath() ? content->dataPath() : content->path();
    return createContentFromData(content->dataAsBlob(), file ? file->suffix() : QString(), content);
}

ContentSourceManager::ImportResult ContentSourceManager::importFiles(const PathList& files)
{
    ImportResult result;
    // The blocker holds back writes during the loop: 500 imported files lead to one write at
    // release, or to none yet if another blocker is still out.
    auto blocker = makeBlocker();
    for (const auto& file : files) {
        const auto data = file && file->isFile() ? file->readAll() : nullptr;
        // This reason stands when the file gave no data; store replaces it when it refuses the
        // bytes.
        QString failure = QStringLiteral("unreadable");
        std::shared_ptr<BasicContent> content;
        if (data)
            content = store(*data, file->suffix().toLower(), nullptr, &failure);
        if (!content) {
            result.failures.emplace_back(file, failure);
            recordFailure(QStringLiteral("Could not import '%1': %2").arg(file ? file->toString() : QString(), failure));
            continue;
        }
        if (content->getName().isEmpty())
            content->setName(file->baseName());
        result.contents.push_back(content);
    }
    // A failed store is recorded; the imported contents stay and the next change tries again.
    blocker->release();
    return result;
}

void ContentSourceManager::removeContents(const ContentList& contents)
{
    // If the source held none of the contents, no file is deleted and nothing is written.
    if (m_source->removeContents(contents) == 0)
        return;
    // Only files of the manager's own folder are deleted.
    if (const auto folder = dataFolder())
        for (const auto& content : contents)
            if (content && content->path() && content->path()->liesInside(*folder))
                content->path()->remove();
    m_changed = true;
    ensurePersistence();
}

void ContentSourceManager::cleanUp()
{
    const auto folder = dataFolder();
    if (!folder || !folder->isFolder())
        return;
    // Files are matched by name alone. "Contents.json" is not at risk, since it lies beside the
    // data folder and not in it.
    QSet<QString> used;
    for (const auto& content : m_source->contents())
        if (content->path())
            used.insert(content->path()->name());
    for (const auto& file : folder->files())
        if (!used.contains(file->name()))
            file->remove();
}

void ContentSourceManager::dropAll()
{
    // The copy is needed: removeContents still walks its argument to delete files after the source
    // has dropped its entries.
    const ContentList all = m_source->contents();
    removeContents(all);
}

bool ContentSourceManager::renameContent(const std::shared_ptr<IContent>& content, const QString& name)
{
    const auto held = std::find(m_source->contents().begin(), m_source->contents().end(), content);
    const auto base = std::dynamic_pointer_cast<ContentBase>(content);
    if (held == m_source->contents().end() || !base || name.isEmpty())
        return false;
    // An unchanged name counts as success but does not mark the manager as changed, so no write
    // follows.
    if (base->getName() == name)
        return true;
    // The result tells whether the name was set, not whether it was stored. After a failed write
    // m_changed stays set and a later change tries again.
    base->setName(name);
    m_changed = true;
    ensurePersistence();
    return true;
}

void ContentSourceManager::addToBlackList(const QString& checksum)
{
    // Adding a checksum stops later imports; contents already held stay.
    if (!checksum.isEmpty())
        m_blackList.insert(checksum);
}

std::shared_ptr<PersistenceBlocker> ContentSourceManager::makeBlocker()
{
    // The count rises at once, before the caller holds the blocker. The manager must be owned by a
    // shared_ptr: otherwise the blocker gets an empty weak pointer and its release cannot lower
    // the count again.
    ++m_blockers;
    return std::make_shared<PersistenceBlocker>(weak_from_this());
}

std::shared_ptr<IContentSourceManager::IPersistenceBlocker> ContentSourceManager::getPersistenceBlocker()
{
    return makeBlocker();
}

bool ContentSourceManager::releaseBlocker()
{
    if (m_blockers <= 0) {
        Logger::warning() << "Content/impl/ContentSourceManager.cpp [releaseBlocker] Invalid block-count: Reset to 0";
        m_blockers = 0;
        return true;
    }
    // Blockers nest: with two out, the first release goes from 2 to 1 and writes nothing, the
    // second goes from 1 to 0 and writes if something changed.
    --m_blockers;
    return ensurePersistence();
}

bool ContentSourceManager::ensurePersistence()
{
    // True here means that nothing failed, not that something was written. While blocked,
    // m_changed stays set for the last release to act on.
    if (m_blockers > 0 || !m_changed)
        return true;
    // Without a serializer there is nothing to write with, so the change counts as settled and the
    // call succeeds.
    if (!m_serializer) {
        m_changed = false;
        return true;
    }
    const auto file = descriptionFile();
    if (!file) {
        recordFailure(QStringLiteral("No description file to store the contents in"));
        return false;
    }
    // Written here rather than by the serializer, so that a failure keeps its cause.
    QJsonObject root;
    m_serializer->serialize(m_source->contents(), root);
    if (const auto written = file->writeChecked(QJsonDocument(root).toJson(QJsonDocument::Indented)); !written) {
        // Stays changed: the next change tries again.
        recordFailure(written.message());
        return false;
    }
    m_changed = false;
    ++m_storeCount;
    return true;
}

} // namespace JXV::content

/*
 * Carries the user's files and groups over from an old folder layout, whose root is the parent of
 * the current content folder, then packs the old files into a scrambled backup and deletes them.
 * The constructor decides whether there is anything to do and reads both old catalogues. start()
 * then runs in a fixed order: plan, files, groups, backup, deletion. m_migrationSuccessful is the
 * gate: once a step has cleared it, neither the backup nor the deletion goes ahead and the state
 * ends Aborted. The unresolved text of a path is what links an old file to its place in the
 * current layout.
 */
#include <Trovia/impl/UserContentMigrator2023.h>

#include <Trovia/UserContentBackUpEncryptor.h>
#include <Trovia/UserContentMigrationEvents.h>
#include <Trovia/UserContentMigratorException.h>

#include <Content/AbstractContents.h>
#include <Content/ContentGroups.h>
#include <Content/InaccessibleContentJsonEventDesc.h>
#include <Content/LegacyCatalogueSerializers.h>
#include <Content/SourceInitializationEvents.h>
#include <Content/ContentServices.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/ArchiveCacheProvider.h>
#include <Core/FileSystem/FileWriting.h>
#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/FileUtils.h>
#include <Core/Logger.h>

#include <KZip>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <thread>

namespace JXV::content::al {

const QString UserContentMigrator2023::s_backupBaseName = QStringLiteral("2023_2_UC-Patch");
// The shortest name a scrambled backup can have: 15 characters of base name, three digits and one
// character before the suffix make the 19. If the base name became shorter and the 19 stayed,
// numberOfPreviousMigrationRuns() would skip valid names.
const int UserContentMigrator2023::s_backupNameLength =
    int(QString::fromLatin1(UserContentBackUpEncryptor::SUFFIX).size()) + 19;
// How long deleteLegacyContent() holds up the calling thread before its second and last attempt.
int UserContentMigrator2023::s_retryPauseMs = 1000;

namespace {

constexpr const char* kStep2023Source = "Libraries/Trovia/impl/UserContentMigrator2023";
constexpr const char* kStep2023Context = "UserContentMigrator2023";
// Files are packed in pieces of at most 1 MiB, so a large one is not held in memory whole.
constexpr qint64 kCopyChunk = 1024 * 1024;

QString titleText(const char* text) { return QCoreApplication::translate(kStep2023Context, text); }

// The function name is passed by hand, so adjustFiles() and adjustCategories() can log under
// executeTasks, the step that calls them.
std::string sitePrefix(int line, const char* function) { return throwSitePrefix(kStep2023Source, std::to_string(line), function); }

// The room left above b is compared with a before anything is added, so a sum stops at the maximum
// instead of wrapping round to a small figure.
std::uint64_t addCapped(std::uint64_t a, std::uint64_t b)
{
    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    return a > most - b ? most : a + b;
}

std::uint64_t bytesOf(const std::shared_ptr<FileSystem::IPath>& path)
{
    const auto size = path ? path->size() : 0;
    return size > 0 ? std::uint64_t(size) : 0;
}

// A link is judged by its own place, not by its target: a link /a/x that points to /b/y gives /a/x
// when /a is a real folder. Only the direct parent stands in for a missing entry; if that is
// missing too, the result is empty and isBelow() says no.
QString canonicalOf(const QString& absolutePath)
{
    // A missing file has no canonical path: its nearest existing folder stands in for it.
    QFileInfo info(absolutePath);
    if (info.isSymLink() || !info.exists()) {
        const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
        return parent.isEmpty() ? QString() : parent + QLatin1Char('/') + info.fileName();
    }
    return info.canonicalFilePath();
}

// The added slash keeps siblings with a longer name out: /u/JxvOld/a does not lie below /u/Jxv.
// The root is not below itself, and an empty path on either side is refused, so an unresolvable
// root matches nothing.
bool isBelow(const QString& path, const QString& root)
{
    return !root.isEmpty() && !path.isEmpty() && path.startsWith(root + QLatin1Char('/'));
}

// Streams one file into the archive; false when it could not be read or written whole.
bool addFileToZip(KZip& zip, const QString& source, const QString& entry)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The archive entry is announced with this size before any data is written, so the size is
    // taken once and compared with the bytes really read at the end.
    const qint64 size = file.size();
    if (!zip.prepareWriting(entry, QString(), QString(), size))
        return false;
    QByteArray chunk;
    qint64 written = 0;
    while (!(chunk = file.read(kCopyChunk)).isEmpty()) {
        if (!zip.writeData(chunk.constData(), chunk.size()))
            return false;
        written += chunk.size();
    }
    // An empty read can mean the end of the file or an error, so the total decides. A file of
    // 3000000 bytes arrives as 1048576, 1048576 and 902848; if it shrank, grew or failed midway,
    // the sum differs from the size and the result is false.
    return zip.finishWriting(written) && written == size;
}

// Every entry below folder, parents first; links are listed but never entered.
void listEntries(const QString& folder, std::vector<QFileInfo>& out)
{
    QDir dir(folder);
    // Hidden and system entries are asked for because recursiveDeleteDirectory() lists with the
    // same filters. An entry missed here but found there would be deleted without having been
    // considered for the backup.
    const auto infos =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const auto& info : infos) {
        out.push_back(info);
        // Following a folder link could lead out of the tree or round in a circle.
        if (info.isDir() && !info.isSymLink())
            listEntries(info.absoluteFilePath(), out);
    }
}

// Frees the user content manager's blocker; false when that threw or the manager recorded a failed
// write meanwhile (it records such failures instead of throwing from free()).
bool freeAndStore(IUserContentManager* manager, const std::shared_ptr<IUserContentManager::IPersistenceBlocker>& blocker,
                  std::size_t eventsBefore)
{
    try {
        if (blocker)
            blocker->free();
    } catch (...) {
        return false;
    }
    // Without a manager or a history there is nothing more to ask, and a free() that did not throw
    // counts as stored.
    if (!manager || !manager->eventHistory())
        return true;
    const auto events = manager->eventHistory()->events();
    // Failures recorded before this work began must not count against it. With eventsBefore = 4
    // and six events now, just those at index 4 and 5 are looked at; rfind from position 0 makes
    // this a test of how the type name begins.
    for (std::size_t i = eventsBefore; i < events.size(); ++i)
        if (events[i]->type().rfind("Inaccessible", 0) == 0)
            return false;
    return true;
}

// Entry name and size of every file packed into a backup archive.
using PackedSizes = std::map<QString, qint64>;

// The four group and content files of the legacy root, those that are plain files.
void packRootFiles(KZip& zip, const FileSystem::IPath& root, PackedSizes& packed)
{
    for (const char* name :
         {"ContentSource.json", "ContentSource.json.blBackup", "GroupSource.json", "GroupSource.json.blBackup"}) {
        const QFileInfo info(root.child(QString::fromLatin1(name))->absolutePath());
        // A missing file is passed over without an error, as is a link. Neither gets into packed,
        // so checkBackupArchive() does not ask for it later.
        if (!info.isFile() || info.isSymLink())
            continue;
        if (!addFileToZip(zip, info.absoluteFilePath(), QString::fromLatin1(name)))
            JXV_THROW(BaseException, std::string("Unable to pack ") + name);
        packed[QString::fromLatin1(name)] = info.size();
    }
}

// The entries listed below folder, under entryRoot; step() after each entry.
void packFolderEntries(KZip& zip, const FileSystem::IPath& folder, const QString& entryRoot,
                       const std::vector<QFileInfo>& entries, PackedSizes& packed, const std::function<void()>& step)
{
    const QDir base(folder.absolutePath());
    for (const auto& info : entries) {
        // The path inside the archive repeats the tree: sub/a.png below the folder Data becomes
        // Data/sub/a.png. The same text is the key in packed, so the later check finds the entry
        // under it.
        const QString entry = entryRoot + QLatin1Char('/') + base.relativeFilePath(info.absoluteFilePath());
        // Links are never followed, so what they point to stays out of the backup.
        if (info.isSymLink()) {
        } else if (info.isDir()) {
            // Folders get entries of their own, which keeps empty ones in the backup too. They are
            // not put into packed, since the check looks at files.
            if (!zip.writeDir(entry, QString(), QString()))
                JXV_THROW(BaseException, "Unable to pack a folder");
        } else if (info.isFile()) {
            if (!addFileToZip(zip, info.absoluteFilePath(), entry))
                JXV_THROW(BaseException, "Unable to pack a file");
            packed[entry] = info.size();
        }
        // Links and other skipped entries count as well: the caller's total is the number of
        // listed entries, and the progress would stop short of it otherwise.
        step();
    }
}

// The closed archive read back: every packed entry is there with its size.
void checkBackupArchive(const QString& path, const PackedSizes& packed)
{
    // Opened afresh from disk, so the file must be closed by then. Names and sizes are compared,
    // not the bytes; a name that is absent or stands for a folder gives null and fails like a
    // wrong size.
    KZip check(path);
    if (!check.open(QIODevice::ReadOnly))
        JXV_THROW(BaseException, "The backup archive cannot be read back");
    for (const auto& [name, size] : packed) {
        const auto* file = check.directory()->file(name);
        if (!file || file->size() != size)
            JXV_THROW(BaseException, "The backup archive lacks an entry");
    }
}


} // namespace

UserContentMigrator2023::UserContentMigrator2023(
    std::shared_ptr<FileSystem::IPathFactory> pathFactory, std::shared_ptr<FileSystem::IPathProvider> pathProvider,
    std::shared_ptr<FileSystem::IDiskSpace> diskSpace,
    std::shared_ptr<FileSystem::IDisappearingFilesHandler> disappearingFilesHandler,
    std::shared_ptr<IContentRefFactory> contentRefFactory, std::shared_ptr<IContentFactory> contentFactory,
    std::shared_ptr<IContentGroupFactory> contentGroupFactory, std::shared_ptr<IUserContentManager> userContentManager,
    std::shared_ptr<IContentSourceManager> contentSourceManager, std::shared_ptr<IPrimaryInstanceChecker> checker,
    std::shared_ptr<IContentSourceManager>)
    : AbstractUserContentMigrator(std::move(diskSpace), std::move(checker), false), m_pathFactory(pathFactory),
      m_archiveCacheProvider(std::make_shared<FileSystem::ArchiveCacheProvider>()),
      m_disappearingFilesHandler(disappearingFilesHandler), m_contentRefFactory(contentRefFactory),
      m_contentFactory(contentFactory), m_contentGroupFactory(contentGroupFactory),
      m_userContentManager(userContentManager), m_contentSourceManager(contentSourceManager)
{
    // An error here is logged and leaves m_targetDir null, which the next test turns into
    // NotNecessary, so the object can be constructed even where the location is unknown.
    try {
        if (pathFactory)
            m_targetDir = pathFactory->createPath(QStringLiteral("$(UserContent)"));
    } catch (const std::exception& error) {
        Logger::warning() << sitePrefix(__LINE__, "UserContentMigrator2023") << error.what();
    }
    if (!m_targetDir || !m_targetDir->parent()) {
        setState(NotNecessary);
        return;
    }
    // The current content folder lies inside this root. That is why the deletion later names Data,
    // Previews and four files one by one and must not clear the root as a whole.
    m_legacyRootDir = m_targetDir->parent();
    m_trashDir = m_legacyRootDir->child(QStringLiteral("Trash"));
    // Resolved once and compared with in liesInLegacyRoot(). If it comes out empty, every path
    // counts as lying outside, so no file is taken over and no folder is deleted.
    m_canonicalLegacyRoot = QFileInfo(m_legacyRootDir->absolutePath()).canonicalFilePath();
    // Done before the question whether a migration is needed, so the handler is given the trash
    // folder on later starts too, when the old layout is long gone and just the backups remain.
    if (m_trashDir->exists())
        if (const auto handler = m_disappearingFilesHandler.lock())
            handler->updateFolder(m_trashDir);
    if (!isMigrationNecessary()) {
        setState(NotNecessary);
        return;
    }

    // The same location names get a second meaning here: through this provider
    // $(UserContentData)/a.png stands for a.png in the Data folder of the old root, while
    // m_pathFactory keeps resolving the same text in the current layout. The old catalogues can
    // thus be read unchanged, and their unresolved paths can be passed on.
    auto provider = std::make_shared<FileSystem::PathProvider>();
    if (pathProvider)
        for (const auto& location : pathProvider->namedLocations())
            provider->registerPath(location.name, location.location, location.tags);
    const QString root = m_legacyRootDir->toString();
    const std::vector<std::string> userTag{"USER"};
    provider->registerPath(QStringLiteral("UserContent"), root, userTag);
    provider->registerPath(QStringLiteral("UserContentData"), root + QStringLiteral("/Data"), userTag);
    provider->registerPath(QStringLiteral("UserContentPreviews"), root + QStringLiteral("/Previews"), userTag);
    m_legacyPathProvider = provider;
    m_legacyPathFactory = std::make_shared<FileSystem::PathFactory>(
        std::static_pointer_cast<FileSystem::ArchiveCacheProvider>(m_archiveCacheProvider), provider);
    m_legacyContentSourceFile = m_legacyRootDir->child(QStringLiteral("ContentSource.json"));
    m_legacyGroupSourceFile = m_legacyRootDir->child(QStringLiteral("GroupSource.json"));
    // Both sources exist, though empty, before anything is read, so a catalogue that fails to load
    // leaves an empty source behind and no null pointer.
    m_legacyContentSource = std::make_shared<SimpleContentSource>(QStringLiteral("OldContentSource"));
    m_legacyGroupSource = std::make_shared<ContentGroupSource>();
    m_legacyContentSourceSerializer = std::make_shared<LegacyContentSourceSerializer>(m_legacyPathFactory);
    m_legacyContentRefFactory = std::make_shared<ContentRefFactory>(m_legacyPathFactory, nullptr);
    m_legacyGroupSourceSerializer = std::make_shared<LegacyGroupSourceSerializer>(m_legacyContentRefFactory);
    // Read at construction and not in start(), so a retry works with the same groups. The state
    // becomes Necessary afterwards even if a catalogue was unreadable; the run itself deals with
    // that.
    loadLegacyCatalogues();
    setState(Necessary);
}

UserContentMigrator2023::~UserContentMigrator2023() = default;

// One of the three is enough. A lone Previews folder or a lone .blBackup file does not start a
// migration, although both are packed and deleted when one runs.
bool UserContentMigrator2023::isMigrationNecessary() const
{
    if (!m_legacyRootDir)
        return false;
    return m_legacyRootDir->child(QStringLiteral("Data"))->exists() ||
           m_legacyRootDir->child(QStringLiteral("GroupSource.json"))->exists() ||
           m_legacyRootDir->child(QStringLiteral("ContentSource.json"))->exists();
}

bool UserContentMigrator2023::liesInLegacyRoot(const QString& absolutePath) const
{
    return isBelow(canonicalOf(absolutePath), m_canonicalLegacyRoot);
}

bool UserContentMigrator2023::lastSourceInitializationSucceeded(const EventHistory* history)
{
    if (!history)
        return false;
    // Read from the newest event backwards, so the last verdict wins: a failure followed by a
    // success gives true. A history with neither of the two types, or none at all, counts as not
    // succeeded.
    const auto events = history->events();
    for (auto event = events.rbegin(); event != events.rend(); ++event) {
        const std::string type = (*event)->type();
        if (type == "SourceInitializationSucceededEventDesc")
            return true;
        if (type == "SourceInitializationFailedEventDesc")
            return false;
    }
    return false;
}

void UserContentMigrator2023::loadLegacyCatalogues()
{
    // Each loader reads into the member in place; a read that fails leaves it as it was.
    if (m_legacyContentSourceFile->exists()) {
        try {
            // The first callback fills the source and returns it, the second judges it by its
            // events. Deserializing without a throw is therefore not enough; a success event must
            // have been recorded.
            FileUtils::load<ISimpleContentSource>(
                m_legacyContentSourceFile,
                [this](const std::shared_ptr<FileSystem::IPath>& file) {
                    m_legacyContentSourceSerializer->deserialize(file, *m_legacyContentSource);
                    return m_legacyContentSource;
                },
                [](const std::shared_ptr<ISimpleContentSource>& source) {
                    return source && lastSourceInitializationSucceeded(source->eventHistory());
                });
        } catch (const std::exception& error) {
            // Contents then get default names; the groups can still be carried over.
            Logger::warning() << sitePrefix(__LINE__, "UserContentMigrator2023")
                              << "Legacy ContentSource.json unreadable: " << error.what();
        }
    }
    // References made for the groups find the contents just read.
    m_legacyContentRefFactory->addContentSource(m_legacyContentSource);
    // The defect flag is not touched on this way out, so collectTasks() and executeTasks() test
    // for the missing file themselves.
    if (!m_legacyGroupSourceFile->exists())
        return;
    try {
        FileUtils::load<IContentGroupSource>(
            m_legacyGroupSourceFile,
            [this](const std::shared_ptr<FileSystem::IPath>& file) {
                m_legacyGroupSourceSerializer->deserialize(file, *m_legacyGroupSource);
                return m_legacyGroupSource;
            },
            [](const std::shared_ptr<IContentGroupSource>& source) {
                return source && lastSourceInitializationSucceeded(source->eventHistory());
            });
    } catch (const std::exception& error) {
        Logger::warning() << sitePrefix(__LINE__, "UserContentMigrator2023")
                          << "Legacy GroupSource.json unreadable: " << error.what();
    }
    // Worked out from the events after the load, whether or not it threw. An unreadable content
    // catalogue sets no such flag, because it costs names but not the groups.
    m_legacyGroupSourceDefect = !lastSourceInitializationSucceeded(m_legacyGroupSource->eventHistory());
}

// The six steps are: identify content, adjust files, adjust categories, create the backup, encrypt
// it and delete the old files. From the fourth on, the content figures count entries of the old
// layout or the one archive, and the group figures stay 0.
void UserContentMigrator2023::emitProgress(const QString& title, std::uint64_t step, std::uint64_t contentsDone,
                                           std::uint64_t contentsTotal, std::uint64_t groupsDone,
                                           std::uint64_t groupsTotal)
{
    progressSignal()->emit(title, step, 6, contentsDone, contentsTotal, groupsDone, groupsTotal);
}

void UserContentMigrator2023::start()
{
    Logger::info() << sitePrefix(__LINE__, "start") << "Triggered start of migration #" << migratorID();
    if (state() == Undefined || state() == Running)
        JXV_THROW(BaseException, "Unable to start migration");
    if (state() != Necessary && state() != Aborted)
        return;
    clearFailure();
    try {
        // The later steps lower these two flags and do not raise them, so what an aborted run left
        // has to be reset. The default name counters are kept, so a retry goes on counting and
        // does not hand out the same names again.
        m_migrationSuccessful = true;
        m_backupDisposable = true;
        m_contentRefTasks.clear();
        m_handledFiles.clear();
        setState(Running);
        checkForAnotherJxvInstance();
        // The order matters: the space check in collectTasks() throws before anything has been
        // changed, the backup is made after files and groups were stored, and the deletion comes
        // last, when a checked backup exists.
        collectTasks();
        executeTasks();
        storeLegacyContentBackup();
        deleteLegacyContent();
        // deleteLegacyContent() reports a closed gate by setting Aborted without throwing; setting
        // Finished regardless would hide that.
        if (state() != Aborted)
            setState(Finished);
    } catch (...) {
        noteFailure(currentErrorText());
        setState(Aborted);
    }
}

void UserContentMigrator2023::collectTasks()
{
    const QString title = titleText("Identify content");
    // Returns without an error and without tasks. executeTasks() repeats the same test and is the
    // place where the event is recorded and the gate closed.
    if (!m_legacyGroupSourceFile || !m_legacyGroupSourceFile->exists() || m_legacyGroupSourceDefect) {
        Logger::info() << sitePrefix(__LINE__, "collectTasks") << "Legacy GroupSource.json defect or missing.";
        return;
    }
    const auto groups = m_legacyGroupSource->groups();
    emitProgress(title, 1, 0, 0, 0, groups.size());
    std::uint64_t handled = 0;
    for (const auto& group : groups) {
        for (const auto& ref : group->contentRefs())
            if (ref)
                m_contentRefTasks.insert(ref);
        emitProgress(title, 1, 0, 0, ++handled, groups.size());
    }
    // Unknown figures count as 0 here: an unknown requirement lets the run go on, whereas unknown
    // free space stops it as soon as a single byte is required.
    const auto available = availableSpaceInBytes().value_or(0);
    const auto required = requiredSpaceInBytes().value_or(0);
    if (available < required) {
        const auto demanded = demandedSpaceInBytes().value_or(0);
        _eventHistory()->addEvent(
            std::make_shared<NotEnoughDiskSpaceDetectedEventDesc>(migratorID(), available, demanded, required));
        const QString message = QStringLiteral("Not enough diskspace avaliable to adapt your user images and sounds.");
        Logger::warning() << sitePrefix(__LINE__, "collectTasks") << "Exception thrown! " << message;
        throw UserContentMigratorException(message.toStdString(), required, available);
    }
}

std::uint64_t UserContentMigrator2023::calcRequiredSpaceInBytes() const
{
    if (!m_legacyRootDir)
        return 0;
    std::uint64_t sum = 0;
    for (const char* name : {"Data", "Previews", "ContentSource.json", "ContentSource.json.blBackup", "GroupSource.json",
                             "GroupSource.json.blBackup"})
        sum = addCapped(sum, bytesOf(m_legacyRootDir->child(QString::fromLatin1(name))));
    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    // Compared before multiplying, so the product cannot wrap. If the six entries add up to 260
    // bytes, 780 are required; a sum above a third of the maximum gives the maximum.
    return sum > most / 3 ? most : sum * 3;
}

// Each kind has its own counter, so with the image counter at 4 the next image becomes IMAGE4,
// whatever fonts or sounds were named in between. The type must be one of the five in the table;
// null or another type ends in the throw below, which adjustFiles() records as a failed file.
QString UserContentMigrator2023::defaultContentName(const std::shared_ptr<IContent>& content)
{
    static const std::array<std::pair<const char*, const char*>, 5> kinds{{{"AUDIO_CONTENT_TYPE", "AUDIO"},
                                                                           {"FONT_CONTENT_TYPE", "FONT"},
                                                                           {"IMAGE_CONTENT_TYPE", "IMAGE"},
                                                                           {"TEXT_CONTENT_TYPE", "TEXT"},
                                                                           {"ZADOZUDEV_CONTENT_TYPE", "ZADOZUDEV"}}};
    const std::string type = content ? content->getType() : std::string();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (type != kinds[i].first)
            continue;
        auto& counter = m_defaultNameCounters[i];
        // Stops at the last value, since the increment below would overflow a signed number.
        if (counter == std::numeric_limits<std::int32_t>::max())
            JXV_THROW(BaseException, "No default name left");
        return QString::fromLatin1(kinds[i].second) + QString::number(counter++);
    }
    JXV_THROW(BaseException, "Unknown content type.");
}

void UserContentMigrator2023::executeTasks()
{
    if (!m_legacyGroupSourceFile || !m_legacyGroupSourceFile->exists() || m_legacyGroupSourceDefect) {
        // A run that gets here ends Aborted: with the gate closed, storeLegacyContentBackup()
        // returns at once and deleteLegacyContent() sets the state. The old files stay where they
        // are.
        _eventHistory()->addEvent(std::make_shared<DefectGroupJsonEventDesc>(migratorID()));
        // Nothing was carried over, so nothing may be deleted.
        m_migrationSuccessful = false;
        return;
    }
    const auto groups = m_legacyGroupSource->groups();
    // Files go first, so the contents have been offered to the store by the time
    // adjustCategories() makes references to their paths.
    adjustFiles(groups);
    adjustCategories(groups);
}

void UserContentMigrator2023::adjustFiles(const ContentGroupList& groups)
{
    const QString title = titleText("Adjust files");
    const std::uint64_t contentsTotal = m_contentRefTasks.size();
    const std::uint64_t groupsTotal = groups.size();
    emitProgress(title, 2, 0, contentsTotal, 0, groupsTotal);

    const auto sourceManager = m_contentSourceManager.lock();
    const auto pathFactory = m_pathFactory.lock();
    // Held over the whole loop and freed after it, where a throw from free() tells that the new
    // content data could not be stored.
    const auto blocker = sourceManager ? sourceManager->getPersistenceBlocker() : nullptr;

    std::uint64_t migrated = 0;
    std::uint64_t notMigrated = 0;
    bool defaultNamed = false;
    for (const auto& ref : m_contentRefTasks) {
        const auto path = ref->path();
        try {
            // This case and the next are recorded but leave m_migrationSuccessful alone, so a
            // catalogue entry without a usable file does not hold up the rest; an exception
            // further down does close the gate. A missing file still passes this first test if its
            // folder exists, because canonicalOf() then builds the path from the parent.
            if (!path || !liesInLegacyRoot(path->absolutePath())) {
                // Only the old layout's own files move; a catalogue cannot reach elsewhere.
                _eventHistory()->addEvent(std::make_shared<FileMigrationFailedEventDesc>(migratorID(), path));
                ++notMigrated;
            } else if (!path->exists() || !path->isFile()) {
                _eventHistory()->addEvent(std::make_shared<MissingContentFileEventDesc>(migratorID(), path));
                ++notMigrated;
            } else {
                // Noted before the attempt, so a file that fails below is reported once by the
                // catch block and not a second time by reportUnreferencedData().
                m_handledFiles.insert(canonicalOf(path->absolutePath()));
                if (!sourceManager || !pathFactory)
                    JXV_THROW(BaseException, "No content source manager to take the file");
                const auto legacy = std::dynamic_pointer_cast<IBasicContent>(ref->content());
                bool needsName = false;
                if (!legacy) {
                    // A file the old catalogue does not describe may still be known to the current
                    // store, for instance from an earlier run. The old unresolved path, resolved
                    // by the current factory, is looked up there, and a default name is given just
                    // when neither side knows the file.
                    const auto source = sourceManager->contentSource();
                    const auto known =
                        source ? source->getContentByPath(pathFactory->createPath(path->unresolvedPath())) : nullptr;
                    needsName = known == nullptr;
                }
                // The store reads the file itself; without an old description the file's kind comes
                // from the content factory, so the default name can say what it is.
                std::shared_ptr<IContent> description = legacy;
                if (!description) {
                    const auto factory = m_contentFactory.lock();
                    description = std::make_shared<LegacyContent>(
                        factory ? factory->contentType(path, false) : std::string(), QString());
                }
                const auto created = sourceManager->createContentFromFile(path, description);
                if (!created)
                    JXV_THROW(BaseException, "No content made of '" + path->absolutePath().toStdString() + "'");
                // Named after the creation, because defaultContentName() takes the prefix from the
                // type of the created content. A failed renaming counts as a failed file and
                // closes the gate.
                if (needsName) {
                    const QString name = defaultContentName(created);
                    if (!sourceManager->renameContent(created, name))
                        JXV_THROW(BaseException, "Unable to name the content '" + name.toStdString() + "'");
                    defaultNamed = true;
                }
                ++migrated;
            }
        } catch (...) {
            _eventHistory()->addEvent(std::make_shared<FileMigrationFailedEventDesc>(migratorID(), path));
            m_migrationSuccessful = false;
            ++notMigrated;
        }
        // Failures count as well, so the bar reaches the total even when nothing could be moved.
        emitProgress(title, 2, migrated + notMigrated, contentsTotal, 0, groupsTotal);
    }
    // One event for the whole run, however many contents got a default name.
    if (defaultNamed)
        _eventHistory()->addEvent(std::make_shared<DefectContentJsonEventDesc>(migratorID()));
    Logger::info() << sitePrefix(__LINE__, "executeTasks") << "Successfully migrated " << migrated << " of "
                   << contentsTotal << " content objects";
    // Has to come after the loop, which fills m_handledFiles; called earlier, it would report
    // referenced files as forgotten.
    reportUnreferencedData();

    bool stored = true;
    try {
        if (blocker)
            blocker->free();
    } catch (...) {
        stored = false;
    }
    // The old layout must outlive a catalogue that did not reach the disk, so a failed store
    // closes the gate even when each file went through.
    if (!stored) {
        m_migrationSuccessful = false;
        Logger::info() << sitePrefix(__LINE__, "executeTasks") << "Unable to store migrated content data";
        _eventHistory()->addEvent(std::make_shared<InaccessibleContentJsonEventDesc>());
    }
}

void UserContentMigrator2023::reportUnreferencedData()
{
    // Files no old group names would vanish with the old layout: they are named, and the backup
    // that holds them is kept for good.
    const auto data = m_legacyRootDir->child(QStringLiteral("Data"));
    std::vector<QFileInfo> entries;
    if (data->exists())
        listEntries(data->absolutePath(), entries);
    for (const auto& entry : entries) {
        if (!entry.isFile() || entry.isSymLink())
            continue;
        // Both sides are canonical paths, so a file counts as handled even if the catalogue
        // reached it by another spelling of its path.
        if (m_handledFiles.count(entry.canonicalFilePath()))
            continue;
        // Affects the backup and not the gate: the migration goes on and the old files are
        // deleted, but storeLegacyContentBackup() then does not give the archive to the handler.
        m_backupDisposable = false;
        _eventHistory()->addEvent(std::make_shared<FileMigrationFailedEventDesc>(
            migratorID(), data->child(QDir(data->absolutePath()).relativeFilePath(entry.absoluteFilePath()))));
    }
}

// Finds the next free number behind a name, ignoring case. For Cats_2 the base is Cats; if the
// groups Cats_2 and cats_7 exist, the highest number is 7 and the result Cats_8. If there is just
// a plain Cats, no numbered group matches and the result is Cats_0. The first part of the pattern
// is greedy, so A_1_2 has the base A_1.
QString UserContentMigrator2023::numberedGroupName(const QString& name, const IContentGroupSource& groups)
{
    static const QRegularExpression numbered(QStringLiteral("^(.*)_([0-9]+)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QString base = name;
    if (const auto match = numbered.match(name); match.hasMatch())
        base = match.captured(1);
    // The base comes from the user and may hold characters with a meaning in a pattern, such as
    // the brackets in Fun (old), so it has to be escaped.
    const QRegularExpression candidate(QStringLiteral("^") + QRegularExpression::escape(base) +
                                           QStringLiteral("_([0-9]+)$"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    std::optional<std::uint64_t> highest;
    for (const auto& group : groups.groups()) {
        const auto match = candidate.match(group->name());
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const auto number = match.captured(1).toULongLong(&ok);
        // Digits past 64 bits, or the very highest number, cannot be followed.
        if (!ok || number == std::numeric_limits<std::uint64_t>::max())
            continue;
        highest = highest ? std::max(*highest, std::uint64_t(number)) : std::uint64_t(number);
    }
    // The optional tells no number from number 0: the first gives 0, the second 1. Adding 1 cannot
    // wrap, since the loop has left out the largest number.
    return base + QLatin1Char('_') + QString::number(highest ? *highest + 1 : 0);
}

void UserContentMigrator2023::adjustCategories(const ContentGroupList& groups)
{
    const QString title = titleText("Adjust categories");
    const std::uint64_t contentsTotal = m_contentRefTasks.size();
    const std::uint64_t groupsTotal = groups.size();
    const auto manager = m_userContentManager.lock();
    const auto refFactory = m_contentRefFactory.lock();
    const auto groupFactory = m_contentGroupFactory.lock();
    const auto blocker = manager ? manager->getPersistenceBlocker() : nullptr;
    // Counted before any group is added, so freeAndStore() can tell the failures of this step from
    // older ones.
    const std::size_t eventsBefore = manager && manager->eventHistory() ? manager->eventHistory()->events().size() : 0;
    // A plain pointer into the manager; the strong reference above keeps the manager alive while
    // it is used.
    auto* current = manager ? manager->groupSource() : nullptr;

    std::uint64_t done = 0;
    std::uint64_t failed = 0;
    for (const auto& legacy : groups) {
        try {
            if (!manager || !refFactory || !groupFactory || !current)
                JXV_THROW(BaseException, "No user content manager to take the groups");
            std::string id = legacy->id();
            bool same = false;
            // A group with the same id may be this very one, brought over by a run that failed
            // later. It is left alone if type, name, id, codes and references all agree, so a
            // retry does not add it twice.
            if (const auto existing = current->groupByID(id)) {
                const auto& a = *existing;
                const auto& b = *legacy;
                same = typeid(a) == typeid(b) && existing->name() == legacy->name() && existing->id() == legacy->id() &&
                       existing->descriptor().codes == legacy->descriptor().codes;
                const auto refsA = existing->contentRefs();
                const auto refsB = legacy->contentRefs();
                same = same && refsA.size() == refsB.size();
                // The references must agree in order, too, and are compared by unresolved text,
                // because the resolved paths lie in different layouts. A null reference or path on
                // either side counts as a difference.
                for (std::size_t i = 0; same && i < refsA.size(); ++i) {
                    const auto pa = refsA[i] ? refsA[i]->path() : nullptr;
                    const auto pb = refsB[i] ? refsB[i]->path() : nullptr;
                    same = pa && pb && pa->unresolvedPath() == pb->unresolvedPath();
                }
                // The id belongs to a different group, so the new one must not be created under
                // it.
                if (!same)
                    id.clear();
            }
            if (!same) {
                auto group = groupFactory->createGroup(std::optional<std::string>(id));
                QString name = legacy->name();
                // Groups of the same name are not merged: the incoming one gets a number and the
                // user's existing group stays untouched.
                if (current->groupByName(name))
                    name = numberedGroupName(name, *current);
                group->setName(name);
                ContentRefList refs;
                // Made anew by the current factory: the unresolved text is kept, but it now leads
                // into the current layout. References without a path are dropped, so the new group
                // can be shorter than the old one.
                for (const auto& ref : legacy->contentRefs()) {
                    const auto path = ref ? ref->path() : nullptr;
                    if (path)
                        refs.push_back(refFactory->createContentRef(path->unresolvedPath(), nullptr));
                }
                group->setContentRefs(std::move(refs));
                manager->addGroups({group});
            }
            ++done;
        } catch (...) {
            ++failed;
        }
        emitProgress(title, 3, contentsTotal, contentsTotal, done + failed, groupsTotal);
    }
    Logger::info() << sitePrefix(__LINE__, "executeTasks") << "Successfully migrated " << done << " of " << groupsTotal
                   << " content groups";

    // The failure may come as an exception or just as an event, and both close the gate, so the
    // old group file is kept as long as the new groups are not on disk.
    if (!freeAndStore(manager.get(), blocker, eventsBefore)) {
        m_migrationSuccessful = false;
        Logger::info() << sitePrefix(__LINE__, "executeTasks") << "Unable to store migrated groups";
        _eventHistory()->addEvent(std::make_shared<InaccessibleGroupJsonEventDesc>(migratorID()));
    }
}

// Gives the highest number in use, not how many backups there are. With backups 001 and 004 in the
// folder the result is 4, so the next one becomes 005 and does not meet an existing name.
int UserContentMigrator2023::numberOfPreviousMigrationRuns() const
{
    if (!m_trashDir || !m_trashDir->exists())
        return 0;
    // Base, three or more digits, any one character and the scrambled suffix, ignoring case.
    static const QRegularExpression pattern(QRegularExpression::escape(s_backupBaseName) + QStringLiteral("([0-9]{3,})") +
                                                QStringLiteral(".") +
                                                QRegularExpression::escape(UserContentBackUpEncryptor::SUFFIX) +
                                                QStringLiteral("$"),
                                            QRegularExpression::CaseInsensitiveOption);
    int result = 0;
    for (const auto& entry : QDir(m_trashDir->absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // Cheap test before the pattern: a shorter name cannot hold the base, three digits, one
        // character and the suffix.
        if (entry.size() < s_backupNameLength)
            continue;
        const auto match = pattern.match(entry);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const auto number = match.captured(1).toLongLong(&ok);
        // Larger numbers are passed over, which keeps the value well within an int and the
        // increment in storeLegacyContentBackup() free of overflow.
        if (ok && number <= 999999)
            result = std::max(result, int(number));
    }
    return result;
}

std::unique_ptr<FileEncrypter> UserContentMigrator2023::backupEncrypter() const
{
    return std::make_unique<UserContentBackUpEncryptor>();
}

// Packs the old files, checks the archive, makes the scrambled copy and removes the plain archive,
// in this order. An exception on the way does not leave the method: it is noted, an event is
// recorded and the gate is closed, so deleteLegacyContent() keeps the old files.
void UserContentMigrator2023::storeLegacyContentBackup()
{
    if (!m_migrationSuccessful)
        return;
    // Declared outside the try block so the catch block can remove a half-written archive; still
    // null if the failure came before the name was chosen.
    std::shared_ptr<FileSystem::IPath> archive;
    try {
        const QString title = titleText("Create backup");
        const auto dataDir = m_legacyRootDir->child(QStringLiteral("Data"));
        const auto previewsDir = m_legacyRootDir->child(QStringLiteral("Previews"));
        std::vector<QFileInfo> dataEntries;
        std::vector<QFileInfo> previewEntries;
        if (dataDir->isFolder())
            listEntries(dataDir->absolutePath(), dataEntries);
        if (previewsDir->isFolder())
            listEntries(previewsDir->absolutePath(), previewEntries);
        // All listed entries count, folders and links included. executeLegacyContentDeletion()
        // uses both figures again for its own progress.
        m_legacyDataFileCount = dataEntries.size();
        m_legacyPreviewFileCount = previewEntries.size();
        if (!m_trashDir->exists() && !m_trashDir->createFolder())
            JXV_THROW(BaseException, "Unable to make the folder '" + m_trashDir->absolutePath().toStdString() + "'");

        // Padded to three digits: after 4 earlier runs the number is 005, and after 999 it is
        // 1000, which the search pattern of three or more digits still finds.
        const QString number = QStringLiteral("%1").arg(numberOfPreviousMigrationRuns() + 1, 3, 10, QLatin1Char('0'));
        archive = m_trashDir->child(s_backupBaseName + number + QStringLiteral(".zip"));
        // The 4 stands for the files directly in the root, counted whether they exist or not. Ten
        // entries in Data and five in Previews make a total of 19.
        const std::uint64_t total = m_legacyDataFileCount + m_legacyPreviewFileCount + 4;
        std::uint64_t done = 0;
        emitProgress(title, 4, 0, total, 0, 0);

        // Entry name and size of every packed file, checked once the archive is closed.
        PackedSizes expected;
        const auto packed = FileSystem::writeFile(archive->absolutePath(), [&](QIODevice& device) {
            KZip zip(&device);
            if (!zip.open(QIODevice::WriteOnly))
                JXV_THROW(BaseException, "Unable to write the backup archive");
            // Pictures and sounds are compressed already; storing keeps the backup as fast as a copy.
            zip.setCompression(KZip::NoCompression);
            packRootFiles(zip, *m_legacyRootDir, expected);
            done += 4;
            emitProgress(title, 4, done, total, 0, 0);
            const auto step = [&] { emitProgress(title, 4, ++done, total, 0, 0); };
            if (dataDir->isFolder())
                packFolderEntries(zip, *dataDir, QStringLiteral("Data"), dataEntries, expected, step);
            if (previewsDir->isFolder())
                packFolderEntries(zip, *previewsDir, QStringLiteral("Previews"), previewEntries, expected, step);
            // Closing writes the archive's table of contents, so an error can show up as late as
            // here and the result must be tested.
            if (!zip.close())
                JXV_THROW(BaseException, "Unable to complete the backup archive: " + zip.errorString().toStdString());
            return QString();
        });
        if (!packed)
            JXV_THROW(BaseException, "Unable to complete the backup archive: " + packed.message().toStdString());
        // Runs after writeFile() has returned, because the archive has to be complete on disk
        // before it can be opened again; expected was filled by the callback above.
        checkBackupArchive(archive->absolutePath(), expected);

        const QString encryptTitle = titleText("Encrypt backup");
        emitProgress(encryptTitle, 5, 0, 1, 0, 0);
        // The scrambled copy is read back and must decipher to the archive's very bytes before
        // anything is deleted.
        const auto scrambler = backupEncrypter();
        const auto scrambled =
            scrambler ? scrambler->copyEncryptedAndCheck(archive, m_trashDir, archive->baseName(), true) : nullptr;
        // Covers a missing scrambler as well as a copy that was not made or did not pass its
        // check.
        if (!scrambled)
            JXV_THROW(BaseException, "No scrambled backup written");
        emitProgress(encryptTitle, 5, 1, 1, 0, 0);
        // Skipped when reportUnreferencedData() found files no group names: the handler then does
        // not get to know this backup, which may hold the last copy of them.
        if (m_backupDisposable)
            if (const auto handler = m_disappearingFilesHandler.lock())
                handler->takeFile(scrambled, m_trashDir, 60, 15);
        // Removed after the scrambled copy has been checked. If this fails, the whole backup
        // counts as failed, and the old files stay.
        if (!archive->remove())
            JXV_THROW(BaseException, "Unable to delete the backup-zip");
    } catch (...) {
        noteFailure(currentErrorText());
        _eventHistory()->addEvent(std::make_shared<MigrationBackupCreationFailedEventDesc>(migratorID()));
        m_migrationSuccessful = false;
        // Has its own try block, as the clean-up may throw too; the first failure has been noted
        // by then and must not be replaced by this one.
        try {
            if (archive && archive->exists() && !archive->remove())
                JXV_THROW(BaseException, "Unable to delete the backup-zip");
        } catch (...) {
            Logger::warning() << sitePrefix(__LINE__, "storeLegacyContentBackup") << "Unable to delete the backup-zip";
        }
    }
}

void UserContentMigrator2023::deleteLegacyContent()
{
    // Nothing is thrown here, since the step that closed the gate has already left its events.
    // start() sees Aborted and does not set Finished.
    if (!m_migrationSuccessful) {
        setState(Aborted);
        return;
    }
    // A file may be held just for a moment, so one more attempt follows after the pause. A second
    // failure is not caught here and ends the run as Aborted in start().
    try {
        executeLegacyContentDeletion();
    } catch (...) {
        std::this_thread::sleep_for(std::chrono::milliseconds(s_retryPauseMs));
        executeLegacyContentDeletion();
    }
}

// May run twice in a row, so it has to cope with a tree that is partly gone: what no longer exists
// is passed over, and the progress starts again at 0.
void UserContentMigrator2023::executeLegacyContentDeletion()
{
    const QString title = titleText("Delete obsolete files");
    const std::uint64_t total = m_legacyDataFileCount + m_legacyPreviewFileCount + 4;
    std::uint64_t done = 0;
    emitProgress(title, 6, done, total, 0, 0);
    for (const char* name :
         {"ContentSource.json", "ContentSource.json.blBackup", "GroupSource.json", "GroupSource.json.blBackup"}) {
        const QFileInfo info(m_legacyRootDir->child(QString::fromLatin1(name))->absolutePath());
        // A link whose target is missing is not a file to QFileInfo, so links are asked for
        // separately. Removing one leaves its target alone.
        if (info.isFile() || info.isSymLink())
            QFile::remove(info.absoluteFilePath());
    }
    done += 4;
    emitProgress(title, 6, done, total, 0, 0);

    // Turns an exception into an event and false, so a failure in Data does not keep Previews from
    // being tried. A folder that does not exist gives true, because recursiveDeleteDirectory()
    // returns false for it without throwing.
    const auto deleteFolder = [this](const std::shared_ptr<FileSystem::IPath>& folder) {
        try {
            recursiveDeleteDirectory(folder);
            return true;
        } catch (...) {
            _eventHistory()->addEvent(std::make_shared<FolderDeletionFailedEventDesc>(migratorID(), folder));
            return false;
        }
    };
    const auto dataDir = m_legacyRootDir->child(QStringLiteral("Data"));
    const bool dataOk = deleteFolder(dataDir);
    done += m_legacyDataFileCount;
    emitProgress(title, 6, done, total, 0, 0);
    const auto previewsDir = m_legacyRootDir->child(QStringLiteral("Previews"));
    const bool previewsOk = deleteFolder(previewsDir);
    done += m_legacyPreviewFileCount;
    emitProgress(title, 6, done, total, 0, 0);

    // Looks at what is really left on disk, hidden and system entries included.
    const auto leftOver = [](const std::shared_ptr<FileSystem::IPath>& folder) {
        const QFileInfo info(folder->absolutePath());
        return info.isDir() && !info.isSymLink() && !QDir(info.absoluteFilePath()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    };
    // A failure matters if entries remain in the folder: one that is empty but could not be
    // removed does not cause another attempt. The throw is what makes deleteLegacyContent() try
    // again.
    if ((!dataOk && leftOver(dataDir)) || (!previewsOk && leftOver(previewsDir))) {
        const char* message = "Deleting the legacy content failed at least partially - not all files were deleted";
        Logger::warning() << sitePrefix(__LINE__, "executeLegacyContentDeletion") << "Exception thrown! " << message;
        throw BaseException(message);
    }
    _eventHistory()->addEvent(std::make_shared<CleanedUpObsoleteContentEventDesc>(migratorID()));
}

// A link to a folder is removed like a file, which leaves the folder it points to alone. rmdir
// takes empty folders only, so the contents must be gone before.
bool UserContentMigrator2023::removeEntry(const QFileInfo& entry)
{
    if (entry.isDir() && !entry.isSymLink())
        return QDir().rmdir(entry.absoluteFilePath());
    return QFile::remove(entry.absoluteFilePath());
}

// Works from the bottom up: the entries of a folder are deleted first, then the folder itself.
// False means there was nothing to delete, the place was refused or a single file or link could
// not be removed; a folder that stays behind throws instead.
bool UserContentMigrator2023::recursiveDeleteDirectory(const std::shared_ptr<FileSystem::IPath>& path)
{
    if (!path)
        return false;
    const QFileInfo info(path->absolutePath());
    // exists() follows links and is false for one with a missing target, so such a link would be
    // left behind without the second test.
    if (!info.exists() && !info.isSymLink())
        return false;
    // Asked again at each level and not just at the top, so every single entry is checked to lie
    // below the old root before it is removed.
    if (!liesInLegacyRoot(info.absoluteFilePath()))
        return false;
    if (info.isDir() && !info.isSymLink()) {
        const auto names = QDir(info.absoluteFilePath())
                               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        // The results are not looked at: a file that stays makes the removal of its folder fail,
        // and that throws. If Data/a/x is locked, the removal of a throws, and the entries listed
        // after a are not tried in this attempt.
        for (const auto& name : names)
            recursiveDeleteDirectory(path->child(name));
    }
    const bool removed = removeEntry(info);
    if (!removed && info.isDir() && !info.isSymLink())
        JXV_THROW(BaseException, "Unable to remove the folder '" + info.absoluteFilePath().toStdString() + "'");
    return removed;
}

} // namespace JXV::content::al

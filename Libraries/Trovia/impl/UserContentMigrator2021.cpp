/*
 * Turns the old picture folders that hold supported files into groups of the user's content. The
 * constructor picks the first state and fixes the list of source folders; start() then plans in
 * collectTasks(), which also checks the disk space, hands the categories over in executeTasks()
 * and asks setState() for Finished, which needs the marker file on disk. A failure on that path
 * ends Aborted, from where start() may be called again. Such a retry rebuilds the plan but skips
 * the categories that m_importedCategories already lists.
 */
#include <Trovia/impl/UserContentMigrator2021.h>

#include <Trovia/UserContentMigrationEvents.h>
#include <Trovia/UserContentMigratorException.h>

#include <Core/BaseException.h>
#include <Core/Logger.h>

#include <QCoreApplication>

#include <limits>
#include <string>

namespace JXV::content::al {

// The marker is known by this exact name alone: after a change of the text, a folder marked under
// the old name would be planned and imported again.
const QString UserContentMigrator2021::s_doneFileName = QStringLiteral("Jxv - This folder is no longer used.jxvState");
const QString UserContentMigrator2021::s_myPicturesDirName = QStringLiteral("My Pictures");

namespace {

// The task titles share the translations of the 2023 step.
constexpr const char* kTitleContext = "UserContentMigrator2023";

// The test comes before the addition, since an unsigned sum would wrap to a small number and make
// a huge demand look tiny. With b = 2 and a = max - 1, a exceeds max - 2 and the result is max;
// with b = 1 the sum fits exactly.
std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b)
{
    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    return a > most - b ? most : a + b;
}

// A named location this installation does not know is a folder that does not exist.
std::shared_ptr<FileSystem::IPath> namedPath(const FileSystem::IPathFactory& factory, const QString& text)
{
    try {
        return factory.createPath(text);
    } catch (const BaseException&) {
        return nullptr;
    }
}

} // namespace

UserContentMigrator2021::UserContentMigrator2021(std::shared_ptr<FileSystem::IPathFactory> pathFactory,
                                                 std::shared_ptr<FileSystem::IDiskSpace> diskSpace,
                                                 std::shared_ptr<ILocalization> localization,
                                                 std::shared_ptr<IContentFactory> contentFactory,
                                                 std::shared_ptr<IUserContentManager> userContentManager,
                                                 std::shared_ptr<IPrimaryInstanceChecker> checker)
    : AbstractUserContentMigrator(std::move(diskSpace), std::move(checker), false),
      m_localization(localization), m_contentFactory(contentFactory), m_userContentManager(userContentManager)
{
    if (!pathFactory)
        JXV_THROW(BaseException, "No path factory to find the folders of the migration");
    m_userContentDir = namedPath(*pathFactory, QStringLiteral("$(UserContent)"));
    m_ownPicturesDir = namedPath(*pathFactory, QStringLiteral("$(OwnPictures)"));

    // An unknown location, which gives null, and a missing folder are treated alike.
    // m_userContentDir is not tested here, so targetDir() may return null.
    if (!m_ownPicturesDir || !m_ownPicturesDir->exists()) {
        setState(NotNecessary);
        return;
    }
    // Assigned before setState(Finished) below, because that call looks at m_doneFile and would
    // fall back to Aborted if it were null.
    m_doneFile = m_ownPicturesDir->child(s_doneFileName);
    if (m_doneFile->exists()) {
        setState(Finished);
        return;
    }
    // Only the files directly inside a category folder take part; deeper ones stay where they are.
    for (auto& folder : m_ownPicturesDir->subFolders())
        if (!folder->files().empty())
            m_sourceFolders.push_back(std::move(folder));
    // With nothing to import the state is NotNecessary, not Finished, so no marker is written and
    // the folders are looked at again on the next construction.
    setState(m_sourceFolders.empty() ? NotNecessary : Necessary);
}

void UserContentMigrator2021::start()
{
    Logger::info() << throwSitePrefix(__FILE__, std::to_string(__LINE__), __func__) << "Triggered start of migration #"
                   << migratorID();
    if (state() == Undefined || state() == Running)
        JXV_THROW(BaseException, "Unable to start migration");
    if (state() != Necessary && state() != Aborted)
        return;
    clearFailure();
    try {
        setState(Running);
        checkForAnotherJxvInstance();
        collectTasks();
        executeTasks();
        // May still end Aborted: setState() swaps the state when the marker cannot be written,
        // without throwing for it.
        setState(Finished);
    } catch (...) {
        noteFailure(currentErrorText());
        setState(Aborted);
    }
}

void UserContentMigrator2021::setState(State newState)
{
    if (newState == state())
        return;
    if (newState == Finished) {
        bool written = false;
        try {
            if (m_doneFile && !m_doneFile->exists()) {
                const auto marker = m_doneFile->writeChecked(QByteArrayLiteral("done"));
                if (!marker)
                    noteFailure(marker.message());
            }
            // Existence on disk decides, not the result of the write, so a marker that was there
            // before counts as well.
            written = m_doneFile && m_doneFile->exists();
        } catch (...) {
            written = false;
        }
        if (!written) {
            JXV_WARN("Unable to set 'Done'-file");
            // Without the marker the next start would plan everything again: count the run as failed,
            // so a retry in this session writes only the marker.
            newState = Aborted;
            if (newState == state())
                return;
        }
    }
    AbstractUserContentMigrator::setState(newState);
}

UserContentMigrator2021::PathList UserContentMigrator2021::filterSupportedContentFiles(const PathList& files) const
{
    // A vanished factory must throw. An empty list would make each folder look unsupported, and
    // the run would finish and write the marker without importing anything.
    const auto factory = m_contentFactory.lock();
    if (!factory)
        JXV_THROW(BaseException, "No content factory to tell the supported files");
    PathList supported;
    for (const auto& file : files)
        if (factory->canCreateContent(file, false))
            supported.push_back(file);
    return supported;
}

std::uint64_t UserContentMigrator2021::calcRequiredSpaceInBytes() const
{
    const auto bytesOf = [](const std::shared_ptr<FileSystem::IPath>& file) {
        // A negative size counts as 0; cast directly, -1 would become the largest 64-bit number.
        return static_cast<std::uint64_t>(std::max<std::int64_t>(file->size(), 0));
    };
    std::uint64_t total = 0;
    // A run that has just collected its plan holds the same supported files: no second listing.
    if (m_tasksCollected) {
        for (const auto& [name, files] : m_tasks)
            for (const auto& file : files)
                total = saturatingAdd(total, bytesOf(file));
        return total;
    }
    for (const auto& folder : m_sourceFolders)
        for (const auto& file : filterSupportedContentFiles(folder->files()))
            total = saturatingAdd(total, bytesOf(file));
    return total;
}

std::shared_ptr<IUserContentManager> UserContentMigrator2021::manager() const
{
    auto manager = m_userContentManager.lock();
    if (!manager)
        JXV_THROW(BaseException, "No user content manager to receive the categories");
    return manager;
}

void UserContentMigrator2021::collectTasks()
{
    const QString title = QCoreApplication::translate(kTitleContext, "Identify old content");
    m_tasks.clear();
    // Lowered before the listing starts, so a throw halfway cannot leave a partial plan that
    // calcRequiredSpaceInBytes() takes for the whole.
    m_tasksCollected = false;
    m_fileCount = 0;
    const std::uint64_t folderCount = m_sourceFolders.size();
    progressSignal()->emit(title, 1, 2, 0, 0, 0, folderCount);

    std::uint64_t counted = 0;
    for (const auto& folder : m_sourceFolders) {
        PathList supported = filterSupportedContentFiles(folder->files());
        if (supported.empty())
            continue;
        QString name = folder->name();
        if (name == s_myPicturesDirName) {
            const auto localization = m_localization.lock();
            if (localization)
                name = localization->translate(QStringLiteral("DirectoryBasedCategoryCollector"), s_myPicturesDirName);
        }
        // Folders that end up with the same name share one entry, for example when the translated
        // s_myPicturesDirName equals the name of another folder: their files are joined into one
        // group.
        auto& files = m_tasks[name];
        m_fileCount = saturatingAdd(m_fileCount, supported.size());
        files.insert(files.end(), std::make_move_iterator(supported.begin()), std::make_move_iterator(supported.end()));
        progressSignal()->emit(title, 1, 2, 0, 0, ++counted, folderCount);
    }

    m_tasksCollected = true;

    // Both figures are known while running; an unknown one counts as not enough space.
    const std::uint64_t available = availableSpaceInBytes().value_or(0);
    const std::uint64_t required = requiredSpaceInBytes().value_or(std::numeric_limits<std::uint64_t>::max());
    // Equal figures pass, so 500 free bytes do for 500 required ones. The throw comes before
    // executeTasks(), so this run has not imported anything yet.
    if (available < required) {
        const std::uint64_t demanded = demandedSpaceInBytes().value_or(std::numeric_limits<std::uint64_t>::max());
        _eventHistory()->addEvent(
            std::make_shared<NotEnoughDiskSpaceDetectedEventDesc>(migratorID(), available, demanded, required));
        const std::string message = "Not enough diskspace avaliable to adapt your user images and sounds.";
        Logger::warning() << throwSitePrefix(__FILE__, std::to_string(__LINE__), __func__) << "Exception thrown! "
                          << message;
        UserContentMigratorException exception(message, required, available);
        exception.setSourceLocation(__FILE__, std::to_string(__LINE__), __func__);
        throw exception;
    }
}

void UserContentMigrator2021::executeTasks()
{
    const auto userContentManager = manager();
    const QString title = QCoreApplication::translate(kTitleContext, "Copy content");
    const std::uint64_t groupCount = m_tasks.size();
    progressSignal()->emit(title, 2, 2, 0, m_fileCount, 0, groupCount);

    std::uint64_t contentsDone = 0;
    std::uint64_t groupsDone = 0;
    for (const auto& [name, files] : m_tasks) {
        // A category handed over by an earlier run is skipped but still counted below, so the
        // progress reaches its total.
        if (!m_importedCategories.count(name)) {
            if (files.empty())
                userContentManager->addGroup(name, std::nullopt);
            else
                userContentManager->addContentToGroup(files, name, -1);
            // Recorded after the call has returned: when it throws, the category stays unlisted
            // and the retry hands over all its files again.
            m_importedCategories.insert(name);
        }
        contentsDone = saturatingAdd(contentsDone, files.size());
        ++groupsDone;
        progressSignal()->emit(title, 2, 2, contentsDone, m_fileCount, groupsDone, groupCount);
    }
}

} // namespace JXV::content::al

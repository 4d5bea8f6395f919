#pragma once

#include <Trovia/AbstractUserContentMigrator.h>
#include <Trovia/IUserContentManager.h>
#include <Trovia/TroviaExport.h>

#include <Content/IContentFactory.h>
#include <Content/IContentGroup.h>
#include <Content/IContentRefFactory.h>
#include <Content/IContentSourceManager.h>
#include <Content/ISimpleContentSource.h>
#include <Content/LegacyCatalogueSerializers.h>

#include <Core/FileEncrypter.h>
#include <Core/FileSystem/IArchiveCacheProvider.h>
#include <Core/FileSystem/IDisappearingFilesHandler.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/FileSystem/IPathProvider.h>

#include <QFileInfo>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace JXV::content {
class ContentRefFactory;
} // namespace JXV::content

namespace JXV::content::al {

// The 2023 step ("USER_CONTENT_MIGRATOR_2023"): the user's contents and groups that still lie in
// the older layout beside the user-content folder ("ContentSource.json", "GroupSource.json", "Data",
// "Previews") move into the current store; a scrambled backup of the old files goes to "Trash"
// before they are deleted. The old files are deleted only after every content and group was carried
// over and the backup was read back sound.
class JXV_TROVIA_EXPORT UserContentMigrator2023 : public AbstractUserContentMigrator
{
public:
    static constexpr const char* ID = "USER_CONTENT_MIGRATOR_2023";
    static const QString s_backupBaseName;
    // Length of a recognised backup name: base, three digits, the dot and the scrambled suffix.
    static const int s_backupNameLength;
    // The pause before the deletion's single retry; tests lower it.
    static int s_retryPauseMs;

    // Never throws for what it finds on disk: an unreadable catalogue counts as defect.
    UserContentMigrator2023(std::shared_ptr<FileSystem::IPathFactory> pathFactory,
                            std::shared_ptr<FileSystem::IPathProvider> pathProvider,
                            std::shared_ptr<FileSystem::IDiskSpace> diskSpace,
                            std::shared_ptr<FileSystem::IDisappearingFilesHandler> disappearingFilesHandler,
                            std::shared_ptr<IContentRefFactory> contentRefFactory,
                            std::shared_ptr<IContentFactory> contentFactory,
                            std::shared_ptr<IContentGroupFactory> contentGroupFactory,
                            std::shared_ptr<IUserContentManager> userContentManager,
                            std::shared_ptr<IContentSourceManager> contentSourceManager,
                            std::shared_ptr<IPrimaryInstanceChecker> checker,
                            std::shared_ptr<IContentSourceManager> fallbackContentManager);
    ~UserContentMigrator2023() override;

    int migratorID() const override { return 2023; }
    void start() override;
    std::shared_ptr<FileSystem::IPath> targetDir() const override { return m_targetDir; }
    // Three times the old layout's bytes; saturates, so a sum past 64 bits means "not enough space".
    std::uint64_t calcRequiredSpaceInBytes() const override;

    bool isMigrationNecessary() const;
    // Whether the newest initialisation event of a source's history is the succeeded one; false
    // for a history with neither.
    static bool lastSourceInitializationSucceeded(const EventHistory* history);
    // The next default name of the content's type ("IMAGE1", …); throws for another type.
    QString defaultContentName(const std::shared_ptr<IContent>& content);
    // The free name for name among the groups' names: base, "_" and one more than the highest number.
    static QString numberedGroupName(const QString& name, const IContentGroupSource& groups);
    // The highest run number among the scrambled backups in "Trash"; 0 when none.
    int numberOfPreviousMigrationRuns() const;
    // Removes the file, link or folder and everything below it, only inside the old layout's folder;
    // a link is removed, never followed. Throws when a folder inside could not be removed.
    bool recursiveDeleteDirectory(const std::shared_ptr<FileSystem::IPath>& path);

    // The references task 1 planned (for tests and the host's report).
    std::size_t plannedReferenceCount() const { return m_contentRefTasks.size(); }
    bool migrationSuccessful() const { return m_migrationSuccessful; }

    void collectTasks();
    void executeTasks();
    void storeLegacyContentBackup();
    void deleteLegacyContent();
    void executeLegacyContentDeletion();

protected:
    // Removes one file, link or empty folder; tests replace it to leave entries behind.
    virtual bool removeEntry(const QFileInfo& entry);
    // The backup's scrambler; tests replace it with one whose copies do not restore.
    virtual std::unique_ptr<FileEncrypter> backupEncrypter() const;

private:
    void loadLegacyCatalogues();
    void adjustFiles(const ContentGroupList& groups);
    void adjustCategories(const ContentGroupList& groups);
    bool liesInLegacyRoot(const QString& absolutePath) const;
    void reportUnreferencedData();
    void emitProgress(const QString& title, std::uint64_t step, std::uint64_t contentsDone,
                      std::uint64_t contentsTotal, std::uint64_t groupsDone, std::uint64_t groupsTotal);

    struct ByIdentity
    {
        bool operator()(const std::shared_ptr<IContentRef>& a, const std::shared_ptr<IContentRef>& b) const
        {
            return std::less<const IContentRef*>()(a.get(), b.get());
        }
    };

    std::weak_ptr<FileSystem::IPathFactory> m_pathFactory;
    std::shared_ptr<FileSystem::IArchiveCacheProvider> m_archiveCacheProvider;
    std::weak_ptr<FileSystem::IDisappearingFilesHandler> m_disappearingFilesHandler;
    std::shared_ptr<FileSystem::IPath> m_targetDir;
    std::weak_ptr<IContentRefFactory> m_contentRefFactory;
    std::weak_ptr<IContentFactory> m_contentFactory;
    std::weak_ptr<IContentGroupFactory> m_contentGroupFactory;
    std::weak_ptr<IUserContentManager> m_userContentManager;
    std::weak_ptr<IContentSourceManager> m_contentSourceManager;
    std::set<std::shared_ptr<IContentRef>, ByIdentity> m_contentRefTasks;
    bool m_migrationSuccessful = true;
    std::array<std::int32_t, 5> m_defaultNameCounters{1, 1, 1, 1, 1};
    std::shared_ptr<FileSystem::IPathFactory> m_legacyPathFactory;
    std::shared_ptr<FileSystem::IPathProvider> m_legacyPathProvider;
    std::shared_ptr<ContentRefFactory> m_legacyContentRefFactory;
    std::shared_ptr<FileSystem::IPath> m_legacyRootDir;
    std::shared_ptr<FileSystem::IPath> m_trashDir;
    std::uint64_t m_legacyDataFileCount = 0;
    std::uint64_t m_legacyPreviewFileCount = 0;
    std::shared_ptr<LegacyContentSourceSerializer> m_legacyContentSourceSerializer;
    std::shared_ptr<FileSystem::IPath> m_legacyContentSourceFile;
    std::shared_ptr<ISimpleContentSource> m_legacyContentSource;
    std::shared_ptr<LegacyGroupSourceSerializer> m_legacyGroupSourceSerializer;
    std::shared_ptr<FileSystem::IPath> m_legacyGroupSourceFile;
    bool m_legacyGroupSourceDefect = false;
    std::shared_ptr<IContentGroupSource> m_legacyGroupSource;

    // The old layout's folder as the file system names it, for the containment tests.
    QString m_canonicalLegacyRoot;
    // Files of handled references (canonical), to find "Data" files no group refers to.
    std::set<QString> m_handledFiles;
    // Whether the backup may be handed to the disappearing-files handler.
    bool m_backupDisposable = true;
};

} // namespace JXV::content::al

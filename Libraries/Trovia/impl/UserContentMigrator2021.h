#pragma once

#include <Trovia/AbstractUserContentMigrator.h>
#include <Trovia/IUserContentManager.h>
#include <Trovia/TroviaExport.h>

#include <Content/IContentFactory.h>

#include <Core/FileSystem/IPathFactory.h>
#include <Core/ILocalization.h>

#include <QString>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace JXV::content::al {

// The 2021 step ("USER_CONTENT_MIGRATOR_2021"): each category folder of the former picture folder
// "$(OwnPictures)" becomes a group of the user's own content, and a marker file in the old folder
// then tells every later start that this is done.
class JXV_TROVIA_EXPORT UserContentMigrator2021 : public AbstractUserContentMigrator
{
public:
    static constexpr const char* ID = "USER_CONTENT_MIGRATOR_2021";
    static const QString s_doneFileName;
    static const QString s_myPicturesDirName;

    using PathList = std::vector<std::shared_ptr<FileSystem::IPath>>;

    // Decides the initial state from the folders as they are now; the path factory is used only here.
    UserContentMigrator2021(std::shared_ptr<FileSystem::IPathFactory> pathFactory,
                            std::shared_ptr<FileSystem::IDiskSpace> diskSpace,
                            std::shared_ptr<ILocalization> localization, std::shared_ptr<IContentFactory> contentFactory,
                            std::shared_ptr<IUserContentManager> userContentManager,
                            std::shared_ptr<IPrimaryInstanceChecker> checker);

    int migratorID() const override { return 2021; }
    // Throws only when called in a state that cannot start; a failed run ends Aborted.
    void start() override;
    // Finished writes the marker first; when it cannot be written the step ends Aborted instead.
    void setState(State state) override;

    // The files the content factory accepts, in their order.
    PathList filterSupportedContentFiles(const PathList& files) const;
    std::shared_ptr<FileSystem::IPath> targetDir() const override { return m_userContentDir; }
    // The bytes of the supported files of every category folder.
    std::uint64_t calcRequiredSpaceInBytes() const override;

private:
    void collectTasks();
    void executeTasks();
    std::shared_ptr<IUserContentManager> manager() const;

    std::weak_ptr<ILocalization> m_localization;
    std::weak_ptr<IContentFactory> m_contentFactory;
    std::weak_ptr<IUserContentManager> m_userContentManager;
    std::shared_ptr<FileSystem::IPath> m_userContentDir;
    std::shared_ptr<FileSystem::IPath> m_ownPicturesDir;
    // The category folders that held files at construction; never recomputed.
    PathList m_sourceFolders;
    std::shared_ptr<FileSystem::IPath> m_doneFile;
    std::map<QString, PathList> m_tasks;
    std::uint64_t m_fileCount = 0;
    // Whether m_tasks holds the plan of the current run.
    bool m_tasksCollected = false;
    // Categories a failed run had already handed to the manager: a retry does not import them twice.
    std::set<QString> m_importedCategories;
};

} // namespace JXV::content::al

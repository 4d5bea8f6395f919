#pragma once

#include <Trovia/IAssetPackageManager.h>
#include <Trovia/IContentServerWrapper.h>
#include <Trovia/TroviaExport.h>

#include <Content/ContentManager.h>
#include <Content/IContentFactory.h>

#include <Core/IApplicationConfiguration.h>
#include <Core/IApplicationMemory.h>
#include <Core/ILanguageManager.h>
#include <Core/ILocalization.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace JXV::trovia {

// The content manager of the asset packages: downloads packages and preview packages from the content
// server into "$(AssetPackages)" and "$(AssetPreviewPackages)" (or the folders of the sources it is
// given), names them by product id, keeps a backup while a package is updated and removes packages.
// Always owned through a shared pointer; every call on the GUI thread.
class JXV_TROVIA_EXPORT AssetPackageManager : public virtual IAssetPackageManager,
                            public content::ContentManager,
                            public std::enable_shared_from_this<AssetPackageManager>
{
public:
    // The application-memory list of the full packages whose download has started and not arrived.
    static constexpr const char* DOWNLOAD_QUEUE_KEY = "App.AssetLibrary.Packages.DownloadQueue";
    static constexpr const char* CONTENT_MANAGEMENT_RIGHT = "CONTENT_MANAGEMENT";

    // Posts, when destroyed, the removal of one entry of runningInstallations to the event loop.
    class RunningInstallationsEraseGuard
    {
    public:
        RunningInstallationsEraseGuard(std::weak_ptr<AssetPackageManager> manager, int id)
            : m_manager(std::move(manager)), m_id(id)
        {
        }
        RunningInstallationsEraseGuard(const RunningInstallationsEraseGuard&) = delete;
        RunningInstallationsEraseGuard& operator=(const RunningInstallationsEraseGuard&) = delete;
        ~RunningInstallationsEraseGuard();

    private:
        std::weak_ptr<AssetPackageManager> m_manager;
        int m_id;
    };

    AssetPackageManager(std::shared_ptr<FileSystem::IPathFactory> pathFactory,
                        std::shared_ptr<IApplicationConfiguration> appConfiguration,
                        std::shared_ptr<IApplicationMemory> appMemory,
                        std::shared_ptr<content::ICachingManager> cachingManager,
                        std::shared_ptr<content::IContentFactory> packageFactory,
                        std::shared_ptr<IContentServerWrapper> contentServer,
                        std::shared_ptr<ILanguageManager> languageManager, std::shared_ptr<ILocalization> localization);
    ~AssetPackageManager() override;

    // Sets the sources (a null one, or one of another kind, counts as none), makes sure both folders
    // exist, puts back backups an interrupted update left, then waits for the content server.
    void init(std::shared_ptr<content::IContentSource> packages, std::shared_ptr<content::IContentSource> previews);

    bool isInitialized() const override { return m_initialized; }
    nod::connection connectStateChanged(const std::function<void()>& slot) override;
    void connectToContentServer(bool async) override;
    void setSources(std::shared_ptr<content::LocalFileSystemContentSource> packages,
                    std::shared_ptr<content::LocalFileSystemContentSource> previews) override;
    std::shared_ptr<FileSystem::IAsyncRequest> installAssetPackage(int id, int priority) override;
    std::vector<std::shared_ptr<FileSystem::IAsyncRequest>> installAssetPackages(std::vector<int> ids,
                                                                                  bool force) override;
    std::shared_ptr<FileSystem::IAsyncRequest> uninstallAssetPackage(std::shared_ptr<IAssetPackage> package,
                                                                     bool installPreview) override;
    std::shared_ptr<FileSystem::IAsyncRequest> updateAssetPackage(int id) override;
    nod::connection connectPrePackageAdded(const std::function<void(bool)>& slot) override;
    nod::connection connectPackageAdded(const std::function<void()>& slot) override;
    nod::connection connectPrePackageRemoved(const std::function<void()>& slot) override;
    nod::connection connectPackageRemoved(const std::function<void()>& slot) override;
    void updateAllAssetPackages(bool installMissing) override;
    void updateAllPreviewPackages(bool installMissing) override;
    bool packagesInstalled(std::vector<int> ids) const override;
    bool newestPackageVersionsInstalled(std::vector<int> ids) const override;
    const std::map<int, PackageInfo>& availablePackages() const override;

    // The content manager's hooks.
    std::shared_ptr<FileSystem::IPath> contentDir(const std::shared_ptr<FileSystem::IPath>& path) const override;
    void blobToCopyReceived(const std::shared_ptr<FileSystem::IPath>& path,
                            const std::shared_ptr<QByteArray>& data) override;
    QString contentDestinationFileName(const std::shared_ptr<FileSystem::IPath>& source) const override;
    void aboutToRemoveContent(const std::shared_ptr<FileSystem::IPath>& path) override;

    QString packageFilename(int id, bool preview) const;
    std::shared_ptr<FileSystem::IPath> getTargetPath(int id, bool preview) const;
    std::shared_ptr<FileSystem::IPath> getBackupPath(int id, bool preview) const;
    bool isPackageAccessible(int id, bool preview) const;

    std::shared_ptr<FileSystem::IPath> packagesPath() const { return m_packagesPath; }
    std::shared_ptr<FileSystem::IPath> previewPackagesPath() const { return m_previewPackagesPath; }
    // The ids of the updates whose download is under way.
    std::vector<int> runningInstallationIds() const;

    std::shared_ptr<FileSystem::IAsyncRequest> installPackage(int id, bool preview, int priority);
    std::shared_ptr<FileSystem::IAsyncRequest> updatePackage(const std::shared_ptr<IAssetPackage>& package,
                                                             bool preview);
    void updateAllPackages(bool preview, bool installMissing);
    void installationFinished(int id, FileSystem::IAsyncRequest::RequestState state, bool preview);

private:
    struct RunningInstallation
    {
        std::shared_ptr<FileSystem::IAsyncRequest> request;
        nod::scoped_connection stateChanged;
    };

    void internalInit();
    void checkContentManagementAccess() const;
    // The asset packages among the source's children, in its order.
    static std::vector<std::shared_ptr<IAssetPackage>>
    packagesOf(const std::shared_ptr<content::LocalFileSystemContentSource>& source);
    std::shared_ptr<IContentServerWrapper> server() const;
    // A copy of the package's download into its folder, named for (id, preview) only.
    std::shared_ptr<FileSystem::IAsyncRequest> startDownload(int id, bool preview, int priority);
    void restoreStaleBackups();

    std::weak_ptr<IApplicationConfiguration> m_appConfiguration;
    std::weak_ptr<IApplicationMemory> m_appMemory;
    bool m_initialized = false;
    nod::signal<void()> m_stateChanged;
    nod::signal<void(bool)> m_prePackageAdded;
    nod::signal<void()> m_packageAdded;
    nod::signal<void()> m_prePackageRemoved;
    nod::signal<void()> m_packageRemoved;
    std::weak_ptr<IContentServerWrapper> m_contentServer;
    nod::connection m_availablePackagesChangedConnection;
    std::shared_ptr<FileSystem::IPath> m_packagesPath;
    std::weak_ptr<content::LocalFileSystemContentSource> m_packageSource;
    std::shared_ptr<FileSystem::IPath> m_previewPackagesPath;
    std::weak_ptr<content::LocalFileSystemContentSource> m_previewPackageSource;
    std::weak_ptr<content::ICachingManager> m_cachingManager;
    std::weak_ptr<content::IContentFactory> m_packageFactory;
    std::vector<std::function<void()>> m_delayedCalls;
    std::map<int, RunningInstallation> m_runningInstallations;
    std::weak_ptr<ILanguageManager> m_languageManager;
    std::weak_ptr<ILocalization> m_localization;
    // The (id, preview) of the download being named, while copyContentAsync asks for its name.
    std::optional<std::pair<int, bool>> m_namingDownload;
};

} // namespace JXV::trovia

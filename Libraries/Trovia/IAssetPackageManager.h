// IAssetPackageManager ("ASSET_PACKAGE_MANAGER_ID"), which installs, updates and removes asset packages.
#pragma once

#include <Trovia/IAssetPackage.h>
#include <Trovia/PackageInfo.h>

#include <Content/ContentManager.h>
#include <Content/LocalFileSystemContentSource.h>

#include <Core/FileSystem/IAsyncRequest.h>

#include <nod/nod.hpp>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace JXV::trovia {

// Installs, updates and removes the asset packages the content server offers, and answers whether
// packages are installed and current ("ASSET_PACKAGE_MANAGER_ID").
class IAssetPackageManager : public virtual content::IContentManager
{
public:
    static constexpr const char* ID = "ASSET_PACKAGE_MANAGER_ID";

    ~IAssetPackageManager() override = default;

    // True once the content server's list has been read for the first time.
    virtual bool isInitialized() const = 0;
    virtual nod::connection connectStateChanged(const std::function<void()>& slot) = 0;
    // Waits for the content server's list (asking for it when the server has none yet).
    virtual void connectToContentServer(bool async) = 0;
    // The sources of installed packages and of preview packages; their folders become the manager's.
    virtual void setSources(std::shared_ptr<content::LocalFileSystemContentSource> packages,
                            std::shared_ptr<content::LocalFileSystemContentSource> previews) = 0;
    // The download of a package; empty when nothing was started (yet).
    virtual std::shared_ptr<FileSystem::IAsyncRequest> installAssetPackage(int id, int priority) = 0;
    virtual std::vector<std::shared_ptr<FileSystem::IAsyncRequest>> installAssetPackages(std::vector<int> ids,
                                                                                          bool force) = 0;
    virtual std::shared_ptr<FileSystem::IAsyncRequest> uninstallAssetPackage(std::shared_ptr<IAssetPackage> package,
                                                                             bool installPreview) = 0;
    virtual std::shared_ptr<FileSystem::IAsyncRequest> updateAssetPackage(int id) = 0;
    // true: a preview package.
    virtual nod::connection connectPrePackageAdded(const std::function<void(bool)>& slot) = 0;
    virtual nod::connection connectPackageAdded(const std::function<void()>& slot) = 0;
    virtual nod::connection connectPrePackageRemoved(const std::function<void()>& slot) = 0;
    virtual nod::connection connectPackageRemoved(const std::function<void()>& slot) = 0;
    virtual void updateAllAssetPackages(bool installMissing) = 0;
    virtual void updateAllPreviewPackages(bool installMissing) = 0;
    virtual bool packagesInstalled(std::vector<int> ids) const = 0;
    virtual bool newestPackageVersionsInstalled(std::vector<int> ids) const = 0;
    // The content server's products by id.
    virtual const std::map<int, PackageInfo>& availablePackages() const = 0;
};

} // namespace JXV::trovia

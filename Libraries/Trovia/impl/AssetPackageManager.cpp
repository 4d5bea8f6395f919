/*
 * Installs, updates and removes asset packages, full ones and previews, as files named after their
 * product id in two folders. Until the content server has delivered its package list, requests for
 * work are queued; internalInit() then runs them. An update moves the old file to a backup and
 * starts a download. blobToCopyReceived() stores the new file and drops the backup, while
 * installationFinished() puts the backup back if no new file came. Whether a step worked is mostly
 * judged by which files exist afterwards. Most services are held weakly and looked up at each use.
 */
#include <Trovia/impl/AssetPackageManager.h>

#include <Trovia/impl/AssetPackageFactory.h>
#include <Trovia/impl/PackageFile.h>
#include <Trovia/impl/PackageMetadata.h>
#include <Trovia/impl/PackagePaths.h>

#include <Core/BaseException.h>
#include <Core/Logger.h>

#include <QJsonDocument>
#include <QTimer>

#include <algorithm>
#include <set>

namespace JXV::trovia {

namespace {

const QString kManagedPackageSuffix = QStringLiteral("jxap");
const QString kManagedPreviewSuffix = QStringLiteral("jxap-preview");
// Appended to the complete file name, so the backup of 12.jxap is 12.jxap.tmp in the same folder
// and no longer has a package suffix.
const QString kManagedBackupSuffix = QStringLiteral(".tmp");

// A macro and not a function, so that the line and function in the log are those of the place that
// uses it.
#define TROVIA_INFO(message) \
    (Logger::info() << throwSitePrefix(__FILE__, std::to_string(__LINE__), __func__) << (message))

std::string idText(int id) { return std::to_string(id); }

// The origin of a caught exception: "File.cpp(12): [function]".
std::string originOf(const BaseException& error)
{
    if (error.sourceFile().empty())
        return "<unknown>";
    const std::string& file = error.sourceFile();
    // Accepts both kinds of path separator, since the path comes from the compiler: "a/b/File.cpp"
    // and "a\b\File.cpp" both give "File.cpp". A path without a separator is used whole.
    std::size_t cut = file.find_last_of('/');
    if (cut == std::string::npos)
        cut = file.find_last_of('\\');
    const std::string name = cut == std::string::npos ? file : file.substr(cut + 1);
    return name + "(" + error.sourceLine() + "): [" + error.functionName() + "]";
}

// Throws directly instead of through JXV_THROW and therefore fills in the source location by hand.
// The function and line are those passed by the caller, not those of this helper.
[[noreturn]] void rethrowQuietly(const std::string& message, const char* function, int line)
{
    content::ContentManagementException exception(message);
    exception.setSourceLocation(__FILE__, std::to_string(line), function);
    throw exception;
}

// The product id in a package file's own metadata (package.json, else asset.xml), read without
// making or switching on a package; none when the file holds no readable metadata.
std::optional<int> productIdInMetadata(const std::shared_ptr<FileSystem::IPath>& file)
{
    const auto packageJson = file->child(QStringLiteral("package.json"));
    if (packageJson && packageJson->exists()) {
        const auto bytes = readCapped(packageJson, PackageLimits::MAX_METADATA_BYTES, "contentDestinationFileName");
        const QJsonDocument document = bytes ? QJsonDocument::fromJson(*bytes) : QJsonDocument();
        // Once package.json exists it alone decides, as in AssetPackageFactory; asset.xml is not
        // tried when it fails.
        if (!document.isObject())
            return std::nullopt;
        const QJsonObject root = document.object();
        // The same version limit as in AssetPackageFactory::createContentInternally(). Keep the
        // two in step, or a file could get a name from metadata that the factory refuses to load.
        if (root.contains(QLatin1String("SyntaxVersion")) &&
            Version(root.value(QLatin1String("SyntaxVersion")).toString()) > Version(QStringLiteral("1.0")))
            return std::nullopt;
        return readPackageJson(root).value(IAssetPackage::METADATA_KEY_PRODUCT_UNIQUE_ID).toInt();
    }
    const auto assetXml = file->child(QStringLiteral("asset.xml"));
    if (!assetXml || !assetXml->exists())
        return std::nullopt;
    const auto bytes = readCapped(assetXml, PackageLimits::MAX_METADATA_BYTES, "contentDestinationFileName");
    const auto document = parseAssetXml(bytes ? *bytes : QByteArray(), assetXml->toString(), __FILE__,
                                            "contentDestinationFileName");
    if (!document || document->documentElement().tagName() != QLatin1String("assetPackage"))
        return std::nullopt;
    return readAssetXml(document->documentElement()).value(IAssetPackage::METADATA_KEY_PRODUCT_UNIQUE_ID).toInt();
}

} // namespace

// Removes the entry from the event loop and not at once. installationFinished() can be running
// inside a state signal of the very request that the entry owns, and erasing it there would pull
// request and connection away under the running call. The timer needs an event loop in this
// thread. Only a weak reference is captured, so nothing happens if the manager is gone by then.
AssetPackageManager::RunningInstallationsEraseGuard::~RunningInstallationsEraseGuard()
{
    QTimer::singleShot(0, Qt::PreciseTimer, [manager = m_manager, id = m_id]() {
        if (const auto owner = manager.lock())
            owner->m_runningInstallations.erase(id);
    });
}

AssetPackageManager::AssetPackageManager(std::shared_ptr<FileSystem::IPathFactory> pathFactory,
                                         std::shared_ptr<IApplicationConfiguration> appConfiguration,
                                         std::shared_ptr<IApplicationMemory> appMemory,
                                         std::shared_ptr<content::ICachingManager> cachingManager,
                                         std::shared_ptr<content::IContentFactory> packageFactory,
                                         std::shared_ptr<IContentServerWrapper> contentServer,
                                         std::shared_ptr<ILanguageManager> languageManager,
                                         std::shared_ptr<ILocalization> localization)
    : ContentManager(pathFactory, QStringLiteral("$(AssetPackages)"))
    , m_appConfiguration(appConfiguration)
    , m_appMemory(appMemory)
    , m_contentServer(contentServer)
    , m_cachingManager(cachingManager)
    , m_packageFactory(packageFactory)
    , m_languageManager(languageManager)
    , m_localization(localization)
{
    // Without a path factory both folders stay null until setSources() takes them from the given
    // sources. init() stops with a warning if one is still null, before any code there uses it.
    if (pathFactory) {
        m_packagesPath = pathFactory->createPath(QStringLiteral("$(AssetPackages)"), 0, {});
        m_previewPackagesPath = pathFactory->createPath(QStringLiteral("$(AssetPreviewPackages)"), 0, {});
    }
}

AssetPackageManager::~AssetPackageManager()
{
    // The slot behind this connection captures a bare this, so it must be cut before the members
    // go away.
    m_availablePackagesChangedConnection.disconnect();
    m_runningInstallations.clear();
}

// The order matters. The sources come first because they may replace the folders, and the folders
// must exist before they are searched for backups. The backups are put back before the server is
// connected, because connecting may at once run queued updates that use the same backup names. If
// a folder cannot be had, the method returns without connecting, so later requests stay queued.
void AssetPackageManager::init(std::shared_ptr<content::IContentSource> packages,
                               std::shared_ptr<content::IContentSource> previews)
{
    setSources(std::dynamic_pointer_cast<content::LocalFileSystemContentSource>(packages),
               std::dynamic_pointer_cast<content::LocalFileSystemContentSource>(previews));
    try {
        for (const auto& folder : {m_packagesPath, m_previewPackagesPath}) {
            if (!folder)
                throw BaseException("No package folder");
            if (!folder->exists() && !folder->createFolder())
                throw BaseException("The folder '" + folder->toString().toStdString() + "' could not be created");
        }
    } catch (...) {
        JXV_WARN("Caught and ignored exception during AssetPackageManager::updateAvailablePackageInfo() while ensuring "
                 "all target dirs exist. Check file system permissions / availability of asset and preview path.");
        return;
    }
    restoreStaleBackups();
    connectToContentServer(true);
}

// Looks for backups whose package file is missing, which is what remains when the program ends
// between the move and the arrival of the new file. A backup whose package file exists is left
// alone.
void AssetPackageManager::restoreStaleBackups()
{
    for (const bool preview : {false, true}) {
        const auto folder = preview ? m_previewPackagesPath : m_packagesPath;
        // Either ".jxap.tmp" or ".jxap-preview.tmp". Neither is an ending of the other, so a file
        // of one kind is not mistaken for the other even if both folders were the same.
        const QString ending = QLatin1Char('.') + (preview ? kManagedPreviewSuffix : kManagedPackageSuffix) + kManagedBackupSuffix;
        for (const auto& file : folder->files()) {
            const QString name = file->name();
            if (!name.endsWith(ending))
                continue;
            bool numeric = false;
            const int id = name.left(name.size() - ending.size()).toInt(&numeric, 10);
            // Building the name again from the number accepts only the exact form this class
            // writes. "12.jxap.tmp" passes, while "012.jxap.tmp" also reads as 12 but does not
            // match and is skipped.
            if (!numeric || name != packageFilename(id, preview) + kManagedBackupSuffix)
                continue;
            const auto target = getTargetPath(id, preview);
            if (target->exists())
                continue;
            // An exception from the move is dropped because the existence test below decides the
            // outcome, and one backup that cannot be moved must not stop the others.
            try {
                file->move(target, true);
            } catch (...) {
            }
            if (target->exists()) {
                TROVIA_INFO("The backup of package " + idText(id) + " left by an interrupted update was put back");
                emitContentAddedSignal({target});
            } else {
                JXV_WARN("The backup '" + file->toString().toStdString() + "' could not be put back");
            }
        }
    }
}

nod::connection AssetPackageManager::connectStateChanged(const std::function<void()>& slot)
{
    return m_stateChanged.connect(slot);
}

// The slot gets true for a preview package. It runs when the data of a package has arrived, before
// the file is written, so a failure can still follow.
nod::connection AssetPackageManager::connectPrePackageAdded(const std::function<void(bool)>& slot)
{
    return m_prePackageAdded.connect(slot);
}

nod::connection AssetPackageManager::connectPackageAdded(const std::function<void()>& slot)
{
    return m_packageAdded.connect(slot);
}

// Runs before the file is deleted and is no promise that the removal works. The signal for a
// completed removal is sent only after the file is found to be gone.
nod::connection AssetPackageManager::connectPrePackageRemoved(const std::function<void()>& slot)
{
    return m_prePackageRemoved.connect(slot);
}

nod::connection AssetPackageManager::connectPackageRemoved(const std::function<void()>& slot)
{
    return m_packageRemoved.connect(slot);
}

// Throws instead of returning null, so callers can use the result directly. The returned strong
// pointer keeps the server alive for the length of their call.
std::shared_ptr<IContentServerWrapper> AssetPackageManager::server() const
{
    auto server = m_contentServer.lock();
    if (!server)
        JXV_THROW(BaseException, "The asset package manager has no content server");
    return server;
}

// Source and folder are changed together so that they always point to the same place: a new source
// brings its root path, and taking a source away brings back the default folder. Passing the
// source already in use changes nothing.
void AssetPackageManager::setSources(std::shared_ptr<content::LocalFileSystemContentSource> packages,
                                     std::shared_ptr<content::LocalFileSystemContentSource> previews)
{
    const auto pathFactory = this->pathFactory();
    const auto replace = [&](std::weak_ptr<content::LocalFileSystemContentSource>& stored,
                             const std::shared_ptr<content::LocalFileSystemContentSource>& given,
                             std::shared_ptr<FileSystem::IPath>& folder, const QString& namedPath) {
        const auto current = stored.lock();
        // An expired source counts as null here. Passing null when none is set therefore keeps the
        // folder from the constructor.
        if (current == given)
            return;
        stored = given;
        if (given)
            folder = given->rootPath();
        else if (pathFactory)
            folder = pathFactory->createPath(namedPath, 0, {});
    };
    replace(m_packageSource, packages, m_packagesPath, QStringLiteral("$(AssetPackages)"));
    replace(m_previewPackageSource, previews, m_previewPackagesPath, QStringLiteral("$(AssetPreviewPackages)"));
}

void AssetPackageManager::connectToContentServer(bool async)
{
    if (m_initialized)
        return;
    const auto contentServer = server();
    // The old connection is cut first so that a second call before the list has arrived does not
    // lead to two runs of internalInit() for one change.
    m_availablePackagesChangedConnection.disconnect();
    // Connected before the update is asked for, because the answer may come during that very call
    // when it is not asynchronous. The slot uses a bare this, which the destructor accounts for by
    // disconnecting.
    m_availablePackagesChangedConnection = contentServer->connectAvailablePackagesChanged([this] { internalInit(); });
    if (contentServer->isConnected())
        internalInit();
    else
        contentServer->updateAvailablePackageInfo(async);
}

// Runs on the first package list and again on each later change of it; the queue is then normally
// empty and only the signal is sent.
void AssetPackageManager::internalInit()
{
    // Must be set before the queue is run, because the queued calls test this flag and would
    // otherwise queue themselves again.
    m_initialized = true;
    // Taking the whole queue out first means each call runs once, and a call that adds to
    // m_delayedCalls does not disturb the loop.
    const auto calls = std::exchange(m_delayedCalls, {});
    for (const auto& call : calls) {
        // Nobody waits for the result of a queued call any more, so an exception is logged and the
        // remaining calls still run.
        try {
            if (!call)
                throw std::bad_function_call();
            call();
        } catch (...) {
            JXV_WARN("Caught and ignored exception during AssetPackageManager::updateAvailablePackageInfo() while "
                     "executing delayedCall.");
        }
    }
    m_stateChanged();
}

// The suffix alone selects the folder. A null path or any other suffix leads to the folder for
// full packages.
std::shared_ptr<FileSystem::IPath> AssetPackageManager::contentDir(const std::shared_ptr<FileSystem::IPath>& path) const
{
    return path && path->suffix() == kManagedPreviewSuffix ? m_previewPackagesPath : m_packagesPath;
}

std::vector<std::shared_ptr<IAssetPackage>>
AssetPackageManager::packagesOf(const std::shared_ptr<content::LocalFileSystemContentSource>& source)
{
    std::vector<std::shared_ptr<IAssetPackage>> packages;
    if (!source)
        return packages;
    // Child sources that are not asset packages are left out. The result is a copy that shares the
    // packages, so callers can go on using it while the source changes.
    for (const auto& child : source->childSources())
        if (auto package = std::dynamic_pointer_cast<IAssetPackage>(child))
            packages.push_back(std::move(package));
    return packages;
}

// True only if every id is there, and therefore also true for an empty list. Preview packages do
// not count.
bool AssetPackageManager::packagesInstalled(std::vector<int> ids) const
{
    const auto source = m_packageSource.lock();
    if (!source)
        JXV_THROW(BaseException, "No package source while trying to check if packages are installed.");
    std::set<int> installed;
    for (const auto& package : packagesOf(source))
        installed.insert(package->productID());
    return std::all_of(ids.begin(), ids.end(), [&](int id) { return installed.count(id) != 0; });
}

bool AssetPackageManager::newestPackageVersionsInstalled(std::vector<int> ids) const
{
    const auto source = m_packageSource.lock();
    if (!source)
        JXV_THROW(BaseException, "No package source while trying to check if newest package versions are installed.");
    std::map<int, std::shared_ptr<IAssetPackage>> installed;
    for (const auto& package : packagesOf(source))
        installed[package->productID()] = package;
    const auto& offered = availablePackages();
    bool serverDataMissing = false;
    for (const int id : ids) {
        const auto package = installed.find(id);
        if (package == installed.end())
            return false;
        const auto entry = offered.find(id);
        if (entry == offered.end()) {
            serverDataMissing = true;
            continue;
        }
        if (package->second->version() < entry->second.version)
            return false;
    }
    if (serverDataMissing)
        JXV_WARN("Could not check package versions since server data is missing.");
    return true;
}

// The map belongs to the server object, which this class holds only weakly. Use the reference
// right away and do not store it.
const std::map<int, PackageInfo>& AssetPackageManager::availablePackages() const
{
    return server()->availablePackages();
}

// An id that is not listed gives false instead of an exception. installPackage() and
// updatePackage() rely on this test, since startDownload() looks the id up with at(), which throws
// for an unknown one.
bool AssetPackageManager::isPackageAccessible(int id, bool preview) const
{
    const auto& offered = availablePackages();
    const auto entry = offered.find(id);
    if (entry == offered.end())
        return false;
    // An address the list gave that is not on the server was stored empty: nothing to download.
    const auto& url = preview ? entry->second.previewPackageUrl : entry->second.installUrl;
    return url && !url->unresolvedPath().isEmpty();
}

void AssetPackageManager::checkContentManagementAccess() const
{
    // A configuration that is gone is treated like a missing right, so in doubt nothing is
    // changed.
    const auto configuration = m_appConfiguration.lock();
    if (!configuration || !configuration->hasRight(QString::fromLatin1(CONTENT_MANAGEMENT_RIGHT)))
        JXV_THROW(content::ContentManagementException,
                  "Trying to add, update or remove asset packages without having the right to. This is most probably "
                  "because this is not the only instance of the Velmora. To manipulate the installed asset packages "
                  "please close all Velmora-instances, start a single one and try again.");
}

std::shared_ptr<FileSystem::IAsyncRequest> AssetPackageManager::installAssetPackage(int id, int priority)
{
    return installPackage(id, false, priority);
}

// Ids already installed are skipped unless force is set. Ids that are queued or cannot be
// downloaded give no request and are left out as well, so the result may be shorter than the input
// and its positions do not match the ids.
std::vector<std::shared_ptr<FileSystem::IAsyncRequest>> AssetPackageManager::installAssetPackages(std::vector<int> ids,
                                                                                                   bool force)
{
    std::vector<std::shared_ptr<FileSystem::IAsyncRequest>> requests;
    for (const int id : ids) {
        if (!force && packagesInstalled({id}))
            continue;
        if (auto request = static_cast<IAssetPackageManager&>(*this).installAssetPackage(id, 0))
            requests.push_back(std::move(request));
    }
    return requests;
}

std::shared_ptr<FileSystem::IAsyncRequest> AssetPackageManager::startDownload(int id, bool preview, int priority)
{
    const auto contentServer = server();
    const auto& entry = contentServer->availablePackages().at(id);
    const QString checksum = preview ? entry.previewChecksum : entry.md5hash;
    if (checksum.isEmpty())
        JXV_WARN(std::string(preview ? "Preview-package #" : "Package #") + idText(id) +
                 " is downloaded without a checksum to test it against");
    const auto address = contentServer->downloadUrl(id, preview);
    // Tells contentDestinationFileName() which package is being fetched for as long as
    // copyContentAsync() runs. The local struct clears the note on every way out, also by
    // exception, so that a later copy of an ordinary file is not held to this id.
    m_namingDownload = std::make_pair(id, preview);
    struct ClearNaming
    {
        std::optional<std::pair<int, bool>>& naming;
        ~ClearNaming() { naming.reset(); }
    } clearNaming{m_namingDownload};
    // Previews get the fixed priority -5 whatever the caller asked for.
    return copyContentAsync(address, checksum, preview ? -5 : priority);
}

std::shared_ptr<FileSystem::IAsyncRequest> AssetPackageManager::installPackage(int id, bool preview, int priority)
{
    // Before the server's list is there, nobody can tell whether the id can be downloaded. The
    // call is queued with all its arguments and returns null, so the caller never sees the request
    // made later.
    if (!m_initialized) {
        m_delayedCalls.push_back([this, id, preview, priority] { installPackage(id, preview, priority); });
        return nullptr;
    }
    if (!isPackageAccessible(id, preview))
        return nullptr;
    if (const auto caching = m_cachingManager.lock())
        caching->resetPackage(id);
    // Notes the id of a full package as waiting in the application memory; blobToCopyReceived()
    // takes it out again when the data arrives. Previews are not noted.
    if (!preview)
        if (const auto memory = m_appMemory.lock())
            memory->appendToIntList(QString::fromLatin1(DOWNLOAD_QUEUE_KEY), id, -1, true);
    return startDownload(id, preview, priority);
}

std::shared_ptr<FileSystem::IAsyncRequest> AssetPackageManager::uninstallAssetPackage(std::shared_ptr<IAssetPackage> package,
                                                                                      bool installPreview)
{
    checkContentManagementAccess();
    m_prePackageRemoved();
    if (!package)
        JXV_THROW(BaseException, "No package to uninstall");
    deleteContent(package);
    // The deletion is judged by the file itself. If it is still there the method throws, so
    // neither the preview is fetched nor the removal announced.
    const auto file = packageFileOf(*package);
    if (file && file->exists())
        JXV_THROW(content::ContentManagementException,
                  "The package file '" + file->toString().toStdString() + "' could not be removed");
    const int id = package->productID();
    std::shared_ptr<FileSystem::IAsyncRequest> result;
    // A preview takes the place of the removed package only if the server lists the id and no
    // preview of it is installed yet. The result is null when no download was started.
    if (installPreview && availablePackages().count(id) != 0) {
        const auto previews = packagesOf(m_previewPackageSource.lock());
        const bool previewThere = std::any_of(previews.begin(), previews.end(),
                                              [id](const auto& preview) { return preview->productID() == id; });
        if (!previewThere)
            result = installPackage(id, true, 0);
    }
    m_packageRemoved();
    return result;
}

// Each reason for not updating gets its own exception: no source, not offered, not installed, or
// not older than the offer. With 1.2 installed and 1.2 offered it throws. While the server's list
// is missing the call is queued and returns null, and these checks are made when it runs.
std::shared_ptr<FileSystem::IAsyncRequest> AssetPackageManager::updateAssetPackage(int id)
{
    if (!m_initialized) {
        m_delayedCalls.push_back([this, id] { static_cast<IAssetPackageManager&>(*this).updateAssetPackage(id); });
        return nullptr;
    }
    checkContentManagementAccess();
    const auto source = m_packageSource.lock();
    const std::string what = "Trying to update package #" + idText(id);
    if (!source)
        JXV_THROW(BaseException, what + " but there is no package source.");
    const auto& offered = availablePackages();
    const auto entry = offered.find(id);
    if (entry == offered.end())
        JXV_THROW(BaseException, what + " which was not found at the server.");
    const auto packages = packagesOf(source);
    const auto package = std::find_if(packages.begin(), packages.end(),
                                      [id](const auto& candidate) { return candidate->productID() == id; });
    if (package == packages.end())
        JXV_THROW(BaseException, what + " which was not found in the package source.");
    if (!((*package)->version() < entry->second.version))
        JXV_THROW(BaseException, what + " which is already up-to-date.");
    return updatePackage(*package, false);
}

// Puts the installed file aside, then fetches the new one. From here the backup has two possible
// ends: blobToCopyReceived() deletes it once the new file is there, or installationFinished()
// moves it back. If the program ends in between, restoreStaleBackups() handles it at the next
// init().
std::shared_ptr<FileSystem::IAsyncRequest> AssetPackageManager::updatePackage(const std::shared_ptr<IAssetPackage>& package,
                                                                              bool preview)
{
    const int id = package->productID();
    if (!isPackageAccessible(id, preview))
        return nullptr;
    const auto file = packageFileOf(*package);
    if (file && file->exists()) {
        const auto backup = getBackupPath(id, preview);
        // Sent before the move, so listeners hear of it while the file is still in its place. If
        // the move fails, the added signal below takes the message back.
        emitContentFilesDeletedSignal({file});
        file->move(backup, true);
        // A move that left the package where it was made no backup, whatever lies at the backup path.
        if (!backup->exists() || file->exists()) {
            // The package is still where it was: tell whoever just heard it went.
            if (file->exists())
                emitContentAddedSignal({file});
            JXV_THROW(BaseException, "Could not create backup-file '" + backup->toString().toStdString() +
                                         "' for package-file '" + file->toString().toStdString() +
                                         "'. Update-operation aborted.");
        }
    }
    if (const auto caching = m_cachingManager.lock())
        caching->resetPackage(id);
    if (!preview)
        if (const auto memory = m_appMemory.lock())
            memory->appendToIntList(QString::fromLatin1(DOWNLOAD_QUEUE_KEY), id, -1, true);
    auto request = startDownload(id, preview, 0);
    if (!request)
        return nullptr;
    // The slot holds the manager weakly, so a running download neither keeps it alive nor calls
    // into it after its end.
    const std::weak_ptr<AssetPackageManager> self = weak_from_this();
    RunningInstallation running;
    running.request = request;
    running.stateChanged = request->connectStateChanged([self, id, preview](FileSystem::IAsyncRequest::RequestState state) {
        // Running is the only state that does not end the request; any other one is passed on, and
        // installationFinished() sorts success from failure.
        if (state == FileSystem::IAsyncRequest::Running)
            return;
        if (const auto manager = self.lock())
            manager->installationFinished(id, state, preview);
    });
    // emplace() would leave an existing entry for this id untouched, so the older one has to be
    // erased first for the new request to be kept.
    m_runningInstallations.erase(id);
    m_runningInstallations.emplace(id, std::move(running));
    return request;
}

void AssetPackageManager::updateAllAssetPackages(bool installMissing)
{
    // The right is checked at once even if the work is queued. An exception thrown later from the
    // queue would only be logged and not reach the caller.
    checkContentManagementAccess();
    if (m_initialized)
        updateAllPackages(false, installMissing);
    else
        m_delayedCalls.push_back([this, installMissing] { updateAllPackages(false, installMissing); });
}

void AssetPackageManager::updateAllPreviewPackages(bool installMissing)
{
    checkContentManagementAccess();
    if (m_initialized)
        updateAllPackages(true, installMissing);
    else
        m_delayedCalls.push_back([this, installMissing] { updateAllPackages(true, installMissing); });
}

void AssetPackageManager::updateAllPackages(bool preview, bool installMissing)
{
    const auto source = (preview ? m_previewPackageSource : m_packageSource).lock();
    if (!source)
        JXV_THROW(BaseException, "Trying to update all packages but there is no package source.");
    std::map<int, std::shared_ptr<IAssetPackage>> installed;
    for (const auto& package : packagesOf(source))
        installed[package->productID()] = package;
    // Needed only when missing previews are to be installed: a package that is already there in
    // full needs no preview.
    std::set<int> installedFull;
    if (preview && installMissing)
        for (const auto& package : packagesOf(m_packageSource.lock()))
            installedFull.insert(package->productID());

    // Both lists are filled before any work starts, so no update or download runs while the
    // server's package list is being walked.
    std::vector<std::shared_ptr<IAssetPackage>> updates;
    std::vector<int> installs;
    for (const auto& [id, entry] : availablePackages()) {
        const auto package = installed.find(id);
        if (package != installed.end()) {
            if (package->second->version() < entry.version)
                updates.push_back(package->second);
        } else if (installMissing && !(preview && installedFull.count(id) != 0)) {
            installs.push_back(id);
        }
    }
    TROVIA_INFO("Trying to update " + std::to_string(updates.size()) + " and install " + std::to_string(installs.size()) +
                (preview ? " preview-packages" : " packages"));

    // One failure does not stop the rest; the texts are collected and thrown as one exception at
    // the end. A preview that cannot be updated is the exception to this and is only logged, while
    // failed installs are collected for both kinds.
    std::vector<std::string> failures;
    for (const auto& package : updates) {
        try {
            updatePackage(package, preview);
        } catch (const std::runtime_error& error) {
            if (preview)
                JXV_WARN(std::string("Failed to update preview package: ") + error.what());
            else
                failures.emplace_back(error.what());
        }
    }
    for (const int id : installs) {
        try {
            installPackage(id, preview, 0);
        } catch (const std::runtime_error& error) {
            failures.emplace_back(error.what());
        }
    }
    if (failures.empty())
        return;
    // Numbers the failures from 1 and joins them, so two of them read "1. first  -  2. second".
    std::string message;
    for (std::size_t index = 0; index < failures.size(); ++index) {
        if (index > 0)
            message += "  -  ";
        message += std::to_string(index + 1) + ". " + failures[index];
    }
    JXV_THROW(BaseException, message);
}

// Receives the data of a finished copy and has the base class write it. Id and kind come from the
// destination's name, so 12.jxap-preview is the preview of package 12. Whatever goes wrong inside
// the try block leaves as a ContentManagementException.
void AssetPackageManager::blobToCopyReceived(const std::shared_ptr<FileSystem::IPath>& path,
                                             const std::shared_ptr<QByteArray>& data)
{
    int id = 0;
    bool preview = false;
    bool written = false;
    try {
        if (!path)
            throw BaseException("No destination for a received package");
        id = path->baseName().toInt(nullptr, 10);
        preview = path->suffix() == kManagedPreviewSuffix;
        m_prePackageAdded(preview);
        if (!preview)
            if (const auto memory = m_appMemory.lock())
                memory->removeFromIntList(QString::fromLatin1(DOWNLOAD_QUEUE_KEY), id);
        ContentManager::blobToCopyReceived(path, data);
        // A write that returns without an exception is not taken as proof. Only when the file is
        // there is the backup of the old version deleted, so one usable version remains until
        // then.
        written = path->exists();
        if (written) {
            TROVIA_INFO(std::string(preview ? "Preview-package #" : "Package #") + idText(id) + " successfully installed");
            if (const auto backup = getBackupPath(id, preview); backup->exists())
                backup->remove();
            m_packageAdded();
        } else {
            // Puts the backup back at once instead of waiting for the request to report its end.
            // If that report follows, it finds no backup any more and changes nothing.
            installationFinished(id, FileSystem::IAsyncRequest::Failed, preview);
        }
    } catch (const BaseException& error) {
        if (!preview)
            JXV_THROW(content::ContentManagementException, error.what());
        JXV_WARN(std::string("Failed to write preview package: ") + error.what() + ", " + originOf(error));
        // The failure of a preview has just been logged with its origin, so it is passed on with a
        // plain throw that keeps the original text.
        rethrowQuietly(error.what(), __func__, __LINE__);
    } catch (const std::runtime_error& error) {
        JXV_THROW(content::ContentManagementException, error.what());
    } catch (...) {
        JXV_THROW(content::ContentManagementException, "Unknown exception");
    }
    // A write that left no file is a failed copy, not a success.
    if (!written)
        rethrowQuietly("The package file '" + path->toString().toStdString() + "' was not written", __func__, __LINE__);
}

void AssetPackageManager::installationFinished(int id, FileSystem::IAsyncRequest::RequestState state, bool preview)
{
    // Set up before the first return, so the entry in m_runningInstallations is removed on every
    // way out. For a download without an entry this has no effect.
    std::optional<RunningInstallationsEraseGuard> guard;
    {
        // The manager must be owned by a shared_ptr for this to work. The strong pointer ends with
        // the block, so the guard does not prolong the manager's life.
        const auto self = shared_from_this();
        guard.emplace(self, id);
    }
    const auto target = getTargetPath(id, preview);
    const auto backup = getBackupPath(id, preview);
    // Both conditions are needed: a request may end as Finished without a file having been
    // written, and that counts as a failure here.
    if (state == FileSystem::IAsyncRequest::Finished && target->exists())
        return;
    JXV_WARN("Request for " + std::string(preview ? "preview-package #" : "package #") + idText(id) +
             " was not successful");
    // A first installation has no older version, so there is nothing to put back after the
    // warning.
    if (!backup->exists())
        return;
    try {
        backup->move(target, true);
    } catch (...) {
        JXV_WARN("Recovery of package " + idText(id) + " failed!");
        return;
    }
    // The move is confirmed by looking for the file. The added signal answers the deleted signal
    // that updatePackage() sent when it put the package aside.
    if (target->exists()) {
        emitContentAddedSignal({target});
        TROVIA_INFO("Request for package " + idText(id) + " was not successful - but everything is as before");
    } else {
        JXV_WARN("Recovery of package " + idText(id) + " failed!");
    }
}

void AssetPackageManager::aboutToRemoveContent(const std::shared_ptr<FileSystem::IPath>& path)
{
    // Cached data is kept by product id, which is taken from the file name. A null path or a name
    // that is no number gives 0.
    const int id = path ? path->baseName().toInt(nullptr, 10) : 0;
    if (const auto caching = m_cachingManager.lock())
        caching->resetPackage(id);
}

// The one place where the naming rule is written down: 12 gives "12.jxap", or "12.jxap-preview"
// for a preview. Target and backup paths, the search for old backups and the name check for
// downloads all build on it.
QString AssetPackageManager::packageFilename(int id, bool preview) const
{
    return QString::number(id) + QLatin1Char('.') + (preview ? kManagedPreviewSuffix : kManagedPackageSuffix);
}

std::shared_ptr<FileSystem::IPath> AssetPackageManager::getTargetPath(int id, bool preview) const
{
    return (preview ? m_previewPackagesPath : m_packagesPath)->child(packageFilename(id, preview));
}

// Lies in the same folder as the target, so setting a package aside and putting it back are
// renames within one folder.
std::shared_ptr<FileSystem::IPath> AssetPackageManager::getBackupPath(int id, bool preview) const
{
    return (preview ? m_previewPackagesPath : m_packagesPath)->child(packageFilename(id, preview) + kManagedBackupSuffix);
}

// Finds the file name under which a source is stored, in three ways. A running download must
// already bear the expected name, a file with a number as its base name keeps its name, and any
// other file is named after the product id in its metadata.
QString AssetPackageManager::contentDestinationFileName(const std::shared_ptr<FileSystem::IPath>& source) const
{
    if (!source)
        JXV_THROW(BaseException, "No source to name");
    if (m_namingDownload) {
        // A download is stored only under the name of the id that was asked for.
        const QString expected = packageFilename(m_namingDownload->first, m_namingDownload->second);
        if (source->name() != expected)
            JXV_THROW(BaseException, "Path '" + source->toString().toStdString() + "' is not referencing an asset package");
        return expected;
    }
    bool numeric = false;
    source->baseName().toInt(&numeric, 10);
    if (numeric)
        return source->name();
    const auto factory = m_packageFactory.lock();
    // Tested before any metadata is read, so a file the factory does not accept is reported as no
    // asset package and not as an invalid one.
    if (!factory || !factory->canCreateContent(source, false))
        JXV_THROW(BaseException, "Path '" + source->toString().toStdString() + "' is not referencing an asset package");
    std::optional<int> productId;
    // With the usual factory the id is read straight from the metadata. Creating the content would
    // also register the package's translations and switch it on, just to learn a number. Another
    // factory may read ids in its own way, so there a package is created and asked.
    if (std::dynamic_pointer_cast<AssetPackageFactory>(factory)) {
        productId = productIdInMetadata(source);
    } else if (const auto package = std::dynamic_pointer_cast<IAssetPackage>(
                   factory->createContent(source, nullptr, true, std::string()))) {
        productId = package->productID();
    }
    if (!productId)
        JXV_THROW(BaseException,
                  "Path '" + source->toString().toStdString() + "' is referencing an invalid asset package file");
    // Animals.jxap with the product id 57 becomes 57.jxap. The suffix is kept because contentDir()
    // uses it to tell previews from full packages.
    return QString::number(*productId) + QLatin1Char('.') + source->suffix();
}

// Lists updates only, since plain installations make no entry. Entries are removed through the
// event loop, so an id can still appear shortly after its download has ended.
std::vector<int> AssetPackageManager::runningInstallationIds() const
{
    std::vector<int> ids;
    for (const auto& entry : m_runningInstallations)
        ids.push_back(entry.first);
    return ids;
}

} // namespace JXV::trovia

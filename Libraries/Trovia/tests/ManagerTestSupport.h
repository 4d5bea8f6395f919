/*
 * A test built on ManagerTest calls offer() to put packages on the server, sends the returned
 * products out with setList and then calls start(). That connects the manager's signals to
 * counters and to the two content sources, so a finished download becomes a loaded package and a
 * deleted file leaves its source. Requests progress only while the event loop turns, which the
 * waiting helpers do. Member order matters, because later members are built from earlier ones.
 */
#pragma once
// The package manager end to end: the loopback content server, the real HTTP access, temporary folders
// for "$(AssetPackages)" and "$(AssetPreviewPackages)" read by their two sources, and the part the
// content library plays (a file the manager adds or deletes is loaded into or removed from its source).

#include "FakeContentServer.h"
#include "PackageFilesSupport.h"

#include <Trovia/impl/AssetPackageManager.h>
#include <Trovia/impl/AssetPreviewPackageSource.h>
#include <Trovia/ContentServerWrapper.h>

#include <Core/FileSystem/PathProvider.h>
#include <Core/ApplicationMemory.h>

#include <QCryptographicHash>

namespace JXV::trovia::test {

// Does nothing but note the product ids it is given, in call order and with repeats, for a test to
// compare.
class RecordingCachingManager : public content::ICachingManager, public AbstractRegisteredObject
{
public:
    void resetPackage(int productId) override { reset.push_back(productId); }
    std::vector<int> reset;
};

// Gives 32 lower-case hex digits, the form in which offer() puts checksums into a product.
inline std::string md5Of(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
}

class ManagerTest : public ::testing::Test
{
protected:
    // The server member is already running when this body starts, so its address is known and can
    // go into the configuration. start() builds the wrapper from that configuration later.
    ManagerTest()
    {
        QDir().mkpath(packagesDir());
        QDir().mkpath(previewsDir());
        provider->registerPath(QStringLiteral("AssetPackages"), packagesDir(), {});
        provider->registerPath(QStringLiteral("AssetPreviewPackages"), previewsDir(), {});
        provider->registerPath(QStringLiteral("UserData"), m_dir.path() + QStringLiteral("/user"), {});
        pathFactory = std::make_shared<FileSystem::PathFactory>(provider);
        configuration->setValue(QString::fromLatin1(ContentServerWrapper::SERVER_URL_KEY), server.apiUrl());
    }

    ~ManagerTest() override
    {
        // Downloads still under way end with their manager; let their replies arrive first.
        server.holdList(false);
        server.holdPackages(false);
        // The manager's callbacks capture this fixture, so it is dropped here while the counters
        // and sources they use still exist. The turn of the loop afterwards runs what was posted
        // in the meantime.
        manager.reset();
        turnEventLoop();
    }

    QString packagesDir() const { return m_dir.path() + QStringLiteral("/packages"); }
    QString previewsDir() const { return m_dir.path() + QStringLiteral("/previews"); }
    QString packageFile(const QString& name) const { return packagesDir() + QLatin1Char('/') + name; }
    QString previewFile(const QString& name) const { return previewsDir() + QLatin1Char('/') + name; }

    // A product the server lists and serves under <id>.jxap (and <id>.jxap-preview).
    Product offer(int id, const QString& version, bool preview = false)
    {
        const QByteArray bytes = maker.bytesOf(id, version);
        const std::string name = std::to_string(id) + ".jxap";
        server.setPackage(name, bytes);
        // Fills the first four values of Product; for id 7 the install address ends in
        // /packages/7.jxap. The product is not listed yet: the test has to pass it to setList.
        Product product{id, version.toStdString(), server.packageUrl(QString::fromStdString(name)).toStdString(),
                        md5Of(bytes)};
        if (preview) {
            const QByteArray previewBytes = maker.bytesOf(id, version);
            server.setPackage(name + "-preview", previewBytes);
            product.previewUrl = product.installUrl + "-preview";
            // The checksum belongs to the preview's own bytes, not to those of the main package.
            product.previewChecksum = md5Of(previewBytes);
        }
        // Offering an id again replaces the bytes here and on the server, so a product returned
        // earlier for that id then points at the newer package.
        served[id] = bytes;
        return product;
    }

    // The client, the two sources over the folders as they are now, and the manager built and
    // initialised as the registration does, then handed the sources.
    void start(bool withSources = true)
    {
        // Calling start() again replaces these objects but keeps the memory, the configuration and
        // the counters, which go on from their old values.
        wrapper = std::make_shared<ContentServerWrapper>(pathFactory, access, configuration);
        if (withSources) {
            installed = std::make_shared<content::LocalFileSystemContentSource>(
                QStringLiteral("Installed"), pathOf(packagesDir()), false, true,
                std::vector<std::shared_ptr<content::IContentFactory>>{services.factory},
                std::vector<std::shared_ptr<content::IContentSourcePostProcessor>>{});
            // The preview source is given the installed one, which therefore has to be made first.
            previews = std::make_shared<AssetPreviewPackageSource>(
                QStringLiteral("Previews"), pathOf(previewsDir()), false, true,
                std::vector<std::shared_ptr<content::IContentFactory>>{services.factory},
                std::vector<std::shared_ptr<content::IContentSourcePostProcessor>>{}, installed);
        }
        manager = std::make_shared<AssetPackageManager>(pathFactory, configuration, memory, caching, services.factory,
                                                        wrapper, nullptr, nullptr);
        manager->setHttpAccess(access);
        // The callbacks are connected before init(), so signals sent during initialisation are
        // counted as well.
        manager->connectPrePackageAdded([this](bool preview) { preAdded.push_back(preview); });
        manager->connectPackageAdded([this] { ++added; });
        manager->connectPrePackageRemoved([this] { ++preRemoved; });
        manager->connectPackageRemoved([this] { ++removed; });
        manager->connectContentAdded([this](const content::IContentManager::PathList& files) {
            for (const auto& file : files) {
                // Noted before a source is looked up, so files that no source takes appear in the
                // list too.
                contentAdded.push_back(file->name());
                // There is no source for a foreign suffix, nor for either package suffix when
                // start(false) has left the sources unset.
                if (const auto source = sourceOf(*file))
                    source->loadContent({file});
            }
        });
        manager->connectContentFilesDeleted([this](const content::IContentManager::PathList& files) {
            for (const auto& file : files)
                if (const auto source = sourceOf(*file))
                    source->removeContent({file});
        });
        manager->init(nullptr, nullptr);
        if (withSources) {
            // Both sources are initialised before setSources, so the manager is not handed one
            // that still has to be.
            installed->init();
            previews->init();
            manager->setSources(installed, previews);
        }
    }

    // A failed assertion in a helper ends only the helper; the calling test goes on and reports
    // its own failures.
    void waitForInitialisation() { ASSERT_TRUE(waitUntil([this] { return manager->isInitialized(); })); }

    // The null check comes first because the wait dereferences the request. How the request ended
    // is left for the test to check.
    static void waitForEnd(const std::shared_ptr<FileSystem::IAsyncRequest>& request)
    {
        ASSERT_TRUE(request);
        ASSERT_TRUE(waitUntil([&] { return FileSystem::IAsyncRequest::hasEnded(request->state()); }));
    }

    // Children that are not asset packages fail the cast and are skipped, and the first match is
    // returned. Previews are not searched. It needs start() with sources, because installed is
    // used directly.
    std::shared_ptr<IAssetPackage> installedPackage(int id) const
    {
        for (const auto& child : installed->childSources())
            if (auto package = std::dynamic_pointer_cast<IAssetPackage>(child); package && package->productID() == id)
                return package;
        return nullptr;
    }

    QVariantList downloadQueue() const
    {
        return memory->readValue(QString::fromLatin1(AssetPackageManager::DOWNLOAD_QUEUE_KEY)).toList();
    }

    // A missing file and an empty one both give an empty array; a test that must tell them apart
    // has to check for the file.
    static QByteArray bytesOf(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // Suffixes are compared whole, so 7.jxap-preview is not mistaken for an installed package.
    // Other files give null, which both signal handlers check for.
    std::shared_ptr<content::LocalFileSystemContentSource> sourceOf(const FileSystem::IPath& file) const
    {
        if (file.suffix() == QLatin1String("jxap-preview"))
            return previews;
        if (file.suffix() == QLatin1String("jxap"))
            return installed;
        return nullptr;
    }

    // Declared first and so destroyed last: the folder is removed only after the objects that work
    // in it.
    QTemporaryDir m_dir;
    LogCapture log;
    FakeContentServer server;
    PackageMaker maker;
    PackageServices services;
    std::map<int, QByteArray> served;
    // The path factory holds its provider weakly.
    std::shared_ptr<FileSystem::PathProvider> provider = std::make_shared<FileSystem::PathProvider>();
    std::shared_ptr<FileSystem::IPathFactory> pathFactory;
    // Has to stay above access, which takes its pointer from it, and has to stay a member because
    // it keeps the request factories alive.
    AccessSetUp networking;
    std::shared_ptr<network::HttpAccess> access = networking.access;
    std::shared_ptr<ApplicationConfiguration> configuration = std::make_shared<ApplicationConfiguration>();
    std::shared_ptr<ApplicationMemory> memory = std::make_shared<ApplicationMemory>();
    std::shared_ptr<RecordingCachingManager> caching = std::make_shared<RecordingCachingManager>();
    std::shared_ptr<ContentServerWrapper> wrapper;
    std::shared_ptr<content::LocalFileSystemContentSource> installed;
    std::shared_ptr<AssetPreviewPackageSource> previews;
    std::shared_ptr<AssetPackageManager> manager;
    // The flag carried by each announcement, in order, so a test can tell previews from full
    // packages.
    std::vector<bool> preAdded;
    int added = 0;
    int preRemoved = 0;
    int removed = 0;
    std::vector<QString> contentAdded;
};

} // namespace JXV::trovia::test

/*
 * Runs an asset package manager against a local test server and checks what it downloads, stores,
 * removes and reports. Where a test needs offers or packages on disk, it puts them in place before
 * start(), because the manager reads them while it starts. Once the server's list has arrived,
 * installs and removals go through the manager, and their effects are read from the fixture's
 * counters, the recorded cache resets, the log and the package folders. Downloads end
 * asynchronously, so the tests wait for a request or a counter before they look at the files.
 */
#include "ManagerTestSupport.h"

using namespace JXV;
using namespace JXV::trovia;
using namespace JXV::trovia::test;

namespace {

TEST_F(ManagerTest, AnInstallAskedBeforeTheListRunsOnceItArrives)
{
    server.setList(listOf({offer(12, "1")}));
    // Holding the list keeps the manager uninitialised while the install is asked for. Holding the
    // packages keeps the download unfinished afterwards, so the two stages can be checked apart.
    server.holdList(true);
    server.holdPackages(true);
    start();
    int stateChanges = 0;
    manager->connectStateChanged([&] { ++stateChanges; });
    // False means that nothing started now. The call is still remembered, as the download queue
    // shows once the list is there.
    EXPECT_FALSE(manager->installAssetPackage(12, 0));
    EXPECT_FALSE(manager->isInitialized());

    server.holdList(false);
    waitForInitialisation();
    EXPECT_EQ(stateChanges, 1);
    // The download has started and waits for its bytes.
    EXPECT_EQ(downloadQueue(), QVariantList({12}));
    // The cache entry is reset when the download starts, before any package has been added.
    EXPECT_EQ(caching->reset, std::vector<int>({12}));
    EXPECT_EQ(added, 0);

    server.holdPackages(false);
    ASSERT_TRUE(waitUntil([&] { return added == 1; }));
    // The recorded flag tells a preview from a full package: false here, true where the uninstall
    // test fetches a preview.
    EXPECT_EQ(preAdded, std::vector<bool>({false}));
    EXPECT_TRUE(downloadQueue().isEmpty());
    EXPECT_EQ(bytesOf(packageFile("12.jxap")), served[12]);
    ASSERT_TRUE(installedPackage(12));
    EXPECT_TRUE(manager->packagesInstalled({12}));
    EXPECT_TRUE(logged(log.texts(LogStream::Level::Info), "Package #12 successfully installed"));

    // A later list runs no delayed call again, but tells of the change.
    wrapper->updateAvailablePackageInfo(false);
    EXPECT_EQ(stateChanges, 2);
    EXPECT_EQ(server.count("/packages/12.jxap"), 1u);
}

TEST_F(ManagerTest, InstallsOnlyWhatTheServerOffers)
{
    // Three offers lead away from the server in different ways: another host on the same port, a
    // placeholder folder and a local file. Only 12 has an address on the server itself.
    Product elsewhere = offer(13, "1");
    elsewhere.installUrl = "http://127.0.0.2:" + std::to_string(server.port()) + "/packages/13.jxap";
    Product named = offer(14, "1");
    named.installUrl = "$(UserData)/x.jxap";
    Product local = offer(15, "1");
    local.installUrl = "file:///etc/passwd";
    server.setList(listOf({offer(12, "1"), elsewhere, named, local}));
    start();
    waitForInitialisation();

    // 11 is not in the list at all, while the other three are listed with an address that is
    // refused. Both cases answer false and leave the queue and the cache untouched.
    for (const int id : {11, 13, 14, 15}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(manager->installAssetPackage(id, 0));
    }
    EXPECT_TRUE(downloadQueue().isEmpty());
    EXPECT_TRUE(caching->reset.empty());

    // Forced installs start one download per id; without force an installed package is passed over.
    auto requests = manager->installAssetPackages({12, 12, 11}, true);
    EXPECT_EQ(requests.size(), 2u);
    // A package file is there only after its download has ended, so both requests are awaited
    // before the folder is listed.
    for (const auto& request : requests)
        waitForEnd(request);
    EXPECT_TRUE(manager->installAssetPackages({12}, false).empty());
    EXPECT_EQ(QDir(packagesDir()).entryList(QDir::Files), QStringList({"12.jxap"}));
    EXPECT_TRUE(QDir(m_dir.path() + "/user").entryList(QDir::Files).isEmpty());
}

TEST_F(ManagerTest, ADownloadIsStoredOnlyUnderTheRequestedName)
{
    Product other = offer(12, "1");
    // The address lies on the right server and the file exists there, so the name is all that can
    // be refused: product 12 is stored as 12.jxap, never as 13.jxap.
    other.installUrl = server.packageUrl("13.jxap").toStdString();
    server.setPackage("13.jxap", maker.bytesOf(13, "1"));
    server.setList(listOf({other}));
    start();
    waitForInitialisation();
    try {
        manager->installAssetPackage(12, 0);
        ADD_FAILURE() << "no exception";
    } catch (const BaseException& error) {
        EXPECT_NE(std::string(error.what()).find("' is not referencing an asset package"), std::string::npos);
    }
    // The count of zero shows that the name is checked before anything is requested.
    EXPECT_EQ(server.count("/packages/13.jxap"), 0u);
    EXPECT_TRUE(QDir(packagesDir()).entryList(QDir::Files).isEmpty());
}

TEST_F(ManagerTest, NamesLocalCopiesByProductId)
{
    start(false);
    PackageFolder folder;
    // These names hold no number, so the product id has to come from the metadata inside: id 31
    // turns Basic.jxap into 31.jxap.
    const QString basic = folder.zip("Basic.jxap", {{"asset.xml", assetXmlOf(31, "1")}});
    const QString basicPreview = folder.zip("Basic.jxap-preview", {{"asset.xml", assetXmlOf(31, "1")}});
    const QString broken = folder.zip("Broken.jxap", {{"readme.txt", "no metadata"}});
    const QString notes = folder.path() + "/notes.txt";
    writeFile(notes, "text");
    struct Row
    {
        QString source;
        const char* name;
        const char* error;
    };
    // A name made of digits is kept as it stands, leading zeros and upper-case suffix included,
    // and its file need not exist. Other names are replaced by the id from the metadata, and the
    // preview suffix is kept.
    const std::vector<Row> rows = {
        {folder.path() + "/12.jxap", "12.jxap", nullptr},
        {folder.path() + "/0012.jxap", "0012.jxap", nullptr},
        {folder.path() + "/12.JXAP", "12.JXAP", nullptr},
        {basic, "31.jxap", nullptr},
        {basicPreview, "31.jxap-preview", nullptr},
        {notes, nullptr, "' is not referencing an asset package"},
        {broken, nullptr, "' is referencing an invalid asset package file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source.toStdString());
        const auto source = pathOf(row.source);
        if (row.name) {
            EXPECT_EQ(manager->contentDestinationFileName(source).toStdString(), row.name);
            continue;
        }
        try {
            manager->contentDestinationFileName(source);
            ADD_FAILURE() << "no exception";
        } catch (const BaseException& error) {
            EXPECT_EQ(std::string(error.what()), "Path '" + source->toString().toStdString() + row.error);
        }
    }
    // Naming reads the metadata only: no package was switched on or given its translations.
    EXPECT_TRUE(services.languageManager->registered.isEmpty());

    EXPECT_EQ(manager->packageFilename(12, false), "12.jxap");
    EXPECT_EQ(manager->packageFilename(12, true), "12.jxap-preview");
    EXPECT_EQ(manager->packageFilename(-3, false), "-3.jxap");
    EXPECT_EQ(manager->getTargetPath(12, true)->toString(), previewFile("12.jxap-preview"));
    EXPECT_EQ(manager->getBackupPath(12, false)->toString(), packageFile("12.jxap.tmp"));
    // The suffix alone chooses the folder, and its case counts: 12.JXAP-PREVIEW goes to the
    // packages, not to the previews.
    EXPECT_EQ(manager->contentDir(pathOf("/x/12.jxap-preview"))->toString(), previewsDir());
    for (const char* other : {"/x/12.jxap", "/x/12.JXAP-PREVIEW", "/x/12"})
        EXPECT_EQ(manager->contentDir(pathOf(other))->toString(), packagesDir()) << other;
}

TEST_F(ManagerTest, UninstallsWithTheRightAndFetchesThePreview)
{
    maker.place(packagesDir(), "12.jxap", 12);
    server.setList(listOf({offer(12, "1", true)}));
    start();
    waitForInitialisation();
    const auto package = installedPackage(12);
    ASSERT_TRUE(package);

    configuration->setRight(QString::fromLatin1(AssetPackageManager::CONTENT_MANAGEMENT_RIGHT), false);
    EXPECT_THROW(manager->uninstallAssetPackage(package, true), content::ContentManagementException);
    // The missing right is noticed before any signal is sent or any file is touched.
    EXPECT_EQ(preRemoved + removed, 0);
    EXPECT_TRUE(QFile::exists(packageFile("12.jxap")));

    configuration->setRight(QString::fromLatin1(AssetPackageManager::CONTENT_MANAGEMENT_RIGHT), true);
    const auto request = manager->uninstallAssetPackage(package, true);
    // The removal is complete when the call returns. Only the preview arrives later, through the
    // returned request.
    EXPECT_EQ(preRemoved, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(QFile::exists(packageFile("12.jxap")));
    EXPECT_FALSE(installedPackage(12));
    EXPECT_EQ(caching->reset, std::vector<int>({12, 12}));
    waitForEnd(request);
    EXPECT_TRUE(QFile::exists(previewFile("12.jxap-preview")));
    EXPECT_EQ(preAdded, std::vector<bool>({true}));
    // Previews never enter the download queue.
    EXPECT_TRUE(downloadQueue().isEmpty());
    EXPECT_EQ(previews->childSources().size(), 1u);
}

TEST_F(ManagerTest, AnswersWhetherPackagesAreInstalledAndCurrent)
{
    // Versions compare part by part as numbers. 12 has 1.2 against an offered 1.10 and is
    // outdated, since 2 is less than 10; 13 has 1.2.0, which equals 1.2; 14 is installed but not
    // offered.
    maker.place(packagesDir(), "12.jxap", 12, "1.2");
    maker.place(packagesDir(), "13.jxap", 13, "1.2.0");
    maker.place(packagesDir(), "14.jxap", 14, "1");
    server.setList(listOf({offer(12, "1.10"), offer(13, "1.2")}));
    start(false);
    // Even an empty question throws this early; after the list and the sources are there, the same
    // question is answered with true.
    EXPECT_THROW(manager->packagesInstalled({}), BaseException);
    EXPECT_THROW(manager->newestPackageVersionsInstalled({}), BaseException);
    waitForInitialisation();
    installed = std::make_shared<content::LocalFileSystemContentSource>(
        QStringLiteral("Installed"), pathOf(packagesDir()), false, true,
        std::vector<std::shared_ptr<content::IContentFactory>>{services.factory},
        std::vector<std::shared_ptr<content::IContentSourcePostProcessor>>{});
    installed->init();
    manager->setSources(installed, nullptr);

    EXPECT_TRUE(manager->packagesInstalled({}));
    EXPECT_TRUE(manager->packagesInstalled({12, 13, 14}));
    EXPECT_FALSE(manager->packagesInstalled({12, 15}));
    EXPECT_TRUE(manager->newestPackageVersionsInstalled({}));
    EXPECT_TRUE(manager->newestPackageVersionsInstalled({13}));
    EXPECT_FALSE(manager->newestPackageVersionsInstalled({12}));
    EXPECT_FALSE(manager->newestPackageVersionsInstalled({13, 15}));
    log.clear();
    // Without server data 14 counts as current. It is asked for twice but warned about once.
    EXPECT_TRUE(manager->newestPackageVersionsInstalled({14, 13, 14}));
    const auto warnings = log.warnings();
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& line) { return line.find("server data is missing") != std::string::npos; }),
              1);

    // The same sources again change nothing; none puts the named folder back.
    manager->setSources(installed, nullptr);
    EXPECT_EQ(manager->packagesPath()->toString(), packagesDir());
    manager->setSources(nullptr, nullptr);
    EXPECT_EQ(manager->packagesPath()->unresolvedPath(), "$(AssetPackages)");
}

TEST_F(ManagerTest, WithoutServerTheManagerWaits)
{
    configuration->setValue(QString::fromLatin1(ContentServerWrapper::SERVER_URL_KEY), QString());
    start();
    EXPECT_FALSE(manager->installAssetPackage(12, 0));
    // Gives queued work a chance to run, so that the checks below do not pass merely by coming too
    // early.
    turnEventLoop();
    EXPECT_FALSE(manager->isInitialized());
    EXPECT_TRUE(manager->availablePackages().empty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ManagerTest, PutsBackABackupAnInterruptedUpdateLeft)
{
    // Three cases: a backup without its package, one beside its package, and a preview backup
    // without its preview.
    const QString stale = maker.place(packagesDir(), "12.jxap.tmp", 12);
    maker.place(packagesDir(), "13.jxap.tmp", 13);
    maker.place(packagesDir(), "13.jxap", 13);
    maker.place(previewsDir(), "14.jxap-preview.tmp", 14);
    // Read before start(), which moves the file away.
    const QByteArray bytes = bytesOf(stale);
    start();
    EXPECT_EQ(bytesOf(packageFile("12.jxap")), bytes);
    EXPECT_FALSE(QFile::exists(stale));
    // A backup beside its package stays for the next update to replace.
    EXPECT_TRUE(QFile::exists(packageFile("13.jxap.tmp")));
    EXPECT_TRUE(QFile::exists(previewFile("14.jxap-preview")));
    EXPECT_TRUE(installedPackage(12));
}

TEST_F(ManagerTest, AFailedPreviewWriteEndsAsAFailure)
{
    server.setList(listOf({offer(12, "1", true)}));
    start();
    waitForInitialisation();
    // A folder where the preview file should go: the write fails.
    QDir().mkpath(previewFile("12.jxap-preview/inside"));
    const auto request = manager->installPackage(12, true, 0);
    waitForEnd(request);
    // The request has to end, or the wait would hang, but it must not report success when the file
    // could not be written.
    EXPECT_NE(request->state(), FileSystem::IAsyncRequest::Finished);
    EXPECT_EQ(added, 0);
    EXPECT_TRUE(logged(log.warnings(), "Failed to write preview package: "));
}

TEST_F(ManagerTest, TheEraseOfARunningInstallationFindsTheManagerGone)
{
    start(false);
    manager->installationFinished(5, FileSystem::IAsyncRequest::Failed, false);
    EXPECT_TRUE(logged(log.warnings(), "Request for package #5 was not successful"));
    // Both owners go before the event loop turns, so work left behind by installationFinished
    // meets a manager that no longer exists.
    manager.reset();
    wrapper.reset();
    turnEventLoop();

    // Without shared ownership, nothing happens at all.
    AssetPackageManager alone(pathFactory, configuration, memory, caching, services.factory, wrapper, nullptr, nullptr);
    log.clear();
    // An object on the stack has no shared_ptr owner, so asking it for a shared reference to
    // itself throws. The empty log shows that this happens before the warning is written.
    EXPECT_THROW(alone.installationFinished(5, FileSystem::IAsyncRequest::Failed, false), std::bad_weak_ptr);
    EXPECT_TRUE(log.warnings().empty());
}

} // namespace

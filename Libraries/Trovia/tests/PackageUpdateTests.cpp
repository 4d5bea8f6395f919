/*
 * Checks how the package manager updates, installs and uninstalls packages, using files in a
 * packages folder and a test server. An update moves the installed file to a ".tmp" backup,
 * fetches the new one, then drops the backup or puts it back. The tests place files and set the
 * server's list before start(), wait for initialisation, and only then act. Downloads end later
 * than the call that asks for them, so a test waits for the request or for the added counter.
 * Holding the server's answers freezes a step halfway so that its state can be examined.
 */
#include "ManagerTestSupport.h"

using namespace JXV;
using namespace JXV::trovia;
using namespace JXV::trovia::test;

namespace {

// Package 12 installed at version 2; the server offers version 3.
class UpdateTest : public ManagerTest
{
protected:
    // The package and the list are both in place before start(), so initialisation already finds
    // version 2 installed and the product on offer.
    void startWithUpdate(Product product)
    {
        oldBytes = bytesOf(maker.place(packagesDir(), "12.jxap", 12, "2"));
        server.setList(listOf({product}));
        start();
        waitForInitialisation();
        ASSERT_TRUE(installedPackage(12));
    }

    // The file as first placed. Comparing bytes shows that the old package itself came back, not
    // merely some file of that name.
    QByteArray oldBytes;
};

TEST_F(UpdateTest, ASuccessfulUpdateReplacesThePackageAndDropsTheBackup)
{
    startWithUpdate(offer(12, "3"));
    // Keeps the download from ending, so that the state in between can be checked.
    server.holdPackages(true);
    const auto request = manager->updateAssetPackage(12);
    ASSERT_TRUE(request);
    // While the bytes are on their way, the old package waits as the backup.
    EXPECT_TRUE(QFile::exists(packageFile("12.jxap.tmp")));
    EXPECT_FALSE(QFile::exists(packageFile("12.jxap")));
    // Moving the file to the backup also takes the package out of the installed ones until the
    // update ends.
    EXPECT_FALSE(installedPackage(12));
    EXPECT_EQ(downloadQueue(), QVariantList({12}));
    EXPECT_EQ(manager->runningInstallationIds(), std::vector<int>({12}));

    server.holdPackages(false);
    waitForEnd(request);
    EXPECT_EQ(request->state(), FileSystem::IAsyncRequest::Finished);
    EXPECT_EQ(bytesOf(packageFile("12.jxap")), served[12]);
    EXPECT_FALSE(QFile::exists(packageFile("12.jxap.tmp")));
    ASSERT_TRUE(installedPackage(12));
    EXPECT_EQ(installedPackage(12)->version(), Version("3"));
    EXPECT_TRUE(downloadQueue().isEmpty());
    EXPECT_FALSE(logged(log.warnings(), "was not successful"));
    // The end of the request is not taken as proof that the id has left the running list; the
    // event loop gets a turn first.
    turnEventLoop();
    EXPECT_TRUE(manager->runningInstallationIds().empty());
}

// Whether the download is missing, its checksum is wrong or a hook refuses it, the result must be
// the same: old file back, no backup left, version 2 installed.
TEST_F(UpdateTest, AFailedUpdatePutsTheOldPackageBack)
{
    struct Row
    {
        const char* label;
        // Takes the product by reference, so a row can alter the offer before it goes into the
        // server's list.
        std::function<void(Product&)> spoil;
    };
    const std::vector<Row> rows = {
        {"not found (404)", [this](Product&) { server.removePackage("12.jxap"); }},
        {"MD5 mismatch", [](Product& product) { product.md5hash = std::string(32, '0'); }},
        {"a hook throws",
         [this](Product&) { manager->connectPrePackageAdded([](bool) { throw std::logic_error("refused"); }); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Product product = offer(12, "3");
        // The hook is spoilt after start(); the others before the list is read.
        if (std::string(row.label) != "a hook throws")
            row.spoil(product);
        startWithUpdate(product);
        // This row connects to the manager, which exists only once start() has run; the round
        // before ended with manager.reset().
        if (std::string(row.label) == "a hook throws")
            row.spoil(product);
        // Drops what start-up recorded, so the checks below see only what the update caused.
        contentAdded.clear();
        log.clear();

        const auto request = manager->updateAssetPackage(12);
        waitForEnd(request);
        EXPECT_NE(request->state(), FileSystem::IAsyncRequest::Finished);
        EXPECT_EQ(bytesOf(packageFile("12.jxap")), oldBytes);
        EXPECT_FALSE(QFile::exists(packageFile("12.jxap.tmp")));
        // Putting the old file back is announced as added content, although the added counter
        // below stays at 0.
        EXPECT_NE(std::find(contentAdded.begin(), contentAdded.end(), "12.jxap"), contentAdded.end());
        EXPECT_TRUE(logged(log.warnings(), "Request for package #12 was not successful"));
        EXPECT_TRUE(logged(log.texts(LogStream::Level::Info),
                           "Request for package 12 was not successful - but everything is as before"));
        ASSERT_TRUE(installedPackage(12));
        EXPECT_EQ(installedPackage(12)->version(), Version("2"));
        EXPECT_EQ(added, 0);
        turnEventLoop();
        EXPECT_TRUE(manager->runningInstallationIds().empty());

        // The next round must start afresh. The manager goes first, then its file and the stored
        // download queue, which would otherwise outlast it.
        manager.reset();
        QFile::remove(packageFile("12.jxap"));
        memory->removeValue(QString::fromLatin1(AssetPackageManager::DOWNLOAD_QUEUE_KEY));
    }
}

// Each refusal is thrown by the call itself, before the package is moved to a backup or an id
// enters the download queue.
TEST_F(UpdateTest, RefusesUpdatesThatCannotRun)
{
    struct Row
    {
        const char* label;
        std::vector<Product> list;
        bool withSources;
        int id;
        const char* message;
    };
    const std::vector<Row> rows = {
        {"up to date", {offer(12, "2")}, true, 12, "Trying to update package #12 which is already up-to-date."},
        {"not at the server", {offer(13, "3")}, true, 12,
         "Trying to update package #12 which was not found at the server."},
        {"not installed", {offer(13, "3")}, true, 13,
         "Trying to update package #13 which was not found in the package source."},
        {"no package source", {offer(12, "3")}, false, 12,
         "Trying to update package #12 but there is no package source."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        maker.place(packagesDir(), "12.jxap", 12, "2");
        server.setList(listOf(row.list));
        start(row.withSources);
        waitForInitialisation();
        try {
            manager->updateAssetPackage(row.id);
            // Reached only if the call returns normally.
            ADD_FAILURE() << "no exception";
        } catch (const BaseException& error) {
            EXPECT_STREQ(error.what(), row.message);
        }
        EXPECT_TRUE(QFile::exists(packageFile("12.jxap")));
        EXPECT_FALSE(QFile::exists(packageFile("12.jxap.tmp")));
        EXPECT_TRUE(downloadQueue().isEmpty());
        manager.reset();
    }
}

// With the list held back, the manager cannot yet tell whether an update exists. It returns a null
// request instead of throwing and carries out the update once the list arrives.
TEST_F(UpdateTest, UpdatesAskedBeforeTheListWaitForIt)
{
    maker.place(packagesDir(), "12.jxap", 12, "2");
    server.setList(listOf({offer(12, "3")}));
    server.holdList(true);
    start();
    EXPECT_FALSE(manager->updateAssetPackage(12));
    EXPECT_TRUE(QFile::exists(packageFile("12.jxap")));
    server.holdList(false);
    waitForInitialisation();
    // There is no request to wait for, so the counter has to show the end.
    ASSERT_TRUE(waitUntil([&] { return added == 1; }));
    EXPECT_EQ(bytesOf(packageFile("12.jxap")), served[12]);
}

// Package 12 goes from 1.2 to 1.10 because 10 is greater than 2, though as text "1.10" sorts
// before "1.2". Package 13 has 1.2.0 and is offered 1.2, which is not newer. Package 14 is not on
// offer.
TEST_F(UpdateTest, UpdateAllComparesVersionsByTheirParts)
{
    maker.place(packagesDir(), "12.jxap", 12, "1.2");
    maker.place(packagesDir(), "13.jxap", 13, "1.2.0");
    maker.place(packagesDir(), "14.jxap", 14, "5");
    server.setList(listOf({offer(12, "1.10"), offer(13, "1.2")}));
    start();
    waitForInitialisation();
    server.holdPackages(true);
    manager->updateAllAssetPackages(false);
    EXPECT_TRUE(logged(log.texts(LogStream::Level::Info), "Trying to update 1 and install 0 packages"));
    EXPECT_EQ(manager->runningInstallationIds(), std::vector<int>({12}));
    EXPECT_TRUE(QFile::exists(packageFile("12.jxap.tmp")));
    EXPECT_TRUE(QFile::exists(packageFile("13.jxap")));
    // Asked for singly, 13 is refused as well, so both ways of updating agree on the comparison;
    // 14 is refused because the server does not list it.
    EXPECT_THROW(manager->updateAssetPackage(13), BaseException);
    EXPECT_THROW(manager->updateAssetPackage(14), BaseException);
    server.holdPackages(false);
    ASSERT_TRUE(waitUntil([&] { return added == 1; }));
}

// One failing install does not stop the rest: the errors are gathered, numbered, joined and thrown
// together after all three were tried.
TEST_F(UpdateTest, UpdateAllReportsEveryFailureInOneMessage)
{
    // Two offered packages whose download names another file: their installs fail.
    Product a = offer(21, "1");
    a.installUrl = server.packageUrl("a.jxap").toStdString();
    Product b = offer(22, "1");
    b.installUrl = server.packageUrl("b.jxap").toStdString();
    server.setList(listOf({a, b, offer(23, "1")}));
    start();
    waitForInitialisation();
    try {
        manager->updateAllAssetPackages(true);
        ADD_FAILURE() << "no exception";
    } catch (const BaseException& error) {
        // Built with the same conversion from URL to path, so the expected text holds whatever
        // address the server has.
        const std::string first = "Path '" + pathOf(server.packageUrl("a.jxap"))->toString().toStdString() +
                                  "' is not referencing an asset package";
        const std::string second = "Path '" + pathOf(server.packageUrl("b.jxap"))->toString().toStdString() +
                                   "' is not referencing an asset package";
        EXPECT_EQ(std::string(error.what()), "1. " + first + "  -  2. " + second);
    }
    // The number counts attempts, so the two that fail are included.
    EXPECT_TRUE(logged(log.texts(LogStream::Level::Info), "Trying to update 0 and install 3 packages"));
    // The good one still came.
    ASSERT_TRUE(waitUntil([&] { return added == 1; }));
    EXPECT_TRUE(QFile::exists(packageFile("23.jxap")));

    // Without the right, nothing is tried.
    configuration->setRight(QString::fromLatin1(AssetPackageManager::CONTENT_MANAGEMENT_RIGHT), false);
    // Here the type of the exception matters: the missing right is reported for packages and
    // previews alike.
    EXPECT_THROW(manager->updateAllAssetPackages(true), content::ContentManagementException);
    EXPECT_THROW(manager->updateAllPreviewPackages(true), content::ContentManagementException);
}

// Both products are previews, but 12 already has its full package on disk, so only 13 is fetched.
TEST_F(UpdateTest, PreviewUpdateAllSkipsProductsWhosePackageIsInstalled)
{
    maker.place(packagesDir(), "12.jxap", 12, "1");
    server.setList(listOf({offer(12, "1", true), offer(13, "1", true)}));
    start();
    waitForInitialisation();
    manager->updateAllPreviewPackages(true);
    EXPECT_TRUE(logged(log.texts(LogStream::Level::Info), "Trying to update 0 and install 1 preview-packages"));
    ASSERT_TRUE(waitUntil([&] { return added == 1; }));
    EXPECT_TRUE(QFile::exists(previewFile("13.jxap-preview")));
    EXPECT_FALSE(QFile::exists(previewFile("12.jxap-preview")));
}

} // namespace

namespace {

// Package 12 is not installed here; only a leftover backup exists. The listener deletes the new
// file during its announcement, the manager finds nothing there, fails the request and moves the
// backup into place.
TEST_F(UpdateTest, AWriteThatLeftNoFileFailsAndPutsAStaleBackupBack)
{
    server.setList(listOf({offer(12, "3")}));
    start();
    waitForInitialisation();
    // Placed after initialisation, so the manager first meets it during the install.
    const QString stale = maker.place(packagesDir(), "12.jxap.tmp", 12, "2");
    const QByteArray staleBytes = bytesOf(stale);
    // Whoever hears of the new file first takes it away again, once.
    bool taken = false;
    manager->connectContentAdded([&](const content::IContentManager::PathList& files) {
        if (!taken && files.size() == 1 && files[0]->name() == "12.jxap") {
            // Set before the removal, so the restored backup, announced under the same name, is
            // left alone.
            taken = true;
            QFile::remove(files[0]->toString());
        }
    });
    contentAdded.clear();
    const auto request = manager->installAssetPackage(12, 0);
    waitForEnd(request);
    EXPECT_NE(request->state(), FileSystem::IAsyncRequest::Finished);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(bytesOf(packageFile("12.jxap")), staleBytes);
    EXPECT_FALSE(QFile::exists(stale));
    // Once for the downloaded file and once for the restored backup.
    EXPECT_EQ(std::count(contentAdded.begin(), contentAdded.end(), QString("12.jxap")), 2);
    EXPECT_TRUE(logged(log.warnings(), "Request for package #12 was not successful"));
}

// The listener writes the file back while its deletion is being announced, so the manager still
// finds it and throws. The removal was announced beforehand, hence preRemoved is 1, but it never
// counts as done and removed stays 0.
TEST_F(UpdateTest, AnUninstallThatLeavesTheFileFails)
{
    maker.place(packagesDir(), "12.jxap", 12, "2");
    server.setList(listOf({offer(12, "2")}));
    start();
    waitForInitialisation();
    const QString file = packageFile("12.jxap");
    const QByteArray bytes = bytesOf(file);
    // The file comes back as soon as it is gone.
    manager->connectContentFilesDeleted([&](const content::IContentManager::PathList&) { writeFile(file, bytes); });
    EXPECT_THROW(manager->uninstallAssetPackage(installedPackage(12), false), content::ContentManagementException);
    EXPECT_EQ(preRemoved, 1);
    EXPECT_EQ(removed, 0);
    EXPECT_TRUE(QFile::exists(file));
}

} // namespace

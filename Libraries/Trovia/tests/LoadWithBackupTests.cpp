/*
 * Loading a file that has a backup copy beside it is exercised here through FileUtils::load. The
 * file's own text steers the outcome: readCatalogue and isGood accept, refuse or throw according
 * to it, so a test picks its path by the word it writes. The fixture keeps both files in a
 * temporary folder, counts the loader's runs and captures the warnings. The tests then compare the
 * returned object, the bytes on disk and the logged messages.
 */
#include "TroviaTestSupport.h"

#include <Core/FileUtils.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace JXV::trovia::test {
namespace {

using FileSystem::IPath;
using Catalogue = QByteArray;

// The loader is a free function without access to the fixture, so its count lives in a static.
// That outlives the single test, which is why SetUp sets it back to zero.
int& loaderCalls()
{
    static int calls = 0;
    return calls;
}

// The file's bytes; "throw" makes the loader throw, "test-throw" the test. Only texts beginning
// with "good" pass the test.
std::shared_ptr<Catalogue> readCatalogue(const std::shared_ptr<IPath>& file)
{
    ++loaderCalls();
    // A file that cannot be read and one that says "throw" end in the same exception. The check
    // for a missing result comes first because the comparison dereferences it.
    const auto bytes = file->readAll();
    if (!bytes || *bytes == "throw")
        throw BaseException("unreadable");
    return std::make_shared<Catalogue>(*bytes);
}
bool isGood(const std::shared_ptr<Catalogue>& catalogue)
{
    // Both conditions test the pointer before the text, so a null catalogue is refused without
    // being dereferenced and without an exception.
    if (catalogue && *catalogue == "test-throw")
        throw BaseException("untestable");
    return catalogue && catalogue->startsWith("good");
}

class LoadWithBackup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(dir.isValid());
        loaderCalls() = 0;
    }

    QString file() const { return dir.filePath("GroupSource.json"); }
    QString backup() const { return dir.filePath("GroupSource.json.blBackup"); }
    // The tests go through here with the same loader and the same check, except the one about the
    // root folder, which calls FileUtils::load with its own.
    std::shared_ptr<Catalogue> load() { return FileUtils::load<Catalogue>(pathOf(file()), readCatalogue, isGood); }
    // A file that cannot be opened gives a marker text instead of an empty array, so a missing
    // backup cannot pass for an empty one.
    static QByteArray contentOf(const QString& name)
    {
        QFile in(name);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }
    // The warnings' messages, each checked to carry the helper's location prefix.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> result;
        for (const auto& warning : log.warnings()) {
            const std::string prefix = "Libraries/Trovia/../Core/FileUtils(";
            // Searching backwards from position 0 can match only at the very start, so the result
            // is 0 exactly when the warning begins with the prefix.
            EXPECT_EQ(warning.rfind(prefix, 0), 0u) << warning;
            // The message proper follows the first closing bracket and blank, hence the step of 2.
            // A warning without them is kept whole, so the comparison in the test shows it in
            // full.
            const auto end = warning.find("] ");
            EXPECT_NE(end, std::string::npos) << warning;
            result.push_back(end == std::string::npos ? warning : warning.substr(end + 2));
        }
        return result;
    }
    std::string text(const QString& path) const { return path.toStdString(); }

    QTemporaryDir dir;
    LogCapture log;
};

TEST_F(LoadWithBackup, AGoodLoadRefreshesTheBackupByteForByte)
{
    writeFile(file(), "good 1");
    auto loaded = load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, "good 1");
    EXPECT_EQ(contentOf(backup()), "good 1");

    const QByteArray binary("good 2 \0\xff", 8);
    writeFile(file(), binary);
    loaded = load();
    ASSERT_TRUE(loaded);
    // The second good load has to overwrite the backup of the first. The arrays are compared by
    // length and content, so the zero byte counts too.
    EXPECT_EQ(contentOf(backup()), binary);
    EXPECT_EQ(FileUtils::backupFilePath(pathOf(file()))->toString(), backup());
    // Two loads, two runs of the loader: refreshing the backup does not load the file again.
    EXPECT_EQ(loaderCalls(), 2);
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(LoadWithBackup, AFailedLoadFallsBackToTheBackupUntestedAndKeepsTheDamagedFile)
{
    const struct
    {
        const char* file;
        const char* backup;
    } rows[] = {
        {"bad", "good old"},        // the test refuses
        {"throw", "good old"},      // the loader throws
        {"test-throw", "good old"}, // the test throws
        {"bad", "bad as well"},     // the backup's object is returned even though it would fail
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file + std::string(" / ") + row.backup);
        writeFile(file(), row.file);
        writeFile(backup(), row.backup);
        // The rows share one log, and the full list of messages is compared below, so the warnings
        // of the previous row have to go.
        log.clear();
        const auto loaded = load();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(*loaded, row.backup);
        // Falling back must leave both files alone: the original is not repaired, and its bad
        // content is not copied over the backup.
        EXPECT_EQ(contentOf(file()), row.file);
        EXPECT_EQ(contentOf(backup()), row.backup);
        EXPECT_EQ(messages(), (std::vector<std::string>{
                                  "Could not load '" + text(file()) + "'.",
                                  "Attempting to load the backup file '" + text(backup()) + "'",
                                  "Loading of the backup successful. Subsequent modifications of the file will "
                                  "overwrite the corrupted original. Original: "
                                      + text(file()) + "'. Backup: '" + text(backup()) + "'.'",
                              }));
    }
}

// With nothing to fall back to, the caller gets whatever the loader made: null only if the loader
// threw, otherwise an object that did not pass the test.
TEST_F(LoadWithBackup, WithoutABackupTheFailedResultIsReturned)
{
    const struct
    {
        const char* file;
        bool empty;
    } rows[] = {
        {"throw", true},       // the loader made nothing
        {"bad", false},        // the loader's object, refused
        {"test-throw", false}, // the loader's object, untestable
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        writeFile(file(), row.file);
        log.clear();
        const auto loaded = load();
        // Compares two truth values: for "throw" the result is null and empty is true, for "bad"
        // both sides are false.
        EXPECT_EQ(loaded == nullptr, row.empty);
        if (loaded) {
            EXPECT_EQ(*loaded, row.file);
        }
        // A refused load must not create a backup. The next row also depends on there being none.
        EXPECT_FALSE(QFile::exists(backup()));
        EXPECT_EQ(messages(), (std::vector<std::string>{"Could not load '" + text(file()) + "'.",
                                                        "The backup file '" + text(backup()) + "' does not exist."}));
    }
    // A missing file is a failed load like any other.
    QFile::remove(file());
    log.clear();
    EXPECT_FALSE(load());
    // The same pair as in the rows: the failed load and the missing backup.
    EXPECT_EQ(messages().size(), 2u);
}

// The original is refused, so the loader runs on the backup and throws there. An exception from
// the original is turned into a warning; one from the backup reaches the caller.
TEST_F(LoadWithBackup, ABackupThatCannotBeLoadedThrowsToTheCaller)
{
    writeFile(file(), "bad");
    writeFile(backup(), "throw");
    EXPECT_THROW(load(), BaseException);
}

TEST_F(LoadWithBackup, ABackupThatCannotBeWrittenKeepsTheGoodLoad)
{
    writeFile(file(), "good");
    // The backup's place is a link into a folder that does not exist: no copy can be written there.
    ASSERT_TRUE(QFile::link(dir.filePath("missing-folder/backup"), backup()));
    const auto loaded = load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, "good");
    // One warning about the copy and none about loading: a failed backup does not turn a good load
    // into a failed one.
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"Could not save back-up of '" + text(file()) + "' to '" + text(backup())}));
}

TEST_F(LoadWithBackup, AFileWithoutParentGetsNoBackupPath)
{
    // The root folder is its own parent: a good load writes no backup, a failed one tries none.
    const auto root = pathOf("/");
    // This loader does not touch its path, so a folder can be passed where a file is expected.
    const auto fixed = [](const std::shared_ptr<IPath>&) { return std::make_shared<Catalogue>("good"); };
    const auto loaded = FileUtils::load<Catalogue>(root, fixed, isGood);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Unable to create backupFile for '/'"}));

    log.clear();
    // Each object is refused here, and without a backup path the refused object still comes back,
    // as in the test without a backup.
    const auto refused = FileUtils::load<Catalogue>(root, fixed, [](const std::shared_ptr<Catalogue>&) { return false; });
    ASSERT_TRUE(refused);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Could not load '/'.", "Unable to create backupFile for '/'"}));

    log.clear();
    // A null path gives null silently, whereas the root folder is reported with a warning.
    EXPECT_FALSE(FileUtils::backupFilePath(nullptr));
    EXPECT_TRUE(messages().empty());
}

} // namespace
} // namespace JXV::trovia::test

/*
 * Runs the host with its migration options and judges it by exit status, printed report and the
 * files left on disk. Each migrating test builds its own former layout in a temporary folder, so
 * no run sees another test's files. The cases build up from no folder at all, through a picture
 * folder alone and one with a store, to an older layout lying beside the store. Most expected
 * lines are matched with their line end, so the wording and the counters of the host's report are
 * fixed by these tests.
 */
#include "HostProcess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using JXV::Host::test::HostRun;
using JXV::Host::test::runHost;

namespace {

// Writes a file for the host to find, replacing one of the same name. ASSERT_TRUE needs a void
// function and leaves only this helper: if the file cannot be opened, the failure is recorded but
// the calling test goes on. The file is closed when the helper returns, so its bytes are on disk
// before the next run starts.
void writeHostFile(const QString& name, const QByteArray& bytes)
{
    // QFile does not create folders, so the missing parents are made first; mkpath also succeeds
    // when they exist already.
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(HostMigration, ServicesEndWithTheMigrationsStateAndFigures)
{
    const HostRun run = runHost({"-services"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The opening bracket ends each id: without it, "USER_CONTENT_MIGRATOR" would also be found
    // inside "USER_CONTENT_MIGRATOR_2021" and a missing service would go unnoticed.
    for (const char* id : {"  USER_CONTENT_MIGRATOR (", "  USER_CONTENT_MIGRATOR_2021 (", "  USER_CONTENT_MIGRATOR_2023 (",
                           "  GENERIC_CONTENT_FACTORY_ID ("})
        EXPECT_NE(run.out.find(id), std::string::npos) << id << run.out;
    // No former picture folder is known without -migrate-user-content: nothing to migrate, no figures.
    const std::string last = "User content migration: state 1 (NotNecessary), available none, required none, "
                             "demanded none\n";
    // The sizes are unsigned, so with an output shorter than the expected line the subtraction
    // below would wrap round and substr would throw.
    ASSERT_GE(run.out.size(), last.size());
    // Comparing the tail, not searching for it, also proves that nothing is printed after the
    // migration's state.
    EXPECT_EQ(run.out.substr(run.out.size() - last.size()), last) << run.out;
}

TEST(HostMigration, TheGivenFolderIsTheFormerPictureFolder)
{
    QTemporaryDir dir;
    const QString own = dir.filePath("My old pictures");

    // Nothing in it to migrate.
    QDir().mkpath(own + "/Empty");
    HostRun run = runHost({"-migrate-user-content", own});
    EXPECT_EQ(run.status, 0) << run.err;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: the state must be the first line printed.
    EXPECT_EQ(run.out.rfind("User content migration: state 1 (NotNecessary)\n", 0), 0u) << run.out;
    EXPECT_EQ(run.out.find("progress: "), std::string::npos) << run.out;

    // A category folder: the run reports each step and event.
    writeHostFile(own + "/Animals/cat.png", "png");
    // The file's three bytes are no real picture, which is enough here because only the state and
    // the identify step are looked at. The group counter goes from 0/1 to 1/1 for the single
    // category folder, Animals.
    run = runHost({"-migrate-user-content", own});
    EXPECT_EQ(run.out.rfind("User content migration: state 2 (Necessary)\n", 0), 0u) << run.out;
    for (const char* line : {"event: StartedUserContentMigrationEventDesc: ", "Migrator ID: 0\n", "Migrator ID: 2021\n",
                             "progress: Identify old content 1/2 contents 0/0 groups 0/1\n",
                             "progress: Identify old content 1/2 contents 0/0 groups 1/1\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;

    // Its marker: the 2021 step is done, and no old layout lies beside the store, so the driver has
    // nothing to do.
    writeHostFile(own + "/Jxv - This folder is no longer used.jxvState", "done");
    // Animals/cat.png is still in place, so the marker alone turns the state from Necessary back
    // to NotNecessary.
    run = runHost({"-migrate-user-content", own});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("User content migration: state 1 (NotNecessary)\n", 0), 0u) << run.out;
    EXPECT_EQ(run.out.find("progress: "), std::string::npos) << run.out;
}

TEST(HostMigration, WithTheUserContentManagerTheCategoriesBecomeGroups)
{
    QTemporaryDir dir;
    const QString own = dir.filePath("old");
    const QString store = dir.filePath("store");
    QDir().mkpath(own + "/Animals");
    // Unlike the placeholder bytes of the test before, these are valid images, since here the
    // contents are really copied into the store.
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(own + "/Animals/cat.png"));
    ASSERT_TRUE(picture.save(own + "/Animals/dog.png"));

    const HostRun run = runHost({"-user-content", store, "-migrate-user-content", own});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // Two pictures in one category give the totals: contents run from 0/2 to 2/2 and groups from
    // 0/1 to 1/1.
    for (const char* line : {"progress: Copy content 2/2 contents 0/2 groups 0/1\n",
                             "progress: Copy content 2/2 contents 2/2 groups 1/1\n",
                             "Migrator ID: 2021 - Successful\n", "Migrator ID: 0 - Successful\n",
                             "User content migration: state 4 (Finished), available "})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    // The run leaves the same marker, with the same text, that the test before writes by hand to
    // make a migration unnecessary.
    QFile marker(own + "/Jxv - This folder is no longer used.jxvState");
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    EXPECT_EQ(marker.readAll(), "done");
    QFile groups(store + "/GroupSource.json");
    ASSERT_TRUE(groups.open(QIODevice::ReadOnly));
    // The quotes are part of the search, so the category's name must stand as a whole JSON string
    // and not as a piece of a path.
    EXPECT_TRUE(groups.readAll().contains("\"Animals\"")) << store.toStdString();
}

TEST(HostMigration, TheOldLayoutBesideTheStoreMigratesAfterThePictureFolder)
{
    QTemporaryDir dir;
    const QString own = dir.filePath("old");
    const QString store = dir.filePath("store");
    QDir().mkpath(own + "/Animals");
    QDir().mkpath(dir.filePath("Data"));
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(own + "/Animals/dog.png"));
    ASSERT_TRUE(picture.save(dir.filePath("Data/cat.png")));
    // The older layout is two JSON lists and a Data folder, all siblings of the store. The group
    // names its content by the same path string as the content entry, so the two must stay
    // identical.
    writeHostFile(dir.filePath("ContentSource.json"),
                  R"({"contents": [{"path": "$(UserContentData)/cat.png", "type": "IMAGE_CONTENT_TYPE", "name": "Cat"}]})");
    writeHostFile(dir.filePath("GroupSource.json"),
                  R"({"groups": [{"id": "zoo", "name": "Zoo", "contents": ["$(UserContentData)/cat.png"]}]})");

    const HostRun run = runHost({"-user-content", store, "-migrate-user-content", own});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const auto first = run.out.find("Migrator ID: 2021 - Successful\n");
    const auto second = run.out.find("Migrator ID: 2023 - Successful\n");
    // Both positions are checked before they are compared: a missing second line would give npos,
    // the largest value, and the order test would pass.
    ASSERT_NE(first, std::string::npos) << run.out;
    ASSERT_NE(second, std::string::npos) << run.out;
    EXPECT_LT(first, second);
    // The older layout's steps are counted out of six, where the picture folder's are counted out
    // of two.
    for (const char* line : {"progress: Identify content 1/6 contents 0/0 groups 1/1\n",
                             "progress: Delete obsolete files 6/6 contents 5/5 groups 0/0\n",
                             "event: CleanedUpObsoleteContentEventDesc: ",
                             "User content migration: state 4 (Finished), available "})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    // After success the old Data folder and group list are gone from beside the store, and a
    // backup lies in the Trash folder there.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Trash/2023_2_UC-Patch001.ucbackup")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Data")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("GroupSource.json")));
    // This list has the same name as the deleted one but lies inside the store. It must hold both
    // groups, Animals from the first migration and Zoo from the second, so the later one may not
    // overwrite the earlier one's result.
    QFile groups(store + "/GroupSource.json");
    ASSERT_TRUE(groups.open(QIODevice::ReadOnly));
    const QByteArray written = groups.readAll();
    EXPECT_TRUE(written.contains("\"Zoo\"")) << written.toStdString();
    EXPECT_TRUE(written.contains("\"Animals\"")) << written.toStdString();
}

} // namespace

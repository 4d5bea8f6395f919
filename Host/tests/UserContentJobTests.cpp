/*
 * Starts the host on a user content folder and checks what it writes, recovers and reports.
 * Between runs the state exists only on disk, so the runs of the first test build on each other
 * and must keep their order. The second test prepares damaged files before its only run and
 * expects the start to succeed all the same.
 */
#include "HostProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace JXV::Host::test;

namespace {

TEST(HostUserContent, FirstStartWritesTheGroupFilesAndALaterStartRecoversAStrayFile)
{
    QTemporaryDir dir;
    // The subfolder doesn't exist yet, which is what makes the run below a first start.
    const QString folder = dir.path() + "/mine";
    HostRun run = runHost({"-user-content", folder});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Wrote GroupSource.json\nWrote SystemGroupsSource.json\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("System groups:\n  Recently Used (0 contents)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Events:\n  (none)\n"), std::string::npos) << run.out;
    EXPECT_TRUE(QFile::exists(folder + "/SystemGroupsSource.json"));

    // A picture dropped into the data folder by hand is taken in at the next start, with -services
    // listing the manager beside the other services.
    QFile stray(folder + "/Data/holiday.png");
    // Opening for writing creates the file but no folders, so this succeeds only because the first
    // start has already made the Data folder.
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("not really a picture");
    // Closing flushes the bytes to disk before the next host run looks at the folder.
    stray.close();
    run = runHost({"-user-content", folder, "-services"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The group files exist by now, so a later start must not report writing them again.
    EXPECT_EQ(run.out.find("Wrote "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("User groups:\n  Recovery (1 contents)\n"), std::string::npos) << run.out;
    // Both kinds of defect event must list at least the start of an entry list, in contrast to the
    // "(none)" of the first start.
    EXPECT_NE(run.out.find("DefectContentJsonEventDesc: ["), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("DefectGroupJsonEventDesc: ["), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Migrator ID: -1"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  USER_CONTENT_MANAGER_ID (JXV::content::al::UserContentManager)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("User content manager:\n"), std::string::npos) << run.out;

    // The third start finds everything in its place.
    run = runHost({"-user-content", folder});
    ASSERT_EQ(run.status, 0) << run.err;
    // The count stays at 1, so the recovered file is not taken in a second time, and no event is
    // raised for it.
    EXPECT_NE(run.out.find("1 contents\nUser groups:\n  Recovery (1 contents)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Events:\n  (none)\n"), std::string::npos) << run.out;
}

TEST(HostUserContent, AnUnreadableGroupFileIsReportedAndTheStartGoesOn)
{
    QTemporaryDir dir;
    // The folder has to be made here because the damaged files must be in place before the host
    // first starts.
    QDir().mkpath(dir.path() + "/mine");
    QFile broken(dir.path() + "/mine/GroupSource.json");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // This is well-formed JSON whose group carries nothing but an id, so the trouble lies in the
    // content and not in the syntax.
    broken.write("{\"formatVersion\": 1, \"groups\": [{\"id\": 3}]}");
    broken.close();
    // The list of recently used outside files cut short: it starts empty.
    QFile recent(dir.path() + "/mine/RecentExternalContentSource.json");
    ASSERT_TRUE(recent.open(QIODevice::WriteOnly));
    recent.write("{\"contents\": [{\"checksum\": 7}], \"formatVersion\": \"x\"");
    recent.close();
    const HostRun run = runHost({"-user-content", dir.path() + "/mine"});
    // Damaged files cost a message on the error stream, not the start: the status stays 0 and the
    // group of recent files is listed as empty.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("unusable"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("Recently Used (0 contents)"), std::string::npos) << run.out;
}

} // namespace

/*
 * Follows the user content manager from its start to its end: what it writes, how blockers hold
 * writes back, how it reads a group file changed by others, and how its sanity check brings
 * contents, data files and groups together again. Tests put contents, groups or failing services
 * in place before start(), or change files afterwards, then compare write counts, the JSON on disk
 * and the event history. Two group files are kept apart: one for the system groups with Recently
 * Used, one for the user groups. The restore tests replace real waiting with a manual timer.
 */
#include "UserContentTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::content;
using namespace JXV::content::al;
using namespace JXV::content::al::test;

namespace {

// Has no SetUp of its own that starts the manager: tests call start() themselves, so they can
// first prepare the state that the start has to deal with.
class UserContentManagerTest : public ::testing::Test, public UserContentFixture
{
protected:
    // Reads what is on disk, not the groups in memory. Qt turns text that does not parse into an
    // empty document, so an empty array alone does not prove that a valid file exists.
    QJsonArray groupsInFile(const char* name) const
    {
        return QJsonDocument::fromJson(readFile(QStringLiteral("UserContent/") + QLatin1String(name)))
            .object()
            .value(QStringLiteral("groups"))
            .toArray();
    }
};

// ---- start -------------------------------------------------------------------------------------

TEST_F(UserContentManagerTest, FirstStartWritesBothFilesAndASecondStartWritesNothing)
{
    start();
    const auto system = groupsInFile(systemFileName);
    ASSERT_EQ(system.size(), 1);
    EXPECT_EQ(system[0].toObject().value("id").toString(), QLatin1String(RECENTLY_USED_GROUP_ID));
    EXPECT_EQ(system[0].toObject().value("name").toString(), QStringLiteral("Recently Used"));
    EXPECT_TRUE(groupsInFile(userFileName).isEmpty());
    // Checked separately, because the empty array above could also come from a file that is not
    // there.
    EXPECT_TRUE(QFile::exists(filePath("UserContent/GroupSource.json")));
    EXPECT_EQ(m_serializer->writesOf(systemFileName), 1);
    EXPECT_EQ(m_serializer->writesOf(userFileName), 1);

    // The system groups already hold "Recently Used" and both files exist.
    m_manager.reset();
    // The group sources belong to the fixture and outlive the manager, so the second start meets
    // the groups of the first.
    const auto firstGroup = recentlyUsed();
    start();
    EXPECT_EQ(m_serializer->writesOf(systemFileName), 1);
    EXPECT_EQ(m_serializer->writesOf(userFileName), 1);
    EXPECT_EQ(m_systemGroups->groups().size(), 1u);
    // The same object, not an equal one: a second start must not replace the group.
    EXPECT_EQ(recentlyUsed(), firstGroup);
}

TEST_F(UserContentManagerTest, EventsOfThePersistentContentsComeFirstInTheirOrder)
{
    // A missing file makes no content but leaves an event. Two are recorded before the manager
    // exists and one after its start, which makes three in its history.
    m_persistent->createContentFromFile(path(filePath("Outside/missing-1.png")), nullptr);
    m_persistent->createContentFromFile(path(filePath("Outside/missing-2.png")), nullptr);
    const auto before = m_persistent->eventHistory().events();
    ASSERT_EQ(before.size(), 2u);
    start();
    m_persistent->createContentFromFile(path(filePath("Outside/missing-3.png")), nullptr);
    const auto events = m_manager->eventHistory()->events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], before[0]);
    EXPECT_EQ(events[1], before[1]);
    EXPECT_TRUE(events[2]->logMsg().contains("missing-3"));
    EXPECT_EQ(m_manager->_eventHistory(), m_manager->eventHistory());
}

TEST_F(UserContentManagerTest, WriteFailuresAtStartBecomeEvents)
{
    // Set before the start, so the very first write of both files fails.
    m_serializer->failWrites = true;
    start();
    // The system groups stay marked: each later check of what is pending tries again.
    const auto types = eventTypes();
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types[0], "InaccessibleSystemGroupsJsonEventDesc");
    EXPECT_EQ(types[1], "InaccessibleGroupJsonEventDesc");
    // How often the pending state is checked is not fixed, so only the kind of the further events
    // is tested, not their number.
    for (std::size_t i = 2; i < types.size(); ++i)
        EXPECT_EQ(types[i], "InaccessibleSystemGroupsJsonEventDesc");
    m_serializer->failWrites = false;
    // The failed system groups are still marked as changed, so this check writes them without any
    // new change.
    m_manager->ensurePersistence();
    EXPECT_EQ(groupsInFile(systemFileName).size(), 1);
    EXPECT_NE(recentlyUsed(), nullptr);
    EXPECT_TRUE(m_manager->eventHistory()->events()[0]->logMsg().endsWith(" Migrator ID: -1"));
}

TEST_F(UserContentManagerTest, ServicesGoneEarlyAreWarnedAboutAndNothingCrashes)
{
    start();
    // Resetting the fixture's pointers ends these services while the manager is still running; the
    // manager has to cope with their absence at each use.
    m_serializer.reset();
    m_contentSerializer.reset();
    LogCapture log;
    m_manager->addGroup("Pending", std::nullopt);
    m_manager->setContentUsed({m_persistent->createContentFromFile(file("Outside/far.png", "far"), nullptr)}, true);
    // At least one warning for each of the two changes that could not be stored. Without a
    // serializer the change stays in memory and the call still returns.
    EXPECT_GE(log.warnings().size(), 2u);
    m_groupFactory.reset();
    // A missing factory is different from a missing serializer: without it no group or reference
    // can be made at all, so the call throws.
    EXPECT_THROW(m_manager->addGroup("Later", std::nullopt), BaseException);
    m_refFactory.reset();
    EXPECT_THROW(m_manager->addContentToGroup(files("x", 1), QStringLiteral("Pending"), -1), BaseException);
    // Still marked: the manager's last check at its end finds the groups pending and warns again.
    m_manager.reset();
}

// ---- blockers ----------------------------------------------------------------------------------

TEST_F(UserContentManagerTest, Blockers)
{
    start();
    const int userWrites = m_serializer->writesOf(userFileName);

    // Nested: only the outer one writes, once.
    {
        // The count goes to 2 here, to 1 when the inner blocker is reset and to 0 at the end of
        // the block. Only that last step writes, and it writes A and B together.
        auto outer = m_manager->getPersistenceBlocker();
        auto inner = m_manager->getPersistenceBlocker();
        m_manager->addGroup("A", std::nullopt);
        m_manager->addGroup("B", std::nullopt);
        inner.reset();
        EXPECT_EQ(m_serializer->writesOf(userFileName), userWrites);
        EXPECT_EQ(m_manager->blockCount(), 1);
    }
    EXPECT_EQ(m_serializer->writesOf(userFileName), userWrites + 1);
    EXPECT_EQ(groupsInFile(userFileName).size(), 2);

    // free() twice changes the count once; the destructor after free() does nothing more.
    {
        // The count runs 2, then 1 after the first free(), still 1 after its repetition, then 0.
        // Were the repetition counted, the second blocker would lose its protection while still
        // held.
        auto first = m_manager->getPersistenceBlocker();
        auto second = m_manager->getPersistenceBlocker();
        first->free();
        first->free();
        EXPECT_EQ(m_manager->blockCount(), 1);
        second->free();
        EXPECT_EQ(m_manager->blockCount(), 0);
    }
    EXPECT_EQ(m_manager->blockCount(), 0);

    // A change of the recent external contents is written at once, blocked or not.
    {
        auto blocker = m_manager->getPersistenceBlocker();
        const auto outside = m_persistent->createContentFromFile(file("Outside/far.png", "far"), nullptr);
        EXPECT_FALSE(QFile::exists(filePath("UserContent/RecentExternalContentSource.json")));
        // Adding to the recent contents directly goes past the manager, so no file appears.
        // Removing an unknown path and marking an empty list as used change nothing and must not
        // write either.
        m_recent->addContent(outside);
        m_manager->removeFromRecentlyUsed(path(filePath("Outside/none.png")));
        m_manager->setContentUsed({}, true);
        EXPECT_FALSE(QFile::exists(filePath("UserContent/RecentExternalContentSource.json")));
        // The blocker is still held here, yet the file must exist straight after the call.
        m_manager->setContentUsed({outside}, true);
        EXPECT_TRUE(QFile::exists(filePath("UserContent/RecentExternalContentSource.json")));
    }
}

TEST_F(UserContentManagerTest, ABlockerOutlivingItsManager)
{
    start();
    auto blocker = m_manager->getPersistenceBlocker();
    auto late = m_manager->getPersistenceBlocker();
    // Blocked twice, so the group is only pending and the count read next does not include it.
    m_manager->addGroup("Kept", std::nullopt);
    const int writes = m_serializer->writesOf(userFileName);
    {
        LogCapture log;
        // The destructor finds a count of 2. It warns once and writes the pending group anyway,
        // because no later moment could do it.
        m_manager.reset();
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_NE(log.warnings()[0].find("[~UserContentManager] Invalid block-count on destruction: forcing "
                                         "persistence check"),
                  std::string::npos);
    }
    EXPECT_EQ(m_serializer->writesOf(userFileName), writes + 1);
    EXPECT_EQ(groupsInFile(userFileName).size(), 1);
    // The manager is gone: free() does nothing and nothing is written.
    blocker->free();
    // free() was never called on this one, so its destructor is what meets the missing manager.
    late.reset();
    EXPECT_EQ(m_serializer->writesOf(userFileName), writes + 1);
}

TEST_F(UserContentManagerTest, FreeingMoreThanWasTakenResetsTheCountAndWrites)
{
    start();
    LogCapture log;
    // No blocker was taken, so the count would fall to -1. It is set back to 0, since a negative
    // count would let a later blocker go unnoticed.
    m_manager->persistenceBlockerRemoved();
    EXPECT_EQ(m_manager->blockCount(), 0);
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("Invalid block-count: Reset to 0"), std::string::npos);
}

TEST_F(UserContentManagerTest, AThousandFilesInOneCallWriteEachFileOnce)
{
    start();
    // The qualifier reaches the fixture's function, which the new variable would otherwise hide.
    const auto files = this->files("pic", 1000);
    const int userWrites = m_serializer->writesOf(userFileName);
    const int systemWrites = m_serializer->writesOf(systemFileName);
    const int contentWrites = m_persistent->storeCount();
    m_manager->addContentToGroup(files, QStringLiteral("Animals"), -1);
    EXPECT_EQ(m_serializer->writesOf(userFileName), userWrites + 1);
    EXPECT_EQ(m_serializer->writesOf(systemFileName), systemWrites);
    // The contents are also stored once for the whole call and not once per file, which keeps a
    // large import from growing with the square of its size.
    EXPECT_EQ(m_persistent->storeCount(), contentWrites + 1);
    ASSERT_EQ(groupsInFile(userFileName).size(), 1);
    EXPECT_EQ(groupsInFile(userFileName)[0].toObject().value("contents").toArray().size(), 1000);
}

// ---- restore -----------------------------------------------------------------------------------

class RestoreTest : public UserContentManagerTest
{
protected:
    void SetUp() override
    {
        start();
        // A second watch on the file the manager observes. It counts the notices, so a test can
        // wait for one to arrive. The returned object is kept in a member so that the watch lasts
        // as long as the test.
        m_watch = path("$(UserContent)/GroupSource.json")->watch([this] { ++m_notices; });
        ASSERT_NE(m_watch, nullptr);
        m_manager->addGroup("Mine", std::nullopt);
        // Adding the group wrote the file, which causes one notice. It is awaited here so that it
        // cannot be counted as the outside change of a test.
        settleNotices(m_notices, 1);
    }

    // An outside program writes the file; waits until its notice has reached the manager.
    void writeOutside(const QByteArray& bytes)
    {
        // Fixed before the write, so a notice that comes quickly is still counted as the wanted
        // one.
        const int wanted = m_notices + 1;
        writeFile("UserContent/GroupSource.json", bytes);
        settleNotices(m_notices, wanted);
    }
    // Cuts each matching entry down to the text from its marker on, so that the tests do not
    // depend on what the log puts in front. Entries with neither marker are left out.
    std::vector<std::string> trials(const LogCapture& log) const
    {
        std::vector<std::string> found;
        for (const auto& entry : log.entries()) {
            const auto at = entry.text.find("Trial #");
            if (at != std::string::npos)
                found.push_back(entry.text.substr(at));
            else if (entry.text.find("Restoring the") != std::string::npos)
                found.push_back(entry.text.substr(entry.text.find("Restoring the")));
        }
        return found;
    }
    // Timers are listed in the order of their making; the first one drives the retries for the
    // user groups.
    std::shared_ptr<testclock::ManualTimer> userTimer() const { return m_timers->timers.at(0); }

    int m_notices = 0;
    std::shared_ptr<FileSystem::IPath::IWatch> m_watch;
};

TEST_F(RestoreTest, TheOwnWriteIsNoChangeAndAnOutsideWriteIsReadBack)
{
    LogCapture log;
    // SetUp has already caused a notice through the manager's own write, and that notice led to no
    // read.
    EXPECT_EQ(m_serializer->reads.size(), 0u);
    QByteArray outside = readFile("UserContent/GroupSource.json");
    outside.replace("Mine", "Theirs");
    writeOutside(outside);
    // The first trial runs on the notice itself, without waiting for the timer, and needs no
    // retry.
    EXPECT_EQ(trials(log), (std::vector<std::string>{"Trial #1 to restore the User-Group-Source",
                                                     "Trial #1 to restore the User-Group-Source succeeded"}));
    ASSERT_EQ(m_userGroups->groups().size(), 1u);
    EXPECT_EQ(m_userGroups->groups()[0]->name(), QStringLiteral("Theirs"));
    // Read back, nothing is pending: the next start of a change writes the new state.
    const int writes = m_serializer->writesOf(userFileName);
    m_manager->ensurePersistence();
    EXPECT_EQ(m_serializer->writesOf(userFileName), writes);
}

TEST_F(RestoreTest, AnUnreadableFileIsTriedFiveTimesThenRewrittenFromMemory)
{
    LogCapture log;
    // Valid JSON, but the id is a number and the other keys are missing, so the entry is refused
    // after parsing.
    writeOutside("{\"formatVersion\": 1, \"groups\": [{\"id\": 5}]}");
    std::vector<int> intervals;
    // The first trial has already failed when the loop begins. Each round lets one retry run, and
    // the timer stops after the last, which ends the loop.
    while (userTimer()->isRunning()) {
        intervals.push_back(userTimer()->lastInterval);
        // A notice while a retry waits is dropped.
        if (intervals.size() == 2)
            writeOutside("{also broken");
        // Advancing by exactly the current interval fires the timer once, so no wait is skipped in
        // the list.
        m_timers->advance(userTimer()->lastInterval);
    }
    // Four waits for five trials, each 500 ms longer than the one before.
    EXPECT_EQ(intervals, (std::vector<int>{1000, 1500, 2000, 2500}));
    const auto seen = trials(log);
    // Five trials with two lines each. The last failure is worded differently because no further
    // trial follows.
    ASSERT_EQ(seen.size(), 10u);
    EXPECT_EQ(seen[0], "Trial #1 to restore the User-Group-Source");
    EXPECT_EQ(seen[1], "Trial #1 to restore the User-Group-Source failed");
    EXPECT_EQ(seen[8], "Trial #5 to restore the User-Group-Source");
    EXPECT_EQ(seen[9], "Restoring the User-Group-Source failed");
    // Still five: the outside write during the second wait added no trial of its own.
    EXPECT_EQ(m_serializer->reads[QStringLiteral("GroupSource.json")], 5);
    // The groups stay as they were; the next change writes them over the broken file.
    ASSERT_EQ(m_userGroups->groups().size(), 1u);
    // The groups in memory win over the broken file once a change is written: "Mine" comes back
    // together with the new group.
    m_manager->addGroup("Second", std::nullopt);
    const auto groups = groupsInFile(userFileName);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].toObject().value("name").toString(), QStringLiteral("Mine"));
}

TEST_F(RestoreTest, ARetryPendingWhenTheManagerGoesNeverRuns)
{
    writeOutside("{broken");
    ASSERT_TRUE(userTimer()->isRunning());
    const int reads = m_serializer->reads[QStringLiteral("GroupSource.json")];
    m_manager.reset();
    // Longer than all four waits together (7000 ms), so a retry left behind by the manager would
    // certainly run and raise the read count.
    m_timers->advance(10000);
    EXPECT_EQ(m_serializer->reads[QStringLiteral("GroupSource.json")], reads);
}

TEST_F(RestoreTest, HostileGroupFilesLeaveTheGroupsAsTheyWere)
{
    const QByteArray good = readFile("UserContent/GroupSource.json");
    // 100000 opening brackets and no closing one: a parser that recurses without a limit would run
    // out of stack.
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep.append('[');
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    // Some cases fail while parsing, others only when the values are checked: 1e999 exceeds the
    // range of a double, and 1e308 is a number where the id has to be text. The last case is blank
    // space with a lone brace at its end.
    const std::vector<Case> cases = {
        {"half written", good.left(good.size() / 2)},
        {"missing key", R"({"formatVersion": 1})"},
        {"wrong type", R"({"formatVersion": 1, "groups": {"id": "x"}})"},
        {"short entry", R"({"formatVersion": 1, "groups": [{"id": "x", "name": "n"}]})"},
        {"non-finite", R"({"formatVersion": 1e999, "groups": []})"},
        {"huge number", R"({"formatVersion": 1, "groups": [{"id": 1e308, "name": "n", "contents": []}]})"},
        {"deep nesting", deep},
        {"50 MB", QByteArray(50 * 1024 * 1024, ' ') + "{"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("UserContent/GroupSource.json", c.bytes);
        const auto before = m_manager->eventHistory()->events().size();
        LogCapture log;
        // Called with the number of the last trial, so a failure is final at once: it leaves one
        // event and starts no timer.
        m_manager->restoreGroupSource(5);
        ASSERT_EQ(m_userGroups->groups().size(), 1u);
        EXPECT_EQ(m_userGroups->groups()[0]->name(), QStringLiteral("Mine"));
        // Exactly one more event per case; the history keeps growing through the loop, so the
        // count is taken anew each time.
        EXPECT_EQ(m_manager->eventHistory()->events().size(), before + 1);
        EXPECT_EQ(m_manager->eventHistory()->events().back()->type(), "DefectGroupJsonEventDesc");
        ASSERT_FALSE(log.warnings().empty());
    }
    settleNotices(m_notices, m_notices);
}

TEST_F(RestoreTest, AFailedWriteExpectsNoEcho)
{
    m_serializer->failWrites = true;
    // The group exists in memory, but its write fails, so no notice of the manager's own will
    // follow.
    m_manager->addGroup("Unwritten", std::nullopt);
    m_serializer->failWrites = false;
    EXPECT_EQ(eventTypes().back(), "InaccessibleGroupJsonEventDesc");
    // The next outside change is read at once, not taken for the echo of the failed write.
    LogCapture log;
    // The file still holds the state from SetUp, with "Mine" and without "Unwritten".
    QByteArray outside = readFile("UserContent/GroupSource.json");
    outside.replace("Mine", "Theirs");
    writeOutside(outside);
    ASSERT_FALSE(trials(log).empty());
    EXPECT_EQ(m_userGroups->groups()[0]->name(), QStringLiteral("Theirs"));
}

// ---- sanity check ------------------------------------------------------------------------------

TEST_F(UserContentManagerTest, SanityCheckRecoversStrayFilesAndOrphans)
{
    const auto kept = m_persistent->createContentFromFile(file("Outside/kept.png", "kept"), nullptr);
    const auto lost = m_persistent->createContentFromFile(file("Outside/lost.png", "lost"), nullptr);
    // The content stays in the source but its data is gone. With the two stray files below there
    // are three data files for two contents, so the counts differ and reconciling runs.
    QFile::remove(lost->dataPath()->absolutePath());
    file("UserContent/Data/stray-a.png", "stray a");
    file("UserContent/Data/stray-b.png", "stray b");
    // "kept" is in a user group; nothing else is.
    auto group = m_groupFactory->createGroup(std::nullopt);
    group->setName("Mine");
    group->setContentRefs({m_refFactory->createContentRef(kept)});
    // Put into the source before the start, so the sanity check finds it like a group from an
    // earlier run.
    m_userGroups->addGroups({group});

    start();
    // Each stray file becomes a content with a numbered name, added after the existing ones.
    // "lost" is still listed in this run.
    EXPECT_EQ(names(m_persistent->source()->contents()), (QStringList{"kept", "lost", "Recovered001", "Recovered002"}));
    const auto types = eventTypes();
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0], "DefectContentJsonEventDesc");
    EXPECT_EQ(types[1], "DefectGroupJsonEventDesc");
    const auto defect =
        std::dynamic_pointer_cast<const DefectGroupJsonEventDesc>(m_manager->eventHistory()->events()[1]);
    // Three of the four contents were in no user group: "lost" and the two recovered ones. Only
    // "kept" was already in one.
    EXPECT_EQ(defect->counts(), (DefectGroupJsonEventDesc::Counts{3, 4}));
    EXPECT_EQ(groupNames(*m_userGroups->groupByID(RECOVERY_GROUP_ID)),
              (QStringList{"lost", "Recovered001", "Recovered002"}));
    // The stray files now live under their contents' names only.
    EXPECT_FALSE(QFile::exists(filePath("UserContent/Data/stray-a.png")));
    // "Mine" and the new recovery group.
    EXPECT_EQ(groupsInFile(userFileName).size(), 2);

    // The next run finds everything in place and writes nothing.
    restart();
    // "lost" is dropped when the contents are loaded again, because its data file is missing. The
    // recovery group then no longer shows it, although its file is not rewritten.
    EXPECT_EQ(names(m_persistent->source()->contents()), (QStringList{"kept", "Recovered001", "Recovered002"}));
    // Only the persistent contents' own note that the lost file is gone.
    EXPECT_EQ(eventTypes(), std::vector<std::string>{"ContentSourceManagerEvent"});
    EXPECT_TRUE(m_serializer->writes.empty());
    EXPECT_EQ(groupNames(*m_userGroups->groupByID(RECOVERY_GROUP_ID)), (QStringList{"Recovered001", "Recovered002"}));
}

TEST_F(UserContentManagerTest, SanityCheckTakesRecentlyUsedOnlyContentsIntoRecovery)
{
    const auto onlyRecent = m_persistent->createContentFromFile(file("Outside/a.png", "a"), nullptr);
    const auto alsoGrouped = m_persistent->createContentFromFile(file("Outside/b.png", "b"), nullptr);
    // Built by hand with the fixed id, so the start takes this group as Recently Used and does not
    // create an empty one.
    auto recent = m_groupFactory->createGroup(std::string(RECENTLY_USED_GROUP_ID));
    recent->setName(RECENTLY_USED_GROUP_NAME);
    recent->setContentRefs({m_refFactory->createContentRef(onlyRecent), m_refFactory->createContentRef(alsoGrouped)});
    m_systemGroups->addGroups({recent});
    auto mine = m_groupFactory->createGroup(std::nullopt);
    mine->setName("Mine");
    mine->setContentRefs({m_refFactory->createContentRef(alsoGrouped)});
    m_userGroups->addGroups({mine});
    // Equal counts of files and contents: no reconciling.
    m_refFactory->ready = false;
    // The check needs to resolve references, so with the factory not ready the start reports
    // nothing and leaves the work to the signal.
    start();
    EXPECT_TRUE(eventTypes().empty());
    // The signal runs the postponed check directly, so its results can be tested right after it.
    m_refFactory->readySignal();

    EXPECT_EQ(eventTypes(), std::vector<std::string>{"DefectGroupJsonEventDesc"});
    // "a" is only in Recently Used, which does not count as a user group, so it is an orphan. "b"
    // is also in "Mine" and stays out of the recovery group.
    EXPECT_EQ(groupNames(*m_userGroups->groupByID(RECOVERY_GROUP_ID)), QStringList{"a"});
    // The recently used clean-up that follows keeps both: "a" is now in two groups.
    EXPECT_EQ(groupNames(*recentlyUsed()), (QStringList{"a", "b"}));
    // The postponed run must give back every blocker it takes, or later changes would stay
    // unwritten.
    EXPECT_EQ(m_manager->blockCount(), 0);
    EXPECT_EQ(groupsInFile(userFileName).size(), 2);
}

TEST_F(UserContentManagerTest, SanityCheckWithEqualCountsDoesNothing)
{
    const auto a = m_persistent->createContentFromFile(file("Outside/a.png", "a"), nullptr);
    auto mine = m_groupFactory->createGroup(std::nullopt);
    mine->setName("Mine");
    mine->setContentRefs({m_refFactory->createContentRef(a)});
    m_userGroups->addGroups({mine});
    // One data file, one content, and that content in a user group: neither part of the check
    // finds a difference, so no recovery group is added and the number of groups stays at 1.
    start();
    EXPECT_TRUE(eventTypes().empty());
    EXPECT_EQ(m_userGroups->groups().size(), 1u);
}

} // namespace

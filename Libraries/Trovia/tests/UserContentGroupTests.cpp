/*
 * Checks how the user content manager keeps groups, contents and group files in step. Tests make
 * user contents with the persistent manager or temporary ones with the fallback, run one group
 * operation, and then compare the order in the group, the source that holds the content and the
 * number of file writes. Content crosses between the two sources: placing a temporary one in a
 * user group makes it user content, and leaving its last user group makes it temporary again.
 * Recently Used belongs to the system groups and does not count as such a user group.
 */
#include "UserContentTestSupport.h"

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::content;
using namespace JXV::content::al;
using namespace JXV::content::al::test;

namespace {

class UserContentGroups : public ::testing::Test, public UserContentFixture
{
protected:
    void SetUp() override { start(); }

    // The file's bytes are its own name, so a test can recognise the data later: "held.png" reads
    // back as "held.png". The content is in no group until a test puts it in one.
    std::shared_ptr<IContent> userContent(const QString& name)
    {
        std::shared_ptr<IContent> made = m_persistent->createContentFromFile(file("Outside/" + name, name.toUtf8()), nullptr);
        return made;
    }
    std::shared_ptr<IContent> temporaryContent(const QString& name)
    {
        std::shared_ptr<IContent> made = m_fallback->createContentFromFile(file("Outside/" + name, name.toUtf8()), nullptr);
        // A content made by addTmpContent carries this entry too; setting it here lets a test see
        // that it is gone once the content has become user content.
        made->setMetaData("originalPath", filePath("Outside/" + name));
        return made;
    }
    // Everything a refused operation must leave alone.
    QString snapshot() const
    {
        // User groups come first, then system groups, persistent contents, fallback contents and
        // the write counts. A user group One holding a and b starts the text with "One:a,b;". The
        // text is only compared with another snapshot, never parsed.
        QString text;
        for (const auto* source : {m_userGroups.get(), m_systemGroups.get()})
            for (const auto& group : source->groups())
                text += group->name() + ":" + groupNames(*group).join(",") + ";";
        text += "|" + names(m_persistent->source()->contents()).join(",");
        text += "|" + names(m_fallback->source()->contents()).join(",");
        return text + "|" + QString::number(m_serializer->writes.size()) + QString::number(m_serializer->writesOf(userFileName));
    }
};

TEST_F(UserContentGroups, LookupsCreateByNameOnceAndProtectRecentlyUsed)
{
    const int writes = m_serializer->writesOf(userFileName);
    // Looking up a name creates a missing group, while looking up an unknown id further down gives
    // null and creates nothing.
    const auto made = m_manager->groupByName("Animals");
    EXPECT_EQ(m_manager->groupByName("Animals"), made);
    EXPECT_EQ(m_userGroups->groups().size(), 1u);
    // Created but not written: the calling operation writes.
    EXPECT_EQ(m_serializer->writesOf(userFileName), writes);
    // The lookup left the user groups marked as changed, so this check has exactly one write to
    // do.
    m_manager->ensurePersistence();
    EXPECT_EQ(m_serializer->writesOf(userFileName), writes + 1);

    EXPECT_EQ(m_manager->groupByID(made->id()), made);
    EXPECT_EQ(m_manager->groupByID("{unknown}"), nullptr);
    // Capturing starts after the successful lookups, so the two entries expected below belong to
    // the two refusals.
    LogCapture log;
    EXPECT_THROW(m_manager->groupByName("Recently Used"), BaseException);
    EXPECT_THROW(m_manager->groupByID(RECENTLY_USED_GROUP_ID), BaseException);
    ASSERT_EQ(log.warnings().size(), 2u);
    EXPECT_NE(log.warnings()[0].find("[groupByName] Exception thrown! Trying to access non-editable group"),
              std::string::npos);
}

TEST_F(UserContentGroups, AddRenameAndTheirRefusals)
{
    const auto* given = m_manager->addGroup("Given", std::string("{given-id}"));
    EXPECT_EQ(given->id(), "{given-id}");
    const auto* chosen = m_manager->addGroup("Chosen", std::nullopt);
    // With no id given the manager makes one. A UUID in braces has 38 characters: 32 hex digits, 4
    // hyphens and 2 braces.
    EXPECT_EQ(chosen->id().size(), 38u);
    // One write at the start of the manager plus one for each of the two added groups.
    EXPECT_EQ(m_serializer->writesOf(userFileName), 3);

    // The name and id are what the exception has to report: the wanted name for an add or a
    // rename, and an empty name where the call gives only an id. The removal of Recently Used ends
    // in the second handler, which does not compare them.
    struct Refusal
    {
        const char* what;
        std::function<void()> call;
        QString name;
        std::string id;
    };
    const std::vector<Refusal> refusals = {
        {"a taken name", [&] { m_manager->addGroup("Given", std::nullopt); }, "Given", ""},
        {"rename to a taken name", [&] { m_manager->setGroupName(chosen, "Given"); }, "Given", chosen->id()},
        {"rename of Recently Used", [&] { m_manager->setGroupName(recentlyUsed().get(), "Mine"); }, "Mine",
         RECENTLY_USED_GROUP_ID},
        {"removal of Recently Used", [&] { m_manager->removeGroup(recentlyUsed().get()); }, "Recently Used",
         RECENTLY_USED_GROUP_ID},
        {"contents to an unknown id", [&] { m_manager->addContentToGroup(files("x", 2), std::string("{none}"), -1); },
         "", "{none}"},
        {"bytes to an unknown id",
         [&] { m_manager->addContentToGroup(std::make_shared<QByteArray>("b"), "b", std::string("{none}"), 0); }, "",
         "{none}"},
    };
    // Taken once for all cases, so a change left behind by one refusal also shows in the cases
    // after it.
    const QString before = snapshot();
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        try {
            refusal.call();
            // Reached only when the call returns normally. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "not refused";
        } catch (const ContentGroupException& error) {
            EXPECT_STREQ(error.what(), "Creation or modification of group failed");
            EXPECT_EQ(error.groupName(), refusal.name);
            EXPECT_EQ(error.groupId(), refusal.id);
            // C++ may copy an exception object while it is thrown or stored, so a copy has to keep
            // the details.
            const ContentGroupException copy = error;
            EXPECT_EQ(copy.groupId(), refusal.id);
        } catch (const BaseException& error) {
            // Recently Used refuses through its lookup.
            EXPECT_STREQ(error.what(), "Trying to access non-editable group");
            EXPECT_STREQ(refusal.what, "removal of Recently Used");
        }
        EXPECT_EQ(snapshot(), before);
    }

    // A rename to the current name writes nothing; a real one writes once.
    m_manager->setGroupName(chosen, "Chosen");
    EXPECT_EQ(m_serializer->writesOf(userFileName), 3);
    // The fourth write: three were counted before and the rename to the same name added none.
    m_manager->setGroupName(chosen, "Renamed");
    EXPECT_EQ(chosen->name(), QStringLiteral("Renamed"));
    EXPECT_EQ(m_serializer->writesOf(userFileName), 4);
    // The manager's name check looks only at the user groups.
    EXPECT_NO_THROW(m_manager->addGroup("Recently Used", std::nullopt));
}

TEST_F(UserContentGroups, ChangeWatchesMarkTheRightFile)
{
    const auto mine = m_manager->groupByName("Mine");
    // Writes out the creation of "Mine" first; otherwise that pending write would be counted
    // against the changes below.
    m_manager->ensurePersistence();
    const int userWrites = m_serializer->writesOf(userFileName);
    const int systemWrites = m_serializer->writesOf(systemFileName);
    {
        // The watch reports changes of this group for as long as the returned object lives. The
        // changes inside the block only mark the system groups, so together they cost one write at
        // the next check.
        auto watch = m_manager->getGroupChangedConnection(recentlyUsed().get());
        recentlyUsed()->setName("Recently Used");
        recentlyUsed()->setContentRefs({});
    }
    // No watch covers this group, so a change made directly on it does not mark the user file, and
    // its write count stays the same.
    mine->setContentRefs({});
    m_manager->ensurePersistence();
    EXPECT_EQ(m_serializer->writesOf(systemFileName), systemWrites + 1);
    EXPECT_EQ(m_serializer->writesOf(userFileName), userWrites);
}

TEST_F(UserContentGroups, FilesBecomeUserContentAndAnUnreadableOneIsReported)
{
    // The qualifier is needed: the new variable hides the fixture's function of the same name
    // within its own initialiser.
    auto files = this->files("pic", 3);
    // The order is now pic0, missing, pic1, pic2. With the bad file in the middle, the test shows
    // that the files after it are still handled.
    files.insert(files.begin() + 1, path(filePath("Outside/missing.png")));
    try {
        // The call places every file it can and throws only afterwards, so a caller that catches
        // the exception finds the readable files already in the group.
        m_manager->addContentToGroup(files, QStringLiteral("Animals"), -1);
        FAIL() << "no exception";
    } catch (const ContentCreationException& error) {
        ASSERT_EQ(error.failures().size(), 1u);
        EXPECT_EQ(error.failures().begin()->first, files[1]);
        EXPECT_STREQ(error.what(), "Creation of one or more content-objects failed");
    }
    EXPECT_EQ(names(contentsOf("Animals")), (QStringList{"pic0", "pic1", "pic2"}));

    // Texts, ids and positions.
    const std::string id = m_userGroups->groupByName("Animals")->id();
    m_manager->addContentToGroup(QStringList{file("Outside/front.png", "front")->absolutePath()}, id, 0);
    // A std::string selects the group by id, a QString by name. After "front" went to 0 the group
    // is front, pic0, pic1, pic2; position 2 then puts "mid" between pic0 and pic1.
    m_manager->addContentToGroup(QStringList{file("Outside/mid.png", "mid")->absolutePath()},
                                 QStringLiteral("Animals"), 2);
    EXPECT_EQ(names(contentsOf("Animals")), (QStringList{"front", "pic0", "mid", "pic1", "pic2"}));
    // Bytes go to the end whatever the position.
    const auto fromBytes = m_manager->addContentToGroup(std::make_shared<QByteArray>("raw"), "Raw", id, 0);
    EXPECT_EQ(fromBytes->getName(), QStringLiteral("Raw"));
    EXPECT_EQ(names(contentsOf("Animals")).last(), QStringLiteral("Raw"));
    EXPECT_TRUE(isUserContent(fromBytes));
}

TEST_F(UserContentGroups, TemporaryContentBecomesUserContentInEveryGroupThatHeldIt)
{
    const auto temporary = temporaryContent("tmp.png");
    // Marking content as used puts it into Recently Used, which is no user group, so nothing is
    // converted yet.
    m_manager->setContentUsed({temporary}, false);
    // Into Recently Used it stays temporary.
    EXPECT_TRUE(isTemporary(temporary));
    EXPECT_EQ(groupNames(*recentlyUsed()), QStringList{"tmp"});

    ContentList placed;
    std::shared_ptr<IContentGroup> group;
    // The call fills placed and group. What it places is a new content object made from the
    // temporary one, so a caller has to go on with placed and not with the object it passed in.
    m_manager->addContentToGroup({temporary}, QStringLiteral("Mine"), placed, group, -1);
    ASSERT_EQ(placed.size(), 1u);
    const auto made = placed[0];
    EXPECT_NE(made, temporary);
    EXPECT_TRUE(isUserContent(made));
    EXPECT_FALSE(isTemporary(temporary));
    EXPECT_FALSE(made->hasMetaData("originalPath"));
    EXPECT_EQ(group, m_userGroups->groupByName("Mine"));
    EXPECT_EQ(m_manager->groupContents(*group), ContentList{made});
    // Recently Used held the temporary content, which has left the fallback. Its reference must
    // move to the new object, or the entry would point to nothing.
    EXPECT_EQ(m_manager->groupContents(*recentlyUsed()), ContentList{made});
}

TEST_F(UserContentGroups, LeavingTheLastUserGroupMakesContentTemporary)
{
    const auto shared = userContent("shared.png");
    const auto single = userContent("single.png");
    // After these two calls "shared" is in One and Two and "single" only in One. Being in Recently
    // Used as well does not give "single" a second group.
    m_manager->addContentToGroup({shared, single}, QStringLiteral("One"), -1);
    m_manager->addContentToGroup({shared}, QStringLiteral("Two"), -1);
    m_manager->setContentUsed({single}, false);
    const auto one = m_userGroups->groupByName("One");
    EXPECT_EQ(m_manager->singleGroupUserContent(one.get()), ContentList{single});
    // Without a group the given list itself is filtered: "shared" is in two groups, the temporary
    // content is no user content, and the null entry is skipped. The temporary "t" made here stays
    // in the fallback and is counted at the end.
    EXPECT_EQ(m_manager->singleGroupUserContent({shared, single, temporaryContent("t.png"), nullptr}, nullptr),
              ContentList{single});

    // Read before the removal, because the temporary content that takes over must name this former
    // path as its original one.
    const QString dataPath = single->dataPath()->toString();
    m_manager->removeContentFromGroup({shared, single}, one.get());
    EXPECT_TRUE(isUserContent(shared));
    EXPECT_FALSE(isUserContent(single));
    const auto recent = m_manager->groupContents(*recentlyUsed());
    // The entry in Recently Used survives the change but now leads to the temporary content, not
    // to the old object.
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_TRUE(isTemporary(recent[0]));
    EXPECT_EQ(recent[0]->getMetaDataValue("originalPath").toString(), dataPath);

    // Removing a group: contents also in another group stay, the others become temporary.
    const auto only = userContent("only.png");
    m_manager->addContentToGroup({only, shared}, QStringLiteral("Three"), -1);
    // "only" was in no other group, while "shared" is still in Two, so only the first loses its
    // place in the library.
    m_manager->removeGroup(m_userGroups->groupByName("Three").get());
    EXPECT_EQ(m_userGroups->groupByName("Three"), nullptr);
    EXPECT_TRUE(isUserContent(shared));
    EXPECT_FALSE(isUserContent(only));
    // "single", the temporary "t" and now "only".
    EXPECT_EQ(m_fallback->source()->contents().size(), 3u);
}

TEST_F(UserContentGroups, SetMoveAndRename)
{
    const auto a = userContent("a.png");
    const auto b = userContent("b.png");
    const auto c = userContent("c.png");
    // addGroup returns a plain pointer; looking the group up by its id gives the shared pointer
    // that the rest of the test holds.
    const auto group = m_userGroups->groupByID(m_manager->addGroup("G", std::nullopt)->id());
    m_manager->setContent({a, b, c}, group.get());
    // Position 0 is the front and -1 the end: a, b, c becomes c, a, b, and moving "a" to the end
    // then gives c, b, a.
    m_manager->moveContent({c}, group.get(), 0);
    EXPECT_EQ(groupNames(*group), (QStringList{"c", "a", "b"}));
    // "stranger" is not in the group; a move passes over it and does not add it.
    m_manager->moveContent({a, userContent("stranger.png")}, group.get(), -1);
    EXPECT_EQ(groupNames(*group), (QStringList{"c", "b", "a"}));
    EXPECT_TRUE(m_manager->setContentName(a.get(), "Alpha"));
    EXPECT_EQ(a->getName(), QStringLiteral("Alpha"));
    // The contents of Recently Used cannot be set from outside; they change through
    // setContentUsed.
    EXPECT_THROW(m_manager->setContent({a}, recentlyUsed().get()), BaseException);
}

TEST_F(UserContentGroups, TemporaryContents)
{
    // A file the library holds with intact data: the library's content, nothing changes.
    const auto held = userContent("held.png");
    QString original = "original";
    QString dataPath = "untouched";
    // The arguments are the file, the path it originally came from and a variable that receives
    // the data path of a new temporary content. Nothing new is made here, so the variable keeps
    // its text.
    EXPECT_EQ(m_manager->addTmpContent(held->dataPath()->absolutePath(), original, dataPath), held);
    EXPECT_EQ(dataPath, QStringLiteral("untouched"));
    EXPECT_EQ(*std::dynamic_pointer_cast<IBasicContent>(held)->dataAsBlob(), "held.png");

    // Its own data file given back while empty: no copy onto itself.
    QFile(held->dataPath()->absolutePath()).resize(0);
    // Source and target are the same file here. A copy that clears its target first would lose the
    // file, which the next check rules out.
    EXPECT_EQ(m_manager->addTmpContent(held->dataPath()->absolutePath(), original, dataPath), held);
    EXPECT_TRUE(QFile::exists(held->dataPath()->absolutePath()));

    // Another file that names it by its original path repairs the empty data.
    original = held->dataPath()->absolutePath();
    // The file itself is unknown to the library; only the original path leads to the held content,
    // whose empty data is then filled from this file.
    const auto repair = file("Outside/repair.png", "repaired bytes");
    EXPECT_EQ(m_manager->addTmpContent(repair->absolutePath(), original, dataPath), held);
    // readFile takes paths relative to the test directory, so the absolute data path is converted
    // first.
    EXPECT_EQ(readFile(QDir(m_dir.path()).relativeFilePath(held->dataPath()->absolutePath())), "repaired bytes");

    // A new file becomes a temporary content.
    original = "C:/teacher/cat.png";
    // The original path need not exist on this machine; it is kept as metadata while the bytes
    // come from the first argument.
    const auto made = m_manager->addTmpContent(file("Outside/cat.png", "cat")->absolutePath(), original, dataPath);
    ASSERT_TRUE(made);
    EXPECT_TRUE(isTemporary(made));
    EXPECT_EQ(made->getMetaDataValue("originalPath").toString(), original);
    EXPECT_EQ(dataPath, made->dataPath()->toString());
    m_manager->removeTmpContent({made});
    EXPECT_FALSE(isTemporary(made));
}

} // namespace

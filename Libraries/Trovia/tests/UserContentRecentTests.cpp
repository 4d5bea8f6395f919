/*
 * Tests the Recently Used list and the clean-up of temporary content against real files in the
 * fixture's folders. Contents are created through the persistent or the fallback manager, marked
 * as used through the main manager, and then trimmed, removed or cleaned up. Results are read from
 * the group, the library, the disk and the captured log. The checker stub decides whether this is
 * the primary instance, and without that role the removals tested here must do nothing.
 */
#include "UserContentTestSupport.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::content;
using namespace JXV::content::al;
using namespace JXV::content::al::test;

namespace {

class RecentlyUsedTest : public ::testing::Test, public UserContentFixture
{
protected:
    void SetUp() override { start(); }

    // Creates a file outside the user content folders, with its own name as content, and puts it
    // into the group "Mine". Membership in a group matters: content found in Recently Used alone
    // is treated differently at clean-up, see m_onlyRecent below. The type is set before the
    // content is added to the group.
    std::shared_ptr<IContent> grouped(const QString& name, const char* type = IMAGE_CONTENT_TYPE)
    {
        auto made = std::dynamic_pointer_cast<BasicContent>(
            m_persistent->createContentFromFile(file("Outside/" + name, name.toUtf8()), nullptr));
        made->setType(type);
        m_manager->addContentToGroup(ContentList{made}, QStringLiteral("Mine"), -1);
        return made;
    }
};

TEST_F(RecentlyUsedTest, AtMostTenOfEachTypeStay)
{
    ContentList pictures;
    for (int i = 0; i < 12; ++i) {
        pictures.push_back(grouped(QStringLiteral("pic%1.png").arg(i)));
        m_manager->setContentUsed({pictures.back()}, false);
    }
    for (int i = 0; i < 3; ++i)
        m_manager->setContentUsed({grouped(QStringLiteral("snd%1.mp3").arg(i), AUDIO_CONTENT_TYPE)}, false);
    // 12 pictures and 3 sounds: marking content as used does not enforce the limit, so the list
    // may grow until the clean-up runs.
    EXPECT_EQ(groupNames(*recentlyUsed()).size(), 15);
    // Used again: moved to the front, not listed twice.
    m_manager->setContentUsed({pictures[5]}, false);
    EXPECT_EQ(groupNames(*recentlyUsed()).size(), 15);
    EXPECT_EQ(groupNames(*recentlyUsed()).first(), QStringLiteral("pic5"));

    // Of the pictures, pic5 and the nine most recent others (pic11 down to pic2) stay, so pic0 and
    // pic1 go. With the 3 sounds, which have a limit of their own, 13 entries remain.
    m_manager->cleanUpRecentlyUsedContent();
    const auto kept = groupNames(*recentlyUsed());
    EXPECT_EQ(kept.size(), 13);
    EXPECT_FALSE(kept.contains("pic0"));
    EXPECT_FALSE(kept.contains("pic1"));
    for (const char* sound : {"snd0", "snd1", "snd2"})
        EXPECT_TRUE(kept.contains(sound));
    // They stay in the library and in their group.
    EXPECT_EQ(m_persistent->source()->contents().size(), 15u);
}

// A missing file alone is no reason to drop a worksheet. With 9 pictures the list has 10 entries
// and the sheet stays. The tenth picture makes 11, and the sheet goes although neither type has
// more than ten entries.
TEST_F(RecentlyUsedTest, WorksheetsWithMissingFilesGoOnlyAboveTheLimit)
{
    const auto worksheet = grouped("sheet.jxvdoc", "ZADOZUDEV_CONTENT_TYPE");
    m_manager->setContentUsed({worksheet}, false);
    QFile::remove(worksheet->dataPath()->absolutePath());
    for (int i = 0; i < 9; ++i)
        m_manager->setContentUsed({grouped(QStringLiteral("pic%1.png").arg(i))}, false);
    m_manager->cleanUpRecentlyUsedContent();
    EXPECT_TRUE(groupNames(*recentlyUsed()).contains("sheet"));

    m_manager->setContentUsed({grouped("pic9.png")}, false);
    m_manager->cleanUpRecentlyUsedContent();
    EXPECT_FALSE(groupNames(*recentlyUsed()).contains("sheet"));
    EXPECT_EQ(groupNames(*recentlyUsed()).size(), 10);
}

TEST_F(RecentlyUsedTest, ExternalFilesAreRecordedAndRemovedByPath)
{
    const auto outside = grouped("far.png");
    auto inside = std::dynamic_pointer_cast<BasicContent>(
        m_fallback->createContentFromFile(file("Internal/clip.png", "clip"), nullptr));
    // Repointing both paths to the clip art folder makes this content count as internal, wherever
    // its file was created.
    inside->setDataPath(path("$(BasicCliparts)/clip.png"));
    inside->setPath(path("$(BasicCliparts)/clip.png"));
    m_manager->setContentUsed({outside, inside}, true);
    // The flag true asks for external files to be recorded, and the clip art is left out of that
    // record. Recently Used takes both, in the order in which they were passed.
    EXPECT_EQ(m_recent->contentList(), ContentList{outside});
    EXPECT_EQ(groupNames(*recentlyUsed()), (QStringList{"far", "clip"}));
    const auto stored = QJsonDocument::fromJson(readFile("UserContent/RecentExternalContentSource.json"));
    // fromJson() returns a null document for missing or malformed text, so this shows that the
    // record was written as valid JSON.
    EXPECT_FALSE(stored.isNull());

    const int writes = m_serializer->writesOf(systemFileName);
    m_manager->removeFromRecentlyUsed(path(filePath("Outside/none.png")));
    // A path that matches no entry must not cause the system groups file to be written again.
    EXPECT_EQ(m_serializer->writesOf(systemFileName), writes);
    // While another instance runs nothing is removed.
    m_checker->primary = false;
    m_manager->removeFromRecentlyUsed(outside->dataPath());
    EXPECT_EQ(groupNames(*recentlyUsed()).size(), 2);
    m_checker->primary = true;
    m_manager->removeFromRecentlyUsed(outside->dataPath());
    EXPECT_EQ(groupNames(*recentlyUsed()), QStringList{"clip"});
    EXPECT_TRUE(m_recent->contentList().empty());
    // One write in total since the count was taken: the unknown path and the attempt as a
    // secondary instance added none.
    EXPECT_EQ(m_serializer->writesOf(systemFileName), writes + 1);
}

// Adding and removing through the main manager goes to both managers, but its answer comes from
// the persistent one. That is why lifting the block there directly is enough to change the answer.
// The final removal must still reach the fallback manager, even though the persistent one no
// longer has the entry.
TEST_F(RecentlyUsedTest, HiddenTypesReachBothManagersAndOnlyThePersistentOneAnswers)
{
    m_manager->addContentTypeToBlackList(AUDIO_CONTENT_TYPE);
    EXPECT_TRUE(m_manager->isContentTypeSuppressed(AUDIO_CONTENT_TYPE));
    EXPECT_TRUE(m_fallback->isContentTypeSuppressed(AUDIO_CONTENT_TYPE));
    m_persistent->removeContentTypeFromBlackList(AUDIO_CONTENT_TYPE);
    EXPECT_FALSE(m_manager->isContentTypeSuppressed(AUDIO_CONTENT_TYPE));
    m_manager->removeContentTypeFromBlackList(AUDIO_CONTENT_TYPE);
    EXPECT_FALSE(m_fallback->isContentTypeSuppressed(AUDIO_CONTENT_TYPE));
}

// Adds leftovers in the fallback folders, one link to a folder and one to a file outside them, and
// two recently used contents. m_temporary comes from the fallback manager; m_onlyRecent belongs to
// the library but to no group of the user.
class ObsoleteContentTest : public RecentlyUsedTest
{
protected:
    void SetUp() override
    {
        RecentlyUsedTest::SetUp();
        file("FallbackContent/Data/sub/old.png", "old");
        file("FallbackContent/Previews/sub/old.png", "old preview");
        file("Outside/linked/keep.png", "keep");
        file("Outside/target.png", "target");
        // The first argument is the existing target, the second the link to create. A clean-up
        // that followed these links would delete files outside the fallback folders.
        QFile::link(filePath("Outside/linked"), filePath("FallbackContent/Data/link"));
        QFile::link(filePath("Outside/target.png"), filePath("FallbackContent/Data/sub/target-link.png"));
        m_temporary = m_fallback->createContentFromFile(file("Outside/tmp.png", "tmp"), nullptr);
        m_manager->setContentUsed({m_temporary}, false);
        m_onlyRecent = std::dynamic_pointer_cast<IContent>(
            m_persistent->createContentFromFile(file("Outside/own.png", "own"), nullptr));
        m_manager->setContentUsed({m_onlyRecent}, false);
    }
    std::shared_ptr<IContent> m_temporary;
    std::shared_ptr<IContent> m_onlyRecent;
};

TEST_F(ObsoleteContentTest, CloseCleansTheFallbackFoldersAndKeepsTheTeachersContent)
{
    LogCapture log;
    // The application's last notice before it releases its services.
    m_application.finalCleanup();
    EXPECT_FALSE(QFile::exists(filePath("FallbackContent/Data/sub/old.png")));
    EXPECT_FALSE(QFile::exists(filePath("FallbackContent/Previews/sub/old.png")));
    // Links are not followed: a file that is really elsewhere is left, with a warning.
    EXPECT_TRUE(QFileInfo(filePath("FallbackContent/Data/sub/target-link.png")).isSymLink());
    EXPECT_TRUE(QFile::exists(filePath("Outside/target.png")));
    // Exactly one warning is allowed, so the linked folder has to be passed over silently.
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("[cleanUpObsoleteContent] Failed to clean-up fallback content data file '"),
              std::string::npos);
    EXPECT_TRUE(QFile::exists(filePath("Outside/linked/keep.png")));
    EXPECT_TRUE(m_fallback->source()->contents().empty());
    // The teacher's own content only in Recently Used moves to Recovery and stays in the library.
    EXPECT_TRUE(isUserContent(m_onlyRecent));
    EXPECT_EQ(groupNames(*m_userGroups->groupByID(RECOVERY_GROUP_ID)), QStringList{"own"});
    EXPECT_TRUE(groupNames(*recentlyUsed()).isEmpty());
}

// Another instance may still be using the temporary files, so neither the folders nor the groups
// may change.
TEST_F(ObsoleteContentTest, AnotherInstanceLeavesEverythingAlone)
{
    m_checker->primary = false;
    m_manager->cleanUpObsoleteContent();
    EXPECT_TRUE(QFile::exists(filePath("FallbackContent/Data/sub/old.png")));
    EXPECT_TRUE(QFile::exists(filePath("FallbackContent/Previews/sub/old.png")));
    EXPECT_EQ(groupNames(*recentlyUsed()).size(), 2);
    EXPECT_TRUE(isTemporary(m_temporary));
}

TEST_F(ObsoleteContentTest, AnUnknownFallbackFolderIsAnErrorNotAnotherFolder)
{
    auto provider = std::make_shared<FileSystem::PathProvider>();
    // The fallback folder is deliberately not registered. The clean-up deletes files, so it must
    // stop here and not carry on with some other location.
    provider->registerPath("UserContent", filePath("UserContent"), {"USER"});
    provider->registerPath("UserContentData", filePath("UserContent/Data"), {"USER"});
    m_pathFactory = std::make_shared<FileSystem::PathFactory>(provider);
    // start() builds a new manager, which picks up the path factory replaced above; the old one is
    // released first.
    m_manager.reset();
    start();
    EXPECT_THROW(m_manager->cleanUpObsoleteContent(), BaseException);
    // At close the error is only reported.
    LogCapture log;
    m_application.finalCleanup();
    EXPECT_FALSE(log.warnings().empty());
    EXPECT_TRUE(QFile::exists(filePath("FallbackContent/Data/sub/old.png")));
}

} // namespace

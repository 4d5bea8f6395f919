/*
 * Checks how a content source manager copies outside data into its own folder and when it writes
 * its description file. The temporary folder has two parts: "outside" holds the files to bring in,
 * "managed" belongs to the manager. What was really stored is proven by a second manager over the
 * same folder, which knows nothing until load() is called. storeCount() gives the number of
 * successful writes, which is how the tests see that several changes were gathered into one.
 */
#include "../ContentTestSupport.h"

#include <Content/ContentSourceManager.h>
#include <Content/impl/ContentSourceSerializer.h>

#include <Core/BaseException.h>

#include <QDir>

#include <gtest/gtest.h>

namespace JXV::content {
namespace {

class ContentSourceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Needed before outside() can write there. The folder "managed" is left for the manager to
        // create.
        QDir(dir.path()).mkpath("outside");
        manager = makeManager();
    }

    std::shared_ptr<ContentSourceManager> makeManager()
    {
        auto made = std::make_shared<ContentSourceManager>("UserContent", test::pathOf(dir.filePath("managed")),
                                                           std::make_shared<ContentSourceSerializer>());
        made->setObjectID(ContentSourceManager::PERSISTENT_USER_ID);
        return made;
    }
    std::shared_ptr<FileSystem::IPath> outside(const QString& name, const QByteArray& bytes)
    {
        test::writeFile(dir.filePath("outside/" + name), bytes);
        return test::pathOf(dir.filePath("outside/" + name));
    }

    QTemporaryDir dir;
    std::shared_ptr<ContentSourceManager> manager;
};

TEST_F(ContentSourceManagerTest, ImportGivesAContentPerReadableFileAndAFailurePerOther)
{
    // A folder cannot be read as a file, so this path is the one that fails. It stands between two
    // good files to show that a failure does not stop the import.
    const auto unreadable = test::pathOf(dir.filePath("outside"));
    const auto result = manager->importFiles({outside("cat.png", "cat bytes"), unreadable, outside("dog.mp3", "dog bytes")});
    ASSERT_EQ(result.contents.size(), 2u);
    ASSERT_EQ(result.failures.size(), 1u);
    // Compares pointers: the failure carries the very path object that was handed in.
    EXPECT_EQ(result.failures[0].first, unreadable);
    EXPECT_EQ(manager->source()->contents().size(), 2u);
    // The whole import counts as one event, just as it causes one write below.
    EXPECT_EQ(manager->eventHistory().events().size(), 1u);
    EXPECT_EQ(result.contents[0]->getName(), "cat");
    // Kept as files of the manager's own folder, named by checksum.
    const auto kept = result.contents[0]->path();
    EXPECT_TRUE(kept->liesInside(*test::pathOf(dir.filePath("managed/Data"))));
    EXPECT_EQ(*kept->readAll(), "cat bytes");
    EXPECT_EQ(manager->storeCount(), 1);

    // A new manager over the same folder finds them again.
    auto again = makeManager();
    again->load();
    ASSERT_EQ(again->source()->contents().size(), 2u);
    // The order survives storing and loading, so index 1 is the second good file, and its bytes
    // come from the manager's copy.
    EXPECT_EQ(*std::dynamic_pointer_cast<IBasicContent>(again->source()->contents()[1])->dataAsBlob(), "dog bytes");
}

TEST_F(ContentSourceManagerTest, ABlockerMakesManyChangesOneWrite)
{
    // While this blocker is held, changes stay in memory and no description file appears.
    auto blocker = manager->getPersistenceBlocker();
    const auto cat = manager->createContentFromFile(outside("cat.png", "cat"), nullptr);
    manager->createContentFromData(std::make_shared<QByteArray>("raw"), "png", nullptr);
    manager->renameContent(cat, "Kitty");
    manager->importFiles({outside("a.png", "a"), outside("b.png", "b")});
    EXPECT_EQ(manager->storeCount(), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("managed/Contents.json")));
    // The last blocker is gone, so the two creations, the rename and the import are written
    // together.
    blocker->free();
    EXPECT_EQ(manager->storeCount(), 1);
    // A blocker stores once: neither a second free() nor dropping it afterwards writes again.
    blocker->free();
    blocker.reset();
    EXPECT_EQ(manager->storeCount(), 1);

    auto again = makeManager();
    again->load();
    // One from the file, one from raw data and two from the import. The new name is there too, so
    // the write took the state at the time of free().
    EXPECT_EQ(again->source()->contents().size(), 4u);
    EXPECT_EQ(again->source()->contents()[0]->getName(), "Kitty");
}

// Through the interface: freeing the last blocker stores, and a store that fails makes free() throw
// while dropping a blocker never does; renaming only touches the manager's own contents.
TEST_F(ContentSourceManagerTest, InterfaceBlockerThrowsWhenTheStoreFails)
{
    IContentSourceManager& common = *manager;
    auto blocker = common.getPersistenceBlocker();
    const auto cat = manager->createContentFromFile(outside("cat.png", "cat"), nullptr);
    EXPECT_TRUE(common.renameContent(cat, "Kitty"));
    EXPECT_FALSE(common.renameContent(cat, QString()));
    EXPECT_FALSE(common.renameContent(std::make_shared<BasicContent>("x"), "Other"));
    // The description file's place is taken by a folder: the store cannot be written.
    ASSERT_TRUE(QDir(dir.path()).mkpath("managed/Contents.json"));
    // The first free() tries to store and fails. It uses the blocker up all the same, so the
    // second call makes no new attempt and has nothing to throw.
    EXPECT_THROW(blocker->free(), BaseException);
    EXPECT_NO_THROW(blocker->free());
    EXPECT_EQ(manager->storeCount(), 0);

    auto dropped = common.getPersistenceBlocker();
    manager->renameContent(cat, "Tom");
    // The folder is still in the way, so this store cannot succeed either, but dropping the
    // blocker keeps the failure to itself.
    EXPECT_NO_THROW(dropped.reset());

    ASSERT_TRUE(QDir(dir.filePath("managed/Contents.json")).removeRecursively());
    // With the place free again, one store catches up on everything since the start: the creation
    // and the renames, of which the last, "Felix", is what a new manager reads.
    auto last = common.getPersistenceBlocker();
    manager->renameContent(cat, "Felix");
    EXPECT_NO_THROW(last->free());
    EXPECT_EQ(manager->storeCount(), 1);
    auto again = makeManager();
    again->load();
    ASSERT_EQ(again->source()->contents().size(), 1u);
    EXPECT_EQ(again->source()->contents()[0]->getName(), QStringLiteral("Felix"));
}

TEST_F(ContentSourceManagerTest, RemovalCleanUpAndBlackList)
{
    const auto cat = manager->createContentFromFile(outside("cat.png", "cat"), nullptr);
    const auto dog = manager->createContentFromFile(outside("dog.png", "dog"), nullptr);
    // The same bytes again give the content held already.
    EXPECT_EQ(manager->createContentFromFile(outside("cat copy.png", "cat"), nullptr), cat);
    // Put into the data folder behind the manager's back, so no content refers to it.
    test::writeFile(dir.filePath("managed/Data/stray.png"), "stray");

    manager->removeContents({cat});
    EXPECT_FALSE(cat->path()->exists());
    EXPECT_TRUE(dog->path()->exists());
    // Deletes files that no content uses and must leave the one that belongs to dog.
    manager->cleanUp();
    EXPECT_FALSE(QFile::exists(dir.filePath("managed/Data/stray.png")));
    EXPECT_TRUE(dog->path()->exists());

    // The list works on checksums, not names or paths, so the same bytes are refused below with a
    // null result.
    manager->addToBlackList(dog->checksum());
    manager->dropAll();
    EXPECT_TRUE(manager->source()->contents().empty());
    EXPECT_EQ(manager->createContentFromFile(outside("dog.png", "dog"), nullptr), nullptr);
    // dog is still held by this test but no longer belongs to the manager, so the rename is
    // refused.
    EXPECT_FALSE(manager->renameContent(dog, "gone"));

    // A content of another source is copied in with its description.
    auto other = std::make_shared<BasicContent>();
    other->setData(std::make_shared<QByteArray>("other bytes"));
    other->setName("Other");
    other->setMetaData("Category", "Misc");
    // This path need not exist: the bytes come from setData(), and the copy takes over the ending
    // "svg".
    other->setPath(test::pathOf("/elsewhere/other.svg"));
    const auto copied = manager->createContentFromContent(other);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getName(), "Other");
    EXPECT_EQ(copied->getMetaDataValue("Category").toString(), "Misc");
    EXPECT_EQ(copied->path()->suffix(), "svg");
}

} // namespace
} // namespace JXV::content

/*
 * Runs a folder source against real files in a temporary directory. Two factories take part: one
 * turns .pkg files into contents that are sources themselves, the other handles .txt files. The
 * fixture connects to the change signals before a test calls init, so the first listing is
 * recorded along with later removals, reloads and switches. The tests compare those records with
 * the source's current lists. The last test uses a bare source without files, for its filters and
 * categories.
 */
#include "ContentTestSupport.h"

#include <Content/AbstractContents.h>
#include <Content/LocalFileSystemContentSource.h>
#include <Content/AbstractContentFactory.h>
#include <Content/impl/StandInContentFactories.h>

#include <Core/LogCapture.h>

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace JXV::content {
namespace {

// A package-like file: a content that is a source of its own, listing one content when initialised.
class TestPackage : public AbstractBasicContent, public AbstractContentSource
{
public:
    // Both bases take the name: one as a content, the other as a source.
    explicit TestPackage(const QString& name) : AbstractBasicContent("PACKAGE", name), AbstractContentSource(name) {}

    // Both bases have a getName, so this override settles which one answers.
    QString getName() const override { return AbstractContentSource::getName(); }
    int inits = 0;

protected:
    void internalInit() override
    {
        // A file called broken.pkg makes its child source fail here, which gives a test a damaged
        // package without special file contents.
        if (AbstractContentSource::getName() == "broken")
            throw BaseException("damaged package");
        // Reached just by an initialisation that did not throw, so the tests can check that it
        // happened once.
        ++inits;
        addContent(std::make_shared<AbstractBasicContent>(TEXT_CONTENT_TYPE, "inside"));
    }
};

class PackageFactory : public AbstractContentFactory<std::vector<unsigned char>, QImage>
{
public:
    PackageFactory() : AbstractContentFactory("PACKAGE", nullptr, {"pkg"}, true, 10) {}

protected:
    std::shared_ptr<IContent> createContentInternally(const QString& name, const std::shared_ptr<FileSystem::IPath>&,
                                                      const std::shared_ptr<FileSystem::IPath>&,
                                                      const std::shared_ptr<VariableData<std::vector<unsigned char>>>&,
                                                      const std::shared_ptr<VariableData<QImage>>&, bool) const override
    {
        // The holders are dropped: this content gets what it lists from internalInit and not from
        // the file.
        return std::make_shared<TestPackage>(name);
    }
};

// Names every content it sees after its folder, so the test sees it ran over everything made.
class NamingPostProcessor : public IContentSourcePostProcessor, public AbstractRegisteredObject
{
public:
    // Records the folder and the number of contents, and leaves the contents as they are.
    void processContent(const std::shared_ptr<FileSystem::IPath>& folder, ContentList& contents) override
    {
        folders.push_back(folder->toString());
        seen += contents.size();
    }
    std::vector<QString> folders;
    std::size_t seen = 0;
};

// One emitted signal as two lists of names: added and removed for child sources, or switched on
// and switched off for their state.
struct Change
{
    std::vector<QString> first;
    std::vector<QString> second;
    bool operator==(const Change& other) const { return first == other.first && second == other.second; }
};

// Keeps the order of the list. The sources must derive from AbstractContentSource, since the cast
// result is used unchecked.
std::vector<QString> namesOf(const ContentSourceList& sources)
{
    std::vector<QString> names;
    for (const auto& source : sources)
        names.push_back(std::dynamic_pointer_cast<AbstractContentSource>(source)->getName());
    return names;
}

// GoogleTest finds this by argument-dependent lookup and uses it to print a Change when a
// comparison fails.
void PrintTo(const Change& change, std::ostream* out)
{
    *out << "(";
    for (const auto& name : change.first)
        *out << name.toStdString() << " ";
    *out << "| ";
    for (const auto& name : change.second)
        *out << name.toStdString() << " ";
    *out << ")";
}

class FolderSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a missing
        // folder.
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("sub");
        // Two packages, a text beside them, a text one folder down, and a file that neither
        // factory accepts.
        for (const char* file : {"alpha.pkg", "beta.pkg", "note.txt", "sub/deep.txt", "ignored.bin"})
            test::writeFile(dir.filePath(file), "text");
        source = std::make_shared<LocalFileSystemContentSource>(
            "Packages", test::pathOf(dir.path()), true, true,
            std::vector<std::shared_ptr<IContentFactory>>{std::make_shared<PackageFactory>(),
                                                           std::make_shared<TextContentFactory>(nullptr)},
            std::vector<std::shared_ptr<IContentSourcePostProcessor>>{processor});
        // Connected before init, so that the first listing is recorded too.
        source->connectChildSourcesChanged([this](const ContentSourceList& added, const ContentSourceList& removed) {
            sourceChanges.push_back({namesOf(added), namesOf(removed)});
        });
        source->connectChildStateChangedSource([this](const ContentSourceList& on, const ContentSourceList& off) {
            stateChanges.push_back({namesOf(on), namesOf(off)});
        });
    }

    std::shared_ptr<FileSystem::IPath> file(const char* name) const { return test::pathOf(dir.filePath(name)); }

    // Sorted, so that the tests do not depend on the order in which the folder was walked.
    std::vector<QString> contentNames() const
    {
        std::vector<QString> names;
        for (const auto& content : source->contents())
            names.push_back(content->getName());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared first and so destroyed last: the folder is removed after the source that reads from
    // it is gone.
    QTemporaryDir dir;
    std::shared_ptr<NamingPostProcessor> processor = std::make_shared<NamingPostProcessor>();
    std::shared_ptr<LocalFileSystemContentSource> source;
    std::vector<Change> sourceChanges;
    std::vector<Change> stateChanges;
};

TEST_F(FolderSourceTest, ListsContentsAndInitialisedChildSources)
{
    source->init();
    EXPECT_EQ(contentNames(), (std::vector<QString>{"alpha", "beta", "deep", "note"}));
    EXPECT_EQ(namesOf(source->childSources()), (std::vector<QString>{"alpha", "beta"}));
    for (const auto& child : source->childSources())
        EXPECT_EQ(std::dynamic_pointer_cast<TestPackage>(child)->inits, 1);
    // Both children arrive in one signal, not one signal per child.
    EXPECT_EQ(sourceChanges, (std::vector<Change>{{{"alpha", "beta"}, {}}}));
    // The post-processor runs once for the root, although contents from sub are among those it
    // sees.
    EXPECT_EQ(processor->folders, (std::vector<QString>{dir.path()}));
    // Four files gave a content: alpha, beta, note and deep. What the packages list inside
    // themselves is not counted.
    EXPECT_EQ(processor->seen, 4u);
    EXPECT_EQ(source->rootPath()->toString(), dir.path());
    EXPECT_TRUE(source->getContentByPath(file("note.txt")));
    EXPECT_FALSE(source->getContentByPath(file("ignored.bin")));
}

TEST_F(FolderSourceTest, SwitchingAChildReportsItInTheRightList)
{
    source->init();
    const auto beta = std::dynamic_pointer_cast<TestPackage>(source->childSources()[1]);
    beta->setEnabled(false);
    // Repeating the current state must not be reported: three calls leave two records.
    beta->setEnabled(false);
    beta->setEnabled(true);
    EXPECT_EQ(stateChanges, (std::vector<Change>{{{}, {"beta"}}, {{"beta"}, {}}}));
}

TEST_F(FolderSourceTest, RemovingAndReloadingFiles)
{
    source->init();
    const auto alpha = std::dynamic_pointer_cast<TestPackage>(source->childSources()[0]);
    // A path that gave no content is passed over, and the others are still removed.
    source->removeContent({file("alpha.pkg"), file("note.txt"), file("missing.pkg")});
    EXPECT_EQ(contentNames(), (std::vector<QString>{"beta", "deep"}));
    EXPECT_EQ(namesOf(source->childSources()), (std::vector<QString>{"beta"}));
    EXPECT_EQ(sourceChanges.back(), (Change{{}, {"alpha"}}));
    // A removed child is no longer followed.
    alpha->setEnabled(false);
    EXPECT_TRUE(stateChanges.empty());

    source->loadContent({file("alpha.pkg")});
    // A reloaded child goes to the end, so alpha now follows beta.
    EXPECT_EQ(namesOf(source->childSources()), (std::vector<QString>{"beta", "alpha"}));
    EXPECT_EQ(sourceChanges.back(), (Change{{"alpha"}, {}}));
    // Loading a file again replaces what it gave.
    source->loadContent({file("alpha.pkg")});
    EXPECT_EQ(contentNames(), (std::vector<QString>{"alpha", "beta", "deep"}));
    // Replacing shows up as one change with alpha on both sides, and contentNames still holds it
    // once.
    EXPECT_EQ(sourceChanges.back(), (Change{{"alpha"}, {"alpha"}}));
}

// An exception from a child's initialisation costs just that child, which is missing from the
// sources and from the contents. The message ends up in a single warning.
TEST_F(FolderSourceTest, ADamagedChildIsLeftOutAndTheRestLoads)
{
    LogCapture log;
    test::writeFile(dir.filePath("broken.pkg"), "x");
    source->init();
    EXPECT_EQ(namesOf(source->childSources()), (std::vector<QString>{"alpha", "beta"}));
    EXPECT_EQ(contentNames(), (std::vector<QString>{"alpha", "beta", "deep", "note"}));
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("damaged package"), std::string::npos);
}

// Following the links would reach each file through ever longer paths such as sub/loop/sub/again,
// with the number of routes doubling at every level.
TEST_F(FolderSourceTest, LinkedFoldersAreNotFollowed)
{
    // Two links back to the root: followed, the walk would list the tree again and again.
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("sub/loop")));
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("sub/again")));
    source->init();
    EXPECT_EQ(contentNames(), (std::vector<QString>{"alpha", "beta", "deep", "note"}));
}

// Five filters go in and four come out, because the repeated one is kept once. Under the same
// name, no values sort first, and 10 precedes 2 because values compare as text. The values inside
// a filter keep their given order.
TEST(AbstractContentSourceTest, FiltersAreOrderedByNameThenValues)
{
    AbstractContentSource source("s");
    source.setFilters({{"b", {"1"}}, {"a", {"2", "1"}}, {"a", {"10"}}, {"a", {"2", "1"}}, {"a", {}}});
    std::vector<ContentFilter> order(source.filterList().begin(), source.filterList().end());
    EXPECT_EQ(order, (std::vector<ContentFilter>{{"a", {}}, {"a", {"10"}}, {"a", {"2", "1"}}, {"b", {"1"}}}));

    // The categories come from the first list; the entry in the second does not appear in the
    // result.
    source.adaptCategories({{"Farm", 2}, {"Zoo", 1}}, {{"ignored", 0}});
    EXPECT_EQ(source.categories(), (std::vector<Category>{{"Farm", 2}, {"Zoo", 1}}));
}

} // namespace
} // namespace JXV::content

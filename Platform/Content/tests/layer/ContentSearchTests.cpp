/*
 * Checks content searches over six small text files in a temporary folder, whose categories are
 * assigned by file name. A content is found when the keyword filter and the further filters accept
 * it, and a filter without values lets everything through. The tests change filters, groups or the
 * source, and then compare the sorted names of the results or count the change signals. The last
 * part builds searches from descriptions, first given in code and then read from a configuration
 * file.
 */
#include "../ContentTestSupport.h"

#include <Content/ContentGroups.h>
#include <Content/ContentSearches.h>
#include <Content/LocalFileSystemContentSource.h>
#include <Content/ContentServices.h>
#include <Content/impl/StandInContentFactories.h>

#include <Core/impl/ObjectRegistry.h>

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace JXV::content {
namespace {

// Gives every content its "Category", as a package's category file would.
class FolderCategory : public IContentSourcePostProcessor, public AbstractRegisteredObject
{
public:
    void processContent(const std::shared_ptr<FileSystem::IPath>&, ContentList& contents) override
    {
        // The keys are content names without the file ending. A name that is not listed gets an
        // empty category. "antelope" has no file at first and is there for the test that adds one
        // later.
        static const QMap<QString, QString> categories = {
            {"apple", "fruit"}, {"green apple", "fruit"}, {"cherry", "fruit"}, {"antelope", "animals"},
            {"ape", "animals"}, {"cat", "animals"},       {"hammer", "tools"}};
        for (const auto& content : contents)
            content->setMetaData("Category", categories.value(content->getName()));
    }
};

// Sorted, so a comparison does not depend on the order in which the source lists its files. The
// expected lists must therefore be in sorted order too.
QStringList namesOf(const ContentList& contents)
{
    QStringList names;
    for (const auto& content : contents)
        names << content->getName();
    names.sort();
    return names;
}

class ContentSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QStringList files = {"fruit/apple.txt", "fruit/green apple.txt", "fruit/cherry.txt",
                                   "animals/ape.txt", "animals/cat.txt", "tools/hammer.txt"};
        for (const QString& file : files) {
            // QFile creates no folders, so the parent must exist before the write:
            // "fruit/apple.txt" first makes "fruit".
            QDir(dir.path()).mkpath(QFileInfo(file).path());
            test::writeFile(dir.filePath(file), "text");
        }
        source = std::make_shared<LocalFileSystemContentSource>(
            "Fixture", test::pathOf(dir.path()), true, false,
            std::vector<std::shared_ptr<IContentFactory>>{std::make_shared<TextContentFactory>(nullptr)},
            std::vector<std::shared_ptr<IContentSourcePostProcessor>>{std::make_shared<FolderCategory>()});
        source->init();
        // Checked here because the expected results below are worked out from exactly these six
        // contents.
        ASSERT_EQ(source->contents().size(), 6u);
    }

    // Declared before source and so destroyed after it: the folder is still there when the fixture
    // lets go of the source.
    QTemporaryDir dir;
    std::shared_ptr<LocalFileSystemContentSource> source;
};

TEST_F(ContentSearchTest, CompareFiltersNarrowAFilterBasedSearch)
{
    auto keywords = std::make_shared<ContentSearchFilterCompare>("Keywords");
    FilterBasedContentSearch search({source}, keywords);
    auto category = std::make_shared<ContentSearchFilterCompare>("Category");
    search.addFilter(category);
    // Neither filter has a value yet, so all six contents pass.
    EXPECT_EQ(search.results().size(), 6u);

    struct Case
    {
        QStringList keywords;
        bool matchAll;
        QStringList categories;
        QStringList expected;
    };
    // Keywords match parts of a name in either case: "AP" finds "apple". With "apple" and "green"
    // one match is enough for both apples, while matchAll leaves just "green apple". Categories
    // among themselves are alternatives, but they combine with the keywords as a further
    // condition. They respect case, so "Fruit" finds nothing.
    const Case cases[] = {
        {{"ap"}, false, {}, {"ape", "apple", "green apple"}},
        {{"AP"}, false, {"fruit"}, {"apple", "green apple"}},
        {{"apple", "green"}, false, {}, {"apple", "green apple"}},
        {{"apple", "green"}, true, {}, {"green apple"}},
        {{}, false, {"animals", "tools"}, {"ape", "cat", "hammer"}},
        {{"nothing"}, false, {}, {}},
        {{}, false, {"Fruit"}, {}},
    };
    for (const Case& c : cases) {
        // Each case sets all three values, so nothing carries over from the one before, and the
        // block makes the search see them together.
        search.beginUpdate();
        keywords->setAcceptedValues(c.keywords);
        keywords->setMatchAll(c.matchAll);
        category->setAcceptedValues(c.categories);
        search.endUpdate();
        EXPECT_EQ(namesOf(search.results()), c.expected) << c.keywords.join(",").toStdString() << " / "
                                                         << c.categories.join(",").toStdString();
    }

    // The compare operations besides the list.
    category->setCompareValue("tools");
    EXPECT_EQ(category->acceptedValues(), QStringList{"tools"});
    keywords->clearValues();
    // With no keywords left the category alone decides, and "tools" has one file.
    EXPECT_EQ(namesOf(search.results()), QStringList{"hammer"});
}

TEST_F(ContentSearchTest, AnUpdateBlockEvaluatesOnceAndSourceChangesReEvaluate)
{
    auto keywords = std::make_shared<ContentSearchFilterCompare>("Keywords");
    auto category = std::make_shared<ContentSearchFilterCompare>("Category");
    FilterBasedContentSearch search({source}, keywords);
    search.addFilter(category);
    int evaluations = 0;
    // Connected after the filters are in place, so setting up the search is not counted.
    search.connectResultsChanged([&] { ++evaluations; });

    search.beginUpdate();
    // Blocks nest. The first endUpdate() below closes this inner one and evaluates nothing; the
    // second closes the outer one and evaluates once for all three changes.
    search.beginUpdate();
    keywords->setCompareValue("a");
    keywords->setMatchAll(true);
    category->setAcceptedValues({"fruit", "animals"});
    search.endUpdate();
    EXPECT_EQ(evaluations, 0);
    search.endUpdate();
    EXPECT_EQ(evaluations, 1);
    // "cherry" has no "a", and "hammer" has one but belongs to the tools.
    EXPECT_EQ(namesOf(search.results()), (QStringList{"ape", "apple", "cat", "green apple"}));
    // An unpaired end does nothing; a change outside a block evaluates at once.
    search.endUpdate();
    EXPECT_EQ(evaluations, 1);
    category->setCompareValue("animals");
    EXPECT_EQ(evaluations, 2);
    // Setting the same values again changes nothing.
    category->setCompareValue("animals");
    EXPECT_EQ(evaluations, 2);

    // A file added to the source shows in the results.
    test::writeFile(dir.filePath("animals/antelope.txt"), "text");
    source->loadContent({test::pathOf(dir.filePath("animals/antelope.txt"))});
    // A lower bound, because the test leaves open how many signals one load may cause.
    EXPECT_GE(evaluations, 3);
    // The keyword "a" and the category "animals" still apply. The new file passes both, so it went
    // through the category step as well.
    EXPECT_EQ(namesOf(search.results()), (QStringList{"antelope", "ape", "cat"}));
}

TEST_F(ContentSearchTest, HitCountsTellHowManyValuesAContentMatched)
{
    // Used on its own here: check() needs no search around it.
    ContentSearchFilterCompare keywords("Keywords");
    keywords.setAcceptedValues({"apple", "green", "cherry"});
    IContentSearchFilter::HitCounts hits;
    // The same map goes into each call, so the counts of all contents gather in it.
    for (const auto& content : source->contents())
        keywords.check(content, hits);
    int total = 0;
    for (const auto& [content, count] : hits) {
        total += count;
        if (content->getName() == "green apple") {
            EXPECT_EQ(count, 2);
        }
    }
    // "apple" and "cherry" match one value each and "green apple" matches two: 1 + 1 + 2 = 4. The
    // other contents add nothing.
    EXPECT_EQ(total, 4);
}

TEST_F(ContentSearchTest, GroupSearchFollowsItsGroup)
{
    GroupBasedContentSearch search;
    int evaluations = 0;
    search.connectResultsChanged([&] { ++evaluations; });
    EXPECT_TRUE(search.results().empty());

    auto group = std::make_shared<ContentGroup>("{g}", "Mine");
    ContentRefList refs;
    // The name must begin with "a", which takes "apple" and "ape" but not "green apple".
    for (const auto& content : source->contents())
        if (content->getName().startsWith("a"))
            refs.push_back(std::make_shared<HeldContentRef>(content));
    // A reference without a content must be passed over, neither listed nor followed.
    refs.push_back(std::make_shared<HeldContentRef>(nullptr));
    group->setContentRefs(refs);
    search.setGroup(group);
    EXPECT_EQ(namesOf(search.results()), (QStringList{"ape", "apple"}));

    // Compared relative to this count, since the number of signals that setGroup() raised is not
    // fixed by the test.
    const int before = evaluations;
    group->setContentRefs({refs.front()});
    EXPECT_EQ(evaluations, before + 1);
    EXPECT_EQ(search.results().size(), 1u);
    search.clearGroup();
    EXPECT_TRUE(search.results().empty());
    // A group let go no longer drives the search.
    group->setContentRefs(refs);
    EXPECT_TRUE(search.results().empty());
}

TEST_F(ContentSearchTest, SearchFactoryMakesSearchesFromDescriptions)
{
    auto registry = std::make_shared<ObjectRegistry>();
    registry->addRegisteredObject("FIXTURE_SOURCE", source);
    // Registered under an ID so that a description can name it as a further filter.
    auto hidden = std::make_shared<ContentSearchFilterCompare>("Category");
    hidden->setAcceptedValues({"fruit"});
    registry->addRegisteredObject("FRUIT_ONLY", hidden);

    ContentSearchFactory generic(registry);
    const auto made = generic.createObject(
        {{"Type", "FilterBased"}, {"Sources", QStringList{"FIXTURE_SOURCE"}}, {"Filters", QStringList{"FRUIT_ONLY"}}});
    const auto search = std::dynamic_pointer_cast<IFilterBasedContentSearch>(made);
    ASSERT_NE(search, nullptr);
    // The main filter comes with the search and is not the registered one: "apple" as a category
    // would find nothing.
    std::dynamic_pointer_cast<IContentSearchFilterCompare>(search->filter())->setCompareValue("apple");
    EXPECT_EQ(namesOf(search->results()), (QStringList{"apple", "green apple"}));

    EXPECT_NE(std::dynamic_pointer_cast<IGroupBasedContentSearch>(generic.createObject({{"Type", "GroupBased"}})),
              nullptr);
    EXPECT_THROW(generic.createObject({{"Type", "Other"}}), BaseException);
    // A source that is not served leaves the search empty; a further filter that is not served fails it.
    const auto withoutSource = std::dynamic_pointer_cast<IContentSearch>(
        generic.createObject({{"Type", "FilterBased"}, {"Sources", QStringList{"MISSING"}}}));
    ASSERT_NE(withoutSource, nullptr);
    EXPECT_TRUE(withoutSource->results().empty());
    EXPECT_THROW(generic.createObject({{"Type", "GroupBased"}, {"Filters", QStringList{"MISSING"}}}),
                 BaseException);

    // The worksheet factory keeps only the types it was made for.
    ContentSearchFactory worksheets(registry, {"JXV_DOCUMENT_CONTENT_TYPE"});
    // The same source gave results through the generic factory. Here its text contents are not of
    // the permitted type, so even a search without filter values stays empty.
    const auto onlyDocuments = std::dynamic_pointer_cast<IContentSearch>(
        worksheets.createObject({{"Type", "FilterBased"}, {"Sources", QStringList{"FIXTURE_SOURCE"}}}));
    EXPECT_TRUE(onlyDocuments->results().empty());
}

} // namespace
} // namespace JXV::content

namespace JXV::content {
namespace {

TEST(ContentBrowserConfiguration, TheHostsFileMakesTheFiveSearches)
{
    auto registry = std::make_shared<ObjectRegistry>();
    // Both factories and the source are registered before the file is loaded, so that its
    // descriptions can refer to them by ID.
    registry->addRegisteredObject(ContentSearchFactory::GENERIC_ID, std::make_shared<ContentSearchFactory>(registry));
    registry->addRegisteredObject(ContentSearchFactory::WORKSHEET_ID,
                                  std::make_shared<ContentSearchFactory>(registry, std::set<std::string>{"JXV_DOCUMENT_CONTENT_TYPE"}));
    registry->addRegisteredObject("ASSET_PACKAGES_SOURCE", std::make_shared<AbstractContentSource>("Packages"));
    // The path comes from a macro set by the build. The returned number is that of the objects
    // made: four filter-based searches and one group-based.
    EXPECT_EQ(registry->loadConfigurationFile(QStringLiteral(VELMORA_CONTENT_BROWSER_CONFIG)), 5u);
    for (const char* id : {"CONTENT_BROWSER_CATEGORY_SEARCH", "CONTENT_BROWSER_IN_TEXT_SEARCH", "CONTENT_BROWSER_MAIN_SEARCH",
                           "CONTENT_BROWSER_PACKAGE_SEARCH"})
        EXPECT_NE(registry->getObjectIfAvailable<IFilterBasedContentSearch>(id), nullptr) << id;
    EXPECT_NE(registry->getObjectIfAvailable<IGroupBasedContentSearch>("CONTENT_BROWSER_GROUP_SEARCH"), nullptr);
}

} // namespace
} // namespace JXV::content

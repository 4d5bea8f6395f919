/*
 * Covers the scene tree of documents, pages and items: creating pages, looking up items by path,
 * flattened indices, the JSON form and the events of a sync. A path starts with the page index and
 * goes on with one child index per level, and failed lookups surface as InvalidItemPathException,
 * except when memory runs out. Where const and mutable overloads exist side by side, std::as_const
 * selects the const one so that both are exercised. The written scene is compared with a stored
 * JSON file.
 */
#include "SceneTestSupport.h"

#include <Kinetra/scene/SceneEvents.h>
#include <Kinetra/scene/UnsetPropertyAccessException.h>
#include <Kinetra/types/Tree.h>

#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>

using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;
using JXV::UniString;

namespace {

Json readSceneFile(const std::string& name)
{
    std::ifstream file(std::string(KINETRA_TEST_DATA_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    // A file that cannot be opened leaves the text empty, and parse throws on that, so the
    // comparison is never made against nothing.
    return Json::parse(text.str());
}

// Fails its item lookup with the exception it was given.
class FailingPage : public Page
{
public:
    FailingPage(std::size_t pageNo, std::function<void()> failure) : Page(pageNo), m_failure(std::move(failure)) {}

    std::shared_ptr<IItem> item(ItemPath) const override
    {
        // The callback is expected to throw. The return below is reached only if it comes back
        // normally, and then reports no item.
        m_failure();
        return nullptr;
    }

private:
    std::function<void()> m_failure;
};

} // namespace

TEST(SceneDocumentTest, ANewDocumentShowsItsFirstPageAndWritesNoPages)
{
    Document document;
    // Without pages the key for them is left out altogether, unlike the item list of a page, which
    // is written even when empty.
    EXPECT_EQ(written(document).dump(), R"({"activePageIdx":0})");

    // Any index is taken, also one beyond the pages.
    document.setActivePageIdx(7);
    EXPECT_EQ(document.activePageIdx(), 7u);
    EXPECT_EQ(written(document).dump(), R"({"activePageIdx":7})");
}

TEST(SceneDocumentTest, PagesAreNumberedByTheirPositionWhenCreated)
{
    auto document = std::make_shared<Document>();
    for (int count = 0; count < 3; ++count)
        Page::create(document);
    const auto fourth = Page::create(document);
    // The number is the count of pages already there, so the fourth page gets 3.
    EXPECT_EQ(fourth->pageNo(), 3u);
    ASSERT_EQ(document->pages().size(), 4u);
    EXPECT_EQ(document->page(3), fourth);
    EXPECT_EQ(std::as_const(*document).page(3), fourth);

    // A page made apart keeps the number it was given, wherever it is added.
    document->addPage(std::make_shared<Page>(9));
    // Lookup goes by position in the list and not by the stored number: the page numbered 9 is
    // found at index 4.
    EXPECT_EQ(document->page(4)->pageNo(), 9u);

    for (const auto& lookup : std::vector<std::function<void()>>{
             [&] { document->page(5); }, [&] { std::as_const(*document).page(5); }})
        EXPECT_EQ(messageOf(lookup), "Invalid page no");
}

TEST(SceneDocumentTest, ConstPagesAreACopyOfTheList)
{
    auto document = std::make_shared<Document>();
    Page::create(document);
    const auto copy = std::as_const(*document).pages();
    Page::create(document);
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_EQ(document->pages().size(), 2u);
}

TEST(SceneDocumentTest, ItemLookupReportsEveryFailureAsAnInvalidPath)
{
    SmallScene scene;
    // With a second page holding a single item, page index 2 is the first invalid one, and 1:0:0
    // fails below the page because that item has no children.
    const auto second = Page::create(scene.document);
    Item::create(second);

    const std::vector<std::pair<ItemPath, std::string>> failures = {
        // Nothing, or a page alone, names no item.
        {{}, "Invalid item path ''"},
        {{0}, "Invalid item path '0'"},
        // A bad page index names the whole path.
        {{2, 0}, "Invalid item path '2:0'"},
        {{18446744073709551615ull, 0}, "Invalid item path '18446744073709551615:0'"},
        // A failure below the page names the path without the page index.
        {{0, 5}, "Invalid item path '5'"},
        {{0, 0, 2}, "Invalid item path '0:2'"},
        {{0, 1, 0}, "Invalid item path '1:0'"},
        {{1, 0, 0}, "Invalid item path '0:0'"},
    };
    // Both overloads must give the same text. For 0:0:2 the page is found and the first item has
    // only children 0 and 1, so the failure is reported as 0:2, without the leading page index.
    for (const auto& [path, message] : failures)
    {
        EXPECT_EQ(messageOf([&] { scene.document->item(path); }), "InvalidItemPathException: " + message)
            << itemPathText(path);
        EXPECT_EQ(messageOf([&] { std::as_const(*scene.document).item(path); }),
                  "InvalidItemPathException: " + message)
            << itemPathText(path);
    }

    EXPECT_EQ(scene.document->item({0, 0}), scene.a);
    EXPECT_EQ(scene.document->item({0, 0, 1}), scene.a2);
    EXPECT_EQ(std::as_const(*scene.document).item({0, 1}), scene.b);
    EXPECT_EQ(scene.document->item({1, 0}), second->items()[0]);
}

TEST(SceneDocumentTest, ABadPageIndexIsLoggedByBothThrows)
{
    SmallScene scene;
    // Has to exist before the lookup, since it gathers what is logged from here on.
    JXV::LogCapture log;
    EXPECT_THROW(scene.document->item({1, 0}), InvalidItemPathException);
    const auto warnings = log.warnings();
    // One failed lookup leaves two warnings because the exception is thrown twice on its way out,
    // and each throw is logged with the whole path. The count is asserted before the texts are
    // looked at.
    ASSERT_EQ(warnings.size(), 2u);
    for (const auto& warning : warnings)
        EXPECT_NE(warning.find("Exception thrown! Invalid item path '1:0'"), std::string::npos) << warning;
}

TEST(SceneDocumentTest, ItemLookupTurnsOtherErrorsIntoInvalidPathsButNotLackOfMemory)
{
    auto document = std::make_shared<Document>();
    document->addPage(std::make_shared<FailingPage>(0, [] { throw std::out_of_range("deque"); }));
    // The text of the original error is dropped. The message names the path below the page, so 0:4
    // becomes 4.
    EXPECT_EQ(messageOf([&] { document->item({0, 4}); }), "InvalidItemPathException: Invalid item path '4'");

    auto starved = std::make_shared<Document>();
    starved->addPage(std::make_shared<FailingPage>(0, [] { throw std::bad_alloc(); }));
    // Lack of memory says nothing about the path, so bad_alloc must reach the caller with its own
    // type instead of being reported as an invalid path.
    EXPECT_THROW(starved->item({0, 4}), std::bad_alloc);
    EXPECT_THROW(std::as_const(*starved).item({0, 4}), std::bad_alloc);
}

TEST(ScenePageTest, UnsetValuesAreReportedByName)
{
    const Page page(0);
    const std::vector<std::pair<std::function<void()>, std::string>> getters = {
        {[&] { page.bounds(); }, "Property 'bounds' has to be set before!"},
        {[&] { page.thumbnailContentIndex(); }, "Property 'thumbnailContentIndex' has to be set before!"},
        // Writing reads them, so an unset page cannot be written.
        {[&] { written(page); }, "Property 'bounds' has to be set before!"},
    };
    // Two checks in one: the inner catch compares the message, and the rethrow hands the exception
    // on to EXPECT_THROW, which checks the type. Without the rethrow the outer check would see no
    // exception and fail.
    for (const auto& [getter, message] : getters)
        EXPECT_THROW(
            {
                try
                {
                    getter();
                }
                catch (const UnsetPropertyAccessException& exception)
                {
                    EXPECT_EQ(std::string(exception.what()), message);
                    throw;
                }
            },
            UnsetPropertyAccessException);
}

TEST(ScenePageTest, FlattenedIndicesAndZTreeFollowTheItemsDepthFirst)
{
    SmallScene scene;
    // A parent is counted before its children and those before the next sibling: a is 0, its
    // children are 1 and 2, and b follows with 3.
    const std::vector<std::pair<std::shared_ptr<Item>, std::size_t>> indices = {
        {scene.a, 0}, {scene.a1, 1}, {scene.a2, 2}, {scene.b, 3}};
    for (const auto& [item, index] : indices)
    {
        EXPECT_EQ(scene.page->itemIdxInFlattenedPage(item), index) << *item->name();
        EXPECT_EQ(item->idxInFlattenedPage(), index) << *item->name();
    }

    Json tree;
    to_json(tree, scene.page->zTree());
    // An item without children is written as its bare index. One with children becomes an object
    // with its index under v and the list of children under c.
    EXPECT_EQ(tree.dump(), R"([{"v":0,"c":[1,2]},3])");

    // Computed afresh: a child added later shows up and shifts the items after it.
    const auto a3 = Item::create(scene.a);
    // The same Json object is filled again, and its former content is replaced rather than
    // extended. The new child takes index 3, which moves b to 4.
    to_json(tree, scene.page->zTree());
    EXPECT_EQ(tree.dump(), R"([{"v":0,"c":[1,2,3]},4])");
    EXPECT_EQ(scene.b->idxInFlattenedPage(), 4u);

    EXPECT_EQ(Page(0).zTree().children.size(), 0u);
}

TEST(ScenePageTest, AnItemOfAnotherPageHasNoIndexOnIt)
{
    SmallScene scene;
    const auto other = Page::create(scene.document);
    const auto stranger = Item::create(other);
    // Asking for the index of an item that is not on the page is an error, not a result such as
    // -1. The second check does the same with a page that holds no items at all.
    EXPECT_EQ(messageOf([&] { scene.page->itemIdxInFlattenedPage(stranger); }), "The index must always exist!");
    EXPECT_EQ(messageOf([&] { Page(3).itemIdxInFlattenedPage(stranger); }), "The index must always exist!");
}

TEST(ScenePageTest, PageJsonListsResetNodesOnceInOrderOfTheirIds)
{
    auto document = std::make_shared<Document>();
    const auto page = Page::create(document);
    page->setBounds(Rectangle(4, 2));
    page->setThumbnailContentIndex(12);
    // Without items and reset nodes: an empty item list and no reset key.
    EXPECT_EQ(written(*page).dump(),
              R"({"bounds":{"a":[-2.0,-1.0],"b":[-2.0,1.0],"c":[2.0,1.0],"d":[2.0,-1.0],"width":4.0,"height":2.0},)"
              R"("thumbnailContentIndex":12,"items":[]})");

    const auto n2 = SceneDriverNode::create(UniString("N:2"));
    const auto n10 = SceneDriverNode::create(UniString("N:10"));
    const auto camera = SceneDriverNode::create(UniString("S:camera"));
    // The page keeps the list as given, with the repeated node, hence the size of 4. Duplicates
    // are dropped only in the JSON, where the ids are sorted as text: N:10 comes before N:2
    // because the character 1 sorts before 2.
    page->setNodesForReset({camera, n2, n10, n2});
    EXPECT_EQ(page->nodesForReset().size(), 4u);
    EXPECT_EQ(written(*page)["nodesForPageReset"].dump(), R"(["N:10","N:2","S:camera"])");

    // A node the export left unnumbered cannot be named in the document.
    page->setNodesForReset({n2, SceneDriverNode::create(std::nullopt)});
    EXPECT_EQ(messageOf([&] { written(*page); }),
              "Reset node of page 0 of type 'testSceneDriver' has no persistent ID");
}

TEST(SceneDocumentTest, TheSceneIsWrittenAsTheGoldenFile)
{
    SmallScene scene;
    // Set before the second page exists, which works because the index is not checked against the
    // pages.
    scene.document->setActivePageIdx(1);
    scene.a->setRelTrafo(Mat44({10, 20}, 90));
    scene.a->setRelBounds(Rectangle(100, 50));
    scene.a->setVisibilityFlag(true);
    scene.a->setImageContentIndex(2);
    // These items get plain values first. For b the references added below take their place in the
    // output.
    for (const auto& item : {scene.a1, scene.a2, scene.b})
    {
        item->setRelTrafo(Mat44());
        item->setRelBounds(Rectangle(10, 10));
        item->setVisibilityFlag(false);
    }

    // B is driven by the graph: its values are written as references to the numbered nodes.
    const auto driver = SceneDriverNode::create(UniString("N:12"));
    scene.b->addNodeReference(IItem::Property::RelTrafo, driver, {"trafo"});
    scene.b->addNodeReference(IItem::Property::RelBounds, driver, {"bounds"});
    // A slot path may have more than one step; this one leads through visible to not.
    scene.b->addNodeReference(IItem::Property::VisibilityFlag, driver, {"visible", "not"});
    scene.b->addNodeReference(IItem::Property::Z, driver, {"z"});
    scene.page->setNodesForReset({driver});

    const auto second = Page::create(scene.document);
    // Bounds and thumbnail index must both be set, since writing a page reads them and throws when
    // one is missing.
    second->setBounds(Rectangle(800, 600));
    second->setThumbnailContentIndex(5);

    // Both sides are laid out anew with an indent of 2, so white space in the file has no effect,
    // while the order of its keys still counts.
    EXPECT_EQ(written(*scene.document).dump(2), readSceneFile("scene.json").dump(2));
}

TEST(SceneDocumentTest, PagesReportTheirChangesInPageOrder)
{
    SmallScene scene;
    const auto second = Page::create(scene.document);
    const auto onSecond = Item::create(second);
    const auto driver = SceneDriverNode::create();
    driver->setZ(5);
    driver->setVisible(true);
    // The reference on the second page is added before the one on the first, so the order of
    // events checked below cannot come from the order of these calls.
    onSecond->addNodeReference(IItem::Property::Z, driver, {"z"});
    scene.b->addNodeReference(IItem::Property::VisibilityFlag, driver, {"visible"});

    SceneEventList events;
    scene.document->sync(events);
    // The events are indexed right after this, so a wrong count has to stop the test here.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->eventType(), VisibilityFlagItemEvent::EVENT_TYPE_ID);
    EXPECT_EQ(events[1]->eventType(), ZItemEvent::EVENT_TYPE_ID);
    // The item is the first of its own page.
    EXPECT_EQ(dynamic_cast<const ZItemEvent&>(*events[1]).oldValue(), 0);
}

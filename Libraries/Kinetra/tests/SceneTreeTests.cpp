#include "SceneTestSupport.h"

#include <Core/testing/CpuTime.h>

#include <Kinetra/scene/SceneEvents.h>
#include <Kinetra/types/Tree.h>

#include <functional>
#include <map>
#include <type_traits>
#include <utility>

using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

// A list handed out for editing would let any push make a second parent or a cycle that no check sees.
static_assert(std::is_const_v<std::remove_reference_t<decltype(std::declval<IItem&>().children())>>);
static_assert(std::is_const_v<std::remove_reference_t<decltype(std::declval<IPage&>().items())>>);

// Every walk over an item's descendants goes a call deeper per level, so nesting stops at a depth
// that every one of them, and the lookup with any path at all, can take.
TEST(SceneTreeTest, ItemsNestUpToTheLimitAndEveryWalkCopesWithIt)
{
    SmallScene scene;
    std::shared_ptr<Item> deepest = scene.b;
    ItemPath path{0, 1};
    for (std::size_t level = 1; level < ItemMaxNesting; ++level) {
        deepest = Item::create(deepest);
        path.push_back(0);
    }
    EXPECT_EQ(deepest->path(), path);
    const std::string refused = "Items nest at most " + std::to_string(ItemMaxNesting) + " levels deep";
    EXPECT_EQ(messageOf([&] { Item::create(deepest); }), refused);
    EXPECT_EQ(messageOf([&] { deepest->addChild(Item::create(scene.page)); }), refused);
    EXPECT_TRUE(deepest->children().empty());

    EXPECT_EQ(scene.document->item(path), deepest);
    ItemPath tooLong = path;
    tooLong.resize(5 * ItemMaxNesting, 0);
    // The document names what was left below the page.
    EXPECT_EQ(messageOf([&] { scene.document->item(tooLong); }).substr(0, 48),
              "InvalidItemPathException: Invalid item path '1:0");

    // A, A1, A2 and B come first.
    const auto flattened = static_cast<std::int32_t>(ItemMaxNesting + 2);
    EXPECT_EQ(deepest->idxInFlattenedPage(), ItemMaxNesting + 2);
    EXPECT_EQ(scene.page->zTree().preOrderIndex(flattened), flattened);
    SceneEventList events;
    scene.document->sync(events);
    EXPECT_TRUE(events.empty());
}

namespace {

// count items below parent, each the child of the one before; the deepest.
std::shared_ptr<Item> chainBelow(std::shared_ptr<Item> parent, std::size_t count)
{
    for (std::size_t made = 0; made < count; ++made)
        parent = Item::create(parent);
    return parent;
}

// A top-level item with count - 1 items below it in a chain: the top and the deepest.
std::pair<std::shared_ptr<Item>, std::shared_ptr<Item>> chainOn(const std::shared_ptr<Page>& page, std::size_t count)
{
    const auto top = Item::create(page);
    return {top, chainBelow(top, count - 1)};
}

// Every walk over the page's tree ends: an item deeper than the limit or one that holds itself would
// overflow the stack or never end here.
void expectEveryWalkEnds(const std::shared_ptr<Document>& document)
{
    for (const auto& page : document->pages())
        EXPECT_GT(page->zTree().children.size(), 0u);
    SceneEventList events;
    document->sync(events);
    EXPECT_TRUE(events.empty());
}

} // namespace

// An item added with its own tree below it counts that tree: by grafting chains, or by grafting the
// tree that holds a graft, nothing nests past the limit, and a refused addition adds nothing.
TEST(SceneTreeTest, AGraftedTreeCountsItsDepth)
{
    const std::string refused = "Items nest at most " + std::to_string(ItemMaxNesting) + " levels deep";
    const struct
    {
        const char* shape;
        // Builds and grafts; the messages of the additions that must be refused, in order.
        std::function<std::vector<std::string>(const std::shared_ptr<Page>&)> graft;
        std::size_t refusals;
    } cases[] = {
        {"a chain of 600 below a chain of 600",
         [](const std::shared_ptr<Page>& page) {
             const auto [aTop, aEnd] = chainOn(page, 600);
             const auto [bTop, bEnd] = chainOn(page, 600);
             std::vector<std::string> messages{messageOf([&] { aEnd->addChild(bTop); })};
             EXPECT_TRUE(aEnd->children().empty());
             return messages;
         },
         1},
        {"a chain of 500 below a chain of 500 fits, and nothing more fits below it",
         [](const std::shared_ptr<Page>& page) {
             const auto [aTop, aEnd] = chainOn(page, 500);
             const auto [bTop, bEnd] = chainOn(page, 500);
             aEnd->addChild(bTop);
             return std::vector<std::string>{messageOf([&] { Item::create(bEnd); }),
                                             messageOf([&] { bEnd->addChild(Item::create(page)); })};
         },
         2},
        {"a tree that holds a graft, grafted below a chain",
         [](const std::shared_ptr<Page>& page) {
             const auto [aTop, aEnd] = chainOn(page, 400);
             const auto [bTop, bEnd] = chainOn(page, 300);
             const auto [cTop, cEnd] = chainOn(page, 400);
             bEnd->addChild(cTop);
             return std::vector<std::string>{messageOf([&] { aEnd->addChild(bTop); })};
         },
         1},
        {"a tree grafted first, then given a deeper branch below its graft",
         [](const std::shared_ptr<Page>& page) {
             const auto [aTop, aEnd] = chainOn(page, 300);
             const auto [bTop, bEnd] = chainOn(page, 300);
             aEnd->addChild(bTop);
             const auto [cTop, cEnd] = chainOn(page, 400);
             bEnd->addChild(cTop);
             return std::vector<std::string>{messageOf([&] { Item::create(cEnd); }),
                                             messageOf([&] { cEnd->addChild(Item::create(page)); })};
         },
         2},
        {"six chains of 999, each grafted below the one before",
         [](const std::shared_ptr<Page>& page) {
             std::vector<std::string> messages;
             auto [top, end] = chainOn(page, 999);
             for (int chain = 1; chain < 6; ++chain) {
                 auto [nextTop, nextEnd] = chainOn(page, 999);
                 messages.push_back(messageOf([&] { end->addChild(nextTop); }));
                 end = nextEnd;
             }
             return messages;
         },
         5},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.shape);
        auto document = std::make_shared<Document>();
        const auto messages = row.graft(Page::create(document));
        EXPECT_EQ(messages, std::vector<std::string>(row.refusals, refused));
        expectEveryWalkEnds(document);
    }
}

// A tree where an item holds itself has no end: such an addition is refused, also through a graft,
// while an item held by two unrelated items is not a cycle.
TEST(SceneTreeTest, AnItemCannotHoldItselfOrAnItemAboveIt)
{
    SmallScene scene;
    const auto a11 = Item::create(scene.a1);
    const auto x = Item::create(scene.page);
    scene.a2->addChild(x);
    const auto cycle = [](const std::shared_ptr<Item>& holder) {
        return "Item '" + itemPathText(holder->path()) + "' cannot hold itself or an item it lies below";
    };
    const struct
    {
        const char* what;
        std::shared_ptr<Item> holder;
        std::shared_ptr<Item> child;
    } cases[] = {
        {"itself", scene.a, scene.a},
        {"its parent", scene.a1, scene.a},
        {"its top-level item", a11, scene.a},
        {"the item it was grafted below", x, scene.a2},
        {"the top of the tree it was grafted into", x, scene.a},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const std::size_t before = row.holder->children().size();
        EXPECT_EQ(messageOf([&] { row.holder->addChild(row.child); }), cycle(row.holder));
        EXPECT_EQ(row.holder->children().size(), before);
    }
    expectEveryWalkEnds(scene.document);
}

// Building a big tree item by item, and moving one tree from holder to holder at the level it already
// has, looks at each item once: no addition walks the whole tree again.
TEST(SceneTreeTest, AddingChildrenCostsInProportionToTheItemsThatMove)
{
    constexpr std::size_t count = 20000;
    auto document = std::make_shared<Document>();
    const auto page = Page::create(document);
    const JXV::ThreadCpuTimer timer;
    const auto moved = Item::create(Item::create(page));
    for (std::size_t index = 0; index < count; ++index)
        Item::create(Item::create(moved));
    for (std::size_t index = 0; index < count; ++index)
        Item::create(page)->addChild(moved);
    EXPECT_LT(timer.milliseconds(), 8000.0) << "CPU ms for " << 2 * count << " items and " << count << " moves";
    EXPECT_EQ(page->items().back()->children().front(), moved);
    // Its items at level 4 take 996 levels more.
    const auto grandChild = std::dynamic_pointer_cast<Item>(moved->children().front()->children().front());
    ASSERT_TRUE(grandChild);
    EXPECT_EQ(grandChild->level(), 4u);
    EXPECT_EQ(messageOf([&] { chainBelow(grandChild, 997); }),
              "Items nest at most " + std::to_string(ItemMaxNesting) + " levels deep");
}

namespace {

std::size_t elementsOf(const TreeParentElementBase<int>& parent)
{
    std::size_t count = 0;
    for (const auto& element : parent.children) {
        ++count;
        if (const auto* branch = dynamic_cast<const TreeBranch<int>*>(element.get()))
            count += elementsOf(*branch);
    }
    return count;
}

std::size_t itemsWritten(const Json& entries)
{
    std::size_t count = 0;
    for (const Json& entry : entries) {
        ++count;
        if (entry.contains("items"))
            count += itemsWritten(entry["items"]);
    }
    return count;
}

// The items the pages hold, each named once with its level, its holder naming it back; a failure for
// an item listed twice, which is not walked again, so that a cycle ends here too.
std::vector<std::shared_ptr<IItem>> heldItems(const Document& document, bool& isTree)
{
    isTree = true;
    std::vector<std::shared_ptr<IItem>> items;
    std::map<const IItem*, int> seen;
    struct Pending
    {
        std::shared_ptr<IItem> item;
        const IItem* parent;
        const IPage* page;
        std::size_t level;
    };
    std::vector<Pending> pending;
    for (const auto& page : std::as_const(document).pages())
        for (const auto& item : page->items())
            pending.push_back({std::const_pointer_cast<IItem>(item), nullptr, page.get(), 1});
    while (!pending.empty()) {
        const Pending at = pending.back();
        pending.pop_back();
        if (seen[at.item.get()]++ > 0) {
            isTree = false;
            continue;
        }
        items.push_back(at.item);
        EXPECT_EQ(at.item->parentItem().get(), at.parent) << itemPathText(at.item->path());
        EXPECT_EQ(at.item->parentPage().get(), at.page) << itemPathText(at.item->path());
        EXPECT_EQ(std::dynamic_pointer_cast<Item>(at.item)->level(), at.level) << itemPathText(at.item->path());
        for (const auto& child : at.item->children())
            pending.push_back({child, at.item.get(), nullptr, at.level + 1});
    }
    return items;
}

// Each walk of the page (stacking order, sync, the scene's document) visits every held item once.
void expectEveryWalkVisitsEachItemOnce(Document& document, std::size_t expected)
{
    bool isTree = false;
    const auto items = heldItems(document, isTree);
    // Walks over a tree of shared items take as long as its paths are many.
    ASSERT_TRUE(isTree) << "an item is held twice";
    ASSERT_EQ(items.size(), expected);
    std::size_t inTrees = 0;
    for (const auto& page : document.pages()) {
        page->setBounds(Rectangle(800, 600));
        page->setThumbnailContentIndex(0);
        inTrees += elementsOf(page->zTree());
    }
    EXPECT_EQ(inTrees, expected);

    const auto driver = SceneDriverNode::create();
    driver->setVisible(true);
    for (const auto& item : items) {
        item->setRelBounds(Rectangle(1, 1));
        item->setRelTrafo(Mat44());
        item->addNodeReference(IItem::Property::VisibilityFlag, driver, {"visible"});
    }
    SceneEventList events;
    document.sync(events);
    EXPECT_EQ(events.size(), expected);

    std::size_t written = 0;
    const Json json = JXV::Kinetra::Testing::written(static_cast<const IDocument&>(document));
    for (const Json& page : json.value("pages", Json::array()))
        written += itemsWritten(page["items"]);
    EXPECT_EQ(written, expected);
}

} // namespace

// Whatever road builds or changes a tree (creation, addChild, addItem, removeChild, removeItem), each
// item has one holder that names it back, its level is its depth, and every walk meets it once. A
// refused change throws and changes nothing.
TEST(SceneTreeTest, TreesStayTreesByEveryRoad)
{
    const std::string cycle = "cannot hold itself or an item it lies below";
    const struct
    {
        const char* road;
        // Builds on the document and returns how many items it holds, with what each refusal said.
        std::function<std::pair<std::size_t, std::vector<std::string>>(const std::shared_ptr<Document>&)> build;
        std::vector<std::string> refusals;
    } cases[] = {
        {"a diamond: two items per level for 20 levels, each added below both items above it",
         [](const std::shared_ptr<Document>& document) {
             const auto page = Page::create(document);
             std::pair<std::shared_ptr<Item>, std::shared_ptr<Item>> above{Item::create(page), Item::create(page)};
             for (int level = 1; level < 20; ++level) {
                 const std::pair next{Item::create(above.first), Item::create(above.first)};
                 above.second->addChild(next.first);
                 above.second->addChild(next.second);
                 above = next;
             }
             return std::pair{std::size_t(40), std::vector<std::string>{}};
         },
         {}},
        {"a child added twice, and an item added again to its page",
         [](const std::shared_ptr<Document>& document) {
             const auto page = Page::create(document);
             const auto top = Item::create(page);
             const auto child = Item::create(top);
             top->addChild(child);
             top->addChild(child);
             page->addItem(top);
             EXPECT_EQ(top->children().size(), 1u);
             EXPECT_EQ(page->items().size(), 1u);
             return std::pair{std::size_t(2), std::vector<std::string>{}};
         },
         {}},
        {"cycles: an item below itself, below its child, and a top item below its deepest item",
         [cycle](const std::shared_ptr<Document>& document) {
             const auto page = Page::create(document);
             const auto top = Item::create(page);
             const auto child = Item::create(top);
             const auto deepest = Item::create(Item::create(child));
             std::vector<std::string> messages;
             for (const auto& [holder, held] : {std::pair{top, top}, std::pair{child, top}, std::pair{deepest, top},
                                                std::pair{deepest, child}}) {
                 const std::string message = messageOf([&] { holder->addChild(held); });
                 messages.push_back(message.substr(message.find("' ") + 2));
             }
             return std::pair{std::size_t(4), messages};
         },
         {cycle, cycle, cycle, cycle}},
        {"a cycle through a moved tree: its old holder added below it",
         [cycle](const std::shared_ptr<Document>& document) {
             const auto page = Page::create(document);
             const auto first = Item::create(page);
             const auto second = Item::create(page);
             const auto moved = Item::create(first);
             second->addChild(moved);
             Item::create(moved);
             std::vector<std::string> messages;
             const std::string message = messageOf([&] { moved->children().front()->addChild(second); });
             messages.push_back(message.substr(message.find("' ") + 2));
             // The first holder is free to go below it.
             moved->addChild(first);
             return std::pair{std::size_t(4), messages};
         },
         {cycle}},
        {"an item handed over from its holder's own list, to another item and to the page",
         [](const std::shared_ptr<Document>& document) {
             const auto page = Page::create(document);
             const auto first = Item::create(page);
             const auto second = Item::create(page);
             Item::create(first);
             Item::create(first);
             second->addChild(first->children()[0]);
             page->addItem(first->children()[0]);
             EXPECT_TRUE(first->children().empty());
             EXPECT_EQ(page->items().size(), 3u);
             return std::pair{std::size_t(4), std::vector<std::string>{}};
         },
         {}},
        {"items moved between pages and between documents",
         [](const std::shared_ptr<Document>& document) {
             const auto first = Page::create(document);
             const auto second = Page::create(document);
             const auto otherDocument = std::make_shared<Document>();
             const auto otherPage = Page::create(otherDocument);
             const auto elsewhere = Item::create(otherPage);
             const auto top = Item::create(first);
             Item::create(Item::create(top));
             second->addItem(top);
             Item::create(second)->addChild(elsewhere);
             EXPECT_TRUE(first->items().empty());
             EXPECT_TRUE(otherPage->items().empty());
             EXPECT_EQ(elsewhere->page(), second);
             return std::pair{std::size_t(5), std::vector<std::string>{}};
         },
         {}},
        {"a deep item moved up: its tree takes the levels it lies at now",
         [](const std::shared_ptr<Document>& document) {
             const auto page = Page::create(document);
             const auto [top, deepest] = chainOn(page, ItemMaxNesting);
             const auto parentOfDeepest = deepest->parentItem();
             Item::create(top)->addChild(deepest);
             chainBelow(deepest, 4);
             page->addItem(parentOfDeepest);
             chainBelow(std::dynamic_pointer_cast<Item>(parentOfDeepest), 900);
             return std::pair{ItemMaxNesting + 1 + 4 + 900, std::vector<std::string>{}};
         },
         {}},
        {"taken off and added again: a removed tree lies nowhere until it is placed",
         [](const std::shared_ptr<Document>& document) {
             const auto page = Page::create(document);
             const auto top = Item::create(page);
             const auto child = Item::create(top);
             Item::create(child);
             const auto other = Item::create(page);
             EXPECT_FALSE(other->removeChild(child));
             EXPECT_FALSE(page->removeItem(child));
             EXPECT_FALSE(top->removeChild(nullptr));
             EXPECT_TRUE(top->removeChild(child));
             EXPECT_FALSE(top->removeChild(child));
             EXPECT_EQ(child->parentItem(), nullptr);
             EXPECT_EQ(messageOf([&] { child->page(); }), "Either page or parent item must always be set");
             EXPECT_TRUE(page->removeItem(other));
             EXPECT_EQ(page->items().size(), 1u);
             // A removed tree still grows, and joins with its whole tree.
             Item::create(child);
             other->addChild(child);
             page->addItem(other);
             return std::pair{std::size_t(5), std::vector<std::string>{}};
         },
         {}},
        {"a refused move changes nothing: too deep, or no item at all",
         [](const std::shared_ptr<Document>& document) {
             const auto page = Page::create(document);
             const auto [top, deepest] = chainOn(page, ItemMaxNesting - 1);
             const auto tree = Item::create(page);
             Item::create(Item::create(tree));
             std::vector<std::string> messages{messageOf([&] { deepest->addChild(tree); }),
                                               messageOf([&] { deepest->addChild(nullptr); }),
                                               messageOf([&] { page->addItem(nullptr); })};
             EXPECT_TRUE(deepest->children().empty());
             EXPECT_EQ(tree->parentPage(), page);
             return std::pair{ItemMaxNesting - 1 + 3, messages};
         },
         {"Items nest at most " + std::to_string(ItemMaxNesting) + " levels deep", "Invalid item", "Invalid item"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.road);
        const auto document = std::make_shared<Document>();
        const auto [count, refusals] = row.build(document);
        EXPECT_EQ(refusals, row.refusals);
        expectEveryWalkVisitsEachItemOnce(*document, count);
    }
}

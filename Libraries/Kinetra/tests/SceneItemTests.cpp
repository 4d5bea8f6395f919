/*
 * Builds small trees of documents, pages and items and checks how items are numbered, looked up,
 * synced and written as JSON. An item's place comes from a parent-first walk of its page, and that
 * number is also the starting Z value in sync and the z written for an item without one. In the
 * sync tests a reference ties an item property to a slot of a driver node; sync then reads the
 * slot, compares it with the stored value, stores a changed one and appends an event. Writing such
 * an item gives the name of the reference in place of the value.
 */
#include "SceneTestSupport.h"

#include <Core/testing/CpuTime.h>

#include <Kinetra/behaviors/IBehavior.h>
#include <Kinetra/scene/SceneEvents.h>
#include <Kinetra/scene/UnsetPropertyAccessException.h>
#include <Kinetra/types/Tree.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;
using JXV::UniString;

namespace {

// Reduces a list to its type names, so one comparison covers the number, the kinds and the order
// of the events.
std::vector<std::string> eventTypes(const SceneEventList& events)
{
    std::vector<std::string> types;
    for (const auto& event : events)
        types.push_back(event->eventType());
    return types;
}

// Gives the event at an index as its concrete type. A wrong index throws from at(), and a wrong
// kind throws with the index and the actual type name, so a failing test says what it found. The
// reference points into the list's event and must not outlive it.
template <class Event>
const Event& eventAt(const SceneEventList& events, std::size_t index)
{
    const auto* event = dynamic_cast<const Event*>(events.at(index).get());
    if (!event)
        throw std::logic_error("event " + std::to_string(index) + " is " + events.at(index)->eventType());
    return *event;
}

// A behaviour that only names its kind.
class NamedBehavior : public virtual IBehavior
{
public:
    explicit NamedBehavior(std::string id) : m_id(std::move(id)) {}
    // The copy is a new object with the same id, not a second pointer to this one.
    std::shared_ptr<IBehavior> clone() const override { return std::make_shared<NamedBehavior>(m_id); }
    void applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>&) const override {}
    std::string behaviorId() const override { return m_id; }

private:
    std::string m_id;
};

} // namespace

TEST(SceneItemTest, PathsAreTakenWhenItemsAreCreated)
{
    auto document = std::make_shared<Document>();
    Page::create(document);
    Page::create(document);
    // The third page has index 2, which is why the paths below start with 2.
    const auto page = Page::create(document);
    std::vector<std::shared_ptr<Item>> top;
    for (int count = 0; count < 4; ++count)
        top.push_back(Item::create(page));
    // Hangs below the fourth top-level item, so its path is the parent's {2, 3} followed by its
    // own index 0.
    const auto child = Item::create(top[3], std::string("child"));
    const auto grandChild = Item::create(child);

    const std::vector<std::pair<std::shared_ptr<Item>, ItemPath>> paths = {
        {top[0], {2, 0}}, {top[3], {2, 3}}, {child, {2, 3, 0}}, {grandChild, {2, 3, 0, 0}}};
    for (const auto& [item, path] : paths)
        EXPECT_EQ(item->path(), path) << itemPathText(path);

    EXPECT_EQ(child->name(), std::optional<std::string>("child"));
    EXPECT_EQ(top[0]->name(), std::nullopt);
    EXPECT_EQ(child->parentItem(), top[3]);
    // An item hangs either on a page or on another item, and the getter for the other kind of
    // parent gives null. page(), in contrast, climbs to the page from any depth, as grandChild
    // shows.
    EXPECT_EQ(child->parentPage(), nullptr);
    EXPECT_EQ(top[3]->parentPage(), page);
    EXPECT_EQ(top[3]->parentItem(), nullptr);
    EXPECT_EQ(grandChild->page(), page);
    EXPECT_EQ(document->item({2, 3, 0, 0}), grandChild);
}

TEST(SceneItemTest, ThreeItemsAndAChildAreFlattenedParentFirst)
{
    auto document = std::make_shared<Document>();
    const auto page = Page::create(document);
    const auto first = Item::create(page);
    const auto second = Item::create(page);
    const auto third = Item::create(page);
    const auto child = Item::create(second);

    // The last number counts a parent before its children and those before the next sibling. The
    // child was made last but lies below second, so it gets 2 and pushes third to 3.
    const std::vector<std::tuple<std::shared_ptr<Item>, ItemPath, std::size_t>> cases = {
        {first, {0, 0}, 0}, {second, {0, 1}, 1}, {third, {0, 2}, 3}, {child, {0, 1, 0}, 2}};
    for (const auto& [item, path, index] : cases)
    {
        EXPECT_EQ(item->path(), path);
        EXPECT_EQ(item->idxInFlattenedPage(), index) << itemPathText(path);
    }

    // The counter runs on from one top-level item to the next, so the calls must follow the page
    // order. It ends at the number of items visited.
    Tree<int> tree;
    int counter = 0;
    for (const auto& item : page->items())
        item->buildZTree(tree, counter);
    EXPECT_EQ(counter, 4);
    Json json;
    to_json(json, tree);
    // An item without children is written as a bare number; one with children becomes an object
    // with its number in v and the children in c. Here 1 is second and 2 is its child.
    EXPECT_EQ(json.dump(), R"([0,{"v":1,"c":[2]},3])");
    EXPECT_TRUE(tree == page->zTree());
}

// The places are kept between questions: each change of the tree, by any road, must show in the next
// answer, and an item placed from elsewhere (whose changes reach its own page) must still be counted.
TEST(SceneItemTest, FlattenedIndicesFollowEveryChangeOfTheTree)
{
    auto document = std::make_shared<Document>();
    const auto page = Page::create(document);
    const auto a = Item::create(page);
    const auto b = Item::create(page);
    const auto b0 = Item::create(b);
    const auto c = Item::create(page);
    const auto otherPage = Page::create(document);
    const auto x = Item::create(otherPage);
    std::shared_ptr<Item> a0;
    std::shared_ptr<Item> x0;

    const auto indices = [&page](const std::vector<std::shared_ptr<Item>>& items) {
        std::vector<std::size_t> found;
        for (const auto& item : items)
            found.push_back(page->itemIdxInFlattenedPage(item));
        return found;
    };
    // Asked once before the first change, so that there are kept places which a change could leave
    // out of date.
    EXPECT_EQ(indices({a, b, b0, c}), (std::vector<std::size_t>{0, 1, 2, 3}));

    struct Change
    {
        const char* what;
        std::function<void()> make;
        // A function rather than a list, because a0 and x0 are still null when the table is built
        // and only get their items once make has run.
        std::function<std::vector<std::shared_ptr<Item>>()> expectedOrder;
    };
    // The changes build on one another, so their order matters: x0, for example, is made below x
    // only after x has moved to this page.
    const std::vector<Change> changes = {
        {"a child made below the first item", [&] { a0 = Item::create(a); }, [&] { return std::vector{a, a0, b, b0, c}; }},
        {"a top-level item added again, which moves it to the end", [&] { page->addItem(a); },
         [&] { return std::vector{b, b0, c, a, a0}; }},
        {"a child taken off", [&] { EXPECT_TRUE(b->removeChild(b0)); }, [&] { return std::vector{b, c, a, a0}; }},
        {"an item of another page moved below a child", [&] { a0->addChild(x); },
         [&] { return std::vector{b, c, a, a0, x}; }},
        {"a child made below the moved item", [&] { x0 = Item::create(x); },
         [&] { return std::vector{b, c, a, a0, x, x0}; }},
        {"a tree moved up to the page", [&] { page->addItem(x); }, [&] { return std::vector{b, c, a, a0, x, x0}; }},
        {"a tree moved below the first item", [&] { b->addChild(a); }, [&] { return std::vector{b, a, a0, c, x, x0}; }},
    };
    for (const Change& change : changes)
    {
        change.make();
        const auto order = change.expectedOrder();
        // Items listed in the expected order must have the places 0, 1, 2 and so on. After the
        // first change a, a0, b, b0, c must give 0 to 4.
        std::vector<std::size_t> expected(order.size());
        std::iota(expected.begin(), expected.end(), std::size_t{0});
        EXPECT_EQ(indices(order), expected) << change.what;
    }
    // b0 was taken off in the third change and never put back, so it has no place on the page and
    // asking for it throws.
    EXPECT_EQ(messageOf([&] { page->itemIdxInFlattenedPage(b0); }), "The index must always exist!");
    // A moved item asks the page it lies on now, and the page it left no longer counts it.
    EXPECT_EQ(x->idxInFlattenedPage(), 4u);
    // The last order is b, a, a0, c, x, x0, which puts x0 at 5, directly after its parent.
    EXPECT_EQ(x0->idxInFlattenedPage(), 5u);
    EXPECT_TRUE(otherPage->items().empty());
    EXPECT_EQ(messageOf([&] { otherPage->itemIdxInFlattenedPage(x); }), "The index must always exist!");
}

// A graph build or an export asks every item its place: the answer must not search the page each time.
TEST(SceneItemTest, EveryItemAskedItsPlaceCostsInProportionToTheItems)
{
    constexpr std::size_t count = 20000;
    auto document = std::make_shared<Document>();
    const auto page = Page::create(document);
    std::vector<std::shared_ptr<Item>> items;
    for (std::size_t index = 0; index < count; ++index)
        items.push_back(Item::create(page));
    // Started after the items are made, so only the questions are timed.
    const JXV::ThreadCpuTimer timer;
    // Searching the page for each answer would take about 20000 * 20000 / 2 = 200 million steps,
    // while numbering it once takes 20000. ASSERT stops at the first wrong place instead of
    // reporting thousands.
    for (std::size_t index = 0; index < count; ++index)
        ASSERT_EQ(items[index]->idxInFlattenedPage(), index);
    EXPECT_LT(timer.milliseconds(), 500.0) << "CPU ms for " << count << " items";
}

// A build looks nested items up by path between the questions: a lookup only reads the tree, so it
// must not make the next question number the page again.
TEST(SceneItemTest, LookingUpNestedItemsKeepsThePlaces)
{
    constexpr std::size_t count = 10000;
    auto document = std::make_shared<Document>();
    const auto page = Page::create(document);
    std::vector<std::shared_ptr<Item>> grandChildren;
    // Each round adds a chain of three items, so round n takes the places 3n, 3n + 1 and 3n + 2.
    // The grandchild of round 1 is therefore at 5.
    for (std::size_t index = 0; index < count; ++index)
        grandChildren.push_back(Item::create(Item::create(Item::create(page))));
    const JXV::ThreadCpuTimer timer;
    for (std::size_t index = 0; index < count; ++index)
    {
        // Lookup and question alternate on purpose: if the lookup discarded the kept places, the
        // next line would number all 30000 items again in each round.
        ASSERT_EQ(document->item(grandChildren[index]->path()), grandChildren[index]);
        ASSERT_EQ(grandChildren[index]->idxInFlattenedPage(), 3 * index + 2);
    }
    EXPECT_LT(timer.milliseconds(), 2000.0) << "CPU ms for " << count << " lookups and questions";
}

TEST(SceneItemTest, ChildLookupNamesTheIndicesLeftWhenItFailed)
{
    SmallScene scene;
    const auto b1 = Item::create(scene.b);
    Item::create(scene.a1);
    // The message holds the part of the path not yet resolved, beginning with the index that
    // failed. For {1, 7} the 1 leads to a2 and only '7' is left; for {0, 0, 0} two steps succeed
    // and the last 0 fails. An empty path is a failure too and does not mean the item itself.
    const std::vector<std::tuple<std::shared_ptr<Item>, ItemPath, std::string>> failures = {
        {scene.a, {5}, "Invalid item path '5'"},
        {scene.a, {1, 7}, "Invalid item path '7'"},
        {scene.a, {0, 0, 0}, "Invalid item path '0'"},
        {scene.a, {}, "Invalid item path ''"},
        {scene.a2, {0}, "Invalid item path '0'"},
    };
    for (const auto& [item, path, message] : failures)
        EXPECT_EQ(messageOf([&] { item->item(path); }), "InvalidItemPathException: " + message) << itemPathText(path);

    EXPECT_EQ(scene.a->item({1}), scene.a2);
    EXPECT_EQ(scene.a->item({0, 0}), scene.a1->children()[0]);
    EXPECT_EQ(scene.b->item({0}), b1);
}

TEST(SceneItemTest, UnsetValuesAreReportedByName)
{
    SmallScene scene;
    const Item& item = *scene.a;
    // Whether an image index is set can be asked without risking the exception that the getter
    // throws.
    EXPECT_FALSE(item.hasImageContentIndex());
    const std::vector<std::pair<std::function<void()>, std::string>> getters = {
        {[&] { item.relBounds(); }, "relBounds"},
        {[&] { item.relTrafo(); }, "relTrafo"},
        {[&] { item.visibilityFlag(); }, "visibilityFlag"},
        {[&] { item.imageContentIndex(); }, "imageContentIndex"},
        {[&] { item.zValue(); }, "zValue"},
    };
    for (const auto& [getter, name] : getters)
        EXPECT_EQ(messageOf(getter), "UnsetPropertyAccessException: Property '" + name + "' has to be set before!");

    // Zero is a valid index, so being set must not be judged by the value being nonzero.
    scene.a->setImageContentIndex(0);
    EXPECT_TRUE(item.hasImageContentIndex());
    EXPECT_EQ(item.imageContentIndex(), 0u);
}

TEST(SceneItemTest, AnItemWhosePageIsGoneBelongsNowhere)
{
    std::shared_ptr<Item> orphan;
    {
        auto document = std::make_shared<Document>();
        // The item does not keep its page alive. Once the block ends, orphan is all that is left,
        // with neither a page nor a parent item to climb to.
        orphan = Item::create(Page::create(document));
    }
    EXPECT_EQ(messageOf([&] { orphan->page(); }), "Either page or parent item must always be set");
    // The place depends on the page, so this question fails with the same message instead of
    // returning a number.
    EXPECT_EQ(messageOf([&] { orphan->idxInFlattenedPage(); }), "Either page or parent item must always be set");
}

TEST(SceneItemTest, BehavioursAreFoundByTheirId)
{
    SmallScene scene;
    EXPECT_FALSE(scene.a->hasBehavior("GotoPage"));
    scene.a->addBehavior(std::make_shared<NamedBehavior>("MoveItem"));
    scene.a->addBehavior(std::make_shared<NamedBehavior>("GotoPage"));
    // A second behaviour with the same id is kept beside the first, which makes the count 3.
    scene.a->addBehavior(std::make_shared<NamedBehavior>("GotoPage"));
    EXPECT_EQ(scene.a->behaviors().size(), 3u);
    EXPECT_TRUE(scene.a->hasBehavior("GotoPage"));
    // Ids are compared exactly, including upper and lower case.
    EXPECT_FALSE(scene.a->hasBehavior("gotoPage"));
    EXPECT_FALSE(scene.a->hasBehavior(""));
    scene.a->clearBehaviors();
    EXPECT_FALSE(scene.a->hasBehavior("MoveItem"));
    EXPECT_TRUE(scene.a->behaviors().empty());
}

TEST(SceneItemTest, ALaterReferenceOfAPropertyReplacesTheEarlierOne)
{
    SmallScene scene;
    EXPECT_EQ(scene.a->nodeReference(IItem::Property::Z), std::nullopt);
    const auto first = SceneDriverNode::create();
    auto second = SceneDriverNode::create();
    scene.a->addNodeReference(IItem::Property::Z, first, {"z"});
    // There is one reference for each property: this replaces both the node and the slot path set
    // above, and leaves other properties alone.
    scene.a->addNodeReference(IItem::Property::Z, second, {"visible", "int"});
    auto reference = scene.a->nodeReference(IItem::Property::Z);
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->node, second);
    EXPECT_EQ(reference->slotPath, (SlotPath{"visible", "int"}));
    EXPECT_EQ(scene.a->nodeReference(IItem::Property::RelBounds), std::nullopt);

    // Held weakly: the graph owns its nodes.
    reference.reset();
    // The looked-up reference is cleared first, so that second is the last holder in this test and
    // the node dies here.
    second.reset();
    reference = scene.a->nodeReference(IItem::Property::Z);
    ASSERT_TRUE(reference);
    // The reference is still found after its node has gone. Callers must therefore check the node
    // for null as well as the optional itself.
    EXPECT_EQ(reference->node, nullptr);
}

TEST(SceneItemSyncTest, EventsComeInPropertyOrderThenTheChildren)
{
    SmallScene scene;
    const auto driver = SceneDriverNode::create();
    const auto childDriver = SceneDriverNode::create();
    // Added out of order: the order of visiting is the property order.
    scene.a->addNodeReference(IItem::Property::Z, driver, {"z"});
    scene.a->addNodeReference(IItem::Property::VisibilityFlag, driver, {"visible"});
    scene.a->addNodeReference(IItem::Property::RelTrafo, driver, {"trafo"});
    scene.a->addNodeReference(IItem::Property::RelBounds, driver, {"bounds"});
    scene.a2->addNodeReference(IItem::Property::VisibilityFlag, childDriver, {"visible"});
    scene.b->addNodeReference(IItem::Property::RelBounds, childDriver, {"bounds"});
    driver->setBounds(Rectangle(4, 2));
    driver->setTrafo(Mat44({1, 2}, 30));
    driver->setVisible(true);
    driver->setZ(7);
    childDriver->setVisible(true);
    childDriver->setBounds(Rectangle(1, 1));

    SceneEventList events;
    scene.document->sync(events);
    // The first four events come from a, the fifth from its child a2 and the last from b. Children
    // follow their parent's own properties and come before the parent's next sibling.
    EXPECT_EQ(eventTypes(events),
              (std::vector<std::string>{"itemEvent_relBounds", "itemEvent_relTrafo", "itemEvent_visibilityFlag",
                                        "itemEvent_z", "itemEvent_visibilityFlag", "itemEvent_relBounds"}));

    // A value never set before changes from the zero rectangle or the identity placement.
    EXPECT_EQ(eventAt<RelBoundsItemEvent>(events, 0).oldValue(), Rectangle());
    EXPECT_EQ(eventAt<RelBoundsItemEvent>(events, 0).newValue(), Rectangle(4, 2));
    EXPECT_EQ(eventAt<RelTrafoItemEvent>(events, 1).oldValue(), Mat44());
    EXPECT_EQ(eventAt<RelTrafoItemEvent>(events, 1).newValue(), Mat44({1, 2}, 30));
    EXPECT_FALSE(eventAt<VisibilityFlagItemEvent>(events, 2).oldValue());
    // The old Z of an unset item is its place on the page, and a is the first item, hence 0.
    EXPECT_EQ(eventAt<ZItemEvent>(events, 3).oldValue(), 0);
    EXPECT_EQ(eventAt<ZItemEvent>(events, 3).newValue(), 7);
    EXPECT_EQ(scene.a->relBounds(), Rectangle(4, 2));
    EXPECT_EQ(scene.a->relTrafo(), Mat44({1, 2}, 30));
    EXPECT_TRUE(scene.a->visibilityFlag());
    EXPECT_EQ(scene.a->zValue(), 7);

    // Nothing changed, nothing reported; the list is appended to, never cleared.
    scene.document->sync(events);
    // Still the six events of the first sync: the driver values now equal the stored ones.
    EXPECT_EQ(events.size(), 6u);

    // A set value is compared with the new one; an equal one is no change.
    driver->setTrafo(Mat44({1, 2}, 45));
    // Equal to the stored bounds, so only the rotation from 30 to 45 adds an event and the list
    // grows from six to seven.
    driver->setBounds(Rectangle(4, 2));
    scene.a->sync(events);
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(eventAt<RelTrafoItemEvent>(events, 6).oldValue(), Mat44({1, 2}, 30));
}

TEST(SceneItemSyncTest, ASetValueIsComparedNumberByNumber)
{
    SmallScene scene;
    const auto driver = SceneDriverNode::create();
    // Set directly, so that the first step already compares with stored values and not with the
    // defaults of an unset property.
    scene.b->setRelBounds(Rectangle(4, 2));
    scene.b->setRelTrafo(Mat44({1, 2}, 0));
    scene.b->addNodeReference(IItem::Property::RelBounds, driver, {"bounds"});
    scene.b->addNodeReference(IItem::Property::RelTrafo, driver, {"trafo"});

    Rectangle resized(4, 2);
    resized.setSize(4, 3);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each step is compared with what the step before left in the item, so the order matters. The
    // second changes bounds and placement and gives two events. The last repeats the third exactly
    // and still gives one, because NaN is not equal to itself.
    const std::vector<std::tuple<Rectangle, Mat44, std::size_t>> steps = {
        {Rectangle(4, 2), Mat44({1, 2}, -0.0), 0},  // equal numbers, -0 included
        {resized, Mat44({1, 2.5}, 0), 2},           // only the stored size, only y
        {resized, Mat44({1, 2.5}, nan), 1},          // a NaN always counts as a change
        {resized, Mat44({1, 2.5}, nan), 1},
    };
    for (const auto& [bounds, trafo, expected] : steps)
    {
        driver->setBounds(bounds);
        driver->setTrafo(trafo);
        // A new list for each step, since sync appends and the size would otherwise add up.
        SceneEventList events;
        scene.b->sync(events);
        EXPECT_EQ(events.size(), expected);
    }
    EXPECT_TRUE(std::isnan(scene.b->relTrafo().rot));
}

TEST(SceneItemSyncTest, AnUnsetVisibilityCountsAsHidden)
{
    SmallScene scene;
    const auto driver = SceneDriverNode::create();
    scene.b->addNodeReference(IItem::Property::VisibilityFlag, driver, {"visible"});

    driver->setVisible(false);
    SceneEventList events;
    scene.b->sync(events);
    // The unset flag is compared as false, so a driver giving false makes no event. The flag is
    // not stored either, and its getter still throws.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(messageOf([&] { scene.b->visibilityFlag(); }),
              "UnsetPropertyAccessException: Property 'visibilityFlag' has to be set before!");

    driver->setVisible(true);
    scene.b->sync(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(eventAt<VisibilityFlagItemEvent>(events, 0).oldValue());
    EXPECT_TRUE(eventAt<VisibilityFlagItemEvent>(events, 0).newValue());
    EXPECT_TRUE(scene.b->visibilityFlag());

    // A sub-slot path drives the flag as well.
    scene.b->addNodeReference(IItem::Property::VisibilityFlag, driver, {"visible", "not"});
    // The driver still gives true, so its "not" sub-slot gives false, which differs from the
    // stored true and makes the second event.
    scene.b->sync(events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(scene.b->visibilityFlag());
}

TEST(SceneItemSyncTest, TheZValueStartsAtTheFlattenedIndex)
{
    SmallScene scene;
    const auto driver = SceneDriverNode::create();
    scene.a2->addNodeReference(IItem::Property::Z, driver, {"z"});
    EXPECT_THROW(scene.a2->zValue(), UnsetPropertyAccessException);

    // The node yields the item's own index: no change to report.
    driver->setZ(2);
    SceneEventList events;
    scene.document->sync(events);
    EXPECT_TRUE(events.empty());
    // Unlike an unset visibility flag, the Z value becomes set even though no event was made.
    EXPECT_EQ(scene.a2->zValue(), 2);
    // Only a driven item gets its Z filled in by sync; a has no reference and stays unset.
    EXPECT_THROW(scene.a->zValue(), UnsetPropertyAccessException);

    driver->setZ(-1);
    scene.document->sync(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(eventAt<ZItemEvent>(events, 0).oldValue(), 2);
    EXPECT_EQ(eventAt<ZItemEvent>(events, 0).newValue(), -1);
    EXPECT_EQ(scene.a2->zValue(), -1);
}

TEST(SceneItemSyncTest, AGoneOrUnnumberedNodeOrAnEmptySlotChangesNothing)
{
    SmallScene scene;
    auto gone = SceneDriverNode::create();
    // Numbered and alive but never given a value, so the two slots read from it are empty.
    const auto empty = SceneDriverNode::create();
    const auto unnumbered = SceneDriverNode::create(std::nullopt);
    gone->setBounds(Rectangle(3, 3));
    unnumbered->setVisible(true);
    scene.a->addNodeReference(IItem::Property::RelBounds, gone, {"bounds"});
    scene.a->addNodeReference(IItem::Property::VisibilityFlag, unnumbered, {"visible"});
    scene.a->addNodeReference(IItem::Property::RelTrafo, empty, {"trafo"});
    scene.a->addNodeReference(IItem::Property::Z, empty, {"z"});
    // Released only after the reference was added, which leaves a with a reference to a node that
    // no longer exists.
    gone.reset();

    SceneEventList events;
    scene.a->sync(events);
    EXPECT_TRUE(events.empty());
    // No event could also mean an unset value equal to its default, so the getters are asked as
    // well: none of the four properties may have been stored.
    for (const auto& getter : std::vector<std::function<void()>>{[&] { scene.a->relBounds(); },
                                                                 [&] { scene.a->relTrafo(); },
                                                                 [&] { scene.a->visibilityFlag(); },
                                                                 [&] { scene.a->zValue(); }})
        EXPECT_THROW(getter(), UnsetPropertyAccessException);
}

// Sync runs every step: what it learnt of a driver in one step must not hide a later change.
TEST(SceneItemSyncTest, LaterStepsSeeANodeNumberedLaterAndEveryNewValue)
{
    SmallScene scene;
    const auto driver = SceneDriverNode::create(std::nullopt);
    driver->setVisible(true);
    driver->setBounds(Rectangle(2, 2));
    scene.a->addNodeReference(IItem::Property::VisibilityFlag, driver, {"visible"});
    scene.a->addNodeReference(IItem::Property::RelBounds, driver, {"bounds"});

    SceneEventList events;
    // The driver already has both values, but without a persistent ID it is passed over.
    scene.a->sync(events);
    EXPECT_TRUE(events.empty());

    // Numbering the node is the only change before the next sync, and it must be enough for both
    // waiting values to be read.
    driver->setPersistentID(UniString("N:7"));
    scene.a->sync(events);
    // Bounds come before visibility although their reference was added second.
    EXPECT_EQ(eventTypes(events), (std::vector<std::string>{RelBoundsItemEvent::EVENT_TYPE_ID,
                                                            VisibilityFlagItemEvent::EVENT_TYPE_ID}));

    driver->setVisible(false);
    driver->setBounds(Rectangle(5, 5));
    // Sync only appends, so the two earlier events have to go before the new ones are counted.
    events.clear();
    scene.a->sync(events);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(scene.a->visibilityFlag(), false);
    EXPECT_EQ(scene.a->relBounds(), Rectangle(5, 5));

    // A new reference is read from its own node, not the one remembered for the property.
    const auto other = SceneDriverNode::create();
    other->setBounds(Rectangle(9, 9));
    scene.a->addNodeReference(IItem::Property::RelBounds, other, {"bounds"});
    events.clear();
    scene.a->sync(events);
    EXPECT_EQ(scene.a->relBounds(), Rectangle(9, 9));
}

// A page passes its items by in sync until one may change there; each way an item comes to drive
// a property must still reach the document's sync, after any number of syncs with nothing to read.
TEST(SceneItemSyncTest, ThePageSyncsItsItemsOnceOneOfThemMayChange)
{
    struct Case
    {
        const char* what;
        // Gives the item that will get a reference, after making or moving it if the case needs
        // that. The second argument is a page of another document.
        std::function<std::shared_ptr<Item>(SmallScene&, const std::shared_ptr<Page>&)> drivenItem;
    };
    const std::vector<Case> cases = {
        {"a top-level item", [](SmallScene& scene, const std::shared_ptr<Page>&) { return scene.b; }},
        {"an item two levels down", [](SmallScene& scene, const std::shared_ptr<Page>&) { return scene.a2; }},
        {"a child made below a driven-free item",
         [](SmallScene& scene, const std::shared_ptr<Page>&) { return Item::create(scene.a1); }},
        // Moved in from another document's page with a reference of its own: this page's walk reaches it.
        {"an item of another page moved below a child",
         [](SmallScene& scene, const std::shared_ptr<Page>& other) {
             const auto placed = Item::create(other);
             scene.a1->addChild(placed);
             return placed;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SmallScene scene;
        const auto otherDocument = std::make_shared<Document>();
        const auto otherPage = Page::create(otherDocument);
        const auto item = c.drivenItem(scene, otherPage);
        SceneEventList events;
        // Synced twice with nothing to read, so the page has had the chance to start passing its
        // items by before the reference is added.
        scene.document->sync(events);
        scene.document->sync(events);
        EXPECT_TRUE(events.empty());

        const auto driver = SceneDriverNode::create();
        driver->setVisible(true);
        item->addNodeReference(IItem::Property::VisibilityFlag, driver, {"visible"});
        // Goes through the document and not the item, because calling the item's own sync would
        // bypass the page and hide a missed change.
        scene.document->sync(events);
        EXPECT_EQ(eventTypes(events), std::vector<std::string>{VisibilityFlagItemEvent::EVENT_TYPE_ID});
        EXPECT_TRUE(item->visibilityFlag());
    }
}

TEST(SceneItemSyncTest, AMissingOrMistypedSlotFailsAfterTheEarlierProperties)
{
    SmallScene scene;
    const auto driver = SceneDriverNode::create();
    driver->setBounds(Rectangle(2, 2));
    driver->setVisible(true);
    scene.a->addNodeReference(IItem::Property::RelBounds, driver, {"bounds"});
    // The slot exists but holds a flag and not a placement. Adding the reference is accepted; the
    // mismatch only shows when sync reads it.
    scene.a->addNodeReference(IItem::Property::RelTrafo, driver, {"visible"});

    SceneEventList events;
    const std::string message = messageOf([&] { scene.a->sync(events); });
    // Compares the message only up to the part about the expected type, so the test does not
    // depend on how that type is spelled.
    EXPECT_EQ(message.substr(0, message.find(" Expected: '")),
              "OutputSlot 'visible' is registered but not of the requested type.");
    // A failing sync takes nothing back: the bounds come before the placement, so their event
    // stays in the list and their value stays stored.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(scene.a->relBounds(), Rectangle(2, 2));

    // Replaces the mistyped reference, so the failure that follows comes from the unknown slot
    // name alone.
    scene.a->addNodeReference(IItem::Property::RelTrafo, driver, {"missing"});
    EXPECT_THROW(scene.a->sync(events), KinetraException);
}

TEST(SceneItemJsonTest, PlainValuesAreWrittenInKeyOrder)
{
    SmallScene scene;
    scene.a1->setRelTrafo(Mat44({3, 4}, 0));
    scene.a1->setRelBounds(Rectangle(2, 2));
    scene.a1->setVisibilityFlag(false);
    // A rotation of 0 is left out, while the child below with 90 writes "rot". The 2 by 2
    // rectangle is centred on the origin, hence corners at -1 and 1. Z was never set, so the
    // item's place on the page, 1, is written.
    EXPECT_EQ(written(*scene.a1).dump(),
              R"({"relativeTrafo":{"trans":[3.0,4.0]},)"
              R"("relativeBounds":{"a":[-1.0,-1.0],"b":[-1.0,1.0],"c":[1.0,1.0],"d":[1.0,-1.0],)"
              R"("width":2.0,"height":2.0},)"
              R"("visibilityFlag":false,"z":1})");

    // The image index and the children come last, each only when there is one.
    scene.a1->setImageContentIndex(6);
    // Lies directly after a1 in the parent-first order, which gives it the z of 2 expected below.
    const auto child = Item::create(scene.a1);
    child->setRelTrafo(Mat44({0, 0}, 90));
    child->setRelBounds(Rectangle());
    child->setVisibilityFlag(true);
    const Json json = written(*scene.a1);
    EXPECT_EQ(json["imageContentIndex"].dump(), "6");
    EXPECT_EQ(json["items"].dump(),
              R"([{"relativeTrafo":{"trans":[0.0,0.0],"rot":90.0},)"
              R"("relativeBounds":{"a":[0.0,0.0],"b":[0.0,0.0],"c":[0.0,0.0],"d":[0.0,0.0],"width":0.0,"height":0.0},)"
              R"("visibilityFlag":true,"z":2}])");
    // Collects the keys in the order the JSON object yields them, which must be the order of
    // writing and not the alphabet.
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"relativeTrafo", "relativeBounds", "visibilityFlag", "z",
                                              "imageContentIndex", "items"}));

    // Every undriven value must be set before the item is written.
    EXPECT_EQ(messageOf([&] { written(*scene.a2); }),
              "UnsetPropertyAccessException: Property 'relTrafo' has to be set before!");
}

TEST(SceneItemJsonTest, DrivenValuesAreWrittenAsReferences)
{
    SmallScene scene;
    const auto numbered = SceneDriverNode::create(UniString("N:12"));
    scene.b->addNodeReference(IItem::Property::RelBounds, numbered, {"bounds"});
    scene.b->addNodeReference(IItem::Property::RelTrafo, numbered, {"trafo"});
    // The written text is the node's persistent ID followed by the slot path, joined with colons:
    // "N:12" with {"visible", "not"} becomes "N:12:visible:not". The key of a driven value ends in
    // Ref.
    scene.b->addNodeReference(IItem::Property::VisibilityFlag, numbered, {"visible", "not"});
    scene.b->addNodeReference(IItem::Property::Z, numbered, {"z"});
    // A driven value need not be set to be written.
    EXPECT_EQ(written(*scene.b).dump(),
              R"({"relativeTrafoRef":"N:12:trafo","relativeBoundsRef":"N:12:bounds",)"
              R"("visibilityFlagRef":"N:12:visible:not","zRef":"N:12:z"})");

    // An unnumbered node or one the graph dropped cannot be named.
    const auto unnumbered = SceneDriverNode::create(std::nullopt);
    // Replaces only the visibility reference. The other three still point to a numbered node, so
    // the error must name this property.
    scene.b->addNodeReference(IItem::Property::VisibilityFlag, unnumbered, {"visible"});
    EXPECT_EQ(messageOf([&] { written(*scene.b); }),
              "Property 'visibilityFlag' of item '0:1' refers to a node without persistent ID");
    auto dropped = SceneDriverNode::create(UniString("N:3"));
    scene.b->addNodeReference(IItem::Property::VisibilityFlag, dropped, {"visible"});
    // This node had an ID, but it cannot be asked for once the node is gone, so the error differs
    // from the one for an unnumbered node.
    dropped.reset();
    EXPECT_EQ(messageOf([&] { written(*scene.b); }),
              "Property 'visibilityFlag' of item '0:1' refers to a node that no longer exists");
}

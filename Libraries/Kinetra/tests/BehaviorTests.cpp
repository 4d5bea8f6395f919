/*
 * Checks that behaviours attached to items turn into the right node graphs. A test creates a
 * behaviour on an item of a small scene, applies it to a recording builder through appliedGraph
 * and compares the JSON it receives, often picking nodes by name prefix with nodesNamed. Several
 * tests change the scene between creation and application, to pin down which values are read when.
 * The rest cover clones and failures, where no graph may reach the builder or no behaviour may
 * stay on the item.
 */
#include "BehaviorSupport.h"
#include "SceneTestSupport.h"

#include <Kinetra/behaviors/AudioPlaybackBehavior.h>
#include <Kinetra/behaviors/GotoPageBehavior.h>
#include <Kinetra/behaviors/MoveBehavior.h>
#include <Kinetra/behaviors/OpenHyperlinkBehavior.h>
#include <Kinetra/behaviors/VariantSwitchBehavior.h>
#include <Kinetra/behaviors/VisibilityShowBehavior.h>
#include <Kinetra/behaviors/VisibilityToggleBehavior.h>

#include <functional>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

using MakeBehavior = std::function<std::shared_ptr<IBehavior>(const std::shared_ptr<IItem>&)>;

// The one graph the behaviour adds to a recording builder.
Json appliedGraph(const IBehavior& behavior)
{
    // A fresh builder per call makes the count below cover a single application, even when a test
    // applies the same behaviour repeatedly.
    auto builder = std::make_shared<RecordingGraphBuilder>();
    behavior.applyToBehaviorGraph(builder);
    // The ASSERT macros need a void function, so a wrong count is recorded here and an empty
    // builder yields a null Json instead of a read past the end.
    EXPECT_EQ(builder->graphs.size(), 1u);
    return builder->graphs.empty() ? Json() : builder->graphs.front();
}

// The node entries of the graph whose "name" starts with the prefix.
std::vector<Json> nodesNamed(const Json& graph, const std::string& prefix)
{
    // Searching backwards from position 0 can match at the very start only, which makes rfind a
    // prefix test. A node without a name counts as an empty string and so matches no prefix but an
    // empty one.
    std::vector<Json> found;
    for (const Json& node : graph.at("nodes"))
        if (node.value("name", std::string()).rfind(prefix, 0) == 0)
            found.push_back(node);
    return found;
}

// An item with a switch button and a child holding the given number of variants.
struct VariantScene
{
    // Each initializer uses members above it, so the order of declaration matters. It also fixes
    // the ids: other takes place 0 on the page and item place 1, button is child 0 and variants
    // child 1, so the third variant is "0:1:1:2".
    std::shared_ptr<Document> document = std::make_shared<Document>();
    std::shared_ptr<Page> page = Page::create(document);
    std::shared_ptr<Item> other = Item::create(page);
    std::shared_ptr<Item> item = Item::create(page);
    std::shared_ptr<Item> button = Item::create(item);
    std::shared_ptr<Item> variants = Item::create(item);

    explicit VariantScene(int variantCount)
    {
        for (int index = 0; index < variantCount; ++index)
            Item::create(variants);
    }
};

// GoogleTest builds a new fixture for each test, so changes to the scene do not carry over between
// tests. Within one test they do, which is why some loops make their own scene.
class ItemBehaviorTest : public ::testing::Test
{
protected:
    ScopedBehaviorFolder folder;
    SmallScene scene;
};

} // namespace

TEST_F(ItemBehaviorTest, EachBehaviorFillsItsTemplateWithItsValues)
{
    // The text $(3), $(0) and $(1) looks like template placeholders, while quotes, backslashes and
    // control characters need escaping in JSON. The check expects the whole string back unchanged,
    // so neither substitution nor parsing may touch it.
    const std::string hostileUrl = "https://x.test/?q=\"a\"&p=C:\\dir\\$(3)/$(0)/$(1)\n\tend";
    const struct
    {
        const char* label;
        MakeBehavior make;
        std::function<void(const Json&)> check;
    } cases[] = {
        {"sound from the start, looping",
         [](const auto& item) { return AudioPlaybackBehavior::create(item, 3, 1500, true, false); },
         [](const Json& graph) {
             EXPECT_EQ(graph["nodes"][0]["item"], "0:1");
             EXPECT_EQ(graph["nodes"][2], Json::parse(R"({"type": "audioPlayer", "audioContentIndex": 3,
                                                          "durationMs": 1500, "loop": true})"));
             // The last argument of create picks this target: false connects to stop, true to
             // pause, as the next case shows.
             EXPECT_EQ(graph["connections"][3]["target"], "N:2:stop");
         }},
        {"sound resumed, once",
         [](const auto& item) { return AudioPlaybackBehavior::create(item, 0, -20, false, true); },
         [](const Json& graph) {
             EXPECT_EQ(graph["nodes"][2]["loop"], false);
             // A negative duration goes into the graph as given, without clamping.
             EXPECT_EQ(graph["nodes"][2]["durationMs"], -20);
             EXPECT_EQ(graph["connections"][3]["target"], "N:2:pause");
         }},
        {"page turn", [](const auto& item) { return GotoPageBehavior::create(item, -1); },
         [](const Json& graph) {
             EXPECT_EQ(graph["nodes"][0], Json::parse(R"({"type": "item", "id": "0:1"})"));
             // Comparing with a number also proves that the value was filled in unquoted, since
             // the string "-1" would not be equal.
             EXPECT_EQ(graph["nodes"][2]["I:value_1"], -1);
         }},
        {"hyperlink with quotes, backslashes, placeholders and control characters",
         [&](const auto& item) { return OpenHyperlinkBehavior::create(item, hostileUrl, ContentType::Video, 7); },
         [&](const Json& graph) {
             // The extra parentheses keep the preprocessor from splitting the braced list at its
             // commas.
             EXPECT_EQ(graph["nodes"][2]["I:value_1"],
                       (Json{{"url", hostileUrl}, {"contentType", "video"}, {"securityLevel", 7}}));
             EXPECT_EQ(graph["nodes"][1]["item"], "0:1");
         }},
        {"visibility toggle", [](const auto& item) { return VisibilityToggleBehavior::create(item); },
         [](const Json& graph) {
             EXPECT_EQ(graph["nodes"][2], Json::parse(R"({"type": "item", "id": "0:1"})"));
             EXPECT_EQ(nodesNamed(graph, "VisToggleUC").size(), 1u);
         }},
        {"visibility show", [](const auto& item) { return VisibilityShowBehavior::create(item); },
         [](const Json& graph) { EXPECT_EQ(graph["nodes"][1], Json::parse(R"({"type": "item", "id": "0:1"})")); }},
    };
    for (const auto& [label, make, check] : cases) {
        SCOPED_TRACE(label);
        // A scene per case keeps the count of behaviours at one. Its item b is the second
        // top-level item of the first page, hence the id "0:1" in the checks.
        SmallScene fresh;
        const auto behavior = make(fresh.b);
        ASSERT_EQ(fresh.b->behaviors().size(), 1u);
        // create attaches the behaviour itself and returns the same object that the item holds.
        EXPECT_EQ(fresh.b->behaviors().front(), behavior);
        check(appliedGraph(*behavior));
    }
}

TEST_F(ItemBehaviorTest, MoveFollowsTheItemsZFlagAtEachApplication)
{
    // Created before the flag is set, so the first graph can follow the flag only if it is read on
    // application.
    const auto behavior = MoveBehavior::create(scene.a2);
    scene.a2->setVariableZValue(true);
    const Json variable = appliedGraph(*behavior);
    const auto moveToTop = nodesNamed(variable, "MoveUC: switch 'move to top'");
    ASSERT_EQ(moveToTop.size(), 1u);
    // A2 comes third in the page's flattened order: A, A1, A2, B.
    EXPECT_EQ(moveToTop[0]["I:value_1"], Json::parse(R"({"manipulationType": 2, "element": 2})"));
    // The two name prefixes do not overlap: "MoveStableUC" does not start with "MoveUC". Each
    // search therefore shows which of the two graphs was used.
    EXPECT_TRUE(nodesNamed(variable, "MoveStableUC").empty());

    scene.a2->setVariableZValue(false);
    const Json stable = appliedGraph(*behavior);
    EXPECT_TRUE(nodesNamed(stable, "MoveUC").empty());
    EXPECT_FALSE(nodesNamed(stable, "MoveStableUC").empty());
    // Read as a path, the id is page 0, its item 0 (A), then child 1 (A2).
    EXPECT_EQ(stable["nodes"][0]["item"], "0:0:1");
}

TEST_F(ItemBehaviorTest, VariantSwitchMakesOneSetOfInputsPerVariantCountedAtEachApplication)
{
    VariantScene variants(3);
    const auto behavior = VariantSwitchBehavior::create(variants.item);
    const Json graph = appliedGraph(*behavior);
    const auto comparisons = nodesNamed(graph, "VariantVisibility_");
    ASSERT_EQ(comparisons.size(), 3u);
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(comparisons[static_cast<std::size_t>(index)]["I:right"], index);
    // The highest index is one below the count, so three variants give max 2, while the slot count
    // is the full 3.
    EXPECT_EQ(nodesNamed(graph, "CurrentVariant")[0]["max"], 2);
    EXPECT_EQ(nodesNamed(graph, "CurrentVarRelBounds")[0]["valueInputSlotCount"], 3);
    EXPECT_EQ(nodesNamed(graph, "VariantItem_2")[0]["id"], "0:1:1:2");
    // The "$(instances)" key marks template entries to be repeated; none may be left in the
    // finished nodes.
    for (const Json& entry : graph["nodes"])
        EXPECT_FALSE(entry.contains("$(instances)"));

    // A fourth variant added after creation must show up in the next graph of the same behaviour.
    Item::create(variants.variants);
    EXPECT_EQ(nodesNamed(appliedGraph(*behavior), "VariantVisibility_").size(), 4u);

    while (!variants.variants->children().empty())
        variants.variants->removeChild(variants.variants->children().back());
    // appliedGraph expects exactly one graph, so the failing application gets its own builder,
    // which can then be checked for being empty.
    auto builder = std::make_shared<RecordingGraphBuilder>();
    EXPECT_EQ(messageOf([&] { behavior->applyToBehaviorGraph(builder); }),
              "Invalid item structure for item variant switch");
    EXPECT_TRUE(builder->graphs.empty());
}

TEST_F(ItemBehaviorTest, VariantSwitchRefusesItemsOfAnotherStructure)
{
    const struct
    {
        const char* label;
        std::function<std::shared_ptr<Item>(const std::shared_ptr<Page>&)> make;
    } cases[] = {
        {"no item", [](const auto&) { return nullptr; }},
        {"one child",
         [](const auto& page) {
             // The single child has a child of its own, so the number of children is what gets
             // this item refused, not a lack of variants.
             auto item = Item::create(page);
             Item::create(Item::create(item));
             return item;
         }},
        {"three children",
         [](const auto& page) {
             // The second child does hold a variant here, which leaves the surplus third child as
             // the reason for the refusal.
             auto item = Item::create(page);
             Item::create(item);
             Item::create(Item::create(item));
             Item::create(item);
             return item;
         }},
        {"no variants",
         [](const auto& page) {
             // Two children are the right number, but the second one is empty.
             auto item = Item::create(page);
             Item::create(item);
             Item::create(item);
             return item;
         }},
    };
    for (const auto& [label, make] : cases) {
        SCOPED_TRACE(label);
        SmallScene fresh;
        const auto item = make(fresh.page);
        EXPECT_EQ(messageOf([&] { VariantSwitchBehavior::create(item); }),
                  "Invalid item structure for item variant switch");
        // The first case returns null, which has no list of behaviours to look at.
        if (item) {
            EXPECT_TRUE(item->behaviors().empty());
        }
    }
}

TEST_F(ItemBehaviorTest, CloneAttachesASecondEqualBehaviorToTheSameItem)
{
    // All cases share this item because the variant switch accepts no simpler structure; the other
    // behaviours work on it too.
    VariantScene variants(2);
    const struct
    {
        const char* id;
        MakeBehavior make;
    } cases[] = {
        {"AudioPlaybackBehavior", [](const auto& item) { return AudioPlaybackBehavior::create(item, 1, 2, true, true); }},
        {"GotoPageBehavior", [](const auto& item) { return GotoPageBehavior::create(item, 1); }},
        {"MoveItem", [](const auto& item) { return MoveBehavior::create(item); }},
        {"OpenHyperlinkBehavior",
         [](const auto& item) { return OpenHyperlinkBehavior::create(item, "a\"b", ContentType::Website, 2); }},
        {"SwitchItemVariants", [](const auto& item) { return VariantSwitchBehavior::create(item); }},
        {"SwitchItemVisibility_show", [](const auto& item) { return VisibilityShowBehavior::create(item); }},
        {"SwitchItemVisibility_toggle", [](const auto& item) { return VisibilityToggleBehavior::create(item); }},
    };
    for (const auto& [id, make] : cases) {
        SCOPED_TRACE(id);
        // Emptying the list first puts the original at index 0 and its clone at index 1 in each
        // round.
        variants.item->clearBehaviors();
        const auto original = make(variants.item);
        const auto copy = original->clone();
        EXPECT_NE(copy, original);
        ASSERT_EQ(variants.item->behaviors().size(), 2u);
        EXPECT_EQ(variants.item->behaviors()[1], copy);
        EXPECT_EQ(original->behaviorId(), id);
        EXPECT_EQ(copy->behaviorId(), id);
        // Equal graphs show that the clone took over the values given to create, not just the kind
        // of behaviour.
        EXPECT_EQ(appliedGraph(*copy), appliedGraph(*original));
    }
}

TEST_F(ItemBehaviorTest, VisibilityBehaviorsKeepTheItemIdOfTheirFirstApplication)
{
    for (const MakeBehavior& make : std::vector<MakeBehavior>{
             [](const auto& item) { return VisibilityShowBehavior::create(item); },
             [](const auto& item) { return VisibilityToggleBehavior::create(item); }}) {
        // The steps below use item() and setBehaviorGraphAsString through GenericBehavior, whereas
        // the factories return an IBehavior.
        const auto behavior = std::dynamic_pointer_cast<GenericBehavior>(make(scene.a1));
        ASSERT_TRUE(behavior);
        EXPECT_EQ(behavior->item(), scene.a1);
        const Json first = appliedGraph(*behavior);
        EXPECT_EQ(appliedGraph(*behavior), first);
        // The quotes in the search text make it match a complete JSON string, not the beginning of
        // a longer id such as "0:0:0:1".
        EXPECT_NE(first.dump().find("\"0:0:0\""), std::string::npos);
        // The stored text now carries the id itself, so a different one would no longer fit in.
        behavior->setBehaviorGraphAsString(R"json({"nodes": [{"type": "item", "id": "$(0)"}], "connections": []})json");
        // The new text holds the $(0) placeholder again, and applying it must put the id of a1
        // there.
        EXPECT_EQ(appliedGraph(*behavior)["nodes"][0]["id"], "0:0:0");
    }
}

TEST_F(ItemBehaviorTest, FailuresAddNothingAndAttachNothing)
{
    // A content type outside the table has no name to put into the link.
    {
        // Creation accepts the value; the name is looked up on application, so that is where the
        // error appears.
        const auto link = OpenHyperlinkBehavior::create(scene.a, "x", static_cast<ContentType>(5), 0);
        auto builder = std::make_shared<RecordingGraphBuilder>();
        EXPECT_EQ(messageOf([&] { link->applyToBehaviorGraph(builder); }), "Unknown content type");
        EXPECT_TRUE(builder->graphs.empty());
    }
    // Without a template folder, visibility behaviours fail at creation, the others when applied.
    {
        ScopedBehaviorFolder none{QString()};
        const std::string noFolder = "Trying to access not initialized behavior folder";
        // Capturing has to begin before the failing calls, because they are expected to log a
        // warning as well as throw.
        LogCapture log;
        EXPECT_EQ(messageOf([&] { VisibilityShowBehavior::create(scene.b); }), noFolder);
        EXPECT_EQ(messageOf([&] { VisibilityToggleBehavior::create(scene.b); }), noFolder);
        EXPECT_TRUE(scene.b->behaviors().empty());
        const auto page = GotoPageBehavior::create(scene.b, 1);
        // The exception leaves appliedGraph before its check on the number of graphs, so no second
        // failure is recorded.
        EXPECT_EQ(messageOf([&] { appliedGraph(*page); }), noFolder);
        EXPECT_FALSE(log.warnings().empty());
    }
    // A behaviour whose item is gone cannot name it.
    {
        auto page = Page::create(scene.document);
        auto item = Item::create(page);
        // Built directly instead of through create, so the behaviour is not attached to the item.
        const auto behavior = std::make_shared<GotoPageBehavior>(item, 0);
        EXPECT_TRUE(item->behaviors().empty());
        // The document, the local page and the local item each hold a reference. All must go,
        // since a remaining one could keep the item alive and the expected errors would not occur.
        // The new page is the last in the list, so pop_back removes that one.
        scene.document->pages().pop_back();
        page.reset();
        item.reset();
        EXPECT_EQ(messageOf([&] { appliedGraph(*behavior); }), "The item of the behavior no longer exists");
        // Cloning needs the item as well, because the copy is attached to it.
        EXPECT_EQ(messageOf([&] { behavior->clone(); }), "The item of the behavior no longer exists");
    }
    EXPECT_EQ(messageOf([&] { MoveBehavior::create(nullptr); }), "A behavior needs an item to attach to");
}

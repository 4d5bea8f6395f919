/*
 * Checks a node that stands for one scene item and does its work through inner nodes it makes on
 * demand. Connecting to one of its slots records the connection on the node itself and passes it
 * on to an inner node, or to the node of the parent item or page, with the path rewritten on the
 * way. The tests follow that route through the connection's recorded nodes and paths, then process
 * the inner nodes and compare values. Inner nodes are kept once made, so the table tests build a
 * fresh scene for each case. Labels are a node's name or, for nodes such as "0:0", its id.
 */
#include "SceneNodeTestSupport.h"

#include <Kinetra/nodes/AndNodeFactory.h>
#include <Kinetra/nodes/BoolNodeFactory.h>
#include <Kinetra/nodes/IndexNodeFactory.h>
#include <Kinetra/nodes/IntNodeFactory.h>
#include <Kinetra/nodes/Mat44NodeFactory.h>
#include <Kinetra/nodes/ProductNodeFactory.h>
#include <Kinetra/nodes/RectangleNodeFactory.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;
using JXV::UniString;

namespace {

// The map iterates in key order, so expected lists must be written alphabetically, not in the
// order the slots were declared.
std::vector<std::string> namesOf(const std::map<std::string, std::shared_ptr<IInputSlot>>& slots)
{
    std::vector<std::string> names;
    for (const auto& [name, slot] : slots)
        names.push_back(name);
    return names;
}

std::vector<std::string> outputNamesOf(AbstractNode& node)
{
    std::vector<std::string> names;
    for (const auto& [name, slot] : node.outputSlots())
        names.push_back(name);
    return names;
}

// Attaches a connection to the node's output path only, as the graph does before the target side.
std::shared_ptr<Connection> connectFrom(const std::shared_ptr<INode>& node, const SlotPath& path)
{
    // The connection gets no target here. That is enough to make the node create its inner nodes
    // and to extend the connection's source side.
    auto connection = std::make_shared<Connection>();
    node->connect(connection, path);
    return connection;
}

// An empty result means that the slot holds no value, which differs from a held false or 0.
template <class T>
std::optional<T> valueAt(const std::shared_ptr<INode>& node, const SlotPath& path)
{
    return node->outputSlot<T>(path)->value();
}

} // namespace

TEST(ItemNodeTest, ANewNodeDeclaresItsSlotsUnderTheItemsPathAndHoldsNoInnerNode)
{
    ItemScene scene;
    const auto group = scene.item(scene.pages[0]);
    // A sibling placed first gives the child index 1 within the group, hence the id "0:0:1"
    // expected below.
    scene.item(group);
    const auto child = scene.item(group);
    const auto node = scene.node(child);

    EXPECT_EQ(node->type(), "item");
    EXPECT_EQ(node->id(), UniString("0:0:1"));
    EXPECT_FALSE(node->isAtomic());
    EXPECT_FALSE(node->isSystemNode());
    EXPECT_TRUE(node->properties().empty());
    EXPECT_EQ(namesOf(node->inputSlots()), (std::vector<std::string>{"relBounds", "relTrafo", "relTrans", "visibilityFlag"}));
    EXPECT_EQ(outputNamesOf(*node),
              (std::vector<std::string>{"absBounds", "absParentTrafo", "absTrafo", "isPageVisible", "isParentVisible",
                                        "isVisible", "relBounds", "relTrafo", "relTrans", "visibilityFlag", "z",
                                        "zTree"}));
    EXPECT_TRUE(node->nodes().empty());
    EXPECT_TRUE(node->allAtomicNodes().empty());

    // Sub-slots follow the value types: negations on booleans, the inverse on placements.
    for (const SlotPath& path : std::vector<SlotPath>{{"isVisible", "not", "int"}, {"absParentTrafo", "inv", "rot"},
                                                      {"relBounds", "width"}, {"relTrans", "y"}, {"z", "hasValue"},
                                                      {"zTree", "hasValue"}})
        EXPECT_NO_THROW(std::as_const(*node).outputSlot(path)) << testing::PrintToString(path);
    // z is a number, so it offers "hasValue" but not the boolean negation.
    EXPECT_THROW(std::as_const(*node).outputSlot({"z", "not"}), KinetraException);
    // "hasValue" holds false before anything has run, rather than being empty itself.
    EXPECT_EQ(valueAt<bool>(node, {"isVisible", "hasValue"}), false);
    // Looking up slots and reading their values must not create inner nodes; in this test nothing
    // has been connected yet.
    EXPECT_TRUE(node->nodes().empty());
}

TEST(ItemNodeTest, InnerNodesAppearOnFirstNeedInTheirOrderAndAreKept)
{
    const struct
    {
        SlotPath path;
        std::vector<std::string> inner;
        // Counts the connections between the inner nodes. For absBounds it is 4: two feed
        // absTrafo, as the absTrafo case shows on its own, and two more bring the placement and
        // relBounds into the bounds node.
        std::size_t innerConnections;
    } cases[] = {
        {{"isVisible"}, {"Item: isVisible", "Item: visibilityFlag", "0"}, 2},
        {{"z"}, {"Item: z", "0", "(unnamed)"}, 2},
        {{"absBounds", "width"}, {"Item: absBounds", "Item: absTrafo", "0", "Item: relTrafo", "Item: relBounds"}, 4},
        {{"absTrafo"}, {"Item: absTrafo", "0", "Item: relTrafo"}, 2},
        {{"relTrans", "x"}, {"Item: relTrafo"}, 0},
        {{"visibilityFlag"}, {"Item: visibilityFlag"}, 0},
        {{"zTree"}, {"0"}, 0},
        {{"absParentTrafo"}, {"0"}, 0},
    };
    // Inner nodes outlive the connection that caused them, so a scene shared between cases would
    // carry nodes over and spoil the exact lists.
    for (const auto& [path, inner, innerConnections] : cases) {
        ItemScene scene;
        scene.item(scene.pages[0]);
        const auto node = scene.node(scene.item(scene.pages[0]));
        connectFrom(node, path);
        // The order matters: a computing node is listed before the nodes that feed it, for example
        // "Item: z" before the page "0" and the unnamed id node.
        EXPECT_EQ(labelsOf(node->nodes()), inner) << testing::PrintToString(path);
        EXPECT_EQ(node->connections().size(), innerConnections) << testing::PrintToString(path);

        // A second connection reuses every inner node.
        connectFrom(node, path);
        EXPECT_EQ(node->nodes().size(), inner.size()) << testing::PrintToString(path);
    }

    // The and node gets both inputs: the flag first, then the parent's visibility.
    ItemScene scene;
    // The item is stored as not visible, so the flag read below can only be false because it came
    // from the item.
    const auto node = scene.node(scene.item(scene.pages[0], false));
    connectFrom(node, {"isVisible"});
    const auto flagNode = node->visibilityFlagNode();
    // Making the flag node does not read the item's flag into its output; the value appears only
    // after process.
    EXPECT_EQ(valueAt<bool>(flagNode, {"value"}), std::nullopt);
    flagNode->process();
    EXPECT_EQ(valueAt<bool>(flagNode, {"value"}), false);
    const auto& andInputs = node->isVisibleNode()->inputSlot("input")->connections();
    ASSERT_EQ(andInputs.size(), 2u);
    EXPECT_EQ(andInputs[0]->sourceNode(), flagNode);
    // The item lies directly on the page, so its parent's visibility comes from the page node.
    EXPECT_EQ(andInputs[1]->sourceNode(), scene.pageNodes[0]);
}

// Only the head of a path is replaced; sub-slots after it are kept. {"isVisible", "int"} becomes
// {"result", "int"} at the inner node. relTrans has no node of its own: it is the "trans" part of
// relTrafo's value, so {"relTrans", "x"} becomes {"value", "trans", "x"}. Values of the parent or
// page go to the page node "0", where isPageVisible and isParentVisible both become isVisible.
TEST(ItemNodeTest, OutputPathsAreRewrittenAtTheInnerNode)
{
    const struct
    {
        SlotPath path;
        std::string innerNode;
        SlotPath innerPath;
    } cases[] = {
        {{"relTrans", "x"}, "Item: relTrafo", {"value", "trans", "x"}},
        {{"relTrafo", "inv", "trans"}, "Item: relTrafo", {"value", "inv", "trans"}},
        {{"absParentTrafo", "inv", "rot"}, "0", {"absTrafo", "inv", "rot"}},
        {{"absTrafo", "trans"}, "Item: absTrafo", {"result", "trans"}},
        {{"absBounds", "a", "x"}, "Item: absBounds", {"result", "a", "x"}},
        {{"isPageVisible"}, "0", {"isVisible"}},
        {{"isParentVisible", "not"}, "0", {"isVisible", "not"}},
        {{"isVisible", "int"}, "Item: isVisible", {"result", "int"}},
        {{"relBounds", "height"}, "Item: relBounds", {"value", "height"}},
        {{"visibilityFlag", "not", "int"}, "Item: visibilityFlag", {"value", "not", "int"}},
        {{"z", "hasValue"}, "Item: z", {"result", "hasValue"}},
        {{"zTree"}, "0", {"zTree"}},
    };
    for (const auto& [path, innerNode, innerPath] : cases) {
        ItemScene scene;
        const auto node = scene.node(scene.item(scene.pages[0]));
        const auto connection = connectFrom(node, path);
        // The source side grows by one entry per hop, outermost first, so nodes and paths line up
        // by index.
        EXPECT_EQ(labelsOf(connection->sourceNodes()), (std::vector<std::string>{"0:0", innerNode}))
            << testing::PrintToString(path);
        EXPECT_EQ(connection->sourcePaths(), (std::vector<SlotPath>{path, innerPath})) << testing::PrintToString(path);
        EXPECT_EQ(node->outgoingConnections().size(), 1u);
    }
}

TEST(ItemNodeTest, PageValuesClimbThroughTheParentItemsToThePage)
{
    // Four pages are needed for pages[3] to exist; the page index is the first part of every id
    // below.
    ItemScene scene(4);
    const auto group = scene.item(scene.pages[3]);
    scene.item(group);
    scene.item(group);
    const auto child = scene.item(group);
    const auto groupNode = scene.node(group);
    const auto childNode = scene.node(child);
    ASSERT_EQ(childNode->id(), UniString("3:0:2"));

    // The request passes from child to group to page, and zTree keeps its name at each hop.
    // isPageVisible below also keeps its name through the items and turns into isVisible only at
    // the page node.
    const auto zTree = connectFrom(childNode, {"zTree", "hasValue"});
    EXPECT_EQ(labelsOf(zTree->sourceNodes()), (std::vector<std::string>{"3:0:2", "3:0", "3"}));
    EXPECT_EQ(zTree->sourcePaths(),
              (std::vector<SlotPath>{{"zTree", "hasValue"}, {"zTree", "hasValue"}, {"zTree", "hasValue"}}));

    const auto pageVisible = connectFrom(childNode, {"isPageVisible", "not"});
    EXPECT_EQ(labelsOf(pageVisible->sourceNodes()), (std::vector<std::string>{"3:0:2", "3:0", "3"}));
    EXPECT_EQ(pageVisible->sourcePaths(),
              (std::vector<SlotPath>{{"isPageVisible", "not"}, {"isPageVisible", "not"}, {"isVisible", "not"}}));

    // The group records both connections on its own outputs, and its parent is the page node.
    EXPECT_EQ(groupNode->outgoingConnections(), (std::vector<std::shared_ptr<Connection>>{zTree, pageVisible}));
    // Two connections went through the group, yet the child holds its parent node just once.
    EXPECT_EQ(labelsOf(childNode->nodes()), (std::vector<std::string>{"3:0"}));
    EXPECT_EQ(labelsOf(groupNode->nodes()), (std::vector<std::string>{"3"}));

    // The parent's placement of a nested item is the group's absolute placement.
    const auto parentTrafo = connectFrom(childNode, {"absParentTrafo", "rot"});
    // Unlike page values, this one stops at the group: its absTrafo node computes the result, so
    // the path does not reach the page.
    EXPECT_EQ(labelsOf(parentTrafo->sourceNodes()), (std::vector<std::string>{"3:0:2", "3:0", "Item: absTrafo"}));
}

// Uses translations without rotation, so that each level's share can be read from the sums: page
// (100, 0), group (10, 20), child (1, 2).
TEST(ItemNodeTest, AStepComposesPlacementBoundsVisibilityAndZThroughTheParent)
{
    ItemScene scene;
    const auto page = scene.pages[0];
    scene.item(page);
    const auto group = scene.item(page, true, Mat44({10, 20}, 0));
    scene.item(group);
    const auto child = scene.item(group, true, Mat44({1, 2}, 0), Rectangle(4, 2));
    const auto groupNode = scene.node(group);
    const auto childNode = scene.node(child);
    const auto& pageNode = scene.pageNodes[0];
    // The test writes the page's outputs itself; placement, visibility and z of the items are
    // computed from these values.
    pageNode->outputSlot<Mat44>({"absTrafo"})->setValue(Mat44({100, 0}, 0));
    pageNode->outputSlot<bool>({"isVisible"})->setValue(true);
    pageNode->outputSlot<Tree<int>>({"zTree"})->setValue(page->zTree());

    // Connecting comes before stepping because it is what creates the inner nodes that the step
    // runs.
    for (const SlotPath& path : std::vector<SlotPath>{{"absBounds"}, {"isVisible"}, {"z"}, {"isPageVisible"}})
        connectFrom(childNode, path);
    auto graph = graphOf({childNode});
    stepAtomicNodes(*graph);

    // 100 + 10 + 1 = 111 and 0 + 20 + 2 = 22.
    EXPECT_EQ(valueAt<Mat44>(childNode->absTrafoNode(), {"result"}), Mat44({111, 22}, 0));
    // The 4 by 2 rectangle is centred on the placement, so corner a lies half a size away: 111 - 2
    // = 109 and 22 - 1 = 21.
    EXPECT_EQ(valueAt<Vec2>(childNode->absBoundsNode(), {"result", "a"}), (Vec2{109, 21}));
    EXPECT_EQ(valueAt<bool>(childNode->isVisibleNode(), {"result"}), true);
    // Flattened order: 0:0 is 0, the group 1, its children 2 and 3.
    EXPECT_EQ(valueAt<int>(childNode->zNode(), {"result"}), 3);
    EXPECT_EQ(valueAt<int>(childNode->idNode(), {"value"}), 3);

    // The group's flag, arriving at its input, hides the child in the same step.
    auto source = TestSourceNode::create();
    graph->addNode(source);
    graph->addNode(groupNode);
    graph->addConnection(source, {"flag"}, groupNode, "visibilityFlag", false);
    stepAtomicNodes(*graph);
    EXPECT_EQ(valueAt<bool>(childNode->isVisibleNode(), {"result"}), false);
    // The group is stored visible, so false here shows that a connected input takes precedence
    // over the item's own flag.
    EXPECT_EQ(valueAt<bool>(groupNode->visibilityFlagNode(), {"value"}), false);
}

// A default set on the item node has no effect on inner nodes until syncInputSlotDefaultValues
// copies it, and only inputs that have a default cause an inner node to be made.
TEST(ItemNodeTest, DefaultsOfTheOwnInputsAreCopiedToTheInnerInputs)
{
    ItemScene scene;
    const auto node = scene.node(scene.item(scene.pages[0], true, Mat44({5, 6}, 30)));
    node->syncInputSlotDefaultValues();
    EXPECT_TRUE(node->nodes().empty()) << "inputs without a default create nothing";

    node->inputSlot("visibilityFlag")->setDefaultValue(false);
    node->inputSlot("relTrans")->setDefaultValue(Json::array({7, 8}));
    node->syncInputSlotDefaultValues();
    EXPECT_EQ(labelsOf(node->nodes()), (std::vector<std::string>{"Item: visibilityFlag", "Item: relTrafo"}));
    // The default was given as integers but reads back as doubles, having passed through the
    // slot's value type.
    EXPECT_EQ(node->relTrafoNode()->inputSlot("trans")->defaultValueToJson(), Json::array({7.0, 8.0}));
    // A relTrans default fills only the "trans" input. The whole-placement input stays unset, so
    // the item's stored placement can still supply the rotation.
    EXPECT_EQ(node->relTrafoNode()->inputSlot("value")->defaultValueToJson(), Json(nullptr));
    EXPECT_EQ(node->inputSlot("visibilityFlag")->defaultValueToJson(), Json(false));
    node->setName(std::string("Item"));
    // Only inputs with a default are written, under an "I:" prefix; relBounds and relTrafo are
    // absent because none was set.
    EXPECT_EQ(entryOf(*node).dump(), R"({"type":"item","id":"0:0","name":"Item","I:relTrans":[7.0,8.0],"I:visibilityFlag":false})");

    // The item is stored visible; the copied default hides it from the first step on.
    const auto flagNode = node->visibilityFlagNode();
    flagNode->process();
    EXPECT_EQ(valueAt<bool>(flagNode, {"value"}), false);
    node->relTrafoNode()->process();
    // The default replaces the stored translation (5, 6) with (7, 8), while the stored rotation of
    // 30 remains.
    EXPECT_EQ(valueAt<Mat44>(node->relTrafoNode(), {"value"}), Mat44({7, 8}, 30));

    const Json bounds = Rectangle(3, 4);
    const Json trafo = Mat44({1, 1}, 90);
    node->inputSlot("relBounds")->setDefaultValue(bounds);
    node->inputSlot("relTrafo")->setDefaultValue(trafo);
    // A second sync also reaches inner nodes that already exist: relTrafo was made by the earlier
    // one and now receives its "value" default.
    node->syncInputSlotDefaultValues();
    EXPECT_EQ(node->relBoundsNode()->inputSlot("value")->defaultValueToJson(), bounds);
    EXPECT_EQ(node->relTrafoNode()->inputSlot("value")->defaultValueToJson(), trafo);
}

// Three inputs end at the "value" input of an inner node of the same name. relTrans shares the
// relTrafo node and ends at its "trans" input, so the two can be driven separately.
TEST(ItemNodeTest, InputConnectionsEndAtTheInnerInputs)
{
    const struct
    {
        std::string input;
        std::string innerNode;
        std::string innerInput;
    } cases[] = {
        {"visibilityFlag", "Item: visibilityFlag", "value"},
        {"relBounds", "Item: relBounds", "value"},
        {"relTrafo", "Item: relTrafo", "value"},
        {"relTrans", "Item: relTrafo", "trans"},
    };
    for (const auto& [input, innerNode, innerInput] : cases) {
        ItemScene scene;
        const auto node = scene.node(scene.item(scene.pages[0]));
        auto connection = std::make_shared<Connection>();
        node->connect(connection, input);
        // As on the source side, the item node is recorded first and the inner node after it.
        EXPECT_EQ(labelsOf(connection->targetNodes()), (std::vector<std::string>{"0:0", innerNode})) << input;
        EXPECT_EQ(connection->targetSlotNames(), (std::vector<std::string>{input, innerInput})) << input;
    }
}

TEST(ItemNodeTest, AddVariableZValueHandlingMakesTheZNodeOnce)
{
    ItemScene scene;
    // Five earlier items on the page make this the sixth, so its number in the flattened order is
    // 5, as checked below.
    for (int index = 0; index < 5; ++index)
        scene.item(scene.pages[0]);
    const auto node = scene.node(scene.item(scene.pages[0]));
    node->addVariableZValueHandling();
    // These are the same three nodes, in the same order, that connecting to the "z" output
    // creates.
    EXPECT_EQ(labelsOf(node->nodes()), (std::vector<std::string>{"Item: z", "0", "(unnamed)"}));
    const auto& container = node->zNode()->inputSlot("container")->connections();
    ASSERT_EQ(container.size(), 1u);
    EXPECT_EQ(container[0]->sourceNode(), scene.pageNodes[0]);
    // The last source path is the one at the node that really delivers the value, here the page.
    EXPECT_EQ(container[0]->sourcePaths().back(), SlotPath{"zTree"});
    const auto& value = node->zNode()->inputSlot("value")->connections();
    ASSERT_EQ(value.size(), 1u);
    EXPECT_EQ(value[0]->sourceNode(), node->idNode());
    node->idNode()->process();
    EXPECT_EQ(valueAt<int>(node->idNode(), {"value"}), 5);

    node->addVariableZValueHandling();
    EXPECT_EQ(node->nodes().size(), 3u);
}

// The last part is dropped and each remaining one is rewritten as a number. Leading zeros vanish
// ("007" gives 7), reading stops at the first character that is not a digit ("4.5" gives 4), and a
// part that does not start with a digit, signs included, gives 0. The largest 64-bit value is
// kept, while one more gives 0. An id with a single part, or an empty one, has no parent and gives
// an empty id.
TEST(ItemNodeTest, ParentNodeIdReadsEachPartAsAnUnsignedNumber)
{
    const struct
    {
        const char* id;
        const char* parent;
    } cases[] = {
        {"12:0:3", "12:0"},
        {"5", ""},
        {"", ""},
        {"007:0010:4", "7:10"},
        {"3x:4.5:1", "3:4"},
        {"x:-1:+2:2", "0:0:0"},
        {"18446744073709551615:18446744073709551616:0", "18446744073709551615:0"},
        {"1::2", "1:0"},
    };
    for (const auto& [id, parent] : cases)
        EXPECT_EQ(ItemNode::parentNodeID(UniString(id)), UniString(parent)) << id;

    ItemScene scene;
    const auto group = scene.item(scene.pages[0]);
    // The overload without arguments applies the same rule to the node's own id: "0:0:0" gives
    // "0:0", and "0:0" gives the page id "0".
    EXPECT_EQ(scene.node(scene.item(group))->parentNodeID(), UniString("0:0"));
    EXPECT_EQ(scene.node(group)->parentNodeID(), UniString("0"));
}

TEST(ItemNodeTest, EqualityIsByTheSceneItem)
{
    ItemScene scene;
    auto item = scene.item(scene.pages[0]);
    // Both nodes are constructed directly, so that two separate objects refer to one item.
    const auto first = std::make_shared<ItemNode>(item, scene.builder);
    const auto second = std::make_shared<ItemNode>(item, scene.builder);
    EXPECT_TRUE(nodesEqual(*first, *second));

    // A node of an equal item at the same path is still another item's node.
    ItemScene other;
    const auto lookalike = std::make_shared<ItemNode>(other.item(other.pages[0]), other.builder);
    EXPECT_FALSE(nodesEqual(*first, *lookalike));
    EXPECT_FALSE(nodesEqual(*first, *scene.pageNodes[0]));
    // A node of another kind is unequal even though it carries the same id "0:0".
    EXPECT_FALSE(nodesEqual(*first, *TestVirtualNode::create(scene.builder, UniString("0:0"))));

    // Once both items have gone, the nodes compare equal.
    item.reset();
    scene = ItemScene();
    other = ItemScene();
    EXPECT_TRUE(first->internalEquals(*lookalike));
}

TEST(ItemNodeTest, WhatCannotBeReachedFailsWithAClearError)
{
    ItemScene scene;
    auto item = scene.item(scene.pages[0]);
    const auto node = scene.node(item);

    // Every declared slot has a route; a slot added later has none.
    node->addInputSlot(std::make_shared<InputSlot<int>>(), "extra");
    node->addOutputSlot(OutputSlot<int>::create(true), "extra");
    expectThrowWithWarning([&] { node->connect(std::make_shared<Connection>(), std::string("extra")); },
                           "ItemNode does not support input slot 'extra'", "connect");
    expectThrowWithWarning([&] { node->connect(std::make_shared<Connection>(), SlotPath{"extra", "hasValue"}); },
                           "ItemNode does not support output slot 'extra'", "connect");
    EXPECT_THROW(node->connect(std::make_shared<Connection>(), std::string("missing")), KinetraException);

    // The scene item has gone: no inner node that reads it can be made.
    scene.document.reset();
    scene.pages.clear();
    item.reset();
    expectThrowWithWarning([&] { node->visibilityFlagNode(); }, "Scene item '0:0' is gone");
    expectThrowWithWarning([&] { node->parentNode(); }, "Scene item '0:0' is gone");
    // The failed attempts must leave no partly made inner node behind.
    EXPECT_TRUE(node->nodes().empty());

    // The builder has gone when the parent is needed.
    ItemScene fresh;
    const auto orphan = std::make_shared<ItemNode>(fresh.item(fresh.pages[0]), fresh.builder);
    // The scene and its item stay alive here, so the error can only come from the builder. The
    // node does not keep the builder alive itself.
    fresh.builder.reset();
    expectThrowWithWarning([&] { orphan->parentNode(); }, "Virtual node is missing GraphBuilder", "builder");
    // With both arguments null, the constructor itself throws, and it is the item that gets
    // reported.
    expectThrowWithWarning([] { ItemNode(nullptr, nullptr); }, "Invalid item");
}

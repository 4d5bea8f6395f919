/*
 * Tests a composite graph node that stands for one page and routes its slots to sub-nodes made on
 * demand. The fixture supplies a scene, one shared camera and a stub builder, and its helpers
 * create page nodes and connect them to sinks. Connecting to an output, or asking for a sub-node
 * through its getter, makes the sub-node; the tests then look at the route or step the nodes by
 * hand with process(), sources before consumers. Later tests cover refused slots, a missing
 * builder or page, equality, and a default taken from a JSON entry.
 */
#include "KinetraStepHarness.h"
#include "SceneNodeTestSupport.h"

#include <Kinetra/Connection.h>
#include <Kinetra/nodes/PageNode.h>
#include <Kinetra/nodes/PageNodeFactory.h>
#include <Kinetra/nodes/TreeNodeFactory.h>

#include <gtest/gtest.h>

namespace JXV::Kinetra::Testing {
namespace {

// A page node over the fixture whose builder hands out one hand camera.
struct PageNodeFixture : public ::testing::Test
{
    SceneFixture scene;
    std::shared_ptr<HandCameraNode> camera = HandCameraNode::create();
    // Must be declared after camera: members initialise in declaration order, and the lambda
    // copies the camera pointer into the stub. Page nodes that ask for the camera therefore
    // receive this same object.
    std::shared_ptr<StubGraphBuilder> builder = [this] {
        auto stub = std::make_shared<StubGraphBuilder>();
        stub->nodes["camera"] = camera;
        return stub;
    }();

    // Kept for the test's length, as the builder keeps the nodes of a graph.
    std::shared_ptr<PageNode> pageNode(const std::shared_ptr<IPage>& page)
    {
        auto node = std::make_shared<PageNode>(page, builder);
        graphOf({node});
        m_pageNodes.push_back(node);
        return node;
    }

    // A connection out of the page node at path, into a sink of its own that takes no part in the tests.
    std::shared_ptr<Connection> connectOut(const std::shared_ptr<PageNode>& node, const SlotPath& path)
    {
        // Each call appends a fresh sink, so two connections do not compete for one "value" input,
        // and back() is the sink just made.
        m_sinks.push_back(TestSinkNode::create());
        return attach(node, path, m_sinks.back(), "value");
    }

private:
    std::vector<std::shared_ptr<TestSinkNode>> m_sinks;
    std::vector<std::shared_ptr<PageNode>> m_pageNodes;
};

TEST_F(PageNodeFixture, IsNamedByItsPageNumberAndStartsEmpty)
{
    const auto node = pageNode(scene.page2);
    EXPECT_EQ(node->id(), UniString("2"));
    EXPECT_EQ(node->type(), "page");
    EXPECT_TRUE(node->nodes().empty());
    EXPECT_FALSE(node->isAtomic());
}

TEST_F(PageNodeFixture, OutputConnectionsStartAtTheSubNodeWithTheRestOfThePath)
{
    // path is what a caller asks of the page node, subNodePath what is passed on to the sub-node.
    // The first name picks the sub-node and is replaced by that node's own output name, while
    // further names pass through: absBounds, width becomes value, width on the bounds node.
    struct Case
    {
        SlotPath path;
        SlotPath subNodePath;
        std::string subNodeName;
    };
    const std::vector<Case> cases = {
        {{"absBounds", "width"}, {"value", "width"}, "Page: bounds"},
        {{"absBounds"}, {"value"}, "Page: bounds"},
        {{"absTrafo", "rot"}, {"value", "rot"}, "Page: trafo"},
        {{"isVisible", "not"}, {"result", "not"}, "Page: visibility"},
        {{"isVisible", "int"}, {"result", "int"}, "Page: visibility"},
        {{"zTree", "hasValue"}, {"value", "hasValue"}, "Page: zTree"},
    };
    for (const Case& testCase : cases) {
        // A new page node for each case, so a sub-node made for one path cannot serve the next.
        const auto node = pageNode(scene.page0);
        const auto connection = connectOut(node, testCase.path);
        const auto sources = connection->sourceNodes();
        // The source chain runs from the outside in: the page node first, the sub-node last. This
        // is an ASSERT because front() and back() below need a filled list.
        ASSERT_EQ(sources.size(), 2u) << testCase.subNodeName;
        EXPECT_EQ(sources.front(), node);
        EXPECT_EQ(sources.back()->name(), testCase.subNodeName);
        EXPECT_EQ(connection->sourcePaths(), (std::vector<SlotPath>{testCase.path, testCase.subNodePath}));
        EXPECT_EQ(connection->sourceNode(), sources.back());
    }
}

TEST_F(PageNodeFixture, SubNodesAreMadeOnceWhenFirstNeeded)
{
    const auto node = pageNode(scene.page0);
    connectOut(node, {"isVisible"});
    // The equals node and the camera, joined inside.
    ASSERT_EQ(node->nodes().size(), 2u);
    EXPECT_EQ(node->nodes()[0]->name(), "Page: visibility");
    EXPECT_EQ(node->nodes()[1], camera);
    const auto inner = node->connections();
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner.front()->sourceNode(), camera);
    EXPECT_EQ(inner.front()->sourcePaths().back(), SlotPath{"activePageIdx"});
    EXPECT_EQ(inner.front()->targetSlotNames().back(), "left");

    const auto visibility = node->visibilityNode();
    // The first call reuses the visibility node, the second adds the bounds node and the third
    // reuses that, so the count goes from 2 to 3. The inner connections stay at 1 because the
    // bounds node takes nothing from the camera.
    connectOut(node, {"isVisible", "not"});
    connectOut(node, {"absBounds"});
    connectOut(node, {"absBounds", "height"});
    EXPECT_EQ(node->nodes().size(), 3u);
    EXPECT_EQ(node->visibilityNode(), visibility);
    EXPECT_EQ(node->connections().size(), 1u);
}

TEST_F(PageNodeFixture, IsVisibleOnlyWhileTheCameraShowsItsPage)
{
    const auto first = pageNode(scene.page0);
    const auto second = pageNode(scene.page1);
    const auto firstVisible = first->visibilityNode();
    const auto secondVisible = second->visibilityNode();
    // Both pages reach the one camera of the builder.
    EXPECT_EQ(first->cameraNode(), second->cameraNode());

    // 2 and -1 match neither page, so both nodes must turn false again after having been true. The
    // camera is processed first because the visibility nodes compare what it has put out.
    for (const int active : {0, 1, 2, -1}) {
        camera->activePageIdx = active;
        camera->process();
        firstVisible->process();
        secondVisible->process();
        EXPECT_EQ(firstVisible->outputSlot<bool>({"result"})->value(), active == 0) << active;
        EXPECT_EQ(secondVisible->outputSlot<bool>({"result"})->value(), active == 1) << active;
    }
}

TEST_F(PageNodeFixture, BoundsAndPlacementComeFromThePageWhenMade)
{
    const auto node = pageNode(scene.page1);
    // These getters make the sub-nodes, which take their values at that moment. They have to run
    // before setBounds() below, or the bounds node would hold 1 by 1 instead of 400 by 300.
    const auto bounds = node->boundsNode();
    const auto trafo = node->trafoNode();
    // Later changes of the scene page do not reach the node.
    scene.page1->setBounds(Rectangle(1, 1));
    bounds->process();
    trafo->process();
    EXPECT_EQ(bounds->outputSlot<Rectangle>({"value"})->value(), Rectangle(400, 300));
    EXPECT_EQ(trafo->outputSlot<Mat44>({"value"})->value(), Mat44());
}

TEST_F(PageNodeFixture, ManipulationsReachTheTreeNodeAndLeaveTheSceneAlone)
{
    // A copy taken before the manipulation, to compare the scene's tree with afterwards.
    const Tree<int> stored = scene.page0->zTree();
    const auto node = pageNode(scene.page0);
    auto source = StepSourceNode<TreeManipulation<int>>::create();
    graphOf({source});
    const auto connection = attach(source, {"value"}, node, "zTreeManipulations");
    // One attached input yields two targets, the page node and its tree node, each with its own
    // name for the slot.
    EXPECT_EQ(connection->targetNodes(), (std::vector<std::shared_ptr<INode>>{node, node->zTreeNode()}));
    EXPECT_EQ(connection->targetSlotNames(), (std::vector<std::string>{"zTreeManipulations", "manipulations"}));

    // G1 (1) rises above its sibling G2 (2) inside the group.
    source->offer(std::optional<TreeManipulation<int>>({TreeManipulationType::MoveToTop, 1}));
    // Source first, then the tree node, which works on what the source has put out. The page node
    // itself need not be processed for the manipulation to arrive.
    source->process();
    node->zTreeNode()->process();
    const auto moved = node->zTreeNode()->outputSlot<Tree<int>>({"value"})->value();
    ASSERT_TRUE(moved);
    // Later in a child list means higher, so group 0 now lists 2 before 1, while the roots 3, 4
    // and 5 keep their places.
    EXPECT_EQ(Json(*moved), Json::parse(R"([{"v":0,"c":[2,1]},3,4,5])"));
    EXPECT_EQ(scene.page0->zTree(), stored);

    // A second graph over the same scene starts from the stored order.
    const auto again = pageNode(scene.page0);
    again->zTreeNode()->process();
    EXPECT_EQ(again->zTreeNode()->outputSlot<Tree<int>>({"value"})->value(), stored);
}

TEST_F(PageNodeFixture, RefusesSlotsItCannotRoute)
{
    // Input and output names are separate: zTreeManipulations is known only as an input and
    // absBounds only as an output, so each is refused in the other direction.
    const auto node = pageNode(scene.page0);
    EXPECT_EQ(thrownMessage([&] { connectOut(node, {"zTreeManipulations"}); }),
              "KinetraException: Output slot 'zTreeManipulations' not found in anonymous node");
    EXPECT_EQ(thrownMessage([&] { connectOut(node, {"absBounds", "depth"}); }),
              "KinetraException: No sub slot found for 'depth'");
    EXPECT_EQ(thrownMessage([&] { connectOut(node, {}); }), "KinetraException: Invalid output slot id");
    const auto source = TestSourceNode::create();
    EXPECT_EQ(thrownMessage([&] { attach(source, {"value"}, node, "absBounds"); }),
              "KinetraException: Input slot 'absBounds' not found in anonymous node");
    // The refused depth request began with a valid name, absBounds, yet it must not leave a bounds
    // node behind.
    EXPECT_TRUE(node->nodes().empty());
}

TEST_F(PageNodeFixture, NeedsItsBuilderAndItsPageWhenTheSubNodeIsMade)
{
    // Built by hand because pageNode() would pass the fixture's builder. Visibility needs a
    // builder to fetch the camera.
    const auto orphan = std::make_shared<PageNode>(scene.page0, nullptr);
    graphOf({orphan});
    expectThrowWithWarning([&] { connectOut(orphan, {"isVisible"}); }, "Virtual node is missing GraphBuilder");
    // Parts that need no builder still work.
    EXPECT_NO_THROW(connectOut(orphan, {"absTrafo"}));

    auto page = std::make_shared<Page>(7);
    const auto node = pageNode(page);
    // Drops the last owning pointer before any sub-node is made. The node does not keep its page
    // alive, but it still knows the number 7 for its message.
    page.reset();
    for (const SlotPath& path : {SlotPath{"absBounds"}, SlotPath{"zTree"}, SlotPath{"isVisible"}})
        expectThrowWithWarning([&] { connectOut(node, path); }, "The page of page node '7' no longer exists");
    EXPECT_TRUE(node->nodes().empty());
}

TEST_F(PageNodeFixture, EqualWhenStandingForTheSamePageObject)
{
    const auto first = pageNode(scene.page0);
    // Equality looks at the page object behind the nodes, so two separate nodes over page0 match.
    EXPECT_TRUE(equalNodes(*first, *pageNode(scene.page0)));
    EXPECT_FALSE(equalNodes(*first, *pageNode(scene.page1)));
    // Another page object with the same number is another page.
    EXPECT_FALSE(equalNodes(*first, *pageNode(std::make_shared<Page>(0))));
    EXPECT_FALSE(equalNodes(*first, *camera));

    auto gone = std::make_shared<Page>(4);
    auto alsoGone = std::make_shared<Page>(4);
    const auto left = pageNode(gone);
    const auto right = pageNode(alsoGone);
    // Both pages have the number 4 but are alive and distinct, so the nodes differ. Once both
    // pages are destroyed the same two nodes compare equal, so the result can change during a
    // node's life.
    EXPECT_FALSE(equalNodes(*left, *right));
    gone.reset();
    alsoGone.reset();
    EXPECT_TRUE(equalNodes(*left, *right));
}

TEST_F(PageNodeFixture, AManipulationDefaultFromTheEntryBecomesTheTreeNodesOneDefault)
{
    PageNodeFactory factory(scene.document, builder);
    const auto node = std::dynamic_pointer_cast<PageNode>(factory.createNode(
        {{"type", "page"}, {"id", "0"}, {"I:zTreeManipulations", {{"manipulationType", 2}, {"element", 3}}}}));
    ASSERT_TRUE(node);
    // Only the tree node is made, as the default needs its input slot. The entry gives a single
    // manipulation object and that input holds a list, hence the array of one below.
    ASSERT_EQ(node->nodes().size(), 1u);
    EXPECT_EQ(node->zTreeNode()->inputSlot("manipulations")->defaultValueToJson(),
              Json::parse(R"([{"manipulationType":2,"element":3}])"));

    // Without a default no sub-node is made.
    const auto plain = std::dynamic_pointer_cast<PageNode>(factory.createNode({{"type", "page"}, {"id", "1"}}));
    EXPECT_TRUE(plain->nodes().empty());
}

} // namespace
} // namespace JXV::Kinetra::Testing

#include "SceneNodeTestSupport.h"

#include <Kinetra/Connection.h>
#include <Kinetra/nodes/InputEventHandlerNodeFactory.h>
#include <Kinetra/nodes/SensorNode.h>
#include <Kinetra/nodes/SensorNodeFactory.h>
#include <Kinetra/types/DragData.h>
#include <Kinetra/types/ValueSubSlots.h>

#include <gtest/gtest.h>

namespace JXV::Kinetra::Testing {
namespace {

// What a sensor reads of an item node: its bounds, page visibility and z.
class ItemStandInNode : public AtomicNode<ItemStandInNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "item";

    static std::shared_ptr<ItemStandInNode> create(const std::string& id)
    {
        // The constructor is private, so std::make_shared could not call it and the pointer is
        // built from new.
        return std::shared_ptr<ItemStandInNode>(new ItemStandInNode(id));
    }

    std::string type() const override { return NODE_TYPE_ID; }
    // Does nothing, so the outputs exist for wiring but are given no values here.
    void process() override {}

private:
    explicit ItemStandInNode(const std::string& id) : AtomicNode<ItemStandInNode>(UniString::fromUtf8(id))
    {
        addOutputSlot(OutputSlot<Rectangle>::create(true), "absBounds");
        addOutputSlot(OutputSlot<bool>::create(true), "isPageVisible");
        addOutputSlot(OutputSlot<int>::create(true), "z");
    }
};

// Sensors on the fixture's items P (0:1) and Q (0:2), whose builder hands out item stand-ins and the
// real input event handler.
struct SensorFixture : public ::testing::Test
{
    SceneFixture scene;
    std::shared_ptr<InputEventHandlerNode> handler = std::make_shared<InputEventHandlerNode>();
    // The initializer reads handler through this, and members are initialized in declaration
    // order, so handler has to stay declared above builder.
    std::shared_ptr<StubGraphBuilder> builder = [this] {
        auto stub = std::make_shared<StubGraphBuilder>();
        stub->nodes["0:1"] = ItemStandInNode::create("0:1");
        stub->nodes["0:2"] = ItemStandInNode::create("0:2");
        stub->nodes["inputEventHandler"] = handler;
        return stub;
    }();

    // Makes a sensor that has a builder but no name, which is why refusals below speak of an
    // anonymous node. Each call gives a new sensor, even for the same item.
    template <class Sensor>
    std::shared_ptr<Sensor> sensor(const std::shared_ptr<const IItem>& item)
    {
        auto node = std::make_shared<Sensor>(item, builder);
        graphOf({node});
        // Holds the node until the fixture is destroyed, so callers may drop the returned pointer.
        m_kept.push_back(node);
        return node;
    }

    // Connects the given output path to a fresh sink. For a sensor this is the request that makes
    // it take a number.
    std::shared_ptr<Connection> connectOut(const std::shared_ptr<INode>& node, const SlotPath& path)
    {
        auto sink = TestSinkNode::create();
        m_kept.push_back(sink);
        return attach(node, path, sink, "flag");
    }

    // The input name can be changed so that a test can ask for an input the sensor does not have.
    std::shared_ptr<Connection> connectActive(const std::shared_ptr<INode>& node, const std::string& input = "active")
    {
        auto source = TestSourceNode::create();
        m_kept.push_back(source);
        return attach(source, {"flag"}, node, input);
    }

private:
    std::vector<std::shared_ptr<INode>> m_kept;
};

TEST_F(SensorFixture, SensorsAreNumberedAcrossKindsInFirstConnectionOrder)
{
    struct Case
    {
        std::shared_ptr<AbstractSensorNode> sensor;
        SlotPath path;
        SlotPath handlerPath;
        std::string sensorInput;
    };
    // All three sensors exist before the first one is connected. Only the first path element gets
    // the number: as the second to connect, the drag sensor turns dragged, started, int into
    // dragged_1, started, int.
    const std::vector<Case> cases = {
        {sensor<ClickSensorNode>(scene.p), {"clicked", "not"}, {"clicked_0", "not"}, "sensor_0"},
        {sensor<DragSensorNode>(scene.q), {"dragged", "started", "int"}, {"dragged_1", "started", "int"}, "sensor_1"},
        {sensor<ClickSensorNode>(scene.q), {"clicked"}, {"clicked_2"}, "sensor_2"},
    };
    for (const Case& testCase : cases) {
        const auto connection = connectOut(testCase.sensor, testCase.path);
        // A connection lists each node it passes through, from the sensor itself to the handler
        // where it ends, and the paths follow the same order.
        EXPECT_EQ(connection->sourceNodes(), (std::vector<std::shared_ptr<INode>>{testCase.sensor, handler}));
        EXPECT_EQ(connection->sourcePaths(), (std::vector<SlotPath>{testCase.path, testCase.handlerPath}));
        // The description feeds the handler input of the same number.
        const auto description = testCase.sensor->sensorDescriptionNode();
        // Stops the test here if there is no connection, since front() on an empty list is
        // undefined.
        ASSERT_EQ(description->outgoingConnections().size(), 1u);
        EXPECT_EQ(description->outgoingConnections().front()->targetNode(), handler);
        EXPECT_EQ(description->outgoingConnections().front()->targetSlotNames().back(), testCase.sensorInput);
    }
    EXPECT_EQ(handler->nextSensorNo, 3u);
    // Only the started part of the drag output was connected, yet its other parts can be reached
    // under the same number.
    EXPECT_NE(handler->outputSlot({"dragged_1", "trans"}), nullptr);
}

TEST_F(SensorFixture, TheInnerWiringIsBuiltOnceAndSharedItemNodesStayShared)
{
    const auto first = sensor<ClickSensorNode>(scene.p);
    const auto second = sensor<ClickSensorNode>(scene.p);
    const auto one = connectOut(first, {"clicked"});
    const auto two = connectOut(first, {"clicked", "hasValue"});
    connectActive(first);
    // Two output connections and one active connection leave just three inner nodes, so later
    // requests reuse what the first one built.
    EXPECT_EQ(first->nodes().size(), 3u);
    EXPECT_EQ(first->sensorNo(), "0");
    EXPECT_EQ(one->sourcePaths().back(), SlotPath{"clicked_0"});
    EXPECT_EQ(two->sourcePaths().back(), (SlotPath{"clicked_0", "hasValue"}));

    connectOut(second, {"clicked"});
    EXPECT_EQ(second->sensorNo(), "1");
    EXPECT_EQ(first->itemNode(), second->itemNode());
    EXPECT_NE(first->sensorDescriptionNode(), second->sensorDescriptionNode());
    // Bounds and z are breakers for the ordering, page visibility is not.
    std::map<std::string, bool> breakers;
    // The item node also feeds the second sensor's description, so the target check keeps only the
    // connections of the first.
    for (const auto& connection : first->itemNode()->outgoingConnections())
        if (connection->targetNode() == first->sensorDescriptionNode())
            breakers[connection->targetSlotNames().back()] = connection->ignoreDuringNodeSequenceCalculation();
    EXPECT_EQ(breakers, (std::map<std::string, bool>{{"bounds", true}, {"isPageVisible", false}, {"z", true}}));
}

TEST_F(SensorFixture, AFirstDirectNumberRequestTakesOneNumber)
{
    const auto node = sensor<DragSensorNode>(scene.q);
    // Asking for the number is enough to take one, without any output connection. The second call
    // returns the stored number and leaves the counter at 1.
    EXPECT_EQ(node->sensorNo(), "0");
    EXPECT_EQ(node->sensorNo(), "0");
    EXPECT_EQ(handler->nextSensorNo, 1u);
    // Taking the number also gave the handler its one sensor input.
    EXPECT_EQ(handler->inputSlots().size(), 1u);
    // A sensor whose output is never connected takes no number.
    sensor<ClickSensorNode>(scene.p);
    EXPECT_EQ(handler->nextSensorNo, 1u);
}

TEST_F(SensorFixture, ActiveEndsAtTheDescriptionNode)
{
    const auto node = sensor<ClickSensorNode>(scene.p);
    const auto connection = connectActive(node);
    // The connection passes through the sensor's own input and ends at the input of the same name
    // on the description node.
    EXPECT_EQ(connection->targetNodes(),
              (std::vector<std::shared_ptr<INode>>{node, node->sensorDescriptionNode()}));
    EXPECT_EQ(connection->targetSlotNames(), (std::vector<std::string>{"active", "active"}));
    // The property is a stored setting apart from the input.
    node->setActive(false);
    EXPECT_FALSE(node->active());
    EXPECT_EQ(node->sensorDescriptionNode()->inputSlot<bool>("active")->value(), std::nullopt);
}

TEST_F(SensorFixture, AnActiveDefaultFromTheEntryReachesTheDescriptionNode)
{
    SensorNodeFactory factory(scene.document, builder);
    const auto node = std::dynamic_pointer_cast<DragSensorNode>(
        factory.createNode({{"type", "dragSensor"}, {"item", "0:1"}, {"I:active", false}, {"active", false}}));
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->active());
    EXPECT_EQ(node->item(), scene.p);
    EXPECT_EQ(node->sensorDescriptionNode()->inputSlot<bool>("active")->value(), false);

    const auto plain = std::dynamic_pointer_cast<ClickSensorNode>(
        factory.createNode({{"type", "clickSensor"}, {"item", "0:02"}}));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->item(), scene.q);
    EXPECT_TRUE(plain->active());
    // Without a default to pass on, creating a sensor builds no inner nodes.
    EXPECT_TRUE(plain->nodes().empty());
}

TEST_F(SensorFixture, EqualOnTheSameItemObjectAndOfTheSameKind)
{
    const auto clickP = sensor<ClickSensorNode>(scene.p);
    EXPECT_TRUE(equalNodes(*clickP, *sensor<ClickSensorNode>(scene.p)));
    EXPECT_FALSE(equalNodes(*clickP, *sensor<DragSensorNode>(scene.p)));
    EXPECT_FALSE(equalNodes(*clickP, *sensor<ClickSensorNode>(scene.q)));
    EXPECT_TRUE(equalNodes(*sensor<DragSensorNode>(scene.q), *sensor<DragSensorNode>(scene.q)));
    // The number taken plays no part.
    const auto numbered = sensor<ClickSensorNode>(scene.p);
    // Called only for its effect of taking a number, which leaves this sensor wired and clickP
    // not.
    numbered->sensorNo();
    EXPECT_TRUE(equalNodes(*clickP, *numbered));

    // Two sensors whose items are both gone count as on the same item.
    auto first = Item::create(scene.page2);
    auto second = Item::create(scene.page2);
    const auto left = sensor<ClickSensorNode>(first);
    const auto right = sensor<ClickSensorNode>(second);
    EXPECT_FALSE(equalNodes(*left, *right));
    // The page and the local pointers both hold the items, so both must let go before the items
    // are destroyed. The sensors do not keep them alive.
    scene.page2->removeItem(first);
    scene.page2->removeItem(second);
    first.reset();
    second.reset();
    EXPECT_TRUE(equalNodes(*left, *right));
}

TEST_F(SensorFixture, RefusesWhatItCannotRouteAndNeedsItsBuilderItemAndHandler)
{
    const auto click = sensor<ClickSensorNode>(scene.p);
    const auto drag = sensor<DragSensorNode>(scene.p);
    expectThrowWithWarning([&] { connectActive(click, "visible"); },
                           "Input slot 'visible' not found in anonymous node");
    expectThrowWithWarning([&] { connectOut(drag, {"clicked"}); }, "Output slot 'clicked' not found in anonymous node");
    expectThrowWithWarning([&] { connectOut(click, {"clicked", "started"}); }, "No sub slot found for 'started'");
    // The refused paths took no number, so a path is checked before the handler's counter moves.
    EXPECT_EQ(handler->nextSensorNo, 0u);

    // Built directly because the sensor helper always passes the builder. Construction succeeds
    // without one, and the lack shows only once a connection needs the inner nodes.
    const auto orphan = std::make_shared<ClickSensorNode>(scene.p, nullptr);
    graphOf({orphan});
    expectThrowWithWarning([&] { connectOut(orphan, {"clicked"}); }, "Virtual node is missing GraphBuilder");
    expectThrowWithWarning([&] { connectActive(orphan); }, "Virtual node is missing GraphBuilder");

    auto item = Item::create(scene.page2);
    // The name is given so that the message can say which sensor lost its item.
    const auto lost = std::make_shared<ClickSensorNode>(item, builder, UniString("lost"));
    graphOf({lost});
    scene.page2->removeItem(item);
    item.reset();
    expectThrowWithWarning([&] { connectOut(lost, {"clicked"}); },
                           "The item of the clickSensor node 'lost' no longer exists");

    // Puts a node with the right id but the wrong type in the handler's place. The stub stays
    // changed for the rest of the test, so this case has to come last.
    builder->nodes["inputEventHandler"] = TestSinkNode::create(UniString("inputEventHandler"));
    const auto misled = sensor<DragSensorNode>(scene.q);
    expectThrowWithWarning([&] { connectOut(misled, {"dragged"}); },
                           "The node 'inputEventHandler' given to the dragSensor node is no input event handler");
}

} // namespace
} // namespace JXV::Kinetra::Testing

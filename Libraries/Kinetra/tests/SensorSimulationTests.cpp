#include "SceneNodeTestSupport.h"

#include <Kinetra/behaviors/IBehavior.h>
#include <Kinetra/behaviors/MoveBehavior.h>
#include <Kinetra/nodes/InputEventHandlerNodeFactory.h>
#include <Kinetra/nodes/PageNode.h>
#include <Kinetra/nodes/SensorNode.h>
#include <Kinetra/simulation/Simulator.h>
#include <Kinetra/types/DragData.h>
#include <Kinetra/types/ValueSubSlots.h>

#include <Core/FileSystem/PathFactory.h>

#include <gtest/gtest.h>

namespace JXV::Kinetra::Testing {
namespace {

// A behaviour that adds its graph JSON as it stands.
class GraphJsonBehavior : public IBehavior
{
public:
    explicit GraphJsonBehavior(Json graph) : m_graph(std::move(graph)) {}

    std::shared_ptr<IBehavior> clone() const override { return std::make_shared<GraphJsonBehavior>(m_graph); }
    void applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>& builder) const override
    {
        builder->addGraph(m_graph);
    }
    std::string behaviorId() const override { return "graphJson"; }

private:
    Json m_graph;
};

// A sensor of kind on the item, active while the item is visible unless activeDefault says otherwise,
// its output fed into a multiplexer so that it takes a number.
Json sensorGraph(const std::string& kind, const std::string& item, std::optional<bool> activeDefault = std::nullopt)
{
    Json sensor = {{"type", kind}, {"item", item}};
    Json connections = Json::array();
    if (activeDefault)
        sensor["I:active"] = *activeDefault;
    else
        connections.push_back({{"source", "N:0:isVisible"}, {"target", "N:1:active"}});
    const std::string output = kind == "clickSensor" ? "N:1:clicked:int" : "N:1:dragged:started:int";
    connections.push_back({{"source", output}, {"target", "N:2:control"}});
    return {{"nodes", {{{"type", "item"}, {"id", item}}, sensor, {{"type", "mux:int"}, {"valueInputSlotCount", 2}}}},
            {"connections", connections}};
}

// One page (800 x 600) with two overlapping 100 x 100 items: A (0:0) centred at (100, 100) below
// B (0:1) centred at (150, 150).
struct OverlapScene
{
    std::shared_ptr<Document> document = std::make_shared<Document>();
    std::shared_ptr<Page> page = Page::create(document);
    std::shared_ptr<Item> a = Item::create(page, std::string("A"));
    std::shared_ptr<Item> b = Item::create(page, std::string("B"));

    OverlapScene()
    {
        page->setBounds(Rectangle(800, 600));
        for (const auto& [item, centre] : {std::pair{a, Vec2(100, 100)}, std::pair{b, Vec2(150, 150)}}) {
            item->setRelBounds(Rectangle(100, 100));
            item->setRelTrafo(Mat44(centre, 0));
            item->setVisibilityFlag(true);
        }
    }

    void addGraph(const std::shared_ptr<Item>& item, Json graph)
    {
        item->addBehavior(std::make_shared<GraphJsonBehavior>(std::move(graph)));
    }
};

// A built graph under a simulator, stepped one step at a time with the events given for it.
struct SimulatedRun
{
    std::shared_ptr<GraphBuilder> builder;
    std::shared_ptr<BehaviorGraph> graph;
    Simulator simulator;
    std::shared_ptr<InputEventHandlerNode> handler;

    explicit SimulatedRun(const std::shared_ptr<Document>& document)
        : builder(GraphBuilder::create(document)), graph(builder->buildGraph())
    {
        simulator.initScene(document, graph);
        handler = builder->getNode<InputEventHandlerNode>("inputEventHandler", UniString("inputEventHandler"));
    }

    void step(InputEventList events = {})
    {
        const std::size_t next = simulator.currentStepNo() ? *simulator.currentStepNo() + 1 : 0;
        simulator.setInputEvents({{next, std::move(events)}});
        simulator.process(1);
    }

    // The names of the handler outputs that fired in the last step, in name order.
    std::vector<std::string> fired() const
    {
        std::vector<std::string> names;
        for (const auto& [name, slot] : handler->outputSlots()) {
            if (const auto click = std::dynamic_pointer_cast<OutputSlot<bool>>(slot); click && click->value() == true)
                names.push_back(name);
            if (const auto drag = std::dynamic_pointer_cast<OutputSlot<DragData>>(slot); drag && drag->value())
                names.push_back(name + (drag->value()->started ? " started" : ""));
        }
        return names;
    }
};

std::shared_ptr<const IInputEvent> click(double x, double y) { return std::make_shared<ClickInputEvent>(Vec2(x, y)); }

std::shared_ptr<const IInputEvent> drag(double x, double y, double dx, double dy, bool started, bool finished)
{
    return std::make_shared<DragInputEvent>(Vec2(x, y), Vec2(dx, dy), started, finished);
}

using Fired = std::vector<std::string>;

TEST(SensorSimulationTest, ClicksAndDragsReachTheTopmostActiveSensorOnly)
{
    OverlapScene scene;
    // Built in item order: A's click sensor takes 0, B's drag sensor 1 and B's click sensor 2.
    scene.addGraph(scene.a, sensorGraph("clickSensor", "0:0"));
    scene.addGraph(scene.b, sensorGraph("dragSensor", "0:1"));
    scene.addGraph(scene.b, sensorGraph("clickSensor", "0:1"));
    SimulatedRun run(scene.document);
    EXPECT_EQ(run.handler->nextSensorNo, 3u);
    for (const std::string name : {"clicked_0", "dragged_1", "clicked_2"})
        EXPECT_NE(run.handler->searchOutputSlot({name}, true), nullptr) << name;

    const std::vector<std::pair<InputEventList, Fired>> steps = {
        {{}, {}},
        // Inside both items: B lies above A.
        {{click(125, 125)}, {"clicked_2"}},
        {{click(60, 60)}, {"clicked_0"}},
        {{click(400, 400)}, {}},
        // A drag is no click, and a click no drag.
        {{drag(180, 180, 0, 0, true, false)}, {"dragged_1 started"}},
        {{drag(180, 180, 5, 7, false, false)}, {"dragged_1"}},
        {{drag(180, 180, 9, 9, false, true)}, {"dragged_1"}},
        {{drag(60, 60, 0, 0, true, true)}, {}},
        {{}, {}},
    };
    for (std::size_t index = 0; index < steps.size(); ++index) {
        run.step(steps[index].first);
        EXPECT_EQ(run.fired(), steps[index].second) << "step " << index;
    }
}

TEST(SensorSimulationTest, AnInactiveSensorNeverFiresAndLetsTheOneBelowTakeTheClick)
{
    OverlapScene scene;
    scene.addGraph(scene.a, sensorGraph("clickSensor", "0:0"));
    scene.addGraph(scene.b, sensorGraph("clickSensor", "0:1", false));
    SimulatedRun run(scene.document);
    for (const auto& point : {Vec2(125, 125), Vec2(180, 180), Vec2(60, 60)}) {
        run.step({click(point.x, point.y)});
        EXPECT_EQ(run.fired(), point.x < 150 ? Fired{"clicked_0"} : Fired{}) << point.x;
    }
}

TEST(SensorSimulationTest, DraggingBringsTheItemToTheTopOfItsPageGraphOnly)
{
    OverlapScene scene;
    scene.a->setVariableZValue(true);
    scene.b->setVariableZValue(true);
    // The move template is read from the library's resources.
    AbstractBehavior::setBehaviorTemplateFileFolder(FileSystem::PathFactory(nullptr).createPath(":/behaviors", 0, {}));
    MoveBehavior::create(scene.a);
    const Tree<int> stored = scene.page->zTree();

    SimulatedRun run(scene.document);
    const auto page = std::dynamic_pointer_cast<PageNode>(run.builder->getNode("page", UniString("0")));
    ASSERT_TRUE(page);
    const auto tree = [&] { return Json(*page->zTreeNode()->outputSlot<Tree<int>>({"value"})->value()); };
    run.step();
    EXPECT_EQ(tree(), Json::parse("[0,1]"));
    // Grabbing A where B does not cover it lifts A above B, for the rest of the run.
    run.step({drag(60, 60, 0, 0, true, false)});
    EXPECT_EQ(tree(), Json::parse("[1,0]"));
    run.step({drag(60, 60, 10, 0, false, true)});
    run.step();
    EXPECT_EQ(tree(), Json::parse("[1,0]"));

    // The scene keeps its stored order, and a second graph starts from it.
    EXPECT_EQ(scene.page->zTree(), stored);
    SimulatedRun again(scene.document);
    const auto secondPage = std::dynamic_pointer_cast<PageNode>(again.builder->getNode("page", UniString("0")));
    again.step();
    EXPECT_EQ(Json(*secondPage->zTreeNode()->outputSlot<Tree<int>>({"value"})->value()), Json::parse("[0,1]"));
}

TEST(SensorSimulationTest, SensorsPassedByFollowTheirItemsWhenTheyMoveOrTurnUp)
{
    OverlapScene scene;
    scene.a->setVariableZValue(true);
    scene.b->setVariableZValue(true);
    AbstractBehavior::setBehaviorTemplateFileFolder(FileSystem::PathFactory(nullptr).createPath(":/behaviors", 0, {}));
    MoveBehavior::create(scene.a);
    scene.addGraph(scene.a, sensorGraph("clickSensor", "0:0"));
    scene.addGraph(scene.b, sensorGraph("clickSensor", "0:1"));
    SimulatedRun run(scene.document);
    const std::string dragA = "dragged_0";
    const std::string clickA = "clicked_1";
    const std::string clickB = "clicked_2";
    ASSERT_EQ(run.handler->nextSensorNo, 3u);

    // Steps without a change leave the description nodes to be passed by; the handler must still see
    // every description that a move, a lift or a visibility change gives afterwards.
    const std::vector<std::pair<InputEventList, Fired>> steps = {
        {{}, {}},
        {{click(125, 125)}, {clickB}},
        {{click(125, 125)}, {clickB}},
        {{click(60, 60)}, {clickA}},
        // Grabbing A lifts it above B: the shared corner is A's from then on.
        {{drag(60, 60, 0, 0, true, false)}, {dragA + " started"}},
        {{click(125, 125)}, {clickA}},
        // Moved 300 to the right: A now lies around (400, 100), B alone at the corner.
        {{drag(60, 60, 300, 0, false, true)}, {dragA}},
        {{}, {}},
        {{click(125, 125)}, {clickB}},
        {{click(60, 60)}, {}},
        {{click(400, 100)}, {clickA}},
        {{click(400, 100)}, {clickA}},
    };
    for (std::size_t index = 0; index < steps.size(); ++index) {
        run.step(steps[index].first);
        EXPECT_EQ(run.fired(), steps[index].second) << "step " << index;
    }
}

} // namespace
} // namespace JXV::Kinetra::Testing

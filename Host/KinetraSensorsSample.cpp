/*
 * Plays a fixed input script against a small scene built in memory and prints what the sensors
 * report. Each sensor is a behaviour attached to an item; the graph builder turns the document
 * with its behaviours into one graph, and the simulator runs that graph. Behaviours must therefore
 * be attached before the graph is built, and the input set before the first step. After each step
 * the outputs of the input event handler node are read and printed.
 */
#include <Host/KinetraSensorsSample.h>

#include <Core/MessageLine.h>

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/behaviors/GenericBehavior.h>
#include <Kinetra/graphCreation/GraphBuilder.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/nodes/InputEventHandlerNodeFactory.h>
#include <Kinetra/nodes/SensorNode.h>
#include <Kinetra/scene/IInputEvent.h>
#include <Kinetra/scene/Document.h>
#include <Kinetra/scene/Item.h>
#include <Kinetra/scene/Page.h>
#include <Kinetra/simulation/Simulator.h>
#include <Kinetra/types/DragData.h>
#include <Kinetra/types/Mat44.h>
#include <Kinetra/types/Rectangle.h>
#include <Kinetra/types/ValueSubSlots.h>

#include <exception>
#include <string>

namespace JXV::Host {

namespace {

using namespace JXV::Kinetra;

// A sensor of one kind on its item, active while the item is visible, feeding a multiplexer.
class SampleSensorBehavior : public GenericBehavior
{
public:
    static void attach(const std::shared_ptr<IItem>& item, const std::string& kind)
    {
        // The constructor is private, so std::make_shared cannot reach it; a plain new inside the
        // class can.
        auto behavior = std::shared_ptr<SampleSensorBehavior>(new SampleSensorBehavior(item, kind));
        item->addBehavior(behavior);
    }

    // The copy is built from the item and kind alone, and its constructor writes the graph anew.
    // It stays tied to the same item but is not added to it; that is left to the caller.
    std::shared_ptr<IBehavior> clone() const override
    {
        return std::shared_ptr<SampleSensorBehavior>(new SampleSensorBehavior(item(), m_kind));
    }
    std::string behaviorId() const override { return "sample " + m_kind; }

private:
    SampleSensorBehavior(const std::shared_ptr<IItem>& item, std::string kind)
        : GenericBehavior(item), m_kind(std::move(kind))
    {
        // "N:1" is the position in the nodes list below: 0 is the item, 1 the sensor, 2 the
        // multiplexer. Reordering the nodes means renumbering the connections too. A kind other
        // than "clickSensor" gets the drag output.
        const std::string output = m_kind == "clickSensor" ? "N:1:clicked:int" : "N:1:dragged:started:int";
        const Json graph = {
            {"nodes",
             {{{"type", "item"}, {"id", "$(0)"}}, {{"type", m_kind}, {"item", "$(0)"}},
              {{"type", "mux:int"}, {"valueInputSlotCount", 2}}}},
            {"connections",
             {{{"source", "N:0:isVisible"}, {"target", "N:1:active"}}, {{"source", output}, {"target", "N:2:control"}}}}};
        setBehaviorGraphAsString(graph.dump());
    }

    // Serves both as the sensor node's type in the graph and as the ending of the behaviour's id,
    // which keeps B's two behaviours apart.
    std::string m_kind;
};

// Tells the outputs apart by slot type, as clicks are bool and drags are DragData, and joins the
// names with commas. It reads what the slots hold now, so it has to run between one step and the
// next.
std::string fired(const InputEventHandlerNode& handler)
{
    std::string names;
    for (const auto& [name, slot] : const_cast<InputEventHandlerNode&>(handler).outputSlots()) {
        std::string entry;
        // Comparing with true leaves out a click slot that holds false; a drag slot counts as soon
        // as it has a value.
        if (const auto click = std::dynamic_pointer_cast<OutputSlot<bool>>(slot); click && click->value() == true)
            entry = name;
        if (const auto drag = std::dynamic_pointer_cast<OutputSlot<DragData>>(slot); drag && drag->value())
            entry = name + (drag->value()->started ? " (started)" : "");
        if (!entry.empty())
            names += (names.empty() ? "" : ", ") + entry;
    }
    return names.empty() ? "nothing" : names;
}

} // namespace

int runKinetraSensorsSample(std::ostream& out, std::ostream& err)
{
    try {
        const auto document = std::make_shared<Document>();
        const auto page = Page::create(document);
        page->setBounds(Rectangle(800, 600));
        const auto a = Item::create(page, std::string("A"));
        const auto b = Item::create(page, std::string("B"));
        // The transform places the centre of a 100 by 100 item, so A spans 50 to 150 on both axes
        // and B 100 to 200. They share 100 to 150, which holds (125, 125), while (180, 180) lies
        // in B alone.
        for (const auto& [item, centre] : {std::pair{a, Vec2(100, 100)}, std::pair{b, Vec2(150, 150)}}) {
            item->setRelBounds(Rectangle(100, 100));
            item->setRelTrafo(Mat44(centre, 0));
            // The sensors take their active input from the item's visibility, so the items have to
            // be visible to react.
            item->setVisibilityFlag(true);
        }
        SampleSensorBehavior::attach(a, "clickSensor");
        SampleSensorBehavior::attach(b, "clickSensor");
        SampleSensorBehavior::attach(b, "dragSensor");

        const auto builder = GraphBuilder::create(document);
        const auto graph = builder->buildGraph();
        for (const auto& node : graph->nodes()) {
            if (const auto sensor = std::dynamic_pointer_cast<AbstractSensorNode>(node)) {
                const auto item = sensor->item();
                out << sensor->type() << " on item " << (item ? itemPathText(item->path()) : "(gone)") << ": sensor "
                    << sensor->sensorNo() << '\n';
            }
        }

        Simulator simulator;
        simulator.initScene(document, graph);
        const auto handler = builder->getNode<InputEventHandlerNode>("inputEventHandler", UniString("inputEventHandler"));
        // Bounds and z reach the sensors' descriptions a step late (they break the ordering cycle), so
        // the first step only lets the sensors publish.
        const std::vector<std::pair<std::string, std::shared_ptr<const IInputEvent>>> script = {
            {"no input", nullptr},
            {"click at (125, 125), inside A and B", std::make_shared<ClickInputEvent>(Vec2(125, 125))},
            {"drag from (180, 180), inside B only", std::make_shared<DragInputEvent>(Vec2(180, 180), Vec2(0, 0), true, false)},
            {"drag on by (20, 10) and release", std::make_shared<DragInputEvent>(Vec2(180, 180), Vec2(20, 10), false, true)},
        };
        // Keyed by step number. The step without input gets no entry, so only steps 1 to 3 appear
        // here.
        InputEventMap input;
        for (std::size_t step = 0; step < script.size(); ++step)
            if (script[step].second)
                input[step] = {script[step].second};
        simulator.setInputEvents(input);
        for (std::size_t step = 0; step < script.size(); ++step) {
            // One step at a time, so that the outputs of each can be printed before the next one
            // runs.
            simulator.process(1);
            out << "step " << step << ": " << script[step].first << " -> " << fired(*handler) << '\n';
        }
        return 0;
    } catch (const std::exception& exception) {
        MessageLine(err) << "The sensor sample failed: " << exception.what();
        return 1;
    }
}

} // namespace JXV::Host

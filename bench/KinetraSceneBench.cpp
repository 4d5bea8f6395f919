// The behaviour engine's scene and input nodes:
// - a click over 200 sensors, each fed through a connection as the sensor nodes feed the input event
//   handler, to the click output it sets, beside the same hit test over the same 200 rectangles in a
//   plain loop;
// - a board of 50 pages with 20 items each, every item carrying one behaviour (a visibility toggle, a
//   move, a page turn, a link or a sound, in turn): build, optimise and export of the whole board as
//   the exporter does it (target under 1 s), beside nlohmann's dump of the exported document; and one
//   simulator step of the built board (target a median under 1 ms), beside a step of the same board
//   without behaviours.

#include "BenchSupport.h"

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/behaviors/AbstractBehavior.h>
#include <Kinetra/behaviors/AudioPlaybackBehavior.h>
#include <Kinetra/behaviors/GotoPageBehavior.h>
#include <Kinetra/behaviors/MoveBehavior.h>
#include <Kinetra/behaviors/OpenHyperlinkBehavior.h>
#include <Kinetra/behaviors/VisibilityToggleBehavior.h>
#include <Kinetra/graphCreation/impl/BehaviorGraphExporter.h>
#include <Kinetra/graphCreation/impl/GraphOptimizer.h>
#include <Kinetra/graphCreation/InteractiveDocumentExporter.h>
#include <Kinetra/graphCreation/SceneBehaviorConnector.h>
#include <Kinetra/graphCreation/VariableZLayerItemSetter.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/TypedSlotLookups.h>
#include <Kinetra/nodes/InputEventHandlerNodeFactory.h>
#include <Kinetra/scene/Document.h>
#include <Kinetra/scene/Item.h>
#include <Kinetra/scene/Page.h>
#include <Kinetra/simulation/Simulator.h>

#include <Core/FileSystem/PathFactory.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench {
namespace {

using namespace JXV::Kinetra;

constexpr int kSensors = 200;

// The sensor description one sensor publishes: a 40 x 30 box on a 20-column grid, overlapping its
// neighbours, z rising with the number, every fifth a drag sensor.
SensorDescription sensorDescription(int sensor)
{
    const double left = 30.0 * (sensor % 20);
    const double top = 25.0 * (sensor / 20);
    const Rectangle bounds({left, top}, {left, top + 30}, {left + 40, top + 30}, {left + 40, top});
    return {sensor % 5 == 4 ? SensorType::DragSensor : SensorType::ClickSensor, bounds, sensor % 13};
}

// Where the click lands: inside several overlapping sensors in the middle of the grid.
const Vec2 kClick{305, 130};

// Offers one sensor description on its output "value", as a sensor description node does.
class DescriptionSource : public AtomicNode<DescriptionSource>
{
public:
    explicit DescriptionSource(const SensorDescription& description)
    {
        addOutputSlot(m_output, "value");
        m_output->setValue(description);
    }
    std::string type() const override { return "benchDescription"; }
    void process() override {}

private:
    std::shared_ptr<OutputSlot<SensorDescription>> m_output = OutputSlot<SensorDescription>::create(true);
};

struct SensorGraph
{
    std::shared_ptr<BehaviorGraph> graph = std::make_shared<BehaviorGraph>();
    std::shared_ptr<InputEventHandlerNode> handler = std::make_shared<InputEventHandlerNode>();
};

SensorGraph makeSensorGraph()
{
    SensorGraph sensors;
    sensors.graph->addNode(sensors.handler);
    for (int sensor = 0; sensor < kSensors; ++sensor) {
        auto source = std::make_shared<DescriptionSource>(sensorDescription(sensor));
        sensors.graph->addNode(source);
        sensors.graph->addConnection(source, {"value"}, sensors.handler, "sensor_" + std::to_string(sensor), false);
        sensors.handler->outputSlot({(sensor % 5 == 4 ? "dragged_" : "clicked_") + std::to_string(sensor)});
    }
    return sensors;
}

// The hit test in a plain loop over the same descriptions, in the handler's order of names.
std::optional<int> plainHit(const std::vector<std::pair<int, SensorDescription>>& sensors, const Vec2& at)
{
    std::optional<int> best;
    int bestZ = INT_MIN;
    for (const auto& [number, description] : sensors) {
        if (description.type != SensorType::ClickSensor || (best && description.z <= bestZ))
            continue;
        if (description.bounds.contains(at)) {
            best = number;
            bestZ = description.z;
        }
    }
    return best;
}

std::vector<std::pair<int, SensorDescription>> sensorsInNameOrder()
{
    std::vector<std::pair<std::string, int>> names;
    for (int sensor = 0; sensor < kSensors; ++sensor)
        names.emplace_back("sensor_" + std::to_string(sensor), sensor);
    std::sort(names.begin(), names.end());
    std::vector<std::pair<int, SensorDescription>> sensors;
    for (const auto& [name, sensor] : names)
        sensors.emplace_back(sensor, sensorDescription(sensor));
    return sensors;
}

void ClickOverSensors(benchmark::State& state)
{
    const SensorGraph sensors = makeSensorGraph();
    const std::shared_ptr<const IInputEvent> click = std::make_shared<ClickInputEvent>(kClick);
    // Both sides must find the same sensor, or the ratio means nothing.
    const std::optional<int> expected = plainHit(sensorsInNameOrder(), kClick);
    sensors.handler->pendingEvents = {click};
    sensors.handler->process();
    if (!expected || sensors.handler->outputSlot<bool>({"clicked_" + std::to_string(*expected)})->value() != true)
        state.SkipWithError("the handler and the plain loop disagree");
    for (auto _ : state) {
        sensors.handler->pendingEvents.push_back(click);
        sensors.handler->process();
        benchmark::DoNotOptimize(sensors.handler->dragTarget());
    }
}
BENCHMARK(ClickOverSensors)->Apply(measure);

void PlainHitTest(benchmark::State& state)
{
    const auto sensors = sensorsInNameOrder();
    for (auto _ : state) {
        std::vector<std::optional<bool>> clicked(kSensors);
        if (const std::optional<int> hit = plainHit(sensors, kClick))
            clicked[*hit] = true;
        benchmark::DoNotOptimize(clicked.data());
    }
}
BENCHMARK(PlainHitTest)->Apply(measure);

constexpr int kPages = 50;
constexpr int kItemsPerPage = 20;

void addBehaviour(const std::shared_ptr<IItem>& item, int page, int index)
{
    switch ((page * kItemsPerPage + index) % 5) {
    case 0:
        VisibilityToggleBehavior::create(item);
        break;
    case 1:
        MoveBehavior::create(item);
        break;
    case 2:
        GotoPageBehavior::create(item, (page + 1) % kPages);
        break;
    case 3:
        OpenHyperlinkBehavior::create(item, "https://example.org/" + std::to_string(index), ContentType::Website, 0);
        break;
    default:
        AudioPlaybackBehavior::create(item, index, 1500, false, index % 2 == 0);
        break;
    }
}

// The board, a fresh scene each time: exporting marks the scene's items.
std::shared_ptr<Document> board(bool withBehaviours)
{
    auto document = std::make_shared<Document>();
    for (int page = 0; page < kPages; ++page) {
        const auto madePage = Page::create(document);
        madePage->setBounds(Rectangle(800, 600));
        madePage->setThumbnailContentIndex(static_cast<std::size_t>(page));
        for (int index = 0; index < kItemsPerPage; ++index) {
            const auto item = Item::create(madePage);
            item->setRelBounds(Rectangle(30, 20));
            item->setRelTrafo(Mat44(Vec2(35.0 * (index % 20), 25.0 * (index / 20)), 0));
            item->setVisibilityFlag(true);
            if (withBehaviours)
                addBehaviour(item, page, index);
        }
    }
    return document;
}

std::shared_ptr<InteractiveDocumentExporter> exporter()
{
    return std::make_shared<InteractiveDocumentExporter>(
        std::make_shared<VariableZLayerItemSetter>(), std::make_shared<GraphOptimizer>(),
        std::make_shared<SceneBehaviorConnector>(), std::make_shared<BehaviorGraphExporter>());
}

void BoardExport(benchmark::State& state)
{
    const auto documentExporter = exporter();
    for (auto _ : state) {
        state.PauseTiming();
        auto document = board(true);
        state.ResumeTiming();
        const Json exported = documentExporter->exportDocument(document);
        benchmark::DoNotOptimize(exported.size());
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BoardExport)->Apply(measure);

void DumpExportedBoard(benchmark::State& state)
{
    const Json exported = exporter()->exportDocument(board(true));
    for (auto _ : state) {
        const std::string text = exported.dump();
        benchmark::DoNotOptimize(text.size());
    }
}
BENCHMARK(DumpExportedBoard)->Apply(measure);

// A built board under a simulator; the scene must outlive the graph's references into it.
struct SimulatedBoard
{
    std::shared_ptr<Document> document;
    std::shared_ptr<BehaviorGraph> graph;
    Simulator simulator;

    explicit SimulatedBoard(bool withBehaviours)
        : document(board(withBehaviours))
        , graph(exporter()->prepareDocument(document))
    {
        // The simulator needs a handler for the pointer input; without sensors nothing brings one.
        bool hasHandler = false;
        for (const auto& node : graph->allAtomicNodes())
            hasHandler = hasHandler || node->type() == InputEventHandlerNode::NODE_TYPE_ID;
        if (!hasHandler)
            graph->addNode(std::make_shared<InputEventHandlerNode>());
        simulator.initScene(document, graph);
    }
};

void BoardStep(benchmark::State& state)
{
    SimulatedBoard simulated(state.range(0) != 0);
    for (auto _ : state)
        simulated.simulator.process(1);
    state.counters["nodes"] = static_cast<double>(simulated.graph->allAtomicNodes().size());
}
BENCHMARK(BoardStep)->Arg(1)->Arg(0)->Apply(measure);

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    JXV::Kinetra::AbstractBehavior::setBehaviorTemplateFileFolder(
        JXV::FileSystem::PathFactory(nullptr).createPath(QStringLiteral(":/behaviors"), 0, {}));
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("A click over 200 sensors, each fed through a connection, to the click output it sets; "
                        "beside the same hit test over the same rectangles in a plain loop\n");
            std::printf("A board of %d pages x %d items, one behaviour each: build + optimise + export beside a "
                        "dump of its result, and one simulator step beside a step of the board without behaviours\n",
                        bench::kPages, bench::kItemsPerPage);
        },
        [](const bench::RatioReporter& reporter) {
            std::printf("\nA click over 200 sensors: %.4f ms median CPU time (target: under 1 ms)\n",
                        reporter.median("ClickOverSensors"));
            reporter.printMedianRatios("Handler click over plain hit test (median CPU time):",
                                       {{"ClickOverSensors", "PlainHitTest"}});
            std::printf("\nBoard build + optimise + export: %.1f ms median CPU time (target: under 1000 ms)\n",
                        reporter.median("BoardExport"));
            reporter.printMedianRatios("Export over a dump of its result (median CPU time):",
                                       {{"BoardExport", "DumpExportedBoard"}});
            std::printf("\nOne simulator step of the board: %.4f ms median CPU time (target: under 1 ms)\n",
                        reporter.median("BoardStep/1"));
            reporter.printMedianRatios("Step over a step without behaviours (median CPU time):",
                                       {{"BoardStep/1", "BoardStep/0"}});
        });
}

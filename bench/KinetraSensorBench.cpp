// Click sensors in simulated behaviour graphs: a page of 1,000 items in a grid, each with a click
// sensor active while its item is visible and feeding a multiplexer, built through the graph builder
// and stepped 1,000 times with one click per step (on the items in turn). Beside it, in the same run,
// the same graph with the sensors left out (the items feed the multiplexers themselves) gets the same
// clicks: the ratio is printed beside its target (within 3x), and so is the growth of the step time
// from 1,000 to 2,000 sensors (at most 2x). The builds of 1,000 and 2,000 sensors are timed too
// (target under 1 s each).

#include "BenchSupport.h"

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/behaviors/GenericBehavior.h>
#include <Kinetra/graphCreation/impl/GraphBuilder.h>
#include <Kinetra/scene/IInputEvent.h>
#include <Kinetra/scene/impl/Document.h>
#include <Kinetra/scene/impl/Item.h>
#include <Kinetra/scene/impl/Page.h>
#include <Kinetra/simulation/impl/Simulator.h>
#include <Kinetra/types/Mat44.h>
#include <Kinetra/types/Rectangle.h>

#include <cstdio>
#include <memory>
#include <string>

namespace bench {
namespace {

using namespace JXV;
using namespace JXV::Kinetra;

constexpr int kSteps = 1000;
constexpr int kColumns = 50;
constexpr double kCell = 20.0;

// The item's graph: its node and a multiplexer, joined through a click sensor or directly. The first
// item also brings the input event handler, which the simulator needs to take the clicks.
class BenchItemBehavior : public GenericBehavior
{
public:
    static void attach(const std::shared_ptr<IItem>& item, bool withSensor, bool withHandler)
    {
        item->addBehavior(std::shared_ptr<BenchItemBehavior>(new BenchItemBehavior(item, withSensor, withHandler)));
    }

    std::shared_ptr<IBehavior> clone() const override
    {
        return std::shared_ptr<BenchItemBehavior>(new BenchItemBehavior(item(), m_withSensor, m_withHandler));
    }
    std::string behaviorId() const override { return "benchItem"; }

private:
    BenchItemBehavior(const std::shared_ptr<IItem>& item, bool withSensor, bool withHandler)
        : GenericBehavior(item), m_withSensor(withSensor), m_withHandler(withHandler)
    {
        Json nodes = {{{"type", "item"}, {"id", "$(0)"}}, {{"type", "mux:int"}, {"valueInputSlotCount", 2}}};
        Json connections = Json::array();
        if (withSensor) {
            nodes.push_back({{"type", "clickSensor"}, {"item", "$(0)"}});
            connections.push_back({{"source", "N:0:isVisible"}, {"target", "N:2:active"}});
            connections.push_back({{"source", "N:2:clicked:int"}, {"target", "N:1:control"}});
        } else {
            connections.push_back({{"source", "N:0:isVisible:int"}, {"target", "N:1:control"}});
        }
        if (withHandler)
            nodes.push_back({{"type", "inputEventHandler"}, {"id", "inputEventHandler"}});
        setBehaviorGraphAsString(Json{{"nodes", nodes}, {"connections", connections}}.dump());
    }

    bool m_withSensor;
    bool m_withHandler;
};

Vec2 cellCentre(int index)
{
    return Vec2((index % kColumns) * kCell + kCell / 2, (index / kColumns) * kCell + kCell / 2);
}

// One page holding items 16 x 16 in a grid of 20 x 20 cells.
std::shared_ptr<Document> gridScene(int items, bool withSensors)
{
    auto document = std::make_shared<Document>();
    const auto page = Page::create(document);
    page->setBounds(Rectangle(Vec2(0, 0), Vec2(0, 2000), Vec2(1000, 2000), Vec2(1000, 0)));
    for (int index = 0; index < items; ++index) {
        const auto item = Item::create(page);
        item->setRelBounds(Rectangle(16, 16));
        item->setRelTrafo(Mat44(cellCentre(index), 0));
        item->setVisibilityFlag(true);
        BenchItemBehavior::attach(item, withSensors, index == 0);
    }
    return document;
}

// A scene, its graph and a simulator over it; steps continue from one call to the next.
struct SimulatedGrid
{
    std::shared_ptr<Document> document;
    std::shared_ptr<GraphBuilder> builder;
    std::shared_ptr<BehaviorGraph> graph;
    Simulator simulator;
    int items;
    std::size_t nextStep = 0;

    SimulatedGrid(int itemCount, bool withSensors)
        : document(gridScene(itemCount, withSensors)), builder(GraphBuilder::create(document)),
          graph(builder->buildGraph()), items(itemCount)
    {
        simulator.initScene(document, graph);
    }

    // One click per step for the next kSteps steps, on the items in turn.
    void scriptClicks()
    {
        InputEventMap input;
        for (int step = 0; step < kSteps; ++step)
            input[nextStep + step] = {std::make_shared<ClickInputEvent>(cellCentre(static_cast<int>((nextStep + step) % items)))};
        simulator.setInputEvents(input);
    }

    void run()
    {
        simulator.process(kSteps);
        nextStep += kSteps;
    }
};

void runSteps(benchmark::State& state, bool withSensors)
{
    SimulatedGrid grid(static_cast<int>(state.range(0)), withSensors);
    for (auto _ : state) {
        state.PauseTiming();
        grid.scriptClicks();
        state.ResumeTiming();
        grid.run();
    }
}

void SensorSteps(benchmark::State& state) { runSteps(state, true); }
BENCHMARK(SensorSteps)->Arg(1000)->Arg(2000)->Iterations(1)->Apply(measure);

void NoSensorSteps(benchmark::State& state) { runSteps(state, false); }
BENCHMARK(NoSensorSteps)->Arg(1000)->Iterations(1)->Apply(measure);

void BuildSensorGraph(benchmark::State& state)
{
    // Kept across iterations, so that the last graph is dropped while the timer is paused.
    std::shared_ptr<Document> document;
    std::shared_ptr<GraphBuilder> builder;
    std::shared_ptr<BehaviorGraph> graph;
    for (auto _ : state) {
        state.PauseTiming();
        graph.reset();
        builder.reset();
        document = gridScene(static_cast<int>(state.range(0)), true);
        state.ResumeTiming();
        builder = GraphBuilder::create(document);
        graph = builder->buildGraph();
        benchmark::DoNotOptimize(graph.get());
    }
}
BENCHMARK(BuildSensorGraph)->Arg(1000)->Arg(2000)->Iterations(1)->Apply(measure);

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("1,000 steps, one click each, on a grid of items with click sensors, beside the same graph "
                        "without sensors; graph builds of 1,000 and 2,000 sensors\n");
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Step time with sensors over without (target within 3x):",
                                       {{"SensorSteps/1000", "NoSensorSteps/1000"}});
            reporter.printMedianRatios("Step time of 2,000 sensors over 1,000 (target at most 2x):",
                                       {{"SensorSteps/2000", "SensorSteps/1000"}});
            std::printf("\nBuild of 1,000 sensors: %.1f ms, of 2,000: %.1f ms (target under 1000 ms each)\n",
                        reporter.median("BuildSensorGraph/1000"), reporter.median("BuildSensorGraph/2000"));
        });
}

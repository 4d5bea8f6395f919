// Click sensors in simulated behaviour graphs: a page of 1,000 items in a grid, each with a click
// sensor active while its item is visible and feeding a multiplexer, built through the graph builder
// and stepped in rounds of 1,000 steps with one click per step (on the items in turn). Each repetition
// builds its graph, steps it untimed for its first round and a few more, then times twenty rounds and
// reports the time of one. The first step processes every node of the graph, and a sensor's nodes and
// slots come into the caches only once it was clicked a few times: both are timed apart (below), not
// spread over the steady rounds as a share that depends on how many rounds follow. Beside it, in the
// same run and with the same rounds:
// - the same graph with the sensors left out (the items feed the multiplexers themselves) gets the same
//   clicks, ratio printed beside its target (within 3x). That graph does far less per item than a
//   sensor, which reads its item's bounds, z and visibility every step;
// - so a second baseline does that same reading without sensors: each item's bounds, z, visibility and
//   page visibility feed plain nodes, and the ratio over it is printed beside the same target;
// - the growth of the step time from 1,000 to 2,000 sensors (at most 2x), and the cost per sensor and
//   step at both sizes (within 1.5x).
// The first step of a fresh graph is timed on its own, its cost per sensor printed at both sizes
// (within 1.5x), and the builds of 1,000 and 2,000 sensors are timed too (target under 1 s each).

#include "BenchSupport.h"
#include "KinetraPerUnit.h"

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
#include <vector>

namespace bench {
namespace {

using namespace JXV;
using namespace JXV::Kinetra;

constexpr int kSteps = 1000;
constexpr int kRounds = 20;
// Untimed rounds after the first: the clicked sensors' data settles in the caches over several rounds.
constexpr int kSettleRounds = 10;
// Forty-one repetitions instead of nine: the rounds are short and the machine shared, so the medians
// need more runs to settle (the repetitions of all benchmarks take random turns, BenchSupport.h).
constexpr int kRepetitions = 41;
constexpr int kColumns = 50;
constexpr double kCell = 20.0;

enum class ItemGraph
{
    Sensor,      // item -> click sensor -> multiplexer
    Direct,      // item -> multiplexer
    SensorInputs // item -> multiplexer, and what a sensor reads of its item into plain nodes
};

// The item's graph, as above. The first item also brings the input event handler, which the simulator
// needs to take the clicks.
class BenchItemBehavior : public GenericBehavior
{
public:
    static void attach(const std::shared_ptr<IItem>& item, ItemGraph kind, bool withHandler)
    {
        item->addBehavior(std::shared_ptr<BenchItemBehavior>(new BenchItemBehavior(item, kind, withHandler)));
    }

    std::shared_ptr<IBehavior> clone() const override
    {
        return std::shared_ptr<BenchItemBehavior>(new BenchItemBehavior(item(), m_kind, m_withHandler));
    }
    std::string behaviorId() const override { return "benchItem"; }

private:
    BenchItemBehavior(const std::shared_ptr<IItem>& item, ItemGraph kind, bool withHandler)
        : GenericBehavior(item), m_kind(kind), m_withHandler(withHandler)
    {
        Json nodes = {{{"type", "item"}, {"id", "$(0)"}}, {{"type", "mux:int"}, {"valueInputSlotCount", 2}}};
        Json connections = Json::array();
        const auto connect = [&connections](const char* source, const char* target) {
            connections.push_back({{"source", source}, {"target", target}});
        };
        switch (kind) {
        case ItemGraph::Sensor:
            nodes.push_back({{"type", "clickSensor"}, {"item", "$(0)"}});
            connect("N:0:isVisible", "N:2:active");
            connect("N:2:clicked:int", "N:1:control");
            break;
        case ItemGraph::Direct:
            connect("N:0:isVisible:int", "N:1:control");
            break;
        case ItemGraph::SensorInputs:
            // Visibility and page visibility combined as a sensor's activity is, bounds and z taken
            // as its description takes them.
            nodes.push_back({{"type", "and"}});
            nodes.push_back({{"type", "mux:rectangle"}, {"valueInputSlotCount", 1}, {"I:control", 0}});
            nodes.push_back({{"type", "mux:int"}, {"valueInputSlotCount", 1}, {"I:control", 0}});
            connect("N:0:isVisible", "N:2:input");
            connect("N:0:isPageVisible", "N:2:input");
            connect("N:2:result:int", "N:1:control");
            connect("N:0:absBounds", "N:3:value_0");
            connect("N:0:z", "N:4:value_0");
            break;
        }
        if (withHandler)
            nodes.push_back({{"type", "inputEventHandler"}, {"id", "inputEventHandler"}});
        setBehaviorGraphAsString(Json{{"nodes", nodes}, {"connections", connections}}.dump());
    }

    ItemGraph m_kind;
    bool m_withHandler;
};

Vec2 cellCentre(int index)
{
    return Vec2((index % kColumns) * kCell + kCell / 2, (index / kColumns) * kCell + kCell / 2);
}

// One page holding items 16 x 16 in a grid of 20 x 20 cells.
std::shared_ptr<Document> gridScene(int items, ItemGraph kind)
{
    auto document = std::make_shared<Document>();
    const auto page = Page::create(document);
    page->setBounds(Rectangle(Vec2(0, 0), Vec2(0, 2000), Vec2(1000, 2000), Vec2(1000, 0)));
    for (int index = 0; index < items; ++index) {
        const auto item = Item::create(page);
        item->setRelBounds(Rectangle(16, 16));
        item->setRelTrafo(Mat44(cellCentre(index), 0));
        item->setVisibilityFlag(true);
        BenchItemBehavior::attach(item, kind, index == 0);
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

    SimulatedGrid(int itemCount, ItemGraph kind)
        : document(gridScene(itemCount, kind)), builder(GraphBuilder::create(document)),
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

void runSteps(benchmark::State& state, ItemGraph kind)
{
    SimulatedGrid grid(static_cast<int>(state.range(0)), kind);
    for (int round = 0; round <= kSettleRounds; ++round) {
        grid.scriptClicks();
        grid.run();
    }
    for (auto _ : state) {
        state.PauseTiming();
        grid.scriptClicks();
        state.ResumeTiming();
        grid.run();
    }
}

void SensorSteps(benchmark::State& state) { runSteps(state, ItemGraph::Sensor); }
BENCHMARK(SensorSteps)->Arg(1000)->Arg(2000)->Iterations(kRounds)->Apply(measure)->Repetitions(kRepetitions);

void NoSensorSteps(benchmark::State& state) { runSteps(state, ItemGraph::Direct); }
BENCHMARK(NoSensorSteps)->Arg(1000)->Iterations(kRounds)->Apply(measure)->Repetitions(kRepetitions);

void SensorInputSteps(benchmark::State& state) { runSteps(state, ItemGraph::SensorInputs); }
BENCHMARK(SensorInputSteps)->Arg(1000)->Iterations(kRounds)->Apply(measure)->Repetitions(kRepetitions);

// The first step of a fresh graph, where every node is due: its CPU time per sensor at both sizes,
// from first steps of the two sizes in turns (the builds untimed), so that both meet the same
// stretches of the host.
void printFirstStepPerSensor(int rounds)
{
    const auto firstStep = [](int sensors) {
        return [sensors] {
            SimulatedGrid grid(sensors, ItemGraph::Sensor);
            grid.scriptClicks();
            const double start = threadMilliseconds();
            grid.simulator.process(1);
            return threadMilliseconds() - start;
        };
    };
    const std::vector<double> medians = medianOfTimedInTurns(rounds, {firstStep(1000), firstStep(2000)});
    printPerUnitCost("First step of a fresh graph, the two sizes in turns", "sensor",
                     {{"FirstSensorStep/1000", medians[0], 1000}, {"FirstSensorStep/2000", medians[1], 2000}});
}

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
        document = gridScene(static_cast<int>(state.range(0)), ItemGraph::Sensor);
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
            std::printf("Rounds of 1,000 steps, one click each (the time of one round, %d rounds on each graph "
                        "after %d untimed), on a grid of items with click sensors, beside the same graph without "
                        "sensors and beside the items' bounds, z and visibility read into plain nodes; the first "
                        "step of a fresh graph; graph builds of 1,000 and 2,000 sensors\n",
                        bench::kRounds, bench::kSettleRounds + 1);
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Step time with sensors over without (target within 3x):",
                                       {{"SensorSteps/1000", "NoSensorSteps/1000"}});
            reporter.printMedianRatios("Step time with sensors over the same item values read without sensors "
                                       "(target within 3x):",
                                       {{"SensorSteps/1000", "SensorInputSteps/1000"}});
            reporter.printMedianRatios("Step time of 2,000 sensors over 1,000 (target at most 2x):",
                                       {{"SensorSteps/2000", "SensorSteps/1000"}});
            bench::printPerUnitCost(reporter, "Steps with one click each", "sensor and step",
                                    {{"SensorSteps/1000", 1000.0 * bench::kSteps},
                                     {"SensorSteps/2000", 2000.0 * bench::kSteps}});
            bench::printFirstStepPerSensor(15);
            std::printf("\nBuild of 1,000 sensors: %.1f ms, of 2,000: %.1f ms (target under 1000 ms each)\n",
                        reporter.median("BuildSensorGraph/1000"), reporter.median("BuildSensorGraph/2000"));
        });
}

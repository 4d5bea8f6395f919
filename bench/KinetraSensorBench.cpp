// Click sensors in simulated behaviour graphs: a page of 1,000 items in a grid, each with a click
// sensor active while its item is visible and feeding a multiplexer, built through the graph builder
// and stepped in rounds of 1,000 steps with one click per step (on the items in turn). Each graph is
// built and stepped untimed for its first round and a few more; then the graphs below take turns, each
// turn timing a few rounds of one graph, so that all meet the same stretches of the host. The first
// step processes every node of the graph, and a sensor's nodes and slots come into the caches only once
// it was clicked a few times: both stay out of the steady rounds, and the first step is timed apart
// (below). Beside the sensors, in the same run and with the same rounds:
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
#include <Kinetra/graphCreation/GraphBuilder.h>
#include <Kinetra/scene/IInputEvent.h>
#include <Kinetra/scene/Document.h>
#include <Kinetra/scene/Item.h>
#include <Kinetra/scene/Page.h>
#include <Kinetra/simulation/Simulator.h>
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
// Untimed rounds after the first: the clicked sensors' data settles in the caches over several rounds.
constexpr int kSettleRounds = 10;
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

// The four graphs' steady rounds in turns. A step of another graph in this process changes values,
// and a change between a simulator's own steps makes every node of it due once: so each turn steps its
// graph untimed through that pass and one round after it, then times kTurnRounds rounds.
constexpr int kTurnRounds = 4;

struct SteadyRounds
{
    double sensors1000;
    double sensors2000;
    double direct;
    double sensorInputs;
};

SteadyRounds steadyRoundsInTurns(int turns)
{
    SimulatedGrid sensors1000(1000, ItemGraph::Sensor);
    SimulatedGrid sensors2000(2000, ItemGraph::Sensor);
    SimulatedGrid direct(1000, ItemGraph::Direct);
    SimulatedGrid sensorInputs(1000, ItemGraph::SensorInputs);
    const auto roundsOf = [](SimulatedGrid& grid) {
        for (int round = 0; round <= kSettleRounds; ++round) {
            grid.scriptClicks();
            grid.run();
        }
        return [&grid] {
            grid.scriptClicks();
            grid.run();
            double took = 0;
            for (int round = 0; round < kTurnRounds; ++round) {
                grid.scriptClicks();
                const double start = threadMilliseconds();
                grid.run();
                took += threadMilliseconds() - start;
            }
            return took / kTurnRounds;
        };
    };
    const std::vector<double> medians = medianOfTimedInTurns(
        turns, {roundsOf(sensors1000), roundsOf(sensors2000), roundsOf(direct), roundsOf(sensorInputs)});
    return {medians[0], medians[1], medians[2], medians[3]};
}

void printRatio(const char* title, const char* measured, double a, const char* baseline, double b)
{
    std::printf("\n%s\n", title);
    printRatioOfMedians(measured, a, baseline, b);
}

void printSteadyRounds(int turns)
{
    const SteadyRounds rounds = steadyRoundsInTurns(turns);
    printRatio("Step time with sensors over without (target within 3x):", "SensorSteps/1000", rounds.sensors1000,
               "NoSensorSteps/1000", rounds.direct);
    printRatio("Step time with sensors over the same item values read without sensors (target within 3x):",
               "SensorSteps/1000", rounds.sensors1000, "SensorInputSteps/1000", rounds.sensorInputs);
    printRatio("Step time of 2,000 sensors over 1,000 (target at most 2x):", "SensorSteps/2000",
               rounds.sensors2000, "SensorSteps/1000", rounds.sensors1000);
    printPerUnitCost("Steps with one click each", "sensor and step",
                     {{"SensorSteps/1000", rounds.sensors1000, 1000.0 * kSteps},
                      {"SensorSteps/2000", rounds.sensors2000, 2000.0 * kSteps}});
}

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
            std::printf("Rounds of 1,000 steps, one click each (the time of one round; the four graphs take turns, "
                        "each an untimed pass and round, then %d timed rounds; %d untimed rounds first), on a grid "
                        "of items with click sensors, beside the same graph without sensors and beside the items' "
                        "bounds, z and visibility read into plain nodes; the first step of a fresh graph; graph "
                        "builds of 1,000 and 2,000 sensors\n",
                        bench::kTurnRounds, bench::kSettleRounds + 1);
        },
        [](const bench::RatioReporter& reporter) {
            bench::printSteadyRounds(101);
            bench::printFirstStepPerSensor(31);
            std::printf("\nBuild of 1,000 sensors: %.1f ms, of 2,000: %.1f ms (target under 1000 ms each)\n",
                        reporter.median("BuildSensorGraph/1000"), reporter.median("BuildSensorGraph/2000"));
        });
}

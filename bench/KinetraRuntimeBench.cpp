// The behaviour graph runtime: filling a graph with 1,000 and 4,000 nodes and flattening it to its
// atomic nodes, beside appending the same pointers to a std::vector. Membership is keyed, so the cost
// per node is printed at both sizes beside its target (within 1.5x), and the growth beside the older,
// looser one. Then a million reads of an int input slot through one connection, beside as many reads
// of a plain std::optional<int>.

#include "BenchSupport.h"
#include "KinetraPerUnit.h"

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/Connection.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/impl/TypedSlotLookups.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench {
namespace {

using namespace JXV::Kinetra;

// Input "in" and output "out", both int.
class BenchNode : public AtomicNode<BenchNode>
{
public:
    static std::shared_ptr<BenchNode> create() { return std::shared_ptr<BenchNode>(new BenchNode()); }
    std::string type() const override { return "benchNode"; }
    void process() override { outputSlot<int>({"out"})->setValue(inputSlot<int>("in")->value()); }

private:
    BenchNode()
    {
        addInputSlot(std::make_shared<InputSlot<int>>(), "in");
        addOutputSlot(OutputSlot<int>::create(true), "out");
    }
};

std::vector<std::shared_ptr<INode>> makeNodes(int count)
{
    std::vector<std::shared_ptr<INode>> nodes;
    nodes.reserve(count);
    for (int i = 0; i < count; ++i)
        nodes.push_back(BenchNode::create());
    return nodes;
}

void GraphAddNodes(benchmark::State& state)
{
    const auto nodes = makeNodes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto graph = std::make_shared<BehaviorGraph>();
        for (const auto& node : nodes)
            graph->addNode(node);
        const auto atomic = graph->allAtomicNodes();
        benchmark::DoNotOptimize(atomic.data());
    }
}
BENCHMARK(GraphAddNodes)->Arg(1000)->Arg(4000)->Apply(measure);

void VectorAppend(benchmark::State& state)
{
    const auto nodes = makeNodes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::shared_ptr<INode>> list;
        for (const auto& node : nodes)
            list.push_back(node);
        const auto copy = list;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(VectorAppend)->Arg(1000)->Arg(4000)->Apply(measure);

constexpr int kReads = 1'000'000;

// Every read walks the connection list and asks the source node for its slot: nothing is cached.
void ConnectedIntRead(benchmark::State& state)
{
    const auto source = BenchNode::create();
    const auto sink = BenchNode::create();
    const auto connection = std::make_shared<Connection>();
    source->connect(connection, SlotPath{"out"});
    sink->connect(connection, "in");
    source->outputSlot<int>({"out"})->setValue(7);
    const auto slot = sink->inputSlot<int>("in");
    for (auto _ : state)
        for (int read = 0; read < kReads; ++read) {
            std::optional<int> value = slot->value();
            benchmark::DoNotOptimize(value);
        }
}
BENCHMARK(ConnectedIntRead)->Apply(measure);

void PlainOptionalRead(benchmark::State& state)
{
    std::optional<int> stored = 7;
    benchmark::DoNotOptimize(&stored);
    for (auto _ : state)
        for (int read = 0; read < kReads; ++read) {
            std::optional<int> value = stored;
            benchmark::DoNotOptimize(value);
        }
}
BENCHMARK(PlainOptionalRead)->Apply(measure);

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("addNode of 1,000 and 4,000 nodes, then allAtomicNodes, beside a std::vector append of the "
                        "same pointers and a copy\n");
            std::printf("1,000,000 reads of InputSlot<int>::value through one connection, beside as many reads of "
                        "a std::optional<int>\n");
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Graph over vector (median CPU time):",
                                       {{"GraphAddNodes/1000", "VectorAppend/1000"},
                                        {"GraphAddNodes/4000", "VectorAppend/4000"}});
            reporter.printMedianRatios("Growth from 1,000 to 4,000 nodes (target: under 20x):",
                                       {{"GraphAddNodes/4000", "GraphAddNodes/1000"},
                                        {"VectorAppend/4000", "VectorAppend/1000"}});
            bench::printPerUnitCost(reporter, "addNode and allAtomicNodes", "node",
                                    {{"GraphAddNodes/1000", 1000}, {"GraphAddNodes/4000", 4000}});
            reporter.printMedianRatios("Connected read over plain read (median CPU time; target: within 50x):",
                                       {{"ConnectedIntRead", "PlainOptionalRead"}});
        });
}

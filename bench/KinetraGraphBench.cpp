// Behaviour graphs read from graph JSON: a synthetic graph of 5,000 nodes and 10,000 connections read
// with GraphBuilder::getGraph, beside ordered_json::parse of the same text. The cost per node at 1,250
// and 5,000 nodes, from reads of both sizes in turns, is printed beside its target (within 1.5x), and
// the growth beside the older one. The graph of 5,000 nodes read back is then
// exported in the atomic format, beside a dump of the JSON that the export returns, and folded by the
// graph optimiser (every node of it is constant, so all of it folds), with its time beside the target.

#include "BenchSupport.h"
#include "KinetraPerUnit.h"

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/graphCreation/impl/BehaviorGraphExporter.h>
#include <Kinetra/graphCreation/GraphBuilder.h>
#include <Kinetra/graphCreation/impl/GraphOptimizer.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AllInputSlot.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/impl/TypedSlotLookups.h>
#include <Kinetra/scene/Document.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bench {
namespace {

using namespace JXV;
using namespace JXV::Kinetra;

// Inputs "a" and "b" (int) and "c" (all-input int), output "out" (int, their sum).
class BenchGraphNode : public AtomicNode<BenchGraphNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "benchGraphNode";

    static std::shared_ptr<BenchGraphNode> create(const std::optional<UniString>& id)
    {
        return std::shared_ptr<BenchGraphNode>(new BenchGraphNode(id));
    }
    std::string type() const override { return NODE_TYPE_ID; }
    void process() override
    {
        int sum = inputSlot<int>("a")->value().value_or(0) + inputSlot<int>("b")->value().value_or(0);
        for (const int value : allInputSlot<int>("c")->values())
            sum += value;
        outputSlot<int>({"out"})->setValue(sum);
    }

private:
    explicit BenchGraphNode(const std::optional<UniString>& id) : AtomicNode<BenchGraphNode>(id)
    {
        addInputSlot(std::make_shared<InputSlot<int>>(), "a");
        addInputSlot(std::make_shared<InputSlot<int>>(), "b");
        addInputSlot(std::make_shared<AllInputSlot<int>>(), "c");
        addOutputSlot(OutputSlot<int>::create(true), "out");
    }
};

class BenchGraphNodeFactory : public AbstractNodeFactory
{
protected:
    std::shared_ptr<INode> internalCreateNode(const std::string&, const std::optional<UniString>& id,
                                              const Json&) const override
    {
        return BenchGraphNode::create(id);
    }
};

KINETRA_NODE_FACTORY_REGISTRATOR(BenchGraphNodeFactory, BenchGraphNode::NODE_TYPE_ID)

// nodes nodes, each with an id, a name and a default, and 2 x nodes connections without cycles: node
// k feeds "a" of k + 1 and "b" of k + 2, and the first nodes fill the rest into "c" of later ones.
Json syntheticGraph(int nodes)
{
    Json nodeList = Json::array();
    for (int node = 0; node < nodes; ++node)
        nodeList.push_back(Json{{"type", BenchGraphNode::NODE_TYPE_ID},
                                {"id", "0:" + std::to_string(node)},
                                {"name", "node " + std::to_string(node)},
                                {"I:a", node % 7}});
    Json connections = Json::array();
    const auto connect = [&connections](int source, int target, const char* slot) {
        connections.push_back(Json{{"source", "N:" + std::to_string(source) + ":out"},
                                   {"target", "N:" + std::to_string(target) + ":" + slot}});
    };
    for (int node = 0; node + 1 < nodes; ++node)
        connect(node, node + 1, "a");
    for (int node = 0; node + 2 < nodes; ++node)
        connect(node, node + 2, "b");
    for (int node = 0; static_cast<int>(connections.size()) < 2 * nodes; ++node)
        connect(node, nodes - 1 - node, "c");
    return Json{{"nodes", std::move(nodeList)}, {"connections", std::move(connections)}};
}

// The graph's text, made once per size.
const std::string& graphText(int nodes)
{
    static std::map<int, std::string> texts;
    auto& text = texts[nodes];
    if (text.empty())
        text = syntheticGraph(nodes).dump();
    return text;
}

// The graph read by a fresh builder (one that read it before would reuse every node by its id), and
// both let go.
void readOnce(const Json& graphJson, const std::shared_ptr<Document>& document)
{
    const auto builder = GraphBuilder::create(document);
    const auto graph = builder->getGraph(graphJson);
    benchmark::DoNotOptimize(graph.get());
}

void GetGraph(benchmark::State& state)
{
    const Json graphJson = Json::parse(graphText(static_cast<int>(state.range(0))));
    const auto document = std::make_shared<Document>();
    for (auto _ : state)
        readOnce(graphJson, document);
}

// The CPU time per node at 1,250 and 5,000 nodes from single reads in turns (four of the small graph
// beside one of the large), so that both sizes meet the same stretches of the host.
void printPerNodeInTurns(int rounds)
{
    const Json small = Json::parse(graphText(1250));
    const Json large = Json::parse(graphText(5000));
    const auto document = std::make_shared<Document>();
    const std::vector<double> medians = medianMillisecondsInTurns(
        rounds, {[&] {
                     for (int read = 0; read < 4; ++read)
                         readOnce(small, document);
                 },
                 [&] { readOnce(large, document); }});
    printPerUnitCost("getGraph, the two sizes read in turns", "node",
                     {{"GetGraph/1250", medians[0], 4 * 1250}, {"GetGraph/5000", medians[1], 5000}});
}
BENCHMARK(GetGraph)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond)->Apply(measure);

void ParseGraphText(benchmark::State& state)
{
    const std::string& text = graphText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const Json parsed = Json::parse(text);
        benchmark::DoNotOptimize(parsed.size());
    }
}
BENCHMARK(ParseGraphText)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond)->Apply(measure);

// The graph read back by a fresh builder, which must outlive it while it is used.
struct ReadGraph
{
    std::shared_ptr<Document> document = std::make_shared<Document>();
    std::shared_ptr<GraphBuilder> builder = GraphBuilder::create(document);
    std::shared_ptr<BehaviorGraph> graph;

    explicit ReadGraph(int nodes) : graph(builder->getGraph(Json::parse(graphText(nodes)))) {}
};

// Numbered as the atomic export requires: "N:" and the position among the atomic nodes.
void numberAtomicNodes(BehaviorGraph& graph)
{
    int index = 0;
    for (const auto& node : graph.allAtomicNodes())
        node->setPersistentID(UniString(("N:" + std::to_string(index++)).c_str()));
}

void ExportAtomic(benchmark::State& state)
{
    const ReadGraph read(static_cast<int>(state.range(0)));
    numberAtomicNodes(*read.graph);
    const std::shared_ptr<const IBehaviorGraphExporter> exporter = std::make_shared<BehaviorGraphExporter>();
    for (auto _ : state) {
        const Json exported = exporter->exportGraph(read.graph, IBehaviorGraphExporter::TargetFormat::AtomicNodesOnly);
        benchmark::DoNotOptimize(exported.size());
    }
}
BENCHMARK(ExportAtomic)->Arg(5000)->Unit(benchmark::kMillisecond)->Apply(measure);

void DumpExport(benchmark::State& state)
{
    const ReadGraph read(static_cast<int>(state.range(0)));
    numberAtomicNodes(*read.graph);
    const Json exported =
        BehaviorGraphExporter().exportGraph(read.graph, IBehaviorGraphExporter::TargetFormat::AtomicNodesOnly);
    for (auto _ : state) {
        const std::string text = exported.dump();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(DumpExport)->Arg(5000)->Unit(benchmark::kMillisecond)->Apply(measure);

// Reading the graph and letting it go are not timed: the optimiser changes the graph it is given.
void OptimizeGraph(benchmark::State& state)
{
    const std::shared_ptr<const IGraphOptimizer> optimizer = std::make_shared<GraphOptimizer>();
    for (auto _ : state) {
        state.PauseTiming();
        auto read = std::make_unique<ReadGraph>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        optimizer->optimizeGraph(read->graph);
        state.PauseTiming();
        if (!read->graph->nodes().empty())
            state.SkipWithError("the constant graph did not fold away");
        read.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(OptimizeGraph)->Arg(5000)->Unit(benchmark::kMillisecond)->Apply(measure);

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("GraphBuilder::getGraph of a graph JSON with 1,250 and 5,000 nodes and twice as many "
                        "connections, beside ordered_json::parse of its text\n");
            std::printf("BehaviorGraphExporter::exportGraph (atomic) of the 5,000-node graph read back, beside a "
                        "dump of the JSON it returns; GraphOptimizer::optimizeGraph of that graph\n");
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("getGraph over parse (median CPU time; target: within 20x):",
                                       {{"GetGraph/5000", "ParseGraphText/5000"},
                                        {"GetGraph/1250", "ParseGraphText/1250"}});
            reporter.printMedianRatios("Growth from 1,250 to 5,000 nodes (target: under 20x):",
                                       {{"GetGraph/5000", "GetGraph/1250"},
                                        {"ParseGraphText/5000", "ParseGraphText/1250"}});
            // Only beside the benchmarks of both sizes, when the command line chose them.
            if (reporter.median("GetGraph/1250") > 0 && reporter.median("GetGraph/5000") > 0)
                bench::printPerNodeInTurns(30);
            reporter.printMedianRatios("Export over dump of its result (median CPU time; target: within 10x):",
                                       {{"ExportAtomic/5000", "DumpExport/5000"}});
            std::printf("\nOptimiser on 5,000 nodes (median CPU time; target: under 1,000 ms): %.1f ms\n",
                        reporter.median("OptimizeGraph/5000"));
        });
}

// Behaviour templates and node entries: expanding "SwitchItemVariants.jxvbg" (10 variants) and
// "MoveItem.jxvbg" from the library's resources (read, values filled in, parsed, replicated) beside
// a parse of the expanded text; making 10,000 nodes from their entries through the generic node
// factory beside a parse of the entries' text; and the largest allowed replication (10,000 copies).

#include "BenchSupport.h"

#include <Kinetra/behaviors/AbstractBehavior.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/GenericNodeFactory.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/impl/Property.h>

#include <Core/FileSystem/PathFactory.h>

#include <memory>
#include <string>
#include <vector>

namespace bench {
namespace {

using namespace JXV::Kinetra;

// Stateless, so clone() can return a fresh object, and applyToBehaviorGraph() adds nothing: the
// benchmarks call expand() or createInstancesOfNodes() directly and never put this behaviour on an
// item.
class ExpandingBehavior : public AbstractBehavior
{
public:
    std::shared_ptr<IBehavior> clone() const override { return std::make_shared<ExpandingBehavior>(); }
    void applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>&) const override {}

    // What a behaviour does with its template before handing it to the builder.
    Json expand(const QString& fileName, const std::vector<std::string>& values) const
    {
        std::string text = readBehaviorTemplate(fileName);
        // Works on the raw text, so it has to come before the parse: once the text is a Json tree,
        // changing the string no longer reaches the graph.
        applyValuesForVariables(text, values);
        // The flags mean no callback, exceptions on and comments not ignored, so a malformed
        // template, or one with comments in it, throws here and yields no graph to time.
        Json graph = Json::parse(text, nullptr, true, false);
        createInstancesOfNodes(graph);
        createInstancesOfConnections(graph);
        return graph;
    }
};

// The folder is set through a static call and so is shared by all behaviours. Each benchmark that
// expands a template calls this itself, before its loop, so that it also works when a filter runs
// it alone.
void useResourceFolder()
{
    AbstractBehavior::setBehaviorTemplateFileFolder(JXV::FileSystem::PathFactory(nullptr).createPath(":/behaviors"));
}

// Plain lists without names, so a value is known only by its position. The expanding benchmark and
// its parsing counterpart use the same list, which keeps both sides of the ratio on the same
// graph.
const std::vector<std::string> kVariantValues = {"2:5", "10", "9"};
const std::vector<std::string> kMoveValues = {"2:5", "4"};

void ExpandVariants(benchmark::State& state)
{
    useResourceFolder();
    const ExpandingBehavior behavior;
    for (auto _ : state) {
        // The template is read anew in every iteration, so the read counts towards the time, as
        // does destroying the graph at the end of the loop body.
        Json graph = behavior.expand("SwitchItemVariants.jxvbg", kVariantValues);
        benchmark::DoNotOptimize(graph);
    }
}
BENCHMARK(ExpandVariants)->Apply(measure);

void ParseVariants(benchmark::State& state)
{
    useResourceFolder();
    // Expanded once, outside the timed loop, and dumped after replication: the baseline parses the
    // full text with all copies in it, not the shorter template.
    const std::string text = ExpandingBehavior().expand("SwitchItemVariants.jxvbg", kVariantValues).dump();
    for (auto _ : state) {
        Json graph = Json::parse(text);
        benchmark::DoNotOptimize(graph);
    }
}
BENCHMARK(ParseVariants)->Apply(measure);

void ExpandMove(benchmark::State& state)
{
    useResourceFolder();
    const ExpandingBehavior behavior;
    for (auto _ : state) {
        Json graph = behavior.expand("MoveItem.jxvbg", kMoveValues);
        benchmark::DoNotOptimize(graph);
    }
}
BENCHMARK(ExpandMove)->Apply(measure);

// Expands its own text and does not rely on ExpandMove having run before it.
void ParseMove(benchmark::State& state)
{
    useResourceFolder();
    const std::string text = ExpandingBehavior().expand("MoveItem.jxvbg", kMoveValues).dump();
    for (auto _ : state) {
        Json graph = Json::parse(text);
        benchmark::DoNotOptimize(graph);
    }
}
BENCHMARK(ParseMove)->Apply(measure);

// Inputs "in" (int) and "on" (bool), output "out", property "limit": what a small node kind has.
class BenchEntryNode : public AtomicNode<BenchEntryNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "benchEntry";

    static std::shared_ptr<BenchEntryNode> create(const std::optional<JXV::UniString>& id)
    {
        // The constructor is private, which std::make_shared could not reach, hence the plain new.
        return std::shared_ptr<BenchEntryNode>(new BenchEntryNode(id));
    }
    std::string type() const override { return NODE_TYPE_ID; }
    void process() override {}

private:
    explicit BenchEntryNode(const std::optional<JXV::UniString>& id) : AtomicNode<BenchEntryNode>(id)
    {
        // The names "in", "on" and "limit" match the keys "I:in", "I:on" and "limit" written by
        // benchEntries(); rename them in both places together.
        addInputSlot(std::make_shared<InputSlot<int>>(), "in");
        addInputSlot(std::make_shared<InputSlot<bool>>(), "on");
        addOutputSlot(OutputSlot<int>::create(true), "out");
        addProperty(std::make_shared<Property<int>>(0), "limit");
    }
};

class BenchEntryNodeFactory : public AbstractNodeFactory
{
protected:
    // Uses only the id. The type string and the entry are ignored, so the slot values and "limit"
    // of an entry are not applied here.
    std::shared_ptr<INode> internalCreateNode(const std::string&, const std::optional<JXV::UniString>& id,
                                              const Json&) const override
    {
        return BenchEntryNode::create(id);
    }
};

KINETRA_NODE_FACTORY_REGISTRATOR(BenchEntryNodeFactory, BenchEntryNode::NODE_TYPE_ID)

constexpr int kEntries = 10000;

// Ids are unique and the values vary by index: entry 8 gets id "8", name "node 8", limit 8, "I:in"
// 1 (8 % 7) and "I:on" true.
Json benchEntries()
{
    Json entries = Json::array();
    for (int i = 0; i < kEntries; ++i)
        entries.push_back(Json{{"type", "benchEntry:int"},
                               {"id", std::to_string(i)},
                               {"name", "node " + std::to_string(i)},
                               {"limit", i},
                               {"I:in", i % 7},
                               {"I:on", i % 2 == 0}});
    return entries;
}

void CreateNodes(benchmark::State& state)
{
    const Json entries = benchEntries();
    GenericNodeFactory factory;
    factory.init(nullptr, nullptr);
    for (auto _ : state) {
        // Declared inside the loop, so releasing the 10,000 nodes is timed along with making them,
        // just as ParseEntries times the destruction of its parsed Json.
        std::vector<std::shared_ptr<INode>> nodes;
        nodes.reserve(kEntries);
        for (const Json& entry : entries)
            nodes.push_back(factory.createNode(entry));
        benchmark::DoNotOptimize(nodes.data());
    }
}
BENCHMARK(CreateNodes)->Apply(measure);

void ParseEntries(benchmark::State& state)
{
    const std::string text = benchEntries().dump();
    for (auto _ : state) {
        Json entries = Json::parse(text);
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(ParseEntries)->Apply(measure);

void LargestReplication(benchmark::State& state)
{
    // The raw string needs its own delimiter j, because the text itself contains a parenthesis
    // followed by a quote, as in "$(instances)", which would end a plain raw string early.
    const Json marked = Json::parse(R"j({"nodes":[{"$(instances)":10000,"type":"equals:int",
        "name":"VariantVisibility_$(instance)","I:right":"$(instanceAsNumber)"}]})j");
    const ExpandingBehavior behavior;
    for (auto _ : state) {
        // Replication changes the graph in place, so each iteration starts from a new copy of the
        // marked entry; otherwise the second one would work on the nodes already made. Copying one
        // entry is little beside making 10,000.
        Json graph = marked;
        behavior.createInstancesOfNodes(graph);
        benchmark::DoNotOptimize(graph);
    }
}
BENCHMARK(LargestReplication)->Apply(measure);

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("SwitchItemVariants.jxvbg (10 variants) and MoveItem.jxvbg read from the resources, filled "
                        "in, parsed and replicated, beside a parse of the expanded text\n");
            std::printf("createNode of 10,000 entries through the generic node factory, beside a parse of their "
                        "text\n");
            std::printf("One entry replicated 10,000 times (the largest count allowed)\n");
        },
        [](const bench::RatioReporter& reporter) {
            // The strings must equal the names of the benchmark functions registered above, with
            // the measured one first in each pair and its baseline second.
            reporter.printMedianRatios("Expansion over parse (median CPU time; target: within 3x):",
                                       {{"ExpandVariants", "ParseVariants"}, {"ExpandMove", "ParseMove"}});
            reporter.printMedianRatios("Node creation over parse (median CPU time; target: within 10x):",
                                       {{"CreateNodes", "ParseEntries"}});
            // This one has no baseline: its median is held against a fixed time, so the figure
            // depends on the host more than the ratios do.
            std::printf("\nLargest replication: %.2f ms median CPU time (target: within 100 ms)\n",
                        reporter.median("LargestReplication"));
        });
}

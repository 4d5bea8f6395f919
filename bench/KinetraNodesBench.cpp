// The behaviour engine's maths nodes: one step over 1,000 nodes in 250 chains sum -> product -> clamp ->
// mux (a dragged item's move: initial position plus drag offset, turned into its parent's frame, kept
// on the page, gated), beside a plain loop doing the same arithmetic on plain values; then 10,000
// nodes made from the JSON text of their entries, beside nlohmann's parse of the same text.

#include "BenchSupport.h"

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/impl/GenericNodeFactory.h>
#include <Kinetra/impl/TypedSlotLookups.h>
#include <Kinetra/types/Mat44.h>
#include <Kinetra/types/Rectangle.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench {
namespace {

using namespace JXV::Kinetra;

// Each chain holds four nodes, so 250 chains make the 1,000 nodes that the printed texts in main
// name; those texts are fixed strings and must change with this number.
constexpr int kChains = 250;
constexpr int kCreatedNodes = 10'000;

std::shared_ptr<GenericNodeFactory> nodeFactory()
{
    auto factory = std::make_shared<GenericNodeFactory>();
    factory->init(nullptr, nullptr);
    return factory;
}

// The values of chain i: its two summands, its placement and its page.
struct ChainValues
{
    Vec2 start;
    Vec2 offset;
    Mat44 placement;
    Rectangle page;
};

// Depends on nothing but the chain number, so the graph, the check and the plain loop can each
// call it and get equal values. Chain 20, for example, has shift 3: start (13, 20), offset (-31,
// 3), a placement moved by (3, -3) with angle 300, and a page with angle 6.
ChainValues chainValues(int chain)
{
    const double shift = chain % 17;
    return {Vec2(10 + shift, 20), Vec2(3 * shift - 40, shift), Mat44(Vec2(shift, -shift), 15.0 * (chain % 24)),
            Mat44(Vec2(100, 50), chain % 7).apply(Rectangle(200, 100))};
}

struct ChainGraph
{
    std::shared_ptr<BehaviorGraph> graph = std::make_shared<BehaviorGraph>();
    // The nodes in the order they must be processed: within a chain each one reads the result of
    // the node before it.
    std::vector<std::shared_ptr<INode>> order;
    // The mux output of each chain, indexed by chain number.
    std::vector<std::shared_ptr<OutputSlot<Vec2>>> results;
};

// Builds every chain from JSON entries. The constant operands go in as "I:" defaults, and only the
// value passed down the chain travels through connections.
ChainGraph makeChains()
{
    const auto factory = nodeFactory();
    ChainGraph chains;
    for (int chain = 0; chain < kChains; ++chain) {
        const ChainValues values = chainValues(chain);
        const auto sum = factory->createNode({{"type", "sum:vec2"}, {"I:input", {values.start, values.offset}}});
        const auto product = factory->createNode({{"type", "product:mat44:vec2"}, {"I:left", values.placement}});
        const auto clamp = factory->createNode({{"type", "clamp:vec2:rectangle"}, {"I:bounds", values.page}});
        // Control 1 picks "value_1", the input the clamp is connected to below; "value_0" gets
        // neither a default nor a connection.
        const auto mux = factory->createNode({{"type", "mux:vec2"}, {"valueInputSlotCount", 2}, {"I:control", 1}});
        for (const auto& node : {sum, product, clamp, mux}) {
            chains.graph->addNode(node);
            chains.order.push_back(node);
        }
        chains.graph->addConnection(sum, {"result"}, product, "right", false);
        chains.graph->addConnection(product, {"result"}, clamp, "value", false);
        chains.graph->addConnection(clamp, {"result"}, mux, "value_1", false);
        chains.results.push_back(mux->outputSlot<Vec2>({"result"}));
    }
    return chains;
}

// The plain arithmetic of one chain, as the nodes do it.
Vec2 plainChain(const ChainValues& values)
{
    return values.page.nearest(values.placement.apply(values.start + values.offset));
}

void NodeChainStep(benchmark::State& state)
{
    const ChainGraph chains = makeChains();
    // Both sides compute the same values, or the ratio means nothing.
    for (const auto& node : chains.order)
        node->process();
    // Runs after one full pass, since the outputs hold the chain's result only once its nodes were
    // processed. An error reported here, before the timed loop, keeps that loop from running.
    for (int chain = 0; chain < kChains; ++chain)
        if (chains.results[chain]->value() != plainChain(chainValues(chain)))
            state.SkipWithError("the nodes and the plain loop disagree");
    for (auto _ : state) {
        for (const auto& node : chains.order)
            node->process();
        benchmark::DoNotOptimize(chains.results.back()->value());
    }
}
BENCHMARK(NodeChainStep)->Apply(measure);

// The same arithmetic on the same values, each result optional as in the slots.
void PlainChainStep(benchmark::State& state)
{
    std::vector<ChainValues> chains;
    // Worked out before the timing starts, just as the nodes already hold their operands when
    // their loop begins.
    for (int chain = 0; chain < kChains; ++chain)
        chains.push_back(chainValues(chain));
    std::vector<std::optional<Vec2>> results(kChains);
    // Plays the part of the mux's control input: 1 stores the chain's result, another value would
    // store an empty optional.
    const int control = 1;
    // Lets the address of the inputs escape, so the compiler can't assume it knows their values
    // and work out the results ahead of the loop.
    benchmark::DoNotOptimize(chains.data());
    for (auto _ : state) {
        for (int chain = 0; chain < kChains; ++chain) {
            results[chain] = control == 1 ? std::optional<Vec2>(plainChain(chains[chain])) : std::nullopt;
        }
        benchmark::DoNotOptimize(results.data());
    }
}
BENCHMARK(PlainChainStep)->Apply(measure);

// 10,000 entries of the maths kinds, with their defaults and properties.
std::string nodeEntriesText()
{
    // nlohmann turns a braced list into an object when each element is a pair starting with a
    // string, otherwise into an array: "trans" and "rot" give an object, {{1.5, 2}, {3, -4}} an
    // array of two arrays.
    const std::vector<Json> kinds = {
        {{"type", "sum:vec2"}, {"name", "offset"}, {"I:input", {{1.5, 2}, {3, -4}}}},
        {{"type", "product:mat44:vec2"}, {"id", "p"}, {"I:left", {{"trans", {0, 0}}, {"rot", 90}}}},
        {{"type", "clamp:vec2:rectangle"}, {"I:bounds", Rectangle(200, 100)}},
        {{"type", "mat44"}, {"value", {{"trans", {1, 2}}, {"rot", 45}}}, {"I:rot", 0.0}},
        {{"type", "vec2"}, {"value", {120, 80}}, {"I:y", 5}},
        {{"type", "difference:double"}, {"I:left", 3}, {"I:right", 1}},
        {{"type", "rectangle"}, {"I:value", Rectangle(20, 10)}},
        {{"type", "sum:double"}, {"I:input", {1, 2, 3}}},
    };
    Json entries = Json::array();
    // Takes the eight kinds in turn, 1,250 entries of each; index 10 gives 10 % 8 = 2, the clamp.
    // The product entries all share the id "p", and their nodes are never put into a graph
    // together.
    for (int index = 0; index < kCreatedNodes; ++index)
        entries.push_back(kinds[index % kinds.size()]);
    return entries.dump();
}

// The timed part includes the parse, so the ratio to ParseNodeText covers parsing plus creation,
// not creation alone.
void CreateNodesFromText(benchmark::State& state)
{
    const std::string text = nodeEntriesText();
    const auto factory = nodeFactory();
    for (auto _ : state) {
        const Json entries = Json::parse(text);
        // Nodes and parsed entries are destroyed at the end of each pass, so their release is
        // timed too.
        std::vector<std::shared_ptr<INode>> nodes;
        nodes.reserve(entries.size());
        for (const Json& entry : entries)
            nodes.push_back(factory->createNode(entry));
        benchmark::DoNotOptimize(nodes.data());
    }
}
BENCHMARK(CreateNodesFromText)->Apply(measure);

void ParseNodeText(benchmark::State& state)
{
    const std::string text = nodeEntriesText();
    for (auto _ : state) {
        const Json entries = Json::parse(text);
        benchmark::DoNotOptimize(entries.size());
    }
}
BENCHMARK(ParseNodeText)->Apply(measure);

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("One step over 1,000 nodes (250 chains sum -> product -> clamp -> mux), beside a plain loop "
                        "doing the same arithmetic\n");
            std::printf("10,000 maths nodes made from the JSON text of their entries, beside nlohmann's parse of "
                        "the same text\n");
        },
        [](const bench::RatioReporter& reporter) {
            // The names passed to the reporter must match the registered benchmark functions.
            std::printf("\nOne step over 1,000 nodes: %.4f ms median CPU time (target: under 1 ms)\n",
                        reporter.median("NodeChainStep"));
            reporter.printMedianRatios("Node step over plain loop (median CPU time; target: within 20x):",
                                       {{"NodeChainStep", "PlainChainStep"}});
            reporter.printMedianRatios("Node creation over parse (median CPU time; target: within 10x):",
                                       {{"CreateNodesFromText", "ParseNodeText"}});
        });
}

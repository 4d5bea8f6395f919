// Wide node trees: 100,000 nodes a run, built, emptied, filled again and destroyed as trees of
// 1,000, 10,000 or 100,000 children of one node. Every child follows its parent's root and
// ancestry, so per-node costs that grow with the width show up as a ratio above 1. The ratios come
// from runs of the three widths in turns.

#include "BenchSupport.h"

#include <Core/IHierarchyElement.h>
#include <Core/Hierarchy.h>
#include <Core/HierarchyElement.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace bench {
namespace {

constexpr int kNodesPerRun = 100000;

class Node : public JXV::HierarchyElement<Node>
{
};

using NodePtr = std::shared_ptr<Node>;

NodePtr makeNode()
{
    auto node = std::make_shared<Node>();
    node->setHierarchy(std::make_shared<JXV::Hierarchy<Node>>(node));
    return node;
}

// One run: kNodesPerRun nodes as trees of Width children.
template <int Width>
void buildTrees()
{
    for (int tree = 0; tree < kNodesPerRun / Width; ++tree) {
        const auto root = makeNode();
        const auto wide = makeNode();
        root->hierarchy()->appendChild(wide);
        std::vector<NodePtr> children;
        children.reserve(Width);
        for (int i = 0; i < Width; ++i) {
            children.push_back(makeNode());
            wide->hierarchy()->appendChild(children.back());
        }
        wide->hierarchy()->removeAllChildren();
        for (const auto& child : children)
            wide->hierarchy()->appendChild(child);
        children.clear();
        // Leaving the scope destroys the tree with its children.
    }
}

template <int Width>
void WideTrees(benchmark::State& state)
{
    for (auto _ : state)
        buildTrees<Width>();
}
BENCHMARK_TEMPLATE(WideTrees, 1000)->Apply(measure);
BENCHMARK_TEMPLATE(WideTrees, 10000)->Apply(measure);
BENCHMARK_TEMPLATE(WideTrees, 100000)->Apply(measure);

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    // Otherwise freeing a narrow tree hands its pages back and the next one faults them in again.
    bench::warmHeap();
    bench::initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratios from runs of the three widths in turns, so that all see the same stretches of the host.
    const std::vector<double> runs = bench::medianMillisecondsInTurns(
        20, {bench::buildTrees<1000>, bench::buildTrees<10000>, bench::buildTrees<100000>});
    std::printf("\nCost per node of a wider tree over a tree of 1,000 children, runs of the three widths in turns, "
                "median CPU time per run (target: within 1.3x):\n"
                "  1,000 children %.2f ms; 10,000 %.2f ms = %.2fx; 100,000 %.2f ms = %.2fx\n",
                runs[0], runs[1], runs[1] / runs[0], runs[2], runs[2] / runs[0]);
    benchmark::Shutdown();
    return 0;
}

// Wide node trees: 100,000 nodes a run, built, emptied, filled again and destroyed as trees of
// 1,000, 10,000 or 100,000 children of one node. Every child follows its parent's root and
// ancestry, so per-node costs that grow with the width show up as a ratio above 1.

#include "BenchSupport.h"

#include <Core/IHierarchyElement.h>
#include <Core/impl/Hierarchy.h>
#include <Core/impl/HierarchyElement.h>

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

template <int Width>
void WideTrees(benchmark::State& state)
{
    for (auto _ : state) {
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
    reporter.printRatios("Cost per node of a wider tree over a tree of 1,000 children (target: within 1.3x):",
                         {{"WideTrees<10000>", "WideTrees<1000>"}, {"WideTrees<100000>", "WideTrees<1000>"}});
    benchmark::Shutdown();
    return 0;
}

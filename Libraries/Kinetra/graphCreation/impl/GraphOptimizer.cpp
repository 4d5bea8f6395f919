#include <Kinetra/graphCreation/impl/GraphOptimizer.h>

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/INode.h>
#include <Kinetra/KinetraException.h>
#include <Kinetra/impl/NodeWalk.h>

#include <set>
#include <vector>

namespace JXV::Kinetra {

void GraphOptimizer::optimizeGraph(const std::shared_ptr<BehaviorGraph>& graph) const
{
    if (!graph)
        KINETRA_THROW("Cannot optimize invalid graph");

    // Seeded with the atomic nodes that nothing feeds, in graph order; virtual nodes are walked, never
    // seeded. A node with an id (an item node met again as a child's parent) is walked once.
    std::vector<std::shared_ptr<INode>> work;
    {
        std::set<const INode*> walked;
        walkNodesDepthFirst(
            graph->nodes(),
            [&walked](const std::shared_ptr<INode>& node) { return !node->id() || walked.insert(node.get()).second; },
            [&work](const std::shared_ptr<INode>& node) {
                if (!node->isDependent())
                    work.push_back(node);
            });
    }

    // The list grows while it is walked: each node left without inputs is visited in turn.
    for (std::size_t position = 0; position < work.size(); ++position) {
        const std::shared_ptr<INode> node = work[position];
        const std::vector<std::shared_ptr<INode>> dependents = node->dependentNodes();
        if (node->resolve()) {
            if (const std::shared_ptr<BehaviorGraph> owner = node->graph())
                owner->removeNode(node);
        }
        for (const auto& dependent : dependents) {
            if (!dependent->isDependent())
                work.push_back(dependent);
        }
    }
}

} // namespace JXV::Kinetra

#include <Kinetra/graphCreation/impl/GraphOptimizer.h>

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/INode.h>
#include <Kinetra/KinetraException.h>

#include <set>
#include <vector>

namespace JXV::Kinetra {

namespace {

using WorkList = std::vector<std::shared_ptr<INode>>;

// Atomic nodes that nothing feeds, in graph order; virtual nodes are walked, never seeded. A node
// with an id (an item node met again as a child's parent) is walked once.
void seed(const std::vector<std::shared_ptr<INode>>& nodes, WorkList& work, std::set<const INode*>& walked)
{
    for (const auto& node : nodes) {
        if (node->id() && !walked.insert(node.get()).second)
            continue;
        if (node->isAtomic()) {
            if (!node->isDependent())
                work.push_back(node);
        } else if (auto* inner = dynamic_cast<BehaviorGraph*>(node.get())) {
            // A copy: the inner list is not to change under the walk.
            const std::vector<std::shared_ptr<INode>> innerNodes = inner->nodes();
            seed(innerNodes, work, walked);
        }
    }
}

} // namespace

void GraphOptimizer::optimizeGraph(const std::shared_ptr<BehaviorGraph>& graph) const
{
    if (!graph)
        KINETRA_THROW("Cannot optimize invalid graph");

    WorkList work;
    {
        std::set<const INode*> walked;
        seed(graph->nodes(), work, walked);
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

#pragma once

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/INode.h>

#include <cstddef>
#include <memory>
#include <unordered_set>
#include <vector>

namespace JXV::Kinetra {

// Walks nodes in order, a virtual node's inner nodes where the virtual node stands (depth first),
// with a stack of its own so that nesting depth never meets the thread's stack. `enter(node)` says
// whether a node is taken at all (and, for a virtual node, walked into); `visit(node)` gets every
// atomic node taken. A virtual node met again inside itself is not walked a second time. Each inner
// list is copied as it is entered, so visits may change the lists.
template <class Enter, class Visit>
void walkNodesDepthFirst(const std::vector<std::shared_ptr<INode>>& nodes, Enter enter, Visit visit)
{
    struct Level
    {
        std::vector<std::shared_ptr<INode>> nodes;
        std::size_t next = 0;
        const BehaviorGraph* graph = nullptr;
    };
    std::vector<Level> levels;
    levels.push_back(Level{nodes, 0, nullptr});
    std::unordered_set<const BehaviorGraph*> open;
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.nodes.size()) {
            open.erase(level.graph);
            levels.pop_back();
            continue;
        }
        const std::shared_ptr<INode> node = level.nodes[level.next++];
        if (!enter(node))
            continue;
        if (node->isAtomic()) {
            visit(node);
        } else if (auto* inner = dynamic_cast<BehaviorGraph*>(node.get())) {
            if (open.insert(inner).second)
                levels.push_back(Level{inner->nodes(), 0, inner});
        }
    }
}

} // namespace JXV::Kinetra

#pragma once

// Helpers of the graph-based term tests: chains of nodes built as the generator builds them, and
// repeated draws of one node with its partners fixed.

#include "../../tests/TestSupport.h"

#include <Drillforge/GraphBased/IGraphGeneratorNode.h>
#include <Drillforge/GraphBased/LimitConfig.h>

#include <set>
#include <vector>

namespace JXV::generator::test {

using NodePtr = std::shared_ptr<IGraphGeneratorNode>;
using GraphBasedGeneratorTypes::LimitConfig;

inline LimitConfig limitsOver(int min, int max)
{
    LimitConfig limits;
    limits.minMaxRange = {min, max};
    return limits;
}

// Three linked nodes of one operation, finalised with the given flag.
struct Chain
{
    Chain(exercise::ArithmeticOperation operation, const LimitConfig& limits, bool relaxed = false)
    {
        for (int i = 0; i < 3; ++i) {
            NodePtr node = IGraphGeneratorNode::createInstance(operation);
            node->initialize(nodes.empty() ? nullptr : nodes.back(), limits, i);
            nodes.push_back(node);
        }
        for (const NodePtr& node : nodes)
            node->finalize(relaxed);
    }

    IGraphGeneratorNode& operator[](int i) { return *nodes[static_cast<std::size_t>(i)]; }

    // The values node i draws in count computations, the other nodes keeping what they hold.
    std::vector<int> draws(int i, int count = 400)
    {
        std::vector<int> values;
        for (int n = 0; n < count; ++n) {
            (*this)[i].setValue(IGraphGeneratorNode::kUnset);
            values.push_back((*this)[i].computeValue());
        }
        return values;
    }

    std::vector<NodePtr> nodes;
};

inline int digitAt(int value, int pos)
{
    for (int i = 0; i < pos; ++i)
        value /= 10;
    return value % 10;
}

inline std::set<int> asSet(const std::vector<int>& values)
{
    return {values.begin(), values.end()};
}

} // namespace JXV::generator::test

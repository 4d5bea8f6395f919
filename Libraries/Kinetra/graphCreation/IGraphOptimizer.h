// IGraphOptimizer, which folds the constant parts of a built graph away.
#pragma once

#include <memory>

namespace JXV::Kinetra {

class BehaviorGraph;

// Folds the constant parts of a built graph away: nodes that nothing feeds bake their outputs into
// the inputs they feed and leave the graph, in turn, until only what changes is left.
class IGraphOptimizer
{
public:
    virtual void optimizeGraph(const std::shared_ptr<BehaviorGraph>& graph) const = 0;

protected:
    // Owned through shared pointers made for the concrete class, never deleted through this one.
    ~IGraphOptimizer() = default;
};

} // namespace JXV::Kinetra

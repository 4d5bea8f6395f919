#pragma once

#include <Kinetra/graphCreation/IGraphOptimizer.h>

namespace JXV::Kinetra {

class GraphOptimizer final : public virtual IGraphOptimizer
{
public:
    void optimizeGraph(const std::shared_ptr<BehaviorGraph>& graph) const override;
};

} // namespace JXV::Kinetra

/*
 * Folds nodes that nothing feeds, changing the given graph in place; a null graph throws.
 */
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/graphCreation/IGraphOptimizer.h>

namespace JXV::Kinetra {

class JXV_KINETRA_EXPORT GraphOptimizer final : public virtual IGraphOptimizer
{
public:
    void optimizeGraph(const std::shared_ptr<BehaviorGraph>& graph) const override;
};

} // namespace JXV::Kinetra

#pragma once

#include <Plinth/INodeChecker.h>
#include <Plinth/PlinthExport.h>

namespace JXV::worksheet::model {

// True when every operand is; true without operands. Empty operands are skipped.
class JXV_PLINTH_EXPORT NodeCheckerAND : public virtual INodeChecker
{
public:
    explicit NodeCheckerAND(const NodeCheckerList& checkers);

    bool check(const std::shared_ptr<INode>& node) const override;

private:
    NodeCheckerList m_checkers;
};

} // namespace JXV::worksheet::model

#pragma once

#include <Plinth/INodeChecker.h>
#include <Plinth/PlinthExport.h>

namespace JXV::worksheet::model {

// True when some operand is; false without operands. Empty operands are skipped.
class JXV_PLINTH_EXPORT NodeCheckerOR : public virtual INodeChecker
{
public:
    explicit NodeCheckerOR(const NodeCheckerList& checkers);

    bool check(const std::shared_ptr<INode>& node) const override;

private:
    NodeCheckerList m_checkers;
};

} // namespace JXV::worksheet::model

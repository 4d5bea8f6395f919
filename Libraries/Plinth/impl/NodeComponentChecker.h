#pragma once

#include <Plinth/INodeChecker.h>
#include <Plinth/PlinthExport.h>

namespace JXV::worksheet::model {

// True when the node has the sub-object at the address.
class JXV_PLINTH_EXPORT NodeComponentChecker : public virtual INodeChecker
{
public:
    explicit NodeComponentChecker(const ComponentAddress& componentAddress);

    bool check(const std::shared_ptr<INode>& node) const override;

private:
    ComponentAddress m_componentAddress;
};

} // namespace JXV::worksheet::model

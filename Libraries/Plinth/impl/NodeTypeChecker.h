#pragma once

#include <Plinth/INodeChecker.h>
#include <Plinth/PlinthExport.h>

#include <QStringList>

namespace JXV::worksheet::model {

// True when the node's type id is in the white list (when not empty) and not in the black list.
class JXV_PLINTH_EXPORT NodeTypeChecker : public virtual INodeChecker
{
public:
    NodeTypeChecker(const QStringList& whiteList, const QStringList& blackList);

    bool check(const std::shared_ptr<INode>& node) const override;

private:
    QStringList m_whiteList;
    QStringList m_blackList;
};

} // namespace JXV::worksheet::model

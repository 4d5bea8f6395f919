#pragma once

#include <Plinth/INodeChecker.h>
#include <Plinth/PlinthExport.h>

#include <QVariantList>

#include <string>

namespace JXV::worksheet::model {

// True when the node reports a value for the property at the address that the white list (when not
// empty) holds and the black list does not. Values compare as QVariants, numbers by value.
class JXV_PLINTH_EXPORT NodePropertyChecker : public virtual INodeChecker
{
public:
    NodePropertyChecker(const ComponentAddress& componentAddress, const std::string& property,
                        const QVariantList& whiteList, const QVariantList& blackList);

    bool check(const std::shared_ptr<INode>& node) const override;

private:
    ComponentAddress m_componentAddress;
    std::string m_property;
    QVariantList m_whiteList;
    QVariantList m_blackList;
};

} // namespace JXV::worksheet::model

#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Makes "NUMBERCOMPARISON_ITEM" nodes without children; the host adds the tasks' text lines.
class JXV_TESSEL_EXPORT NumberComparisonItemFactory : public AbstractItemFactory
{
public:
    explicit NumberComparisonItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~NumberComparisonItemFactory() override;

    // Empty for any other type id.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model

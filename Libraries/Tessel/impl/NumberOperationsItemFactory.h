#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Makes "NUMBEROPERATIONS_ITEM" nodes whose own font takes the user's default text format.
class JXV_TESSEL_EXPORT NumberOperationsItemFactory : public AbstractItemFactory
{
public:
    explicit NumberOperationsItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~NumberOperationsItemFactory() override;

    // Empty for any other type id.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model

#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Makes "MATHGRID_ITEM" nodes; it fetches no service.
class JXV_TESSEL_EXPORT MathGridItemFactory : public AbstractItemFactory
{
public:
    explicit MathGridItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~MathGridItemFactory() override;

    // Empty for any other type id.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model

#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Makes "TEXTLINE_ITEM" nodes whose own font starts as the user's default text format.
class JXV_TESSEL_EXPORT TextLineItemFactory : public AbstractItemFactory
{
public:
    explicit TextLineItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~TextLineItemFactory() override;

    // Empty for any other type id.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model

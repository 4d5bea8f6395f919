#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Makes "WRITTENMETHODS_ITEM" nodes; nothing but the default components is added.
class JXV_TESSEL_EXPORT WrittenMethodsItemFactory : public AbstractItemFactory
{
public:
    explicit WrittenMethodsItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~WrittenMethodsItemFactory() override;

    // Empty for any other type id.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model

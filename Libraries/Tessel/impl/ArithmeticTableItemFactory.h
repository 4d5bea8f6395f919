#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Makes "ARITHMETICTABLE_ITEM" nodes, each with a new theme of the registry's colour theme factory.
class JXV_TESSEL_EXPORT ArithmeticTableItemFactory : public AbstractItemFactory
{
public:
    explicit ArithmeticTableItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~ArithmeticTableItemFactory() override;

    // Empty for any other type id. A registry that has gone, or one without a usable
    // "ITEM_COLOR_THEME_FACTORY", throws a BaseException and makes nothing.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model

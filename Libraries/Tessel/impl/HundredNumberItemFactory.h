#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Makes "HUNDREDNUMBER_ITEM" nodes.
class JXV_TESSEL_EXPORT HundredNumberItemFactory : public AbstractItemFactory
{
public:
    explicit HundredNumberItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~HundredNumberItemFactory() override;

    // Empty for any other type id. A registry without a usable application memory throws the
    // lookup's BaseException.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model

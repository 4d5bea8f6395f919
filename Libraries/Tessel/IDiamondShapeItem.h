// IDiamondShapeItem, a diamond filling the shape's box.
#pragma once

#include <Tessel/IShapeItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

namespace JXV::worksheet::model {

// A diamond filling the shape's box; no values of its own.
class JXV_TESSEL_EXPORT IDiamondShapeItem : public virtual IShapeItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IDiamondShapeItem() override = default;
};

} // namespace JXV::worksheet::model

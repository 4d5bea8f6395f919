// IRectShapeItem, a rectangle.
#pragma once

#include <Tessel/IShapeItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

namespace JXV::worksheet::model {

// A rectangle; no values of its own.
class JXV_TESSEL_EXPORT IRectShapeItem : public virtual IShapeItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IRectShapeItem() override = default;
};

} // namespace JXV::worksheet::model

// IDynamicShapeItem, a free area shape whose outline the drawing side decides.
#pragma once

#include <Tessel/IShapeItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

namespace JXV::worksheet::model {

// A free area shape whose outline the drawing side decides; no values of its own.
class JXV_TESSEL_EXPORT IDynamicShapeItem : public virtual IShapeItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IDynamicShapeItem() override = default;
};

} // namespace JXV::worksheet::model

// ICurvedArrowShapeItem, an arrow bent through a control point given as an offset.
#pragma once

#include <Tessel/IArrowShapeItem.h>
#include <Tessel/TesselExport.h>

#include <QPointF>
#include <QString>

namespace JXV::worksheet::model {

// An arrow bent through a control point given as an offset.
class JXV_TESSEL_EXPORT ICurvedArrowShapeItem : public virtual IArrowShapeItem
{
public:
    static const QString NODE_TYPE_ID;

    ~ICurvedArrowShapeItem() override = default;

    virtual QPointF controlPointOffset() const = 0;
    virtual void setControlPointOffset(const QPointF& value) = 0;
};

} // namespace JXV::worksheet::model

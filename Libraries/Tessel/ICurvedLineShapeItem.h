// ICurvedLineShapeItem, a line bent through a control point given as an offset.
#pragma once

#include <Tessel/ILineShapeItem.h>
#include <Tessel/TesselExport.h>

#include <QPointF>
#include <QString>

namespace JXV::worksheet::model {

// A line bent through a control point given as an offset.
class JXV_TESSEL_EXPORT ICurvedLineShapeItem : public virtual ILineShapeItem
{
public:
    static const QString NODE_TYPE_ID;

    ~ICurvedLineShapeItem() override = default;

    virtual QPointF controlPointOffset() const = 0;
    virtual void setControlPointOffset(const QPointF& value) = 0;
};

} // namespace JXV::worksheet::model

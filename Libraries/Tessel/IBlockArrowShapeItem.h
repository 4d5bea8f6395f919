// IBlockArrowShapeItem, a broad arrow drawn as an area, shaped by its trunk and head handles.
#pragma once

#include <Tessel/IShapeItem.h>
#include <Tessel/TesselExport.h>

#include <QPointF>
#include <QString>

namespace JXV::worksheet::model {

// A broad arrow drawn as an area, shaped by its trunk and head handles; no line values.
class JXV_TESSEL_EXPORT IBlockArrowShapeItem : public virtual IShapeItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IBlockArrowShapeItem() override = default;

    virtual QPointF trunkInverseRadius() const = 0;
    virtual void setTrunkInverseRadius(const QPointF& value) = 0;
    virtual QPointF negativeArrowLength() const = 0;
    virtual void setNegativeArrowLength(const QPointF& value) = 0;
};

} // namespace JXV::worksheet::model

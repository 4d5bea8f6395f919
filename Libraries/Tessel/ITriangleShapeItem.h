// ITriangleShapeItem, a triangle with a movable top point.
#pragma once

#include <Tessel/IShapeItem.h>
#include <Tessel/TesselExport.h>

#include <QPointF>
#include <QString>

namespace JXV::worksheet::model {

// A triangle with a movable top point.
class JXV_TESSEL_EXPORT ITriangleShapeItem : public virtual IShapeItem
{
public:
    static const QString NODE_TYPE_ID;

    ~ITriangleShapeItem() override = default;

    virtual QPointF topPoint() const = 0;
    virtual void setTopPoint(const QPointF& value) = 0;
};

} // namespace JXV::worksheet::model

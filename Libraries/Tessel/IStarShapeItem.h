// IStarShapeItem, a star with its outer corner count and the radius of its inner corners.
#pragma once

#include <Tessel/IShapeItem.h>
#include <Tessel/TesselExport.h>

#include <QPointF>
#include <QString>

namespace JXV::worksheet::model {

// A star with its outer corner count and the radius of its inner corners.
class JXV_TESSEL_EXPORT IStarShapeItem : public virtual IShapeItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IStarShapeItem() override = default;

    virtual int numOuterCorners() const = 0;
    virtual void setNumOuterCorners(int value) = 0;
    virtual QPointF negativeInnerCornerRadius() const = 0;
    virtual void setNegativeInnerCornerRadius(const QPointF& value) = 0;
};

} // namespace JXV::worksheet::model

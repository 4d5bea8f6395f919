// IRoundedRectShapeItem, a rectangle with rounded corners.
#pragma once

#include <Tessel/IRectShapeItem.h>
#include <Tessel/TesselExport.h>

#include <QPointF>
#include <QString>

namespace JXV::worksheet::model {

// A rectangle with rounded corners; also answers as a rectangle, with an id of its own.
class JXV_TESSEL_EXPORT IRoundedRectShapeItem : public virtual IRectShapeItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IRoundedRectShapeItem() override = default;

    virtual QPointF cornerRadius() const = 0;
    virtual void setCornerRadius(const QPointF& value) = 0;
};

} // namespace JXV::worksheet::model

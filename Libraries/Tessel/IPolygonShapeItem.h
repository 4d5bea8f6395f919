// IPolygonShapeItem, a regular polygon.
#pragma once

#include <Tessel/IShapeItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

namespace JXV::worksheet::model {

// A regular polygon.
class JXV_TESSEL_EXPORT IPolygonShapeItem : public virtual IShapeItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IPolygonShapeItem() override = default;

    virtual int numCorners() const = 0;
    virtual void setNumCorners(int value) = 0;
};

} // namespace JXV::worksheet::model

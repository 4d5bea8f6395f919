// IEllipseShapeItem, an ellipse, with its centre marked on request.
#pragma once

#include <Tessel/IShapeItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

namespace JXV::worksheet::model {

// An ellipse, with its centre marked on request.
class JXV_TESSEL_EXPORT IEllipseShapeItem : public virtual IShapeItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IEllipseShapeItem() override = default;

    virtual bool markCenter() const = 0;
    virtual void setMarkCenter(bool value) = 0;
};

} // namespace JXV::worksheet::model

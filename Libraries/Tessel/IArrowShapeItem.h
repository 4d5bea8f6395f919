// IArrowShapeItem, a line with an arrow head at its end, and optionally one at its start.
#pragma once

#include <Tessel/ILineShapeItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

namespace JXV::worksheet::model {

// A line with an arrow head at its end, and optionally one at its start.
class JXV_TESSEL_EXPORT IArrowShapeItem : public virtual ILineShapeItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IArrowShapeItem() override = default;

    virtual bool showSecondArrow() const = 0;
    virtual void setShowSecondArrow(bool value) = 0;
    virtual int arrowSize() const = 0;
    virtual void setArrowSize(int value) = 0;
};

} // namespace JXV::worksheet::model

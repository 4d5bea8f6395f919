// IFractionPieShapeItem, a circle cut into equal segments, some of them filled.
#pragma once

#include <Tessel/IShapeItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

namespace JXV::worksheet::model {

// A circle cut into equal segments, some of them filled.
class JXV_TESSEL_EXPORT IFractionPieShapeItem : public virtual IShapeItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IFractionPieShapeItem() override = default;

    virtual int numTotalSegments() const = 0;
    virtual void setNumTotalSegments(int value) = 0;
    virtual int numFilledSegments() const = 0;
    virtual void setNumFilledSegments(int value) = 0;
};

} // namespace JXV::worksheet::model

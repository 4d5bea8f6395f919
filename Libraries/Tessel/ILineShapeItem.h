// ILineShapeItem, a straight line between two points, with optional end marks and a ruler along it.
#pragma once

#include <Tessel/IShapeItem.h>
#include <Tessel/TesselExport.h>

#include <QPointF>
#include <QString>

namespace JXV::worksheet::model {

// A straight line between two points, with optional end marks and a ruler along it.
class JXV_TESSEL_EXPORT ILineShapeItem : public virtual IShapeItem
{
public:
    static const QString NODE_TYPE_ID;

    ~ILineShapeItem() override = default;

    virtual QPointF startPos() const = 0;
    virtual void setStartPos(const QPointF& value) = 0;
    virtual QPointF endPos() const = 0;
    virtual void setEndPos(const QPointF& value) = 0;
    virtual bool markStart() const = 0;
    virtual void setMarkStart(bool value) = 0;
    virtual bool markEnd() const = 0;
    virtual void setMarkEnd(bool value) = 0;
    virtual bool showRuler() const = 0;
    virtual void setShowRuler(bool value) = 0;
    virtual bool rulerOnlyBelow() const = 0;
    virtual void setRulerOnlyBelow(bool value) = 0;
    virtual bool rulerWithMillimeter() const = 0;
    virtual void setRulerWithMillimeter(bool value) = 0;
};

} // namespace JXV::worksheet::model

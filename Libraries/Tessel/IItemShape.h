// IItemShape, an item's geometry: an integer rectangle and a rotation about its centre.
#pragma once

#include <Serialization/ISerializationObject.h>

#include <Core/IChangedSignaler.h>

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTransform>

namespace JXV::worksheet::model {

// An item's geometry: an integer rectangle (left, top, width, height) and a rotation angle in
// degrees about the rectangle's centre.
class IItemShape : public virtual serialization::ISerializationObject, public virtual IChangedSignaler
{
public:
    ~IItemShape() override = default;

    virtual IItemShape& operator=(const IItemShape& other) = 0;
    // Equal rectangles and angles within 0.00001 degrees.
    virtual bool operator==(const IItemShape& other) const = 0;
    // Property-wise, as every serializable object.
    virtual bool operator==(const serialization::ISerializationObject& other) const = 0;
    virtual bool operator!=(const serialization::ISerializationObject& other) const = 0;
    // Equal width, height and angle, whatever the position.
    virtual bool equalsIgnoringPosition(const IItemShape& other) const = 0;
    virtual bool equals(const IItemShape& other, const int& tolerance, const float& angleTolerance) const = 0;
    virtual void apply(const QRect& rect, float angle) = 0;

    virtual int x() const = 0;
    virtual void setX(int x) = 0;
    virtual int y() const = 0;
    virtual void setY(int y) = 0;
    virtual int width() const = 0;
    virtual void setWidth(int width) = 0;
    virtual int height() const = 0;
    virtual void setHeight(int height) = 0;
    // The corners of the unrotated rectangle: top-left, top-right, bottom-right, bottom-left.
    virtual QList<QPoint> vertices() const = 0;
    virtual float rotationAngle() const = 0;
    virtual void setRotationAngle(float angle) = 0;
    virtual bool hasRotation() const = 0;
    // The integer bounding box of the rotated rectangle.
    virtual QRect boundingRectangle() const = 0;
    virtual QRect rectangle() const = 0;
    virtual void setRectangle(QRect rect) = 0;
    virtual void move(QSize offset) = 0;
    virtual void rotateAroundPoint(const QPoint& centre, const float& angle) = 0;
    // Scales this shape inside a parent whose unrotated rectangle is scaled by the factors with its
    // top-left corner fixed; this shape keeps its own angle.
    virtual void scaleInParentSpace(float xFactor, float yFactor, const IItemShape& parent) = 0;
    virtual QTransform transformToRotatedSpace() const = 0;
    virtual QTransform transformToNonRotatedSpace() const = 0;

protected:
    IItemShape() = default;
    IItemShape(const IItemShape&) = default;
};

} // namespace JXV::worksheet::model

// ISnappingAnchor, a point of an item at which dragged items snap.
#pragma once

#include <Serialization/EnumNameTable.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// A point of an item, in percent of its rectangle, at which dragged items snap: a drag point, a
// drop zone or both.
class ISnappingAnchor : public virtual serialization::ISerializationObject,
                        public virtual IChangedSignaler,
                        public serialization::PropertyEquality<ISnappingAnchor>
{
public:
    enum ConnectionType
    {
        dragPointOnly = 0,
        dropZoneOnly = 1,
        combined = 2
    };

    ~ISnappingAnchor() override = default;

    // Copies the four values through the setters: at most one change signal.
    virtual ISnappingAnchor& operator=(const ISnappingAnchor& other) = 0;
    // Plain data: whether the anchor was made from complete data.
    virtual bool isValid() const = 0;
    virtual void setIsValid(bool isValid) = 0;
    // x in percent of the width from the left edge, y of the height from the top; not clamped.
    virtual QPointF posPercentage() const = 0;
    // A coordinate that differs exactly (a NaN always does) is a change.
    virtual void setPosPercentage(const QPointF& position) = 0;
    virtual QString tag() const = 0;
    virtual void setTag(const QString& tag) = 0;
    virtual ConnectionType connectionType() const = 0;
    virtual void setConnectionType(ConnectionType type) = 0;
    // The anchor's pixel inside rect (inclusive edges); results beyond the int range are clamped.
    virtual QPoint resolvePosition(QRect rect) const = 0;
    virtual bool isDropZone() const = 0;
    virtual bool isDragPoint() const = 0;
    // A new anchor, mirrored by the flags, then scaled about the centre by the factors.
    virtual std::shared_ptr<ISnappingAnchor> mirroredAndScaled(bool mirrorHorizontally, bool mirrorVertically,
                                                               double horizontalFactor,
                                                               double verticalFactor) const = 0;

protected:
    ISnappingAnchor() = default;
    ISnappingAnchor(const ISnappingAnchor&) = default;
};

JXV_SERIALIZATION_ENUM(ISnappingAnchor::ConnectionType,
                       {{ISnappingAnchor::dragPointOnly, "dragPointOnly"},
                        {ISnappingAnchor::dropZoneOnly, "dropZoneOnly"},
                        {ISnappingAnchor::combined, "combined"}})

} // namespace JXV::worksheet::model

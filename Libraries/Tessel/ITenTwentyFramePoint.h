// ITenTwentyFramePoint, a counting point of a ten-and-twenty frame item.
#pragma once

#include <Tessel/ItemVisibility.h>

#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

#include <QColor>

namespace JXV::worksheet::model {

// A counting point of a ten-and-twenty frame item: its colour, whether it is crossed out, and when
// the colour and the cross are shown. Setters emit the change signal only on a change.
class ITenTwentyFramePoint : public virtual serialization::ISerializationObject,
                             public virtual IChangedSignaler,
                             public serialization::PropertyEquality<ITenTwentyFramePoint>
{
public:
    ~ITenTwentyFramePoint() override = default;

    // Takes the other's four values through the setters: at most one change signal.
    virtual ITenTwentyFramePoint& operator=(const ITenTwentyFramePoint& other) = 0;

    // Invalid when a stored component lies outside 0 to 255.
    virtual QColor color() const = 0;
    virtual void setColor(const QColor& color) = 0;
    virtual bool crossedOut() const = 0;
    virtual void setCrossedOut(bool crossedOut) = 0;
    virtual ItemVisibility colorVisibility() const = 0;
    virtual void setColorVisibility(ItemVisibility visibility) = 0;
    virtual ItemVisibility crossVisibility() const = 0;
    virtual void setCrossVisibility(ItemVisibility visibility) = 0;
    // Opaque white, not crossed out, both visibilities Always: at most one change signal.
    virtual void reset() = 0;
    // The colour's visibility, then the cross's, each with its own signal.
    virtual void setVisibility(ItemVisibility colorVisibility, ItemVisibility crossVisibility) = 0;
    // Shown only on the solution sheet: either visibility is ResultOnly.
    virtual bool isSolution() const = 0;

protected:
    ITenTwentyFramePoint() = default;
    ITenTwentyFramePoint(const ITenTwentyFramePoint&) = default;
};

} // namespace JXV::worksheet::model

// ICropEffect, which cuts a picture down to a rectangle drawn on a picture of the reference size.
#pragma once

#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

#include <QImage>
#include <QRect>
#include <QSize>

namespace JXV::worksheet::model {

// Cuts a picture down to a rectangle drawn on a picture of the reference size; a picture of another
// size is cut at the same place, the rectangle scaled by the ratio of the sizes.
class ICropEffect : public virtual serialization::ISerializationObject,
                    public virtual IChangedSignaler,
                    public serialization::PropertyEquality<ICropEffect>
{
public:
    ~ICropEffect() override = default;

    // Takes the other's rectangle and reference size through the setters, with at most one emission.
    virtual ICropEffect& operator=(const ICropEffect& other) = 0;

    // The part of image inside the rectangle; a null image or an empty rectangle gives a copy of
    // image unchanged.
    virtual QImage process(const QImage& image) const = 0;
    virtual QRect cropRect() const = 0;
    // Emits when any of x, y, width and height differs.
    virtual void setCropRect(const QRect& rect) = 0;
    virtual QSize referenceImageSize() const = 0;
    // Emits when the width or the height differs.
    virtual void setReferenceImageSize(const QSize& size) = 0;
    // The rectangle starts at (0, 0) and has the reference size.
    virtual bool matchesFullImage() const = 0;

protected:
    ICropEffect() = default;
    ICropEffect(const ICropEffect&) = default;
};

} // namespace JXV::worksheet::model

// ITransparencyEffect, an image effect that draws a picture at the opacity its transparency leaves.
#pragma once

#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

#include <QImage>

namespace JXV::worksheet::model {

// An image effect that draws a picture at the opacity its stored transparency leaves. The
// transparency is kept as given; only the opacity drawn with is bounded.
class ITransparencyEffect : public virtual serialization::ISerializationObject,
                            public virtual IChangedSignaler,
                            public serialization::PropertyEquality<ITransparencyEffect>
{
public:
    ~ITransparencyEffect() override = default;

    // Takes the other's transparency through the setter.
    virtual ITransparencyEffect& operator=(const ITransparencyEffect& other) = 0;

    // A new non-premultiplied ARGB32 image of the same size and pixel ratio; image is left as it is.
    virtual QImage process(const QImage& image) const = 0;
    virtual double transparency() const = 0;
    // Emits on a change; NaN never equals the stored value, so it always emits.
    virtual void setTransparency(double transparency) = 0;

protected:
    ITransparencyEffect() = default;
    ITransparencyEffect(const ITransparencyEffect&) = default;
};

} // namespace JXV::worksheet::model

// IHueColorizeEffect, which turns a picture into shades of one colour.
#pragma once

#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

#include <QImage>

namespace JXV::worksheet::model {

// Turns a picture into shades of one colour: hue (a fraction of the colour circle, -1 for none),
// saturation and brightness, the level the picture's mean gray level is mapped to. A negative
// saturation or brightness marks the older hue-only form, which tints at full saturation with a fixed
// gain.
class IHueColorizeEffect : public virtual serialization::ISerializationObject,
                           public virtual IChangedSignaler,
                           public serialization::PropertyEquality<IHueColorizeEffect>
{
public:
    ~IHueColorizeEffect() override = default;

    // Takes the other's three values through the setters, with at most one emission.
    virtual IHueColorizeEffect& operator=(const IHueColorizeEffect& other) = 0;

    // The colourised picture, alpha kept; meanGrayLevel (0 to 255) is the unprocessed picture's, and a
    // value that is not above 0 (NaN included) counts as none.
    virtual QImage process(const QImage& image, double meanGrayLevel) const = 0;
    virtual double hueValue() const = 0;
    virtual void setHueValue(double hue) = 0;
    virtual double saturationValue() const = 0;
    virtual void setSaturationValue(double saturation) = 0;
    virtual double brightnessValue() const = 0;
    virtual void setBrightnessValue(double brightness) = 0;

protected:
    IHueColorizeEffect() = default;
    IHueColorizeEffect(const IHueColorizeEffect&) = default;
};

} // namespace JXV::worksheet::model

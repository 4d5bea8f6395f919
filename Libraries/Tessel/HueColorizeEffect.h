// HueColorizeEffect, the hue colourise effect of a picture, as documents hold it.
#pragma once

#include <Tessel/IHueColorizeEffect.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>

#include <QColor>

#include <string>

namespace JXV::worksheet::model {

// The effect as documents hold it: {"$(type)": "HueColorizeEffect", "hueValue", "saturationValue",
// "brightnessValue"}. Reading stores without signals; a missing key keeps its value.
class JXV_TESSEL_EXPORT HueColorizeEffect : public serialization::PropertyValue<IHueColorizeEffect>
{
public:
    static const std::string s_objectTypeID;

    explicit HueColorizeEffect(double hue = 0.5, double saturation = 1.0, double brightness = 1.0);
    // The colour's HSV hue (-1 for a gray), saturation and value.
    explicit HueColorizeEffect(const QColor& color);
    ~HueColorizeEffect() override;

    const std::string& objectTypeID() const override;

    HueColorizeEffect& operator=(const IHueColorizeEffect& other) override;
    HueColorizeEffect& operator=(const HueColorizeEffect& other)
    {
        return *this = static_cast<const IHueColorizeEffect&>(other);
    }

    // Works on a copy in 32-bit RGB or ARGB (premultiplied or not); other formats come back as
    // premultiplied ARGB32. A gain that is not finite counts as 1, and every level is held within
    // 0..65025, so no level overflows.
    QImage process(const QImage& image, double meanGrayLevel) const override;
    double hueValue() const override;
    void setHueValue(double hue) override;
    double saturationValue() const override;
    void setSaturationValue(double saturation) override;
    double brightnessValue() const override;
    void setBrightnessValue(double brightness) override;

    // The older hue-only form: a negative saturation or brightness.
    bool useOldHueOnlyFormat() const;

private:
    double m_hueValue;
    FieldProperty<double> m_hueValueProperty{this, "hueValue", m_hueValue};
    double m_saturationValue;
    FieldProperty<double> m_saturationValueProperty{this, "saturationValue", m_saturationValue};
    double m_brightnessValue;
    FieldProperty<double> m_brightnessValueProperty{this, "brightnessValue", m_brightnessValue};
};

} // namespace JXV::worksheet::model

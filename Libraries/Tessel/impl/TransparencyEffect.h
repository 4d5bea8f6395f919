#pragma once

#include <Tessel/ITransparencyEffect.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>

#include <string>

namespace JXV::worksheet::model {

// The effect as documents hold it: {"$(type)": "TransparencyEffect", "transparency": t}. Reading
// stores without signals; saving a non-finite transparency fails, naming the key.
class JXV_TESSEL_EXPORT TransparencyEffect : public serialization::PropertyValue<ITransparencyEffect>
{
public:
    static const std::string s_objectTypeID;

    explicit TransparencyEffect(double transparency = 0.0);
    ~TransparencyEffect() override;

    const std::string& objectTypeID() const override;

    TransparencyEffect& operator=(const ITransparencyEffect& other) override;
    TransparencyEffect& operator=(const TransparencyEffect& other)
    {
        return *this = static_cast<const ITransparencyEffect&>(other);
    }
    // A null image gives a null image, and nothing is painted.
    QImage process(const QImage& image) const override;
    double transparency() const override;
    void setTransparency(double transparency) override;

    // 1 - transparency within 0 and 1; 1 for NaN, so a broken value hides nothing.
    double opacity() const;

private:
    double m_transparency;
    FieldProperty<double> m_transparencyProperty{this, "transparency", m_transparency};
};

} // namespace JXV::worksheet::model

// ReferenceColor, a named base colour of a table format and the colour the user put in its place.
#pragma once

#include <Tessel/table/AbstractColor.h>

#include <Core/Signals/Signal.h>

#include <memory>
#include <optional>
#include <string>

namespace JXV::worksheet::model::tableX {

// A named base colour of a table format: the colour it was designed with and, optionally, the colour
// the user put in its place. The hue, saturation and value offsets between the two move every
// relative colour bound to it; each change is announced on colorChangedSignal.
class JXV_TESSEL_EXPORT ReferenceColor : public AbstractColor
{
public:
    static const std::string s_objectTypeID;

    ReferenceColor();
    explicit ReferenceColor(const Color& refColor);
    ReferenceColor(const std::string& id, const Color& refColor, const std::optional<Color>& usedColor = std::nullopt);
    // The same values with a signal of its own, nobody connected, and offsets of its own.
    ReferenceColor(const ReferenceColor& other);
    ReferenceColor& operator=(const ReferenceColor&) = delete;
    ~ReferenceColor() override;

    const std::string& objectTypeID() const override;

    operator Color() const override;

    Color refColor() const { return m_refColor; }
    std::optional<Color> usedColor() const { return m_usedColor; }

    // Both emit, also when nothing changed.
    void setColor(const Color& color);
    void resetColor();

    std::optional<int> hueOffset() const { return m_hueOffset; }
    std::optional<double> saturationOffset() const { return m_saturationOffset; }
    std::optional<double> valueOffset() const { return m_valueOffset; }

    // Derives the offsets from the two colours (none without a used colour), then emits.
    void updateOffsets();
    // The factor (0..1) or the pull towards 1 (-1..0) that turns the design component r into the used
    // component u.
    static double offset(double r, double u);

    Signals::Signal<>& colorChangedSignal() const { return *m_colorChangedSignal; }

private:
    std::shared_ptr<Signals::Signal<>> m_colorChangedSignal = std::make_shared<Signals::Signal<>>();
    Color m_refColor;
    serialization::SerializationProperty<Color, serialization::FieldAccess<Color>> m_refColorProperty{
        this, "refColor", serialization::FieldAccess<Color>(m_refColor)};
    std::optional<Color> m_usedColor;
    serialization::SerializationProperty<std::optional<Color>, serialization::FieldAccess<std::optional<Color>>>
        m_usedColorProperty{this, "usedColor", serialization::FieldAccess<std::optional<Color>>(m_usedColor)};
    std::optional<int> m_hueOffset;
    std::optional<double> m_saturationOffset;
    std::optional<double> m_valueOffset;
};

} // namespace JXV::worksheet::model::tableX

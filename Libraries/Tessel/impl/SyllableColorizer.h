/*
 * Holds the settings for colouring syllables as a serializable value: a switch, a preset and two
 * custom colours. Each setting is a plain field paired with a property that names it for storage,
 * while callers reach it through the interface's getters and setters. Colours cross the interface
 * as QColor but are kept as Color.
 */
#pragma once

#include <Drillforge/Color.h>
#include <Tessel/ISyllableColorizer.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>

#include <string>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT SyllableColorizer : public serialization::PropertyValue<ISyllableColorizer>
{
public:
    static const std::string s_objectTypeID;

    // Off, "Colored", custom colours (32, 84, 132) and (226, 58, 58).
    SyllableColorizer();
    // As the assignment from the interface: the colorizer keeps its identity and its signal.
    SyllableColorizer& operator=(const SyllableColorizer& other)
    {
        // The cast picks the overload for the interface; without it this operator would call
        // itself without end.
        return *this = static_cast<const ISyllableColorizer&>(other);
    }
    ~SyllableColorizer() override;

    const std::string& objectTypeID() const override;

    SyllableColorizer& operator=(const ISyllableColorizer& other) override;
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    ColorPreset colorPreset() const override;
    void setColorPreset(ColorPreset preset) override;
    QColor firstCustomColor() const override;
    void setFirstCustomColor(const QColor& color) override;
    QColor secondCustomColor() const override;
    void setSecondCustomColor(const QColor& color) override;

private:
    // Each field stands above the property that refers to it, since members are initialised in
    // declaration order.
    bool m_enabled = false;
    FieldProperty<bool> m_enabledProperty{this, "enabled", m_enabled};
    ColorPreset m_colorPreset = Colored;
    FieldProperty<ColorPreset> m_colorPresetProperty{this, "colorPreset", m_colorPreset};
    Color m_firstCustomColor{32, 84, 132, 255};
    FieldProperty<Color> m_firstCustomColorProperty{this, "firstCustomColor", m_firstCustomColor};
    Color m_secondCustomColor{226, 58, 58, 255};
    FieldProperty<Color> m_secondCustomColorProperty{this, "secondCustomColor", m_secondCustomColor};
};

} // namespace JXV::worksheet::model

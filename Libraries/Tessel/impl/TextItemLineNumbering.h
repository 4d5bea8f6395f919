/*
 * Declares the numbering settings of a text item as a serializable value. Each setting has a field
 * with its initial value and, right after it, a property that binds the field to its serialized
 * name. Both assignment operators lead to the one taking the interface, so copying uses the
 * setters and leaves the property bindings alone.
 */
#pragma once

#include <Drillforge/Color.h>
#include <Tessel/ITextItemLineNumbering.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>

#include <string>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT TextItemLineNumbering : public serialization::PropertyValue<ITextItemLineNumbering>
{
public:
    static const std::string s_objectTypeID;

    // Hidden, from 1 in steps of 1, block letters of 8 points in grey, on the left side.
    TextItemLineNumbering();
    // As the assignment from the interface: the object keeps its identity and its signal.
    TextItemLineNumbering& operator=(const TextItemLineNumbering& other)
    {
        // The cast selects the overload for the interface; without it this operator would call
        // itself without end.
        return *this = static_cast<const ITextItemLineNumbering&>(other);
    }
    ~TextItemLineNumbering() override;

    const std::string& objectTypeID() const override;

    // Copies through the getters of the source, so another implementation of the interface will do
    // as well.
    TextItemLineNumbering& operator=(const ITextItemLineNumbering& other) override;
    bool isActive() const override;
    void setIsActive(bool isActive) override;
    int startValue() const override;
    void setStartValue(int startValue) override;
    // May be empty, so callers have to test it before they read the number.
    std::optional<int> stepSize() const override;
    void setStepSize(std::optional<int> stepSize) override;
    FontFamilyMode fontFamilyMode() const override;
    void setFontFamilyMode(FontFamilyMode mode) override;
    int fontSizePt() const override;
    void setFontSizePt(int fontSizePt) override;
    QColor textColor() const override;
    void setTextColor(const QColor& color) override;
    Placement placement() const override;
    void setPlacement(Placement placement) override;

private:
    // Must precede its property, which is constructed with a reference to the field; the same
    // holds for each pair below.
    bool m_isActive = false;
    FieldProperty<bool> m_isActiveProperty{this, "isActive", m_isActive};
    int m_startValue = 1;
    FieldProperty<int> m_startValueProperty{this, "startValue", m_startValue};
    std::optional<int> m_stepSize = 1;
    FieldProperty<std::optional<int>> m_stepSizeProperty{this, "stepSize", m_stepSize};
    FontFamilyMode m_fontFamilyMode = Blockletters;
    FieldProperty<FontFamilyMode> m_fontFamilyModeProperty{this, "fontFamilyMode", m_fontFamilyMode};
    int m_fontSizePt = 8;
    FieldProperty<int> m_fontSizePtProperty{this, "fontSizePt", m_fontSizePt};
    // Kept as Color, although the accessors speak QColor, so the property works on the stored
    // type.
    Color m_textColor = colors::gray;
    FieldProperty<Color> m_textColorProperty{this, "textColor", m_textColor};
    Placement m_placement = LeftSide;
    FieldProperty<Placement> m_placementProperty{this, "placement", m_placement};
};

} // namespace JXV::worksheet::model

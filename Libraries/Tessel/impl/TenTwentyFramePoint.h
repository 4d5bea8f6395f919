/*
 * Declares a frame point whose four values are stored in plain fields, each with a property beside
 * it that ties it to a fixed name in the document. Callers change the values through setters,
 * which notify, whereas reading a document fills the fields directly. Assignment takes any
 * implementation of the point interface as its source.
 */
#pragma once

#include <Drillforge/Color.h>
#include <Tessel/ITenTwentyFramePoint.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>

#include <string>

namespace JXV::worksheet::model {

// The model's frame point ("TenTwentyFramePoint"): "color" [r, g, b, a], "crossedOut",
// "colorVisibility" and "crossVisibility" by name. Reading stores without signals.
class JXV_TESSEL_EXPORT TenTwentyFramePoint : public serialization::PropertyValue<ITenTwentyFramePoint>
{
public:
    static const std::string s_objectTypeID;

    // Opaque white, not crossed out, both visibilities Always.
    TenTwentyFramePoint();
    ~TenTwentyFramePoint() override;

    const std::string& objectTypeID() const override;

    TenTwentyFramePoint& operator=(const ITenTwentyFramePoint& other) override;
    QColor color() const override;
    void setColor(const QColor& color) override;
    bool crossedOut() const override;
    void setCrossedOut(bool crossedOut) override;
    ItemVisibility colorVisibility() const override;
    void setColorVisibility(ItemVisibility visibility) override;
    ItemVisibility crossVisibility() const override;
    void setCrossVisibility(ItemVisibility visibility) override;
    void reset() override;
    void setVisibility(ItemVisibility colorVisibility, ItemVisibility crossVisibility) override;
    bool isSolution() const override;

private:
    // The field comes before its property, because members are initialised in declaration order
    // and the property is handed the field.
    Color m_color = colors::white;
    FieldProperty<Color> m_colorProperty{this, "color", m_color};
    bool m_crossedOut = false;
    FieldProperty<bool> m_crossedOutProperty{this, "crossedOut", m_crossedOut};
    // With both visibilities at Always isSolution is false, so a frame filled with new points
    // counts as interactively solvable.
    ItemVisibility m_colorVisibility = ItemVisibility::Always;
    FieldProperty<ItemVisibility> m_colorVisibilityProperty{this, "colorVisibility", m_colorVisibility};
    ItemVisibility m_crossVisibility = ItemVisibility::Always;
    FieldProperty<ItemVisibility> m_crossVisibilityProperty{this, "crossVisibility", m_crossVisibility};
};

} // namespace JXV::worksheet::model

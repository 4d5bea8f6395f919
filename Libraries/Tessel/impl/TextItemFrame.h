/*
 * Declares a frame value whose settings are each stored in a field and exposed under a serialized
 * name by the property next to it. Both assignment operators end in the one that takes the
 * interface, which copies setting by setting.
 */
#pragma once

#include <Tessel/ITextItemFrame.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>

#include <string>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT TextItemFrame : public serialization::PropertyValue<ITextItemFrame>
{
public:
    static const std::string s_objectTypeID;

    // Style 0, opaque black, line width 10, no shadow.
    TextItemFrame();
    // As the assignment from the interface: the frame keeps its identity and its signal.
    TextItemFrame& operator=(const TextItemFrame& other) { return *this = static_cast<const ITextItemFrame&>(other); }
    ~TextItemFrame() override;

    const std::string& objectTypeID() const override;

    // Accepts any implementation of the interface, since it reads the source only through its
    // getters.
    TextItemFrame& operator=(const ITextItemFrame& other) override;
    FrameStyle style() const override;
    void setStyle(FrameStyle style) override;
    const Color& color() const override;
    void setColor(const Color& color) override;
    int lineWidth() const override;
    // No range is checked here, so callers choose a sensible width.
    void setLineWidth(int lineWidth) override;
    bool hasShadow() const override;
    void setHasShadow(bool hasShadow) override;

private:
    // Declared before its property, which takes a reference to it; the pairs below follow the same
    // order.
    FrameStyle m_style{0};
    FieldProperty<FrameStyle> m_styleProperty{this, "style", m_style};
    Color m_color = colors::black;
    FieldProperty<Color> m_colorProperty{this, "color", m_color};
    int m_lineWidth = 10;
    FieldProperty<int> m_lineWidthProperty{this, "lineWidth", m_lineWidth};
    bool m_hasShadow = false;
    FieldProperty<bool> m_hasShadowProperty{this, "hasShadow", m_hasShadow};
};

} // namespace JXV::worksheet::model

#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/AbstractSerializationPropContainer.h>

#include <Core/IApplicationMemory.h>
#include <Core/impl/AbstractChangedSignaler.h>

#include <cstdint>
#include <memory>
#include <string>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT FontProperties : public virtual IFontProperties,
                                         public AbstractChangedSignaler,
                                         public serialization::AbstractSerializationPropContainer
{
public:
    static const std::string s_objectTypeID;

    // Height 14, face name "Arial", everything else 0.
    FontProperties();
    // The defaults, then the user's last font size and face name from the memory, when there is one.
    explicit FontProperties(std::shared_ptr<IApplicationMemory> memory);
    FontProperties(const FontProperties&) = delete;
    // As the assignment from the interface: the record keeps its identity and its signal.
    FontProperties& operator=(const FontProperties& other)
    {
        return *this = static_cast<const IFontProperties&>(other);
    }
    ~FontProperties() override;

    // A default record with weight 400, quality 2, pitch and family 18 and the given face name.
    static std::shared_ptr<IFontProperties> defaultFont(const QString& faceName);

    const std::string& objectTypeID() const override;

    FontProperties& operator=(const IFontProperties& other) override;
    bool operator==(const serialization::ISerializationObject& other) const override;
    bool operator!=(const serialization::ISerializationObject& other) const override;
    std::shared_ptr<IFontProperties> copy() const override;
    void applyProperties(std::shared_ptr<const IFontProperties> other) override;

    int height() const override;
    void setHeight(int height) override;
    int width() const override;
    void setWidth(int width) override;
    int escapement() const override;
    void setEscapement(int escapement) override;
    int orientation() const override;
    void setOrientation(int orientation) override;
    int weight() const override;
    void setWeight(int weight) override;
    unsigned char italic() const override;
    void setItalic(unsigned char italic) override;
    unsigned char underline() const override;
    void setUnderline(unsigned char underline) override;
    unsigned char strikeOut() const override;
    void setStrikeOut(unsigned char strikeOut) override;
    unsigned char charSet() const override;
    void setCharSet(unsigned char charSet) override;
    unsigned char outPrecision() const override;
    void setOutPrecision(unsigned char outPrecision) override;
    unsigned char clipPrecision() const override;
    void setClipPrecision(unsigned char clipPrecision) override;
    unsigned char quality() const override;
    void setQuality(unsigned char quality) override;
    unsigned char pitchAndFamily() const override;
    void setPitchAndFamily(unsigned char pitchAndFamily) override;
    QString faceName() const override;
    void setFaceName(const QString& faceName) override;
    unsigned int color() const override;
    void setColor(unsigned int color) override;

private:
    std::int32_t m_height = 14;
    FieldProperty<std::int32_t> m_propYheight{this, "height", m_height};
    std::int32_t m_width = 0;
    FieldProperty<std::int32_t> m_propYwidth{this, "width", m_width};
    std::int32_t m_escapement = 0;
    FieldProperty<std::int32_t> m_propYescapement{this, "escapement", m_escapement};
    std::int32_t m_orientation = 0;
    FieldProperty<std::int32_t> m_propYorientation{this, "orientation", m_orientation};
    std::int32_t m_weight = 0;
    FieldProperty<std::int32_t> m_propYweight{this, "weight", m_weight};
    std::uint8_t m_italic = 0;
    FieldProperty<std::uint8_t> m_propYitalic{this, "italic", m_italic};
    std::uint8_t m_underline = 0;
    FieldProperty<std::uint8_t> m_propYunderline{this, "underline", m_underline};
    std::uint8_t m_strikeOut = 0;
    FieldProperty<std::uint8_t> m_propYstrikeOut{this, "strikeOut", m_strikeOut};
    std::uint8_t m_charSet = 0;
    FieldProperty<std::uint8_t> m_propYcharSet{this, "charSet", m_charSet};
    std::uint8_t m_outPrecision = 0;
    FieldProperty<std::uint8_t> m_propYoutPrecision{this, "outPrecision", m_outPrecision};
    std::uint8_t m_clipPrecision = 0;
    FieldProperty<std::uint8_t> m_propYclipPrecision{this, "clipPrecision", m_clipPrecision};
    std::uint8_t m_quality = 0;
    FieldProperty<std::uint8_t> m_propYquality{this, "quality", m_quality};
    std::uint8_t m_pitchAndFamily = 0;
    FieldProperty<std::uint8_t> m_propYpitchAndFamily{this, "pitchAndFamily", m_pitchAndFamily};
    // UTF-8.
    std::string m_faceName = "Arial";
    FieldProperty<std::string> m_propYfaceName{this, "faceName", m_faceName};
    std::uint32_t m_color = 0;
    FieldProperty<std::uint32_t> m_propYcolor{this, "color", m_color};
};

} // namespace JXV::worksheet::model

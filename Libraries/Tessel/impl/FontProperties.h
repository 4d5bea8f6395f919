#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>

#include <Core/IApplicationMemory.h>

#include <cstdint>
#include <memory>
#include <string>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT FontProperties : public serialization::PropertyValue<IFontProperties>
{
public:
    static const std::string s_objectTypeID;

    // Height 14, face name "Arial", everything else 0.
    FontProperties();
    // The defaults, then the user's last font size and face name from the memory, when there is one.
    explicit FontProperties(std::shared_ptr<IApplicationMemory> memory);
    // As the assignment from the interface: the record keeps its identity and its signal.
    FontProperties& operator=(const FontProperties& other)
    {
        return *this = static_cast<const IFontProperties&>(other);
    }
    ~FontProperties() override;

    // A default record with weight 400, quality 2, pitch and family 18 and the given face name.
    static std::shared_ptr<IFontProperties> defaultFont(const QString& faceName);

    // Everything a record holds; a new record holds these defaults.
    struct Values
    {
        std::int32_t height = 14;
        std::int32_t width = 0;
        std::int32_t escapement = 0;
        std::int32_t orientation = 0;
        std::int32_t weight = 0;
        std::uint8_t italic = 0;
        std::uint8_t underline = 0;
        std::uint8_t strikeOut = 0;
        std::uint8_t charSet = 0;
        std::uint8_t outPrecision = 0;
        std::uint8_t clipPrecision = 0;
        std::uint8_t quality = 0;
        std::uint8_t pitchAndFamily = 0;
        // UTF-8.
        std::string faceName = "Arial";
        std::uint32_t color = 0;

        bool operator==(const Values&) const = default;
    };

    // What a record constructed from the memory holds.
    static Values rememberedValues(const std::shared_ptr<IApplicationMemory>& memory);
    // Gives font the values as assigning a record that holds them would: field by field through the
    // setters, with one change signal at the end.
    static void assign(IFontProperties& font, const Values& values);

    const std::string& objectTypeID() const override;

    // Reads json as reading a new record and assigning it would: keys it lacks get a new record's
    // values, a change emits once, and a failure leaves the record as it was.
    void readInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                     serialization::DeSerializer* reader);

    FontProperties& operator=(const IFontProperties& other) override;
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
    Values m_values;
    FieldProperty<std::int32_t> m_propYheight{this, "height", m_values.height};
    FieldProperty<std::int32_t> m_propYwidth{this, "width", m_values.width};
    FieldProperty<std::int32_t> m_propYescapement{this, "escapement", m_values.escapement};
    FieldProperty<std::int32_t> m_propYorientation{this, "orientation", m_values.orientation};
    FieldProperty<std::int32_t> m_propYweight{this, "weight", m_values.weight};
    FieldProperty<std::uint8_t> m_propYitalic{this, "italic", m_values.italic};
    FieldProperty<std::uint8_t> m_propYunderline{this, "underline", m_values.underline};
    FieldProperty<std::uint8_t> m_propYstrikeOut{this, "strikeOut", m_values.strikeOut};
    FieldProperty<std::uint8_t> m_propYcharSet{this, "charSet", m_values.charSet};
    FieldProperty<std::uint8_t> m_propYoutPrecision{this, "outPrecision", m_values.outPrecision};
    FieldProperty<std::uint8_t> m_propYclipPrecision{this, "clipPrecision", m_values.clipPrecision};
    FieldProperty<std::uint8_t> m_propYquality{this, "quality", m_values.quality};
    FieldProperty<std::uint8_t> m_propYpitchAndFamily{this, "pitchAndFamily", m_values.pitchAndFamily};
    FieldProperty<std::string> m_propYfaceName{this, "faceName", m_values.faceName};
    FieldProperty<std::uint32_t> m_propYcolor{this, "color", m_values.color};
};

} // namespace JXV::worksheet::model

// Font, a character format held by value: family, size in points, weight class, italic and underline.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/PropertyCopy.h>

#include <Core/AbstractChangedSignaler.h>

#include <string>

namespace JXV::worksheet::model {

class IFontProperties;

// A character format held by value: family, size in points, weight class, italic and underline.
// Written without a type, as {"pointSize", "weight", "italic", "underline", "family"}; compared
// property by property. Every copy owns its own change signal, which only the setters emit.
class JXV_TESSEL_EXPORT Font : public AbstractChangedSignaler,
                              public serialization::PropertyCopy<Font, serialization::AbstractSerializationPropContainer>
{
public:
    // 14 points, weight 400, upright, not underlined, "Arial".
    Font();
    explicit Font(const std::string& family);
    // A font record's size, weight, italic, underline and face name; its other fields do not carry.
    explicit Font(const IFontProperties& properties);
    // The other's values with a signal of its own: no connection is copied.
    Font(const Font& other) : Font() { *this = other; }
    // Copies the values and emits nothing; the target keeps its signal and its connections.
    Font& operator=(const Font& other) { return assignProperties(other); }
    ~Font() override;

    int pointSize() const { return m_pointSize; }
    void setPointSize(int pointSize);
    int weight() const { return m_weight; }
    void setWeight(int weight);
    bool italic() const { return m_italic; }
    void setItalic(bool italic);
    bool underline() const { return m_underline; }
    void setUnderline(bool underline);
    // UTF-8, compared byte for byte.
    std::string family() const { return m_family; }
    void setFamily(const std::string& family);
    // Weight 600 and above.
    bool isBold() const;

private:
    int m_pointSize = 14;
    FieldProperty<int> m_pointSizeProperty{this, "pointSize", m_pointSize};
    int m_weight = 400;
    FieldProperty<int> m_weightProperty{this, "weight", m_weight};
    bool m_italic = false;
    FieldProperty<bool> m_italicProperty{this, "italic", m_italic};
    bool m_underline = false;
    FieldProperty<bool> m_underlineProperty{this, "underline", m_underline};
    std::string m_family = "Arial";
    FieldProperty<std::string> m_familyProperty{this, "family", m_family};
};

} // namespace JXV::worksheet::model

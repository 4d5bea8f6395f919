/*
 * Holds a plain font value of family, point size, weight, italic and underline. Each setter hands
 * its field, the new value and the shared changedSignal to setAndNotify. Bold is not stored but
 * derived from the weight.
 */
#include <Tessel/Font.h>
#include <Tessel/IFontProperties.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::worksheet::model {

namespace {

// The lowest weight that counts as bold: 600 does, 599 does not.
constexpr int kBoldWeight = 600;

} // namespace

// No type of its own: a font is found by its run-time type name only.
static const serialization::SerializationFactoryRegistrator<Font> FontSerializationFactoryRegistrator;

Font::Font() = default;

Font::Font(const std::string& family) : m_family(family) {}

// Takes the values once and keeps no link to the properties. The height becomes the point size
// without conversion, and any nonzero italic or underline byte becomes true.
Font::Font(const IFontProperties& properties)
    : m_pointSize(properties.height()),
      m_weight(properties.weight()),
      m_italic(properties.italic() != 0),
      m_underline(properties.underline() != 0)
{
    const QByteArray face = properties.faceName().toUtf8();
    m_family.assign(face.constData(), static_cast<std::size_t>(face.size()));
}

Font::~Font() = default;

void Font::setPointSize(int pointSize)
{
    setAndNotify(m_pointSize, pointSize, changedSignal());
}

void Font::setWeight(int weight)
{
    setAndNotify(m_weight, weight, changedSignal());
}

void Font::setItalic(bool italic)
{
    setAndNotify(m_italic, italic, changedSignal());
}

void Font::setUnderline(bool underline)
{
    setAndNotify(m_underline, underline, changedSignal());
}

void Font::setFamily(const std::string& family)
{
    setAndNotify(m_family, family, changedSignal());
}

bool Font::isBold() const
{
    return m_weight >= kBoldWeight;
}

} // namespace JXV::worksheet::model

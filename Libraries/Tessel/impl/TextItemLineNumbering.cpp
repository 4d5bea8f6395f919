/*
 * Stores the settings for numbering the lines of a text item and announces changes through one
 * changed signal. The setters pass the field, the new value and that signal to setAndNotify, and
 * assignment from another object calls these setters in turn. A static registrator makes the type
 * known to serialization while the library loads.
 */
#include <Tessel/impl/SetAndNotify.h>
#include <Tessel/impl/TextItemLineNumbering.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/Signals/SignalDelayer.h>

namespace JXV::worksheet::model {

const std::string TextItemLineNumbering::s_objectTypeID = "TextItemLineNumbering";

// Stands below the type id because statics of one file are initialised in the order they are
// written.
static const serialization::SerializationFactoryRegistrator<TextItemLineNumbering>
    TextItemLineNumberingSerializationFactoryRegistrator;

TextItemLineNumbering::TextItemLineNumbering() = default;

TextItemLineNumbering::~TextItemLineNumbering() = default;

const std::string& TextItemLineNumbering::objectTypeID() const
{
    return s_objectTypeID;
}

TextItemLineNumbering& TextItemLineNumbering::operator=(const ITextItemLineNumbering& other)
{
    // Kept in a named local so that it covers all the setters below and ends only with the
    // function.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setIsActive(other.isActive());
    setStartValue(other.startValue());
    // An empty step size is copied like a value, so the target loses its own step if the source
    // has none.
    setStepSize(other.stepSize());
    setFontFamilyMode(other.fontFamilyMode());
    setFontSizePt(other.fontSizePt());
    setTextColor(other.textColor());
    setPlacement(other.placement());
    return *this;
}

bool TextItemLineNumbering::isActive() const
{
    return m_isActive;
}

void TextItemLineNumbering::setIsActive(bool isActive)
{
    setAndNotify(m_isActive, isActive, changedSignal());
}

int TextItemLineNumbering::startValue() const
{
    return m_startValue;
}

void TextItemLineNumbering::setStartValue(int startValue)
{
    setAndNotify(m_startValue, startValue, changedSignal());
}

std::optional<int> TextItemLineNumbering::stepSize() const
{
    return m_stepSize;
}

void TextItemLineNumbering::setStepSize(std::optional<int> stepSize)
{
    // An empty optional and 0 are different values: going from no step to 0 is a change.
    setAndNotify(m_stepSize, stepSize, changedSignal());
}

ITextItemLineNumbering::FontFamilyMode TextItemLineNumbering::fontFamilyMode() const
{
    return m_fontFamilyMode;
}

void TextItemLineNumbering::setFontFamilyMode(FontFamilyMode mode)
{
    setAndNotify(m_fontFamilyMode, mode, changedSignal());
}

int TextItemLineNumbering::fontSizePt() const
{
    return m_fontSizePt;
}

void TextItemLineNumbering::setFontSizePt(int fontSizePt)
{
    setAndNotify(m_fontSizePt, fontSizePt, changedSignal());
}

QColor TextItemLineNumbering::textColor() const
{
    // The colour is held as the library's own type and becomes a QColor only at this boundary.
    return m_textColor.toQColor();
}

void TextItemLineNumbering::setTextColor(const QColor& color)
{
    // Converted first, so that setAndNotify gets two values of the stored type.
    setAndNotify(m_textColor, Color(color), changedSignal());
}

ITextItemLineNumbering::Placement TextItemLineNumbering::placement() const
{
    return m_placement;
}

void TextItemLineNumbering::setPlacement(Placement placement)
{
    setAndNotify(m_placement, placement, changedSignal());
}

} // namespace JXV::worksheet::model

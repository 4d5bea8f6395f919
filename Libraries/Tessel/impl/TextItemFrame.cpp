/*
 * Holds the look of a text frame and announces changes through a single changed signal. Assignment
 * from another frame runs through the public setters, so it follows the same path as separate
 * edits. A static registrator makes the type known to serialization while the library loads.
 */
#include <Tessel/impl/SetAndNotify.h>
#include <Tessel/impl/TextItemFrame.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/Signals/SignalDelayer.h>

namespace JXV::worksheet::model {

const std::string TextItemFrame::s_objectTypeID = "TextItemFrame";

// Statics of one file are initialised from top to bottom, so the type id above is ready when this
// object is constructed.
static const serialization::SerializationFactoryRegistrator<TextItemFrame>
    TextItemFrameSerializationFactoryRegistrator;

TextItemFrame::TextItemFrame() = default;

TextItemFrame::~TextItemFrame() = default;

const std::string& TextItemFrame::objectTypeID() const
{
    return s_objectTypeID;
}

TextItemFrame& TextItemFrame::operator=(const ITextItemFrame& other)
{
    // Must be a named local: it then lives until the return and spans all four setters.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setStyle(other.style());
    setColor(other.color());
    setLineWidth(other.lineWidth());
    setHasShadow(other.hasShadow());
    return *this;
}

ITextItemFrame::FrameStyle TextItemFrame::style() const
{
    return m_style;
}

void TextItemFrame::setStyle(FrameStyle style)
{
    setAndNotify(m_style, style, changedSignal());
}

const Color& TextItemFrame::color() const
{
    return m_color;
}

void TextItemFrame::setColor(const Color& color)
{
    setAndNotify(m_color, color, changedSignal());
}

int TextItemFrame::lineWidth() const
{
    return m_lineWidth;
}

void TextItemFrame::setLineWidth(int lineWidth)
{
    setAndNotify(m_lineWidth, lineWidth, changedSignal());
}

bool TextItemFrame::hasShadow() const
{
    return m_hasShadow;
}

void TextItemFrame::setHasShadow(bool hasShadow)
{
    setAndNotify(m_hasShadow, hasShadow, changedSignal());
}

} // namespace JXV::worksheet::model

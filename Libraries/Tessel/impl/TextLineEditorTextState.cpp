/*
 * Holds the text of a line editor together with a position, and emits the changed signal when the
 * text becomes different. The text is converted between QString and the stored UniString on each
 * access. Assignment copies both values through the setters.
 */
#include <Tessel/impl/SetAndNotify.h>
#include <Tessel/impl/TextLineEditorTextState.h>
#include <Tessel/impl/UniStringText.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/Signals/SignalDelayer.h>

namespace JXV::worksheet::model {

const std::string TextLineEditorTextState::s_objectTypeID = "TextLineEditorTextState";

static const serialization::SerializationFactoryRegistrator<TextLineEditorTextState>
    TextLineEditorTextStateSerializationFactoryRegistrator;

TextLineEditorTextState::TextLineEditorTextState() = default;

TextLineEditorTextState::~TextLineEditorTextState() = default;

const std::string& TextLineEditorTextState::objectTypeID() const
{
    return s_objectTypeID;
}

QString TextLineEditorTextState::contentText() const
{
    return text();
}

TextLineEditorTextState& TextLineEditorTextState::operator=(const ITextLineEditorTextState& other)
{
    // Lives until the return, so it spans both setters.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setText(other.text());
    setPosInLine(other.posInLine());
    return *this;
}

QString TextLineEditorTextState::text() const
{
    return toQString(m_text);
}

void TextLineEditorTextState::setText(const QString& text)
{
    // Exact code units: a text typed in another normalisation form is a change.
    if (this->text() == text)
        return;
    // The position is left alone: with "abcdef" at 6, setting "ab" still leaves 6. The text is
    // stored before the signal, so listeners read the new one.
    m_text = toUniString(text);
    changedSignal().emit();
}

int TextLineEditorTextState::posInLine() const
{
    return m_posInLine;
}

void TextLineEditorTextState::setPosInLine(int posInLine)
{
    setAndNotify(m_posInLine, posInLine, changedSignal());
}

} // namespace JXV::worksheet::model

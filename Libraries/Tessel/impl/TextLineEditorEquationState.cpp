/*
 * Holds an equation as the state of a line editor and emits the changed signal when its text
 * becomes different. Callers use QString while the field is a UniString, so the getter and the
 * setter convert between them. The content text is the equation itself.
 */
#include <Tessel/impl/TextLineEditorEquationState.h>
#include <Tessel/impl/UniStringText.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::worksheet::model {

const std::string TextLineEditorEquationState::s_objectTypeID = "TextLineEditorEquationState";

static const serialization::SerializationFactoryRegistrator<TextLineEditorEquationState>
    TextLineEditorEquationStateSerializationFactoryRegistrator;

TextLineEditorEquationState::TextLineEditorEquationState() = default;

TextLineEditorEquationState::~TextLineEditorEquationState() = default;

const std::string& TextLineEditorEquationState::objectTypeID() const
{
    return s_objectTypeID;
}

QString TextLineEditorEquationState::contentText() const
{
    return equation();
}

TextLineEditorEquationState& TextLineEditorEquationState::operator=(const ITextLineEditorEquationState& other)
{
    // Only one value is copied, so there is at most one signal and no delayer is needed.
    setEquation(other.equation());
    return *this;
}

QString TextLineEditorEquationState::equation() const
{
    return toQString(m_equation);
}

void TextLineEditorEquationState::setEquation(const QString& equation)
{
    // Exact code units: an equation typed in another normalisation form is a change.
    if (this->equation() == equation)
        return;
    // Stored before the signal goes out, so a listener that asks for the equation gets the new
    // one.
    m_equation = toUniString(equation);
    changedSignal().emit();
}

} // namespace JXV::worksheet::model

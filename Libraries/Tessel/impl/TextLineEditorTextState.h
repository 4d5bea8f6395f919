/*
 * Declares an editor state made of a text and a position, each bound to its serialized name by a
 * property. Both assignment operators lead to the setters, so the copied values are announced as
 * changes of this object.
 */
#pragma once

#include <Tessel/ITextLineEditorTextState.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>

#include <Lexica/UniString.h>

#include <string>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT TextLineEditorTextState : public serialization::PropertyValue<ITextLineEditorTextState>
{
public:
    static const std::string s_objectTypeID;

    // An empty text at position 0.
    TextLineEditorTextState();
    // As the assignment from the interface: the state keeps its identity and its signal.
    TextLineEditorTextState& operator=(const TextLineEditorTextState& other)
    {
        // The cast leads to the overload for the interface; without it the call would recurse
        // without end.
        return *this = static_cast<const ITextLineEditorTextState&>(other);
    }
    ~TextLineEditorTextState() override;

    const std::string& objectTypeID() const override;

    QString contentText() const override;
    TextLineEditorTextState& operator=(const ITextLineEditorTextState& other) override;
    QString text() const override;
    void setText(const QString& text) override;
    int posInLine() const override;
    // Takes the position as given, without comparing it with the length of the text.
    void setPosInLine(int posInLine) override;

private:
    // Declared ahead of its property, which keeps a reference to it.
    UniString m_text;
    FieldProperty<UniString> m_textProperty{this, "text", m_text};
    int m_posInLine = 0;
    FieldProperty<int> m_posInLineProperty{this, "posInLine", m_posInLine};
};

} // namespace JXV::worksheet::model

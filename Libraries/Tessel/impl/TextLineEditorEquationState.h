/*
 * Declares an editor state that consists of one equation, serialized under the name "equation".
 * Both assignment operators lead to the setter, which is where a change is detected and announced.
 */
#pragma once

#include <Tessel/ITextLineEditorEquationState.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>

#include <Lexica/UniString.h>

#include <string>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT TextLineEditorEquationState : public serialization::PropertyValue<ITextLineEditorEquationState>
{
public:
    static const std::string s_objectTypeID;

    // An empty equation.
    TextLineEditorEquationState();
    // As the assignment from the interface: the state keeps its identity and its signal.
    TextLineEditorEquationState& operator=(const TextLineEditorEquationState& other)
    {
        // Without the cast this operator would pick itself again and never return.
        return *this = static_cast<const ITextLineEditorEquationState&>(other);
    }
    ~TextLineEditorEquationState() override;

    const std::string& objectTypeID() const override;

    // The same string as equation(), offered under the name that is common to editor states.
    QString contentText() const override;
    TextLineEditorEquationState& operator=(const ITextLineEditorEquationState& other) override;
    QString equation() const override;
    void setEquation(const QString& equation) override;

private:
    // Comes before the property that refers to it.
    UniString m_equation;
    FieldProperty<UniString> m_equationProperty{this, "equation", m_equation};
};

} // namespace JXV::worksheet::model

// ITextLineEditorEquationState, the source text of an equation.
#pragma once

#include <Tessel/ITextLineEditorState.h>

namespace JXV::worksheet::model {

// The source text of an equation. The setter compares exact UTF-16; equality compares through the
// collator.
class ITextLineEditorEquationState : public virtual ITextLineEditorState
{
public:
    ~ITextLineEditorEquationState() override = default;

    virtual ITextLineEditorEquationState& operator=(const ITextLineEditorEquationState& other) = 0;
    virtual QString equation() const = 0;
    virtual void setEquation(const QString& equation) = 0;

protected:
    ITextLineEditorEquationState() = default;
    ITextLineEditorEquationState(const ITextLineEditorEquationState&) = default;
};

} // namespace JXV::worksheet::model

// ITextLineEditorTextState, a plain text and a position in the line.
#pragma once

#include <Tessel/ITextLineEditorState.h>

namespace JXV::worksheet::model {

// A plain text and a position in the line. The setters compare exact UTF-16; equality compares the
// texts through the collator, so canonically equivalent texts are equal.
class ITextLineEditorTextState : public virtual ITextLineEditorState
{
public:
    ~ITextLineEditorTextState() override = default;

    // Copies text and position through the setters: at most one change signal.
    virtual ITextLineEditorTextState& operator=(const ITextLineEditorTextState& other) = 0;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual int posInLine() const = 0;
    virtual void setPosInLine(int posInLine) = 0;

protected:
    ITextLineEditorTextState() = default;
    ITextLineEditorTextState(const ITextLineEditorTextState&) = default;
};

} // namespace JXV::worksheet::model

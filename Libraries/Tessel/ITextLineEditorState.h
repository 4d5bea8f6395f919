// ITextLineEditorState, what a text line currently holds, as a text or as an equation.
#pragma once

#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

#include <QString>

namespace JXV::worksheet::model {

// What a text line currently holds, as a text or as an equation; its content is the line's
// solution. States of different kinds never compare equal.
class ITextLineEditorState : public virtual serialization::ISerializationObject,
                             public virtual IChangedSignaler,
                             public serialization::PropertyEquality<ITextLineEditorState>
{
public:
    ~ITextLineEditorState() override = default;

    // The text of a text state, the equation of an equation state.
    virtual QString contentText() const = 0;

protected:
    ITextLineEditorState() = default;
    ITextLineEditorState(const ITextLineEditorState&) = default;
};

} // namespace JXV::worksheet::model

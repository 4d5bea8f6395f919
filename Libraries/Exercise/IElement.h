// IElement, a value cell of an exercise: the value shown, the correct value and known wrong answers.
#pragma once

#include <Exercise/ExerciseExport.h>

#include <Serialization/ISerializationObject.h>

#include <memory>

namespace JXV::exercise {

// A value cell of an exercise: the value shown to the pupil, the correct value the pupil has to
// find and known wrong answers, each of which may be absent. A cell with a value is given, one with
// only a correct value is a solution, one with neither is empty.
class JXV_EXERCISE_EXPORT IElement : public virtual serialization::ISerializationObject
{
public:
    ~IElement() override = default;

    // Takes over value, correct value and incorrect values of a cell of the same class; a cell of
    // another class changes nothing.
    virtual IElement& operator=(const IElement& other) = 0;
    virtual std::shared_ptr<IElement> cloneElement() const = 0;
    // Same class and equal content; never throws.
    virtual bool operator==(const IElement& other) const = 0;
    virtual bool operator!=(const IElement& other) const = 0;
    // The values (else the correct values) are equal; throws when this cell or the other is empty.
    virtual bool equalsValue(const IElement& other) const = 0;
    // Both given, or both without a value and alike in having a correct value (a cell holding value
    // and correct value counts as given).
    virtual bool equalsVisibility(const IElement& other) const = 0;
    // Removes everything; tells whether anything was there.
    virtual bool reset() = 0;
    virtual void resetCorrectValue() = 0;
    // The list of incorrect values becomes absent, not empty.
    virtual void resetIncorrectValues() = 0;
    virtual bool isSolution() const = 0;

protected:
    IElement() = default;
    IElement(const IElement&) = default;
};

} // namespace JXV::exercise

// ISingleNumberOperationsExercise, one task of a number-operations set, a op b = c with a remainder.
#pragma once

#include <Drillforge/IExercise.h>
#include <Drillforge/NumberOperations/NumberOperationsExerciseConfig.h>

#include <Exercise/IElement.h>
#include <Exercise/SingleExerciseResult.h>

#include <memory>

namespace JXV::exercise {

// One task of a number-operations set, a op b = c with an optional remainder: cell 0 the left
// operand, 1 the sign, 2 the right operand, 3 the result, 4 the remainder. Each number is given or
// a solution the pupil finds (visibility 0 or 4 in a SingleExerciseResult). A task is an exercise
// and a cell at once, so its set keeps its tasks in its own cell list; it never holds a
// configuration. A cell of another class where a number or the sign belongs throws BaseException.
class ISingleNumberOperationsExercise : public virtual IExercise, public virtual IElement
{
public:
    ~ISingleNumberOperationsExercise() override = default;

    virtual std::shared_ptr<ISingleNumberOperationsExercise> clone() const = 0;
    // Always null for a task.
    virtual std::shared_ptr<const NumberOperationsExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<NumberOperationsExerciseConfig> actualConfig() = 0;

    // Fewer than four cells throw "SingleNumberOperationsExercise not initialized".
    virtual DataStructures::SingleExerciseResult exerciseResult() const = 0;
    // Writes each number before its visibility; a visibility other than 0 and 4 throws and leaves
    // the cells handled so far changed.
    virtual void setExerciseResult(DataStructures::SingleExerciseResult result) = 0;

    virtual bool isLeftOperandMarkedAsSolution() const = 0;
    virtual bool isRightOperandMarkedAsSolution() const = 0;
    virtual bool isResultMarkedAsSolution() const = 0;
    // std::out_of_range on a task without remainder.
    virtual bool isRemainderMarkedAsSolution() const = 0;
    virtual bool isDivisionWithRemainder() const = 0;
    // True makes the number a solution, false makes it given; the number stays.
    virtual void markLeftOperandAsSolution(bool asSolution) = 0;
    virtual void markRightOperandAsSolution(bool asSolution) = 0;
    virtual void markResultAsSolution(bool asSolution) = 0;
    virtual void markRemainderAsSolution(bool asSolution) = 0;
    // Every number, the remainder included; never the sign.
    virtual void markAllNumbersAsSolution(bool asSolution) = 0;
    // The left operands' numbers differ (a given 7 and a solution 7 do not); a null other differs.
    virtual bool leftOperandDiffersFrom(std::shared_ptr<const ISingleNumberOperationsExercise> other) const = 0;

    // Property by property, as every serializable object.
    using IElement::operator==;
    using IElement::operator!=;
    virtual bool operator==(const serialization::ISerializationObject& other) const = 0;
    virtual bool operator!=(const serialization::ISerializationObject& other) const = 0;
};

} // namespace JXV::exercise

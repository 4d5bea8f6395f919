// ISingleNumberComparisonExercise, one comparison task of a left and a right number.
#pragma once

#include <Drillforge/IExercise.h>
#include <Drillforge/NumberComparison/NumberComparisonExerciseConfig.h>

#include <Exercise/IElement.h>

#include <memory>

namespace JXV::exercise {

// One comparison task: a left and a right number (two int cells) between which the pupil writes
// <, = or >, or, when a number is hidden, the missing number. A task is an exercise and a cell at
// once, so a comparison exercise keeps its tasks in its own cell list. It never holds a
// configuration. The number operations throw BaseException when a cell is missing or of another
// kind.
class ISingleNumberComparisonExercise : public virtual IExercise, public virtual IElement
{
public:
    ~ISingleNumberComparisonExercise() override = default;

    virtual std::shared_ptr<ISingleNumberComparisonExercise> clone() const = 0;
    virtual std::shared_ptr<const NumberComparisonExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<NumberComparisonExerciseConfig> actualConfig() = 0;

    // The shown value of a given cell, the correct value of a solution cell.
    virtual void setLeftValue(int value) = 0;
    // The cell's number: its shown value, else its correct value.
    virtual int getLeftValue() const = 0;
    // True makes the cell a solution, false makes it given.
    virtual void setLeftAsSolution(bool solution) = 0;
    virtual bool isLeftSolution() const = 0;
    virtual void setRightValue(int value) = 0;
    virtual int getRightValue() const = 0;
    virtual void setRightAsSolution(bool solution) = 0;
    virtual bool isRightSolution() const = 0;
    // 0 when left < right, 1 when equal, 2 when left > right.
    virtual int getOperator() const = 0;
    // Both numbers given: the relation is to be found.
    virtual bool isOperatorSolution() const = 0;
    // A number is to be found: the relation is printed.
    virtual bool isOperatorFixedValue() const = 0;

    virtual bool operator==(const ISingleNumberComparisonExercise& other) const = 0;
    virtual bool operator!=(const ISingleNumberComparisonExercise& other) const = 0;
};

} // namespace JXV::exercise

// ISingleWrittenMethodsExercise, one written calculation: its input values in order.
#pragma once

#include <Drillforge/IExercise.h>
#include <Drillforge/WrittenMethods/WrittenMethodsExerciseConfig.h>

#include <Exercise/IElement.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace JXV::exercise {

// One written calculation: its input values in order (summands; minuend and subtrahends; two
// factors; dividend and divisor), one number cell each. How many there are, and the operation,
// come from the configuration the task shares with its exercise. A task is an exercise and a cell
// at once, so the written exercise keeps its tasks in its own cell list.
class ISingleWrittenMethodsExercise : public virtual IExercise, public virtual IElement
{
public:
    ~ISingleWrittenMethodsExercise() override = default;

    // A task on config (shared, not copied) with copies of this task's cells.
    virtual std::shared_ptr<ISingleWrittenMethodsExercise> clone(std::shared_ptr<WrittenMethodsExerciseConfig> config) const = 0;
    virtual std::shared_ptr<const WrittenMethodsExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<WrittenMethodsExerciseConfig> actualConfig() = 0;
    // The value (else the correct value) of input value index; BaseException "Number index out of
    // range" at or past the configured count.
    virtual int inputValue(std::size_t index) const = 0;
    virtual std::vector<int> inputValues() const = 0;
    virtual void setInputValue(std::size_t index, int value) = 0;
    // BaseException "Wrong number of values" unless there are as many values as configured.
    virtual void setInputValues(std::vector<int> values) = 0;
    virtual bool isExerciseEmpty() const = 0;
    // Gives the task the configured number of cells, all 0, unless it has that many already.
    virtual void initialize() = 0;
};

} // namespace JXV::exercise

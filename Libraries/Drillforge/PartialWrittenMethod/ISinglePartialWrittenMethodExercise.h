// ISinglePartialWrittenMethodExercise, one partial written-method task of two operands.
#pragma once

#include <Drillforge/IExercise.h>
#include <Drillforge/PartialWrittenMethod/PartialWrittenMethodExerciseConfig.h>

#include <Exercise/IElement.h>

#include <memory>

namespace JXV::exercise {

// One partial written-method task: a left and a right operand (two number cells); the operation is
// the exercise's setting. A task is an exercise and a cell at once, so the exercise keeps its tasks
// in its own cell list. It normally holds no configuration. The operand operations throw a
// BaseException for a cell of another kind and std::out_of_range for a missing one.
class ISinglePartialWrittenMethodExercise : public virtual IExercise, public virtual IElement
{
public:
    ~ISinglePartialWrittenMethodExercise() override = default;

    // Copies of both operand cells, without configuration.
    virtual std::shared_ptr<ISinglePartialWrittenMethodExercise> clone() const = 0;
    virtual std::shared_ptr<const PartialWrittenMethodExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<PartialWrittenMethodExerciseConfig> actualConfig() = 0;
    // The value, else the correct value.
    virtual int getLeftValue() const = 0;
    virtual void setLeftValue(int value) = 0;
    virtual int getRightValue() const = 0;
    virtual void setRightValue(int value) = 0;
};

} // namespace JXV::exercise

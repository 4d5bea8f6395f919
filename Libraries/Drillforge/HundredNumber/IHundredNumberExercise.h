// IHundredNumberExercise, a hundred-number board: one number cell per position, addressed by position.
#pragma once

#include <Drillforge/HundredNumber/HundredNumberExerciseConfig.h>
#include <Drillforge/IExercise.h>

#include <cstddef>
#include <memory>

namespace JXV::exercise {

// A hundred-number board: one number cell per position that the configuration's index mapper gives
// a cell, addressed by position (row * gridWidth + column). A position without a cell, past the
// mapper or naming no existing cell fails with "Number index invalid".
class IHundredNumberExercise : public virtual IExercise
{
public:
    ~IHundredNumberExercise() override = default;

    // An independent copy: its own configuration and cells.
    virtual std::shared_ptr<IHundredNumberExercise> clone() const = 0;
    virtual std::shared_ptr<const HundredNumberExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<HundredNumberExerciseConfig> actualConfig() = 0;

    // The number of the position's cell: shown, else its solution.
    virtual int numberValue(std::size_t position) const = 0;
    virtual bool isSolution(std::size_t position) const = 0;
    virtual void setNumberValue(std::size_t position, int value) = 0;
    // true hides the cell's number as the solution to find, false shows it.
    virtual void markNumberAsSolution(std::size_t position, bool solution) = 0;
    virtual void markAllNumbersAsSolution(bool solution) = 0;
    // One cell showing 0 per position with a cell.
    virtual void initializeZeros() = 0;
};

} // namespace JXV::exercise

// IArithmeticTableExercise, an operation table of X values, Y values and their results.
#pragma once

#include <Drillforge/ArithmeticTable/ArithmeticTableExerciseConfig.h>
#include <Drillforge/IExercise.h>

#include <memory>
#include <vector>

namespace JXV::exercise {

// An operation table: nx X values (positions 0 .. nx-1), ny Y values (nx .. nx+ny-1), then the
// inner cells row by row, the cell of X index x and Y index y at inner index y*nx + x. Positions are
// computed from the configuration at every call.
class IArithmeticTableExercise : public virtual IExercise
{
public:
    ~IArithmeticTableExercise() override = default;

    // An independent copy: its own configuration and cells.
    virtual std::shared_ptr<IArithmeticTableExercise> clone() const = 0;
    virtual std::shared_ptr<const ArithmeticTableExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<ArithmeticTableExerciseConfig> actualConfig() = 0;

    virtual std::vector<int> allValuesX() const = 0;
    virtual std::vector<int> allValuesY() const = 0;
    virtual std::vector<int> allValuesInner() const = 0;
    virtual std::vector<bool> isSolutionX() const = 0;
    virtual std::vector<bool> isSolutionY() const = 0;
    virtual std::vector<bool> isSolutionInner() const = 0;
    // Each needs exactly as many entries as the axis has values, else "Wrong number of values"
    // before any cell changes.
    virtual void setNumberValuesX(std::vector<int> values) = 0;
    virtual void setNumberValuesY(std::vector<int> values) = 0;
    virtual void setNumberValuesInner(std::vector<int> values) = 0;
    // true hides a cell's number as the solution to find, false shows it.
    virtual void markNumbersAsSolutionX(std::vector<bool> flags) = 0;
    virtual void markNumbersAsSolutionY(std::vector<bool> flags) = 0;
    virtual void markNumbersAsSolutionInner(std::vector<bool> flags) = 0;

    virtual ArithmeticTableExerciseConfig::Conflicts lastRuntimeConflicts() const = 0;
    virtual void setLastRuntimeConflicts(ArithmeticTableExerciseConfig::Conflicts conflicts) = 0;

    // New cells for the configured sizes, each showing 0.
    virtual void initializeZeros() = 0;
    // Every cell's number becomes 0; solutions stay solutions.
    virtual void setAllValuesZero() = 0;
};

} // namespace JXV::exercise

// IWrittenMethodsExercise, a written-calculation exercise: its tasks, configuration and two warnings.
#pragma once

#include <Drillforge/IExercise.h>
#include <Drillforge/WrittenMethods/ISingleWrittenMethodsExercise.h>
#include <Drillforge/WrittenMethods/WrittenMethodsExerciseConfig.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace JXV::exercise {

// A written-calculation exercise: its tasks (the exercise's cells), the configuration it shares
// with them, and two warnings that the last generation could not honour the first-value or the
// following-values formula.
class IWrittenMethodsExercise : public virtual IExercise
{
public:
    ~IWrittenMethodsExercise() override = default;

    // A deep copy: the copy's tasks share the copy's own configuration.
    virtual std::shared_ptr<IWrittenMethodsExercise> clone() const = 0;
    virtual std::shared_ptr<const WrittenMethodsExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<WrittenMethodsExerciseConfig> actualConfig() = 0;
    // Empty when the cell is no task; an index past the end throws std::out_of_range.
    virtual std::shared_ptr<const ISingleWrittenMethodsExercise> getSingleExerciseElement(std::size_t index) const = 0;
    virtual std::shared_ptr<ISingleWrittenMethodsExercise> getSingleExerciseElement(std::size_t index) = 0;
    virtual void setExerciseElements(const std::vector<std::shared_ptr<ISingleWrittenMethodsExercise>>& tasks) = 0;
    virtual bool formulaNotPossibleFirstValue() const = 0;
    virtual void setFormulaNotPossibleFirstValue(bool notPossible) = 0;
    virtual bool formulaNotPossibleFollowingValues() const = 0;
    virtual void setFormulaNotPossibleFollowingValues(bool notPossible) = 0;
    virtual bool operator==(const IWrittenMethodsExercise& other) const = 0;
    virtual bool operator!=(const IWrittenMethodsExercise& other) const = 0;
    // As many tasks as configured (all new when the count differs), each with the configured
    // number of cells.
    virtual void ensureElements() = 0;
};

} // namespace JXV::exercise

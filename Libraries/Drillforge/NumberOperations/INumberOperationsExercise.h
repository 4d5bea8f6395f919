// INumberOperationsExercise, a number-operations set: one task per layout position.
#pragma once

#include <Drillforge/IExercise.h>
#include <Drillforge/NumberOperations/ISingleNumberOperationsExercise.h>
#include <Drillforge/NumberOperations/NumberOperationsExerciseConfig.h>

#include <cstddef>
#include <memory>

namespace JXV::exercise {

// A number-operations set: one task per layout position, in linear-index order (column by column,
// block by block, row by row), and two flags the generator leaves on it.
class INumberOperationsExercise : public virtual IExercise
{
public:
    ~INumberOperationsExercise() override = default;

    // A deep copy: configuration, embedded configurations and tasks are new objects.
    virtual std::shared_ptr<INumberOperationsExercise> clone() const = 0;
    virtual std::shared_ptr<const NumberOperationsExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<NumberOperationsExerciseConfig> actualConfig() = 0;

    // The task at index; null when that cell is no task, std::out_of_range past the end.
    virtual std::shared_ptr<const ISingleNumberOperationsExercise> getSingleExerciseElement(std::size_t index) const = 0;
    virtual std::shared_ptr<ISingleNumberOperationsExercise> getSingleExerciseElement(std::size_t index) = 0;

    virtual bool valueComputationValid() const = 0;
    virtual void setValueComputationValid(bool valid) = 0;
    virtual bool graphBasedConfigHadConflicts() const = 0;
    virtual void setGraphBasedConfigHadConflicts(bool hadConflicts) = 0;
};

} // namespace JXV::exercise

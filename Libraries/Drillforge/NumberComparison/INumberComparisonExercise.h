// INumberComparisonExercise, a list of comparison tasks and whether the wanted spread was reached.
#pragma once

#include <Drillforge/IExercise.h>
#include <Drillforge/NumberComparison/ISingleNumberComparisonExercise.h>
#include <Drillforge/NumberComparison/NumberComparisonExerciseConfig.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace JXV::exercise {

// A list of comparison tasks, the exercise's cells, and whether the last generation reached the
// wanted spread of comparisons.
class INumberComparisonExercise : public virtual IExercise
{
public:
    ~INumberComparisonExercise() override = default;

    virtual std::shared_ptr<INumberComparisonExercise> clone() const = 0;
    virtual std::shared_ptr<const NumberComparisonExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<NumberComparisonExerciseConfig> actualConfig() = 0;
    // One entry per cell; empty where a cell is no task.
    virtual std::vector<std::shared_ptr<const ISingleNumberComparisonExercise>> constComparisonElements() const = 0;
    virtual std::vector<std::shared_ptr<ISingleNumberComparisonExercise>> comparisonElements() = 0;
    // Empty when the cell is no task; an index past the end throws std::out_of_range.
    virtual std::shared_ptr<const ISingleNumberComparisonExercise> getComparisonElement(std::size_t index) const = 0;
    virtual std::shared_ptr<ISingleNumberComparisonExercise> getComparisonElement(std::size_t index) = 0;
    // Takes the tasks themselves, in order.
    virtual void setComparisonElements(const std::vector<std::shared_ptr<ISingleNumberComparisonExercise>>& tasks) = 0;
    // Two tasks hold the same (left, right) pair; throws BaseException naming a cell that is no task.
    virtual bool hasDuplicates() const = 0;
    virtual bool hasIdealDistribution() const = 0;
    virtual void setHasIdealDistribution(bool ideal) = 0;
    virtual bool operator==(const INumberComparisonExercise& other) const = 0;
    virtual bool operator!=(const INumberComparisonExercise& other) const = 0;
    // Makes the number of tasks match the configured count (new default tasks when it differs).
    virtual void ensureElements() = 0;
};

} // namespace JXV::exercise

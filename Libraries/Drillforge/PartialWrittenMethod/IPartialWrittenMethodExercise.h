// IPartialWrittenMethodExercise, the tasks of a partial written method and its configuration.
#pragma once

#include <Drillforge/IExercise.h>
#include <Drillforge/PartialWrittenMethod/ISinglePartialWrittenMethodExercise.h>
#include <Drillforge/PartialWrittenMethod/PartialWrittenMethodExerciseConfig.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace JXV::exercise {

// The tasks of a partial written method (the exercise's cells) and its configuration.
class IPartialWrittenMethodExercise : public virtual IExercise
{
public:
    ~IPartialWrittenMethodExercise() override = default;

    // A deep copy on a copy of the configuration.
    virtual std::shared_ptr<IPartialWrittenMethodExercise> clone() const = 0;
    virtual std::shared_ptr<const PartialWrittenMethodExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<PartialWrittenMethodExerciseConfig> actualConfig() = 0;
    // Empty when the cell is no task; an index past the end throws std::out_of_range.
    virtual std::shared_ptr<const ISinglePartialWrittenMethodExercise> getSingleExerciseElement(std::size_t index) const = 0;
    virtual std::shared_ptr<ISinglePartialWrittenMethodExercise> getSingleExerciseElement(std::size_t index) = 0;
    virtual void setExerciseElements(const std::vector<std::shared_ptr<ISinglePartialWrittenMethodExercise>>& tasks) = 0;
    virtual bool operator==(const IPartialWrittenMethodExercise& other) const = 0;
    virtual bool operator!=(const IPartialWrittenMethodExercise& other) const = 0;
    // As many tasks as configured; all new (0 and 0) when the count differs.
    virtual void ensureElements() = 0;
};

} // namespace JXV::exercise

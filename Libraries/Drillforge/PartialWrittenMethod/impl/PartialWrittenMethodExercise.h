#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/PartialWrittenMethod/IPartialWrittenMethodExercise.h>

#include <cstdint>

namespace JXV::exercise {

// The partial written-method tasks as the exercise's cells; the tasks carry no configuration.
class JXV_DRILLFORGE_EXPORT PartialWrittenMethodExercise
    : public AbstractExercise<IPartialWrittenMethodExercise, PartialWrittenMethodExerciseConfig, ConfigKey::Conf>
{
public:
    // The most tasks an exercise is made with; a larger stored count is never allocated.
    static constexpr std::uint64_t kMaxExercises = 1000;

    // For the serialization factory: no configuration and no task until they are read.
    PartialWrittenMethodExercise();
    // As many tasks (0 and 0) as configured; a BaseException for more than kMaxExercises.
    explicit PartialWrittenMethodExercise(std::shared_ptr<PartialWrittenMethodExerciseConfig> config);
    ~PartialWrittenMethodExercise() override;

    using AbstractExercise::actualConfig;

    // Never depends on the configured count.
    std::shared_ptr<IPartialWrittenMethodExercise> clone() const override;
    std::shared_ptr<const ISinglePartialWrittenMethodExercise> getSingleExerciseElement(std::size_t index) const override;
    std::shared_ptr<ISinglePartialWrittenMethodExercise> getSingleExerciseElement(std::size_t index) override;
    void setExerciseElements(const std::vector<std::shared_ptr<ISinglePartialWrittenMethodExercise>>& tasks) override;
    bool operator==(const IPartialWrittenMethodExercise& other) const override;
    bool operator!=(const IPartialWrittenMethodExercise& other) const override { return !(*this == other); }
    using AbstractExercise::operator==;
    using AbstractExercise::operator!=;
    // Throws a BaseException without a configuration or for more than kMaxExercises tasks, before
    // anything changes.
    void ensureElements() override;

    // The task at index; a BaseException when the cell there is no task of this kind.
    std::shared_ptr<const ISinglePartialWrittenMethodExercise> checkedTask(std::size_t index) const;
    std::shared_ptr<ISinglePartialWrittenMethodExercise> checkedTask(std::size_t index);

private:
    struct WithoutTasks
    {
    };
    PartialWrittenMethodExercise(std::shared_ptr<PartialWrittenMethodExerciseConfig> config, WithoutTasks);
};

} // namespace JXV::exercise

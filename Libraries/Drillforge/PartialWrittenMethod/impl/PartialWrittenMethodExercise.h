#pragma once

#include <Drillforge/AbstractTaskListExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/PartialWrittenMethod/IPartialWrittenMethodExercise.h>

#include <cstdint>

namespace JXV::exercise {

// The partial written-method tasks as the exercise's cells; the tasks carry no configuration.
class JXV_DRILLFORGE_EXPORT PartialWrittenMethodExercise
    : public AbstractTaskListExercise<PartialWrittenMethodExercise, IPartialWrittenMethodExercise,
                                      PartialWrittenMethodExerciseConfig, ISinglePartialWrittenMethodExercise>
{
public:
    static constexpr const char* s_kindName = "PartialWrittenMethodExercise";
    // The most tasks an exercise is made with; a larger stored count is never allocated.
    static constexpr std::uint64_t kMaxExercises = 1000;

    // For the serialization factory: no configuration and no task until they are read.
    PartialWrittenMethodExercise();
    // As many tasks (0 and 0) as configured; a BaseException for more than kMaxExercises.
    explicit PartialWrittenMethodExercise(std::shared_ptr<PartialWrittenMethodExerciseConfig> config);
    ~PartialWrittenMethodExercise() override;

    using AbstractTaskListExercise::actualConfig;

    // Never depends on the configured count.
    std::shared_ptr<IPartialWrittenMethodExercise> clone() const override;
    // Throws a BaseException without a configuration or for more than kMaxExercises tasks, before
    // anything changes.
    void ensureElements() override;

private:
    struct WithoutTasks
    {
    };
    PartialWrittenMethodExercise(std::shared_ptr<PartialWrittenMethodExerciseConfig> config, WithoutTasks);
};

} // namespace JXV::exercise

// TimeDrillforge, the clock times' generator.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/Time/ITimeExercise.h>
#include <Drillforge/Time/TimeExercise.h>
#include <Drillforge/Time/TimeExerciseConfig.h>
#include <Drillforge/TypedDrillforge.h>

#include <memory>

namespace JXV::generator {

// Fills clock times: draws an hour (a night hour 23, 0 to 5 one time in five, else 6 to 22) and a
// minute of the configured restriction, and marks the parts the pupil has to find by the scheme.
// Holds no state.
class JXV_DRILLFORGE_EXPORT TimeDrillforge
    : public TypedDrillforge<exercise::TimeExerciseConfig, exercise::TimeExercise, exercise::ITimeExercise>
{
public:
    using Config = exercise::TimeExerciseConfig;
    using IKindExercise = exercise::ITimeExercise;

    // An exercise for the new configuration that keeps what it can: the time when only the scheme
    // or the labels changed, the marks when only the restriction did; empty when anything fails.
    std::shared_ptr<IKindExercise> generateAdjustedExercise(const Config& config,
                                                            const IKindExercise& exercise) const override;
    // False when a scheme needing two labels is set with one label.
    bool validateConfiguration(const Config& config) const override;
    // Corrects the exercise's own configuration, then draws and marks; false when the marks leave
    // nothing to find or nothing given (a scheme outside the table). The exercise's failures pass.
    bool execute(const std::shared_ptr<IKindExercise>& exercise) const override;
    // False also for a clock of more or fewer than six cells.
    bool validateValues(const IKindExercise& exercise) const override;
    // At least one part given and at least one to be found.
    bool validateVisibility(const IKindExercise& exercise) const override;

    // With one label a scheme of 2 or more (as an unsigned number) becomes ReadClock; true then.
    bool ensureValidConfiguration(Config& config) const;
    void computeValues(IKindExercise& exercise) const;
    void computeVisibility(IKindExercise& exercise) const;
};

} // namespace JXV::generator

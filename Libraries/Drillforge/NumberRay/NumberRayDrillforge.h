#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/NumberRay/INumberRayExercise.h>
#include <Drillforge/NumberRay/NumberRayExercise.h>
#include <Drillforge/NumberRay/NumberRayExerciseConfig.h>
#include <Drillforge/TypedDrillforge.h>

#include <memory>

namespace JXV::generator {

// Fills a number ray: chooses its marks and start within the number space, draws distinct box
// numbers on the ray in ascending order and gives the pupil two boxes close enough to work out the
// others. The chosen ray is written into the exercise's own configuration. Stateless.
class JXV_DRILLFORGE_EXPORT NumberRayDrillforge
    : public TypedDrillforge<exercise::NumberRayExerciseConfig, exercise::NumberRayExercise,
                             exercise::INumberRayExercise>
{
public:
    using Config = exercise::NumberRayExerciseConfig;
    using Exercise = exercise::INumberRayExercise;

    // How often the two given boxes are drawn before the visibility gives up.
    static constexpr int kVisibilityAttempts = 249;
    // The longest ray, in marks.
    static constexpr int kMaxMarks = 101;

    NumberRayDrillforge() = default;
    ~NumberRayDrillforge() override = default;

    // The exercise's clone when the corrected configuration equals its own, else a regenerated one;
    // empty when anything throws.
    std::shared_ptr<Exercise> generateAdjustedExercise(const Config& config, const Exercise& exercise) const override;
    // The step suits the number space's band; a step of 0 or less never does.
    bool validateConfiguration(const Config& config) const override;
    // False also for a ray that breaks its own rules (a number space below 5 holds no four boxes).
    bool execute(const std::shared_ptr<Exercise>& exercise) const override;
    bool validateValues(const Exercise& exercise) const override;
    bool validateVisibility(const Exercise& exercise) const override;

    // Sets the largest valid step of the band when the configuration is invalid (the step is kept
    // from 10000 on); true when it was invalid.
    bool ensureValidConfiguration(Config& config) const;
    // The ray and its boxes, every box to be found; false for a (space, step) pair without a rule or
    // a number space below 3, leaving the exercise unchanged.
    bool computeValues(Exercise& exercise) const;
    // Gives two boxes at most getValidDistance apart; false after kVisibilityAttempts failed draws.
    bool computeVisibility(Exercise& exercise) const;
    // The largest distance allowed between the two given numbers.
    int getValidDistance(const Exercise& exercise) const;
};

} // namespace JXV::generator

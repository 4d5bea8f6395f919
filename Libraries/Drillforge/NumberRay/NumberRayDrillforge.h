// NumberRayDrillforge, the number rays' generator.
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
    // The smallest number space whose ray holds the four boxes a ray needs.
    static constexpr int kSmallestNumberSpace = 5;

    NumberRayDrillforge() = default;
    ~NumberRayDrillforge() override = default;

    // The exercise's clone when the corrected configuration equals its own, else a regenerated one;
    // empty when anything throws.
    std::shared_ptr<Exercise> generateAdjustedExercise(const Config& config, const Exercise& exercise) const override;
    // True exactly when a ray can be made: the step suits the number space's band, has marks (1, 10,
    // 100 or 1000) and the number space is at least kSmallestNumberSpace.
    bool validateConfiguration(const Config& config) const override;
    // False also for a ray that breaks its own rules (a number space below 5 holds no four boxes).
    bool execute(const std::shared_ptr<Exercise>& exercise) const override;
    bool validateValues(const Exercise& exercise) const override;
    bool validateVisibility(const Exercise& exercise) const override;

    // Sets the largest valid step of the band when the step does not suit it (the step is kept from
    // 10000 on); true when the configuration was invalid, also when nothing could be corrected.
    bool ensureValidConfiguration(Config& config) const;
    // The ray and its boxes, every box to be found; false for a (space, step) pair without a rule or
    // a number space below 3, leaving the exercise unchanged.
    bool computeValues(Exercise& exercise) const;
    // Gives two boxes at most getValidDistance apart; false after kVisibilityAttempts failed draws.
    bool computeVisibility(Exercise& exercise) const;
    // The largest distance allowed between the two given numbers.
    int getValidDistance(const Exercise& exercise) const;

private:
    // The band's rule alone: at most 99 step 1, up to 999 step 10, up to 9999 step 100, then 1000.
    static bool stepSuitsSpace(const Config& config);
};

} // namespace JXV::generator

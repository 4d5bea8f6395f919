// GeoboardDrillforge, which builds a geoboard exercise from the teacher's bands.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/DrillforgeTraits.h>
#include <Drillforge/Geoboard/GeoboardExercise.h>
#include <Drillforge/Geoboard/GeoboardExerciseConfig.h>
#include <Drillforge/Geoboard/IGeoboardExercise.h>
#include <Drillforge/TypedDrillforge.h>

#include <memory>
#include <vector>

namespace JXV::generator {

// Builds a geoboard exercise from the teacher's bands: mirror and rotation images as solutions, or
// the bands themselves marked by the task type. Nothing is drawn at random; configurations that do
// not fit the board are repaired first. Holds no state.
class JXV_DRILLFORGE_EXPORT GeoboardDrillforge
    : public TypedDrillforge<exercise::GeoboardExerciseConfig, exercise::GeoboardExercise, exercise::IGeoboardExercise>
{
public:
    using Config = exercise::GeoboardExerciseConfig;
    using IExercise = exercise::IGeoboardExercise;

    ~GeoboardDrillforge() override;

    std::vector<exercise::geoboard::ExerciseType> allowedExerciseTypes(const Config& config) const;
    std::vector<exercise::geoboard::MirrorAxis> allowedMirrorAxes(const Config& config) const;
    // Repairs the rotation count, the mirror axis and the task type, in that order; whether anything
    // changed. Listeners are not told.
    bool ensureValidConfiguration(Config& config) const;

    // A copy of the old exercise when the repaired configuration is the old one and the copy keeps
    // the exercise's rules; otherwise regenerated. Empty when anything throws.
    std::shared_ptr<IExercise> generateAdjustedExercise(const Config& config, const IExercise& oldExercise) const override;
    // Nothing to repair, the board has pegs, every source band has knots to show or to find, and the
    // task can be made of them.
    bool validateConfiguration(const Config& config) const override;
    // Repairs the exercise's own configuration and makes the task; false when the task cannot be
    // made or breaks its own rules.
    bool execute(const std::shared_ptr<IExercise>& exercise) const override;
    // False, leaving the bands, when the board has no pegs, a source band has no knots or the task
    // cannot be made.
    bool computeValues(const std::shared_ptr<IExercise>& exercise) const;
    bool validateValues(const IExercise& exercise) const override;
    bool validateVisibility(const IExercise& exercise) const override;
    // The exercise's fixed bands equal to source bands are as many as the set source bands, and
    // every other band is a solution.
    bool checkSourceBandsAreFixedValuesOthersSolutions(const IExercise& exercise) const;
    // Whether the teacher's bands can carry the task; false when they cannot be judged (no board).
    bool validateModelFitsExercise(const IExercise& exercise) const;

private:
    bool modelFitsExercise(const IExercise& exercise) const;
};

} // namespace JXV::generator

namespace JXV::drillforge {

template <>
struct DrillforgeTraits<generator::GeoboardDrillforge> : DefaultDrillforgeTraits<generator::GeoboardDrillforge>
{
};

} // namespace JXV::drillforge

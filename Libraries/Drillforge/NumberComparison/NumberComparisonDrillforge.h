// NumberComparisonDrillforge, the number comparisons' generator.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/NumberComparison/ConstrainedExerciseBucket.h>
#include <Drillforge/NumberComparison/INumberComparisonExercise.h>
#include <Drillforge/NumberComparison/NumberComparisonExerciseConfig.h>
#include <Drillforge/NumberComparison/impl/NumberComparisonExercise.h>
#include <Drillforge/TypedDrillforge.h>

#include <memory>
#include <vector>

namespace JXV::generator {

// Fills number comparisons through a tree of constraint buckets that spreads the pairs over <, >
// and =, over digit counts and over shared leading digits, then shuffles them into tasks. Holds no
// state.
class JXV_DRILLFORGE_EXPORT NumberComparisonDrillforge
    : public TypedDrillforge<exercise::NumberComparisonExerciseConfig, exercise::NumberComparisonExercise,
                             exercise::INumberComparisonExercise>
{
public:
    using Config = exercise::NumberComparisonExerciseConfig;
    using IKindExercise = exercise::INumberComparisonExercise;

    std::shared_ptr<IKindExercise> generateAdjustedExercise(const Config& config,
                                                            const IKindExercise& exercise) const override;
    // A number space of at least 5, at most the most tasks an exercise is made with, two usable
    // formulas, each admitting a value of the number space.
    bool validateConfiguration(const Config& config) const override;
    bool execute(const std::shared_ptr<IKindExercise>& exercise) const override;
    bool validateValues(const IKindExercise& exercise) const override;
    bool validateVisibility(const IKindExercise&) const override { return true; }

    bool isNumberSpaceValid(const Config& config) const;
    bool isFormulaLeftValid(const Config& config) const;
    bool isFormulaRightValid(const Config& config) const;
    bool computeValues(IKindExercise& exercise) const;
    void computeVisibility(IKindExercise&) const {}
    // The tree of one generation; buckets receives the less-than, greater-than, equals-to and
    // no-duplicates buckets, whose outcome is judged.
    std::unique_ptr<RootBucket> createExerciseBuckets(std::shared_ptr<Config> config,
                                                      std::vector<ConstrainedExerciseBucket*>& buckets) const;
    bool hasIdealDistribution(const std::vector<ConstrainedExerciseBucket*>& buckets) const;
    // The root's pairs, shuffled, as tasks with both numbers given.
    std::vector<std::shared_ptr<exercise::ISingleNumberComparisonExercise>> exercises(RootBucket& root) const;
};

// Gives a comparison bucket one child per digit count (weighted by how many numbers of that count
// the formulas admit), each with one child per number of shared leading digits, and, for number
// spaces of two digits and more, a child for pairs of different digit counts.
JXV_DRILLFORGE_EXPORT void fillBucket(std::unique_ptr<ConstrainedExerciseBucket>& bucket,
                                      std::shared_ptr<exercise::NumberComparisonExerciseConfig> config);

} // namespace JXV::generator

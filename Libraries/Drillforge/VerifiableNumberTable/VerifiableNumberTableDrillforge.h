// VerifiableNumberTableDrillforge, the verifiable number tables' generator.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/TypedDrillforge.h>
#include <Drillforge/VerifiableNumberTable/IVerifiableNumberTableExercise.h>
#include <Drillforge/VerifiableNumberTable/VerifiableNumberTableExercise.h>
#include <Drillforge/VerifiableNumberTable/VerifiableNumberTableExerciseConfig.h>

#include <memory>

namespace JXV::generator {

// Fills a verifiable number table: two row and two column factors that keep every number within the
// number space, their products, sums and total, then the cells the scheme shows. Stateless.
class JXV_DRILLFORGE_EXPORT VerifiableNumberTableDrillforge
    : public TypedDrillforge<exercise::VerifiableNumberTableExerciseConfig, exercise::VerifiableNumberTableExercise,
                             exercise::IVerifiableNumberTableExercise>
{
public:
    using Config = exercise::VerifiableNumberTableExerciseConfig;
    using Exercise = exercise::IVerifiableNumberTableExercise;

    // The number spaces a table can be drawn for: below, the factor bound is empty; above, one draw
    // weighs more than a million candidates.
    static constexpr int kMinimumNumberSpace = 9;
    static constexpr int kMaximumNumberSpace = 10000000;
    // An adjusted table never gets a smaller number space than this.
    static constexpr int kAdjustedNumberSpaceFloor = 50;

    // A changed number space below kAdjustedNumberSpaceFloor is raised to it; one above
    // kMaximumNumberSpace gives an empty result.
    std::shared_ptr<Exercise> generateAdjustedExercise(const Config& config, const Exercise& exercise) const override;
    bool validateConfiguration(const Config& config) const override;
    // False for a number space outside the bounds, before any draw, and when the scheme's cells
    // cannot be chosen so that the table is solvable.
    bool execute(const std::shared_ptr<Exercise>& exercise) const override;
    bool validateValues(const Exercise& exercise) const override;
    bool validateVisibility(const Exercise& exercise) const override;

    // Draws the numbers; the pattern of shown cells stays.
    bool computeValues(Exercise& exercise) const;
    // Hides every cell, then shows the scheme's cells; false when the scheme's cells cannot reveal
    // every hidden factor.
    bool computeVisibility(Exercise& exercise) const;
    bool computeVisibilityMixedCells(Exercise& exercise) const;
    void computeVisibilityTossExercise(Exercise& exercise) const;
    // Whether the factors and products follow from the shown cells by the product rules (and the
    // sum rules with useSums). The exercise is not changed.
    bool isExerciseSolvable(const Exercise& exercise, bool useSums) const;
};

} // namespace JXV::generator

// NumberTriangleDrillforge, the number triangles' generator.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/NumberTriangle/INumberTriangleExercise.h>
#include <Drillforge/NumberTriangle/NumberTriangleDataStructures.h>
#include <Drillforge/NumberTriangle/NumberTriangleExercise.h>
#include <Drillforge/NumberTriangle/NumberTriangleExerciseConfig.h>
#include <Drillforge/TypedDrillforge.h>

#include <memory>
#include <vector>

namespace JXV::generator {

// Fills a number triangle for addition or multiplication within the number space, gives the pupil
// the cells of the visibility scheme and checks that a triangle can be solved from its given cells.
// Stateless. Cells that are not integer cells throw BaseException naming their index.
class JXV_DRILLFORGE_EXPORT NumberTriangleDrillforge
    : public TypedDrillforge<exercise::NumberTriangleExerciseConfig, exercise::NumberTriangleExercise,
                             exercise::INumberTriangleExercise>
{
public:
    using Config = exercise::NumberTriangleExerciseConfig;
    using Exercise = exercise::INumberTriangleExercise;
    using NumTriValueIndex = NumberTriangleDataStructures::NumTriValueIndex;

    // How often the inner values are drawn before the triangle keeps what it has.
    static constexpr int kInnerValueAttempts = 20;

    // Redraws what the change touches: both values and visibility regenerate, one of them is redrawn
    // on a clone, nothing changed gives the clone. A clone that breaks the rules is made anew; a
    // refused configuration gives a triangle without cells.
    std::shared_ptr<Exercise> generateAdjustedExercise(const Config& config, const Exercise& exercise) const override;
    // False only for Multiplication with a number space below 20.
    bool validateConfiguration(const Config& config) const override;
    // Corrects the exercise's own configuration, then values and visibility; false for a refused
    // configuration, when no inner values were found, the operation is neither Addition nor
    // Multiplication or the scheme is outside 1 ... 5.
    bool execute(const std::shared_ptr<Exercise>& exercise) const override;
    // Solvable (unless scheme 5), within the number space and its multiple, every outer value right.
    bool validateValues(const Exercise& exercise) const override;
    // The given inner and outer cells match the scheme.
    bool validateVisibility(const Exercise& exercise) const override;

    // Six numbers, keeping which cells are given; false as execute.
    bool computeValues(Exercise& exercise) const;
    // Cells 0 ... 2; false when the draw failed (a middle factor of 0 included).
    bool generateInnerValues(Exercise& exercise) const;
    void computeOuterValues(Exercise& exercise) const;
    void computeVisibility(Exercise& exercise) const;
    void resetVisibility(Exercise& exercise) const;
    void markAsVisiblyValue(std::vector<NumTriValueIndex> indices, Exercise& exercise) const;
    // Solving relation after relation from the given cells reaches every cell (on a clone).
    bool isSolvable(const Exercise& exercise) const;

    // 5 for Addition, 20 otherwise.
    int minimumNumberSpace(const Config& config) const;
    void ensureNumberSpaceValid(Config& config) const;
    // Resets to AnyValues what the number space does not admit.
    void ensureAllowedValuesValid(Config& config) const;
    // The multiple every number must have: only for Addition from a number space of 100; else 1.
    int GetNumberMultipleOf(const Config& config) const;
};

} // namespace JXV::generator

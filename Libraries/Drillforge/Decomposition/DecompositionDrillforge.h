// DecompositionDrillforge, the decompositions' generator.
#pragma once

#include <Drillforge/Decomposition/DecompositionExerciseConfig.h>
#include <Drillforge/Decomposition/IDecompositionExercise.h>
#include <Drillforge/Decomposition/impl/DecompositionExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/DrillforgeTraits.h>
#include <Drillforge/TypedDrillforge.h>

#include <array>
#include <cstdint>
#include <memory>

namespace JXV::generator {

// Three cells that one resolver relates: a op b = c, or, for the decomposition row, the boundary c
// passed on the way from a to b.
struct DecExRelation
{
    DecompositionExerciseDataStructures::DecExValueIndex first;
    DecompositionExerciseDataStructures::DecExValueIndex second;
    DecompositionExerciseDataStructures::DecExValueIndex third;
    bool isDecomposition = false;
};

// Fills decompositions: one term from the active term-generator configuration, the result drawn
// past the next boundary of the overrun level (unless extended), the second operand split at that
// boundary by the resolvers, and the solution cells marked by the visibility scheme. Holds no state.
//
// Five attempts draw from the active limits as they are. Only when all five drew terms the task
// cannot use (a subtraction at the hundreds of 101 meets a first operand above 100 in about one term
// of fifty) do further attempts follow, on terms asked for what the task needs (a first operand above
// the level for a subtraction, a result at or above it for an extended addition), within
// kFurtherDraws node draws: a setting that filled before fills with the same cells, and one the
// rules can fill no longer fails by chance.
class JXV_DRILLFORGE_EXPORT DecompositionDrillforge
    : public TypedDrillforge<exercise::DecompositionExerciseConfig, exercise::DecompositionExercise,
                             exercise::IDecompositionExercise>
{
public:
    using Config = exercise::DecompositionExerciseConfig;
    using IKindExercise = exercise::IDecompositionExercise;

    static constexpr int kAttempts = 5;
    // The further attempts on targeted terms and the node draws they share (some 10 ms).
    static constexpr int kFurtherAttempts = 200;
    static constexpr long kFurtherDraws = 300000;
    static constexpr int kSmallestNumberSpace = 12;
    static constexpr int kLargestNumberSpace = 1000000;

    // Rows 0 ... 3: the whole task, the two partial steps, the boundary.
    static std::array<DecExRelation, 4> relations();
    // The cells a scheme gives (ascending); none for a scheme outside 1 ... 8.
    static std::array<bool, 6> givenCells(Config::VisibilityScheme scheme);

    std::shared_ptr<IKindExercise> generateAdjustedExercise(const Config& config,
                                                            const IKindExercise& exercise) const override;
    // False for settings that need repair, that make no exercise (an operation other than addition
    // and subtraction, an inactive term configuration, a scheme outside 1 ... 8) and for term limits
    // that leave no term the task can use (digit formulas, minima and overrun states no term meets
    // while crossing the boundary as the task needs); a search too large to end soon accepts.
    bool validateConfiguration(const Config& config) const override;
    // False for settings validateConfiguration refuses (those that need repair and formulas that
    // leave no term; others fail on their own) and for an exercise its own checks reject.
    bool execute(const std::shared_ptr<IKindExercise>& exercise) const override;
    bool validateValues(const IKindExercise& exercise) const override;
    bool validateVisibility(const IKindExercise& exercise) const override;

    // Clamps the active number space to [12, 1000000] and lowers an overrun level the number space
    // cannot reach; a level other than 10, 100 or 1000 becomes 10. True when anything changed.
    bool ensureValidConfiguration(Config& config) const;
    // False after the five attempts and the further ones failed; the cells then keep what they held.
    bool computeValues(IKindExercise& exercise) const;
    bool computeVisibility(IKindExercise& exercise) const;

private:
    static void writeCells(IKindExercise& exercise, const std::array<std::int64_t, 6>& cells);
};

} // namespace JXV::generator

namespace JXV::drillforge {

template <>
struct DrillforgeTraits<generator::DecompositionDrillforge>
    : DefaultDrillforgeTraits<generator::DecompositionDrillforge>
{
};

} // namespace JXV::drillforge

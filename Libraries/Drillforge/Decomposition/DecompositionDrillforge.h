#pragma once

#include <Drillforge/Decomposition/DecompositionExerciseConfig.h>
#include <Drillforge/Decomposition/IDecompositionExercise.h>
#include <Drillforge/Decomposition/impl/DecompositionExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/DrillforgeTraits.h>
#include <Drillforge/TypedDrillforge.h>

#include <array>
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
class JXV_DRILLFORGE_EXPORT DecompositionDrillforge
    : public TypedDrillforge<exercise::DecompositionExerciseConfig, exercise::DecompositionExercise,
                             exercise::IDecompositionExercise>
{
public:
    using Config = exercise::DecompositionExerciseConfig;
    using IKindExercise = exercise::IDecompositionExercise;

    static constexpr int kAttempts = 5;
    static constexpr int kSmallestNumberSpace = 12;
    static constexpr int kLargestNumberSpace = 1000000;

    // Rows 0 ... 3: the whole task, the two partial steps, the boundary.
    static std::array<DecExRelation, 4> relations();
    // The cells a scheme gives (ascending); none for a scheme outside 1 ... 8.
    static std::array<bool, 6> givenCells(Config::VisibilityScheme scheme);

    std::shared_ptr<IKindExercise> generateAdjustedExercise(const Config& config,
                                                            const IKindExercise& exercise) const override;
    bool validateConfiguration(const Config& config) const override;
    // False for settings validateConfiguration refuses (those that need repair) and for an
    // exercise its own checks reject.
    bool execute(const std::shared_ptr<IKindExercise>& exercise) const override;
    bool validateValues(const IKindExercise& exercise) const override;
    bool validateVisibility(const IKindExercise& exercise) const override;

    // Clamps the active number space to [12, 1000000] and lowers an overrun level the number space
    // cannot reach; a level other than 10, 100 or 1000 becomes 10. True when anything changed.
    bool ensureValidConfiguration(Config& config) const;
    // False after five failed attempts; the cells then keep what they held.
    bool computeValues(IKindExercise& exercise) const;
    bool computeVisibility(IKindExercise& exercise) const;
};

} // namespace JXV::generator

namespace JXV::drillforge {

template <>
struct DrillforgeTraits<generator::DecompositionDrillforge>
    : DefaultDrillforgeTraits<generator::DecompositionDrillforge>
{
};

} // namespace JXV::drillforge

// OperatorFieldDrillforge, the operator fields' generator.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/OperatorField/IOperatorFieldExercise.h>
#include <Drillforge/OperatorField/OperatorFieldExercise.h>
#include <Drillforge/OperatorField/OperatorFieldExerciseConfig.h>
#include <Drillforge/TypedDrillforge.h>

#include <memory>
#include <vector>

namespace JXV::generator {

// Fills an operator field: makes its configuration valid, draws a closed chain of four numbers and
// four operands, balances the numbers for a centre operand, and gives the pupil cells by the
// visibility scheme so that the rest can be worked out. Stateless; one instance serves every field.
class JXV_DRILLFORGE_EXPORT OperatorFieldDrillforge
    : public TypedDrillforge<exercise::OperatorFieldExerciseConfig, exercise::OperatorFieldExercise,
                             exercise::IOperatorFieldExercise>
{
public:
    using Config = exercise::OperatorFieldExerciseConfig;
    using Exercise = exercise::IOperatorFieldExercise;

    // How often the values are drawn before a generation gives up.
    static constexpr int kValueAttempts = 50;

    std::shared_ptr<Exercise> generateAdjustedExercise(const Config& config, const Exercise& exercise) const override;
    // The configuration keeps the validity rule and names an operation that can close the ring.
    bool validateConfiguration(const Config& config) const override;
    // False when no attempt gave valid values or the visibility cannot be solved.
    bool execute(const std::shared_ptr<Exercise>& exercise) const override;
    bool validateValues(const Exercise& exercise) const override;
    bool validateVisibility(const Exercise& exercise) const override;

    // The validity rule; each returns whether it changed the configuration.
    bool ensureValidConfiguration(Config& config) const;
    bool ensureValidArithmeticOperation(Config& config) const;
    bool ensureValidAllowedValuesInNS1000(Config& config) const;

    bool computeValues(Exercise& exercise) const;
    bool computeValuesInternal(Exercise& exercise) const;
    // Moves numbers until N0 + N3 = N1 + N2 (addition and subtraction only); operands untouched.
    void applyCenterRules(Exercise& exercise) const;
    bool computeVisibility(Exercise& exercise) const;
    void resetVisibility(Exercise& exercise) const;
    bool applyMixedVisibilityScheme(Exercise& exercise) const;
    bool isVisibilityResolvable(const Exercise& exercise) const;
    // The numbers, operands and centre operand that cannot be worked out from the given cells; true
    // when there is any.
    bool determineUnsolvableFields(std::vector<int>& numbers, std::vector<int>& operands, bool& center,
                                   const Exercise& exercise) const;
    // Gives the new field the old field's visibilities (nothing when the centre flags differ).
    void matchVisibility(Exercise& exercise, const Exercise& old) const;
};

} // namespace JXV::generator

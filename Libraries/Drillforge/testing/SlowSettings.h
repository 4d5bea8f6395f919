// Test support: settings whose generation once ran for up to a second, for the cost tests and benchmark.
#pragma once
// Settings whose generation once ran for up to a second: the cost tests and the generation benchmark
// drive the same ones.

#include <Drillforge/GraphBased/GraphBasedExerciseConfig.h>
#include <Drillforge/PartialWrittenMethod/PartialWrittenMethodExerciseConfig.h>

namespace JXV::generator::slowSettings {

// Fifty differences of up to 268,455 whose subtrahend is "x0x" while the hundreds must borrow: the
// graph's draws hardly ever meet such a term, though some 2 in 100 pairs are one (1202 - 105).
inline exercise::PartialWrittenMethodExerciseConfig borrowingPastAZero()
{
    using exercise::ArithmeticOperation;
    using exercise::DecadicOverrunLevel;
    using exercise::DecadicOverrunStatus;
    exercise::PartialWrittenMethodExerciseConfig config;
    config.setExerciseCount(50);
    config.setArithmeticOperation(ArithmeticOperation::Subtraction);
    exercise::GraphBasedExerciseConfig& terms = *config.graphBasedExerciseConfig();
    terms.setArithmeticOperation(ArithmeticOperation::Subtraction);
    terms.setNumberSpace(268455);
    terms.setOverrunState(DecadicOverrunLevel::Hundred, DecadicOverrunStatus::OnlyWithOverrun);
    terms.setOverrunState(DecadicOverrunLevel::Thousand, DecadicOverrunStatus::OnlyWithoutOverrun);
    terms.setLimitingFormula(1, "x0x");
    terms.setMinimumValueOfNode(1, 11);
    return config;
}

// Sums of 129 to 187 with zero allowed, node minimums -1, 2, -1, whose result the formula "2x" keeps
// below the range: no term exists.
inline exercise::GraphBasedExerciseConfig sumBelowItsRange()
{
    using exercise::ArithmeticOperation;
    exercise::GraphBasedExerciseConfig config;
    config.setArithmeticOperation(ArithmeticOperation::Addition);
    config.setNumberSpace(187);
    config.setZeroValuesAllowed(true);
    auto& limits = config.configForArOp(ArithmeticOperation::Addition);
    limits.minMaxRange = {129, 187};
    limits.setMinimumValueOfNode(0, -1);
    limits.setMinimumValueOfNode(1, 2);
    limits.setMinimumValueOfNode(2, -1);
    config.setLimitingFormula(2, "2x");
    return config;
}

// The same sums with a carry asked for at the ten and at the hundred: the result's tens digit 2 and
// ones digit 9 (129 is the only result of the range the formula's digits allow) leave no carry at the
// ones, so again no term exists, and the draws meet every limit but the carries.
inline exercise::GraphBasedExerciseConfig carriesBelowItsRange()
{
    using exercise::DecadicOverrunLevel;
    using exercise::DecadicOverrunStatus;
    exercise::GraphBasedExerciseConfig config = sumBelowItsRange();
    config.setOverrunState(DecadicOverrunLevel::Ten, DecadicOverrunStatus::OnlyWithOverrun);
    config.setOverrunState(DecadicOverrunLevel::Hundred, DecadicOverrunStatus::OnlyWithOverrun);
    return config;
}
} // namespace JXV::generator::slowSettings

// Settings whose generation once took up to a second of CPU time in the release build: a term search
// that could never succeed drew a node's whole budget of 10,000 draws on every attempt, the list of
// used terms was scanned on every draw, and a long operand chain searched 5^n candidates. The bounds
// lie between what the sanitizer build measures with the budgets (partial written methods up to
// 250 ms, chains up to 820 ms) and what it took without them (1.1 to 1.8 s, and 4.3 to 5 s for the
// chains of seeds 251 and 314); the terms alone took 16 ms at most.

#include "TestSupport.h"

#include <Drillforge/GenericDrillforge.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>
#include <Drillforge/GraphBased/IGraphGeneratorNode.h>
#include <Drillforge/PartialWrittenMethod/PartialWrittenMethodDrillforge.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace JXV::generator::test {
namespace {

using exercise::ArithmeticOperation;
using exercise::DecadicOverrunLevel;
using exercise::DecadicOverrunStatus;
using exercise::GraphBasedExerciseConfig;


// Fifty differences whose subtrahend is "x0x" while the hundreds must borrow: terms are rare.
exercise::PartialWrittenMethodExerciseConfig borrowingPastAZero()
{
    exercise::PartialWrittenMethodExerciseConfig config;
    config.setExerciseCount(50);
    config.setArithmeticOperation(ArithmeticOperation::Subtraction);
    GraphBasedExerciseConfig& terms = *config.graphBasedExerciseConfig();
    terms.setArithmeticOperation(ArithmeticOperation::Subtraction);
    terms.setNumberSpace(268455);
    terms.setOverrunState(DecadicOverrunLevel::Hundred, DecadicOverrunStatus::OnlyWithOverrun);
    terms.setOverrunState(DecadicOverrunLevel::Thousand, DecadicOverrunStatus::OnlyWithoutOverrun);
    terms.setLimitingFormula(1, "x0x");
    terms.setMinimumValueOfNode(1, 11);
    return config;
}

// Sums of 129 to 187 whose result the formula "2x" keeps below the range: no term exists.
GraphBasedExerciseConfig sumBelowItsRange()
{
    GraphBasedExerciseConfig config;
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

TEST(GenerationCostTests, DrawBudgetPaysUntilSpentAndNests)
{
    EXPECT_FALSE(GraphDrawBudget::isOpen());
    EXPECT_TRUE(GraphDrawBudget::take(1000000)); // no budget open: draws are free
    {
        const GraphDrawBudget outer(5);
        EXPECT_TRUE(GraphDrawBudget::take(4));
        {
            const GraphDrawBudget inner(2);
            EXPECT_FALSE(GraphDrawBudget::take(3));
            EXPECT_TRUE(GraphDrawBudget::spent());
        }
        // The outer budget is back with what it had left.
        EXPECT_FALSE(GraphDrawBudget::spent());
        EXPECT_EQ(outer.left(), 1);
        EXPECT_TRUE(GraphDrawBudget::take(1));
        EXPECT_TRUE(GraphDrawBudget::spent());
        EXPECT_FALSE(GraphDrawBudget::take(1));
    }
    EXPECT_FALSE(GraphDrawBudget::isOpen());
    EXPECT_FALSE(GraphDrawBudget::spent());
}

TEST(GenerationCostTests, SlowSettingsGenerateWithinBound)
{
    // The draws of a term search stop at its clock only after ten of them: freeze it so every
    // search makes all its draws, the worst case.
    GraphBasedGeneratorComponent::setDefaultClock(GraphBasedGeneratorComponent::stoppedClock());
    struct Case
    {
        const char* name;
        double boundMilliseconds;
        std::function<void()> generate;
    };
    const std::vector<Case> cases = {
        {"partial written method, hardly any subtrahend possible", 1000,
         [] {
             // Fifty tasks took some 40 million node draws: beyond the budget, so no exercise.
             const auto exercise = PartialWrittenMethodDrillforge().generate(borrowingPastAZero());
             EXPECT_EQ(exercise->getElementCount(), 0U);
         }},
        {"graph term, result formula below the range", 160,
         [] {
             const auto result = GraphBasedGeneratorComponent().newResult(sumBelowItsRange(), ArithmeticOperation::Addition,
                                                                          std::vector<GraphBasedGeneratorComponent::ExerciseResult>{},
                                                                          nullptr);
             EXPECT_FALSE(result.values.isValid());
         }},
        {"closed operand chain of ten values, all four operations, no ten crossing", 3000,
         [] {
             // Five candidates per position, 5^10 in all, and a closing value that most of them
             // cannot reach: seeds 251 and 314 took 5 s each in the sanitizer build.
             GenericDrillforge chain;
             chain.m_numValues = 10;
             chain.m_minValue = 0;
             chain.m_maxValue = 10000;
             chain.m_operation = ArithmeticOperation::AddSubMulDiv;
             chain.m_closedChain = true;
             chain.m_tenOverrunAllowed = false;
             chain.Execute();
         }},
    };
    for (std::uint32_t seed : {9738U, 771U, 113U, 251U, 314U}) {
        for (const auto& [name, bound, generate] : cases) {
            SeededEngine engine(seed);
            const ThreadCpuTimer cpu;
            generate();
            EXPECT_LT(cpu.milliseconds(), bound) << name << ", seed " << seed;
        }
    }
    GraphBasedGeneratorComponent::setDefaultClock({});
}

} // namespace
} // namespace JXV::generator::test

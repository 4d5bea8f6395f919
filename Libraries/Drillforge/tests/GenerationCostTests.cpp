// Settings whose generation once took up to a second of CPU time in the release build: a term search
// that could never succeed drew a node's whole budget of 10,000 draws on every attempt (some 40
// million draws for fifty partial written method tasks), the list of used terms was scanned on every
// draw, a long operand chain searched 5^10 candidates, and number operations whose every term was
// taken drew a hundred times per position to avoid a repeat (some 3.8 million node draws). Each case counts its steps (node draws,
// chain candidates) against the budget that bounds them, and bounds the thread's CPU time at ten
// times what the sanitizer build measures today, which catches a step that grows dear again.

#include "TestSupport.h"

#include <Drillforge/GenericDrillforge.h>
#include <Drillforge/GraphBased/GraphBasedDrillforge.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>
#include <Drillforge/GraphBased/IGraphGeneratorNode.h>
#include <Drillforge/NumberOperations/NumberOperationsDrillforge.h>
#include <Drillforge/PartialWrittenMethod/PartialWrittenMethodDrillforge.h>
#include <Drillforge/testing/SlowSettings.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace JXV::generator::test {
namespace {

using exercise::ArithmeticOperation;
using slowSettings::borrowingPastAZero;
using slowSettings::carriesBelowItsRange;
using slowSettings::sumBelowItsRange;

TEST(GenerationCostTests, DrawBudgetPaysUntilSpentAndNests)
{
    EXPECT_FALSE(GraphDrawBudget::isOpen());
    const long long takenBefore = GraphDrawBudget::taken();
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
    // Counted are the draws paid, with or without a budget; refused ones are not.
    EXPECT_EQ(GraphDrawBudget::taken() - takenBefore, 1000000 + 4 + 1);
}

TEST(GenerationCostTests, SlowSettingsGenerateWithinBound)
{
    // The draws of a term search stop at its clock only after ten of them: freeze it so every
    // search makes all its draws, the worst case.
    GraphBasedGeneratorComponent::setDefaultClock(GraphBasedGeneratorComponent::stoppedClock());
    const auto drawsTaken = [](const std::function<void()>& generate) {
        const long long before = GraphDrawBudget::taken();
        generate();
        return GraphDrawBudget::taken() - before;
    };
    struct Case
    {
        const char* name;
        // Steps the generation may take at most: draws paid (a formula draw costs four), candidates.
        // Written out, so that a budget raised or dropped in the code fails here.
        long long stepLimit;
        // Ten times the slowest of these seeds in the sanitizer build: guards the cost of one step.
        double boundMilliseconds;
        std::function<long long()> generate;
    };
    const std::vector<Case> cases = {
        {"partial written method, hardly any subtrahend possible", 1000000, 4000,
         [&] {
             // One budget for the fifty tasks; what its draws miss comes from the tasks the limits
             // admit (a minuend whose last two digits lie below the subtrahend's, such as 1202 - 105).
             return drawsTaken([] {
                 const auto exercise = PartialWrittenMethodDrillforge().generate(borrowingPastAZero());
                 EXPECT_EQ(exercise->getElementCount(), 50U);
             });
         }},
        // Some 500 draws today; the old search spent a node's whole budget on a draw.
        {"graph term, result formula below the range", 10000, 160,
         [&] {
             return drawsTaken([] {
                 const auto result =
                     GraphBasedGeneratorComponent().newResult(sumBelowItsRange(), ArithmeticOperation::Addition,
                                                              std::vector<GraphBasedGeneratorComponent::ExerciseResult>{},
                                                              nullptr);
                 EXPECT_FALSE(result.values.isValid());
             });
         }},
        // One graph's own search, without a caller's budget: it used to draw every attempt's nodes
        // to the end, some 60 to 90 ms of the release build.
        {"graph term, carries no sum of its range has", 1000000, 600,
         [&] {
             return drawsTaken([] {
                 const exercise::GraphBasedExerciseConfig config = carriesBelowItsRange();
                 GraphBasedDrillforge graph(ArithmeticOperation::Addition,
                                            config.configForArOpConst(ArithmeticOperation::Addition));
                 EXPECT_TRUE(graph.execute().empty());
             });
         }},
        {"graph term, carries no sum of its range has, through the component", 1000000, 600,
         [&] {
             return drawsTaken([] {
                 const auto result =
                     GraphBasedGeneratorComponent().newResult(carriesBelowItsRange(), ArithmeticOperation::Addition,
                                                              std::vector<GraphBasedGeneratorComponent::ExerciseResult>{},
                                                              nullptr);
                 EXPECT_FALSE(result.values.isValid());
             });
         }},
        // Each position drew a hundred terms to avoid the two it has, 13 : 1 and 13 : 13.
        {"number operations, eighteen divisions of 13", 400000, 350,
         [&] {
             const auto config = readThroughFactory<exercise::NumberOperationsExerciseConfig>(
                 readSettings("number-operations-eighteen-divisions-of-13.json"));
             return drawsTaken([&] { EXPECT_EQ(NumberOperationsDrillforge().generate(*config)->getElementCount(), 18U); });
         }},
        // A thousand carry in 980 leaves no term under the limits as given: the walks went through
        // every pair in vain before the draws' repaired limits were walked.
        {"number operations, analogies carrying at the thousand", 10000, 400,
         [&] {
             const auto config = readThroughFactory<exercise::NumberOperationsExerciseConfig>(
                 readSettings("number-operations-analogies-carrying-at-the-thousand.json"));
             return drawsTaken([&] { EXPECT_EQ(NumberOperationsDrillforge().generate(*config)->getElementCount(), 6U); });
         }},
        {"closed operand chain of ten values, all four operations, no ten crossing", 200000, 8200,
         [] {
             // Five candidates per position, 5^10 in all, and a closing value that most of them
             // cannot reach.
             GenericDrillforge chain;
             chain.m_numValues = 10;
             chain.m_minValue = 0;
             chain.m_maxValue = 10000;
             chain.m_operation = ArithmeticOperation::AddSubMulDiv;
             chain.m_closedChain = true;
             chain.m_tenOverrunAllowed = false;
             chain.Execute();
             return static_cast<long long>(chain.candidatesTried());
         }},
    };
    for (std::uint32_t seed : {9738U, 771U, 113U, 251U, 314U}) {
        for (const auto& [name, stepLimit, bound, generate] : cases) {
            SeededEngine engine(seed);
            const ThreadCpuTimer cpu;
            const long long steps = generate();
            const double milliseconds = cpu.milliseconds();
            EXPECT_GT(steps, 0) << name << ", seed " << seed;
            EXPECT_LE(steps, stepLimit) << name << ", seed " << seed;
            EXPECT_LT(milliseconds, bound) << name << ", seed " << seed;
        }
    }
    GraphBasedGeneratorComponent::setDefaultClock({});
}

} // namespace
} // namespace JXV::generator::test

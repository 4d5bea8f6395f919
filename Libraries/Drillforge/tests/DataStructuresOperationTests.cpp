/*
 * Pins down four helpers from DataStructures: judging carries and borrows, settling the visibility
 * of a number block's parts, picking operations without early repeats, and mapping signs to
 * operations. Most checks run through tables of cases, including values outside the expected ones.
 * The operation picker draws from the shared engine, so its test seeds that engine first and
 * compares engine states to tell whether a draw took place.
 */
#include "TestSupport.h"

#include <Drillforge/DataStructures.h>

#include <gmock/gmock.h>

#include <map>

namespace JXV::generator::test {
namespace {

using exercise::ArithmeticOperation;
using exercise::DecadicOverrunLevel;
using exercise::DecadicOverrunStatus;
using exercise::ItemVisibility;
using exercise::OperandSign;
using namespace DataStructures;

TEST(DataStructuresOperationTests, OverrunStatusesJudgeCarriesAndBorrows)
{
    constexpr auto Add = ArithmeticOperation::Addition;
    constexpr auto Sub = ArithmeticOperation::Subtraction;
    constexpr auto With = DecadicOverrunStatus::OnlyWithOverrun;
    constexpr auto Without = DecadicOverrunStatus::OnlyWithoutOverrun;
    // Only the parts below the level decide. For 35 + 6 at the ten, 5 + 6 = 11 passes 10, while 4
    // + 6 only reaches it; for 1234 - 567 at the thousand, 234 is less than 567 and must borrow.
    const struct
    {
        int a, b;
        ArithmeticOperation operation;
        DecadicOverrunLevel level;
        bool overrun;
    } cases[] = {
        {34, 6, Add, DecadicOverrunLevel::Ten, false}, // reaching the ten exactly is no carry
        {35, 6, Add, DecadicOverrunLevel::Ten, true},
        {50, 50, Add, DecadicOverrunLevel::Hundred, false},
        {150, 60, Add, DecadicOverrunLevel::Hundred, true},
        {40, 6, Sub, DecadicOverrunLevel::Ten, false}, // no remainder, no borrow
        {43, 6, Sub, DecadicOverrunLevel::Ten, true},
        {46, 6, Sub, DecadicOverrunLevel::Ten, false},
        {1234, 567, Sub, DecadicOverrunLevel::Thousand, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        // On each row the two strict statuses must give opposite answers, Random accepts either
        // way, and an unknown status such as 5 refuses.
        EXPECT_EQ(validateExerciseValueAgainstOverrunStatus(c.a, c.b, c.operation, c.level, With), c.overrun);
        EXPECT_EQ(validateExerciseValueAgainstOverrunStatus(c.a, c.b, c.operation, c.level, Without), !c.overrun);
        EXPECT_TRUE(validateExerciseValueAgainstOverrunStatus(c.a, c.b, c.operation, c.level,
                                                              DecadicOverrunStatus::Random));
        EXPECT_FALSE(validateExerciseValueAgainstOverrunStatus(c.a, c.b, c.operation, c.level,
                                                               static_cast<DecadicOverrunStatus>(5)));
    }
    // Carries are not judged for these operations, so both strict statuses refuse: here one is not
    // the negation of the other.
    for (const auto operation : {ArithmeticOperation::Multiplication, ArithmeticOperation::Division,
                                 ArithmeticOperation::AdditionAndSubtraction, ArithmeticOperation::Wildcard}) {
        EXPECT_TRUE(validateExerciseValueAgainstOverrunStatus(3, 4, operation, DecadicOverrunLevel::Ten,
                                                              DecadicOverrunStatus::Random));
        EXPECT_FALSE(validateExerciseValueAgainstOverrunStatus(3, 4, operation, DecadicOverrunLevel::Ten, With));
        EXPECT_FALSE(validateExerciseValueAgainstOverrunStatus(3, 4, operation, DecadicOverrunLevel::Ten, Without));
    }
    // A stored level of 0 cannot be judged (and divides nothing by zero).
    EXPECT_FALSE(validateExerciseValueAgainstOverrunStatus(3, 4, Add, static_cast<DecadicOverrunLevel>(0), Without));
}

TEST(DataStructuresOperationTests, NumberBlocksShowTheirThirdPart)
{
    // The cast from int lets the table hold visibilities such as 3 and 4 beside 0 and 1.
    const auto vis = [](int value) { return static_cast<ItemVisibility>(value); };
    // A change is reported on the rows where exactly one of the three parts is nonzero. If that
    // part is 1 it becomes 0; a 3 or 4 stays as it was, though the result is still true.
    const struct
    {
        int left, right, operand;
        bool changed;
        int expectedLeft, expectedRight, expectedOperand;
    } cases[] = {
        {0, 0, 1, true, 0, 0, 0},
        {0, 1, 0, true, 0, 0, 0},
        {1, 0, 0, true, 0, 0, 0},
        {1, 1, 0, false, 1, 1, 0},
        {0, 0, 0, false, 0, 0, 0},
        {3, 0, 0, true, 3, 0, 0}, // nothing to show, still reported as a change
        {0, 4, 0, true, 0, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + std::to_string(c.right) + std::to_string(c.operand));
        // Built anew for each row, since the call writes the visibilities it settles back into its
        // arguments.
        exercise::DataStructures::NumberValueVisPair left{1, vis(c.left)};
        exercise::DataStructures::NumberValueVisPair right{2, vis(c.right)};
        exercise::DataStructures::OpValueVisPair operand;
        operand.visibility = vis(c.operand);
        EXPECT_EQ(SolveNumberBlockVisibility(left, right, operand), c.changed);
        EXPECT_EQ(left.visibility, vis(c.expectedLeft));
        EXPECT_EQ(right.visibility, vis(c.expectedRight));
        EXPECT_EQ(operand.visibility, vis(c.expectedOperand));
    }
}

TEST(DataStructuresOperationTests, RandomOperationsComeOnceBeforeAnyComesAgain)
{
    const SeededEngine seeded(21);
    std::vector<ArithmeticOperation> used;
    // With no flag set the result falls back to Addition and the list stays untouched.
    EXPECT_EQ(getRandomArithmeticOperationFromFlags(0, used), ArithmeticOperation::Addition);
    EXPECT_TRUE(used.empty());

    // One candidate left: no draw.
    used = {ArithmeticOperation::Subtraction};
    // A copy of the engine's state: equality below proves that no number was drawn, since each
    // step of this engine changes its state.
    const std::minstd_rand before = sharedEngine();
    EXPECT_EQ(getRandomArithmeticOperationFromFlags(0b0110, used), ArithmeticOperation::Multiplication);
    EXPECT_EQ(sharedEngine(), before);
    // The size is still 1 because the picker does not record its result; that is left to the
    // caller.
    EXPECT_EQ(used.size(), 1u);

    // All used: the list starts again, and a draw picks one of the two.
    used = {ArithmeticOperation::Subtraction, ArithmeticOperation::Multiplication};
    // Both flagged operations are used up, so the picker empties the list before drawing. It stays
    // empty afterwards, again without the new result.
    const auto drawn = getRandomArithmeticOperationFromFlags(0b0110, used);
    EXPECT_TRUE(drawn == ArithmeticOperation::Subtraction || drawn == ArithmeticOperation::Multiplication);
    EXPECT_TRUE(used.empty());
    EXPECT_NE(sharedEngine(), before);

    // Appending each result, the four operations come once per round.
    used.clear();
    // The list carries over between rounds: from the second round on it starts with all four
    // operations, and the first pick must clear it.
    for (int round = 0; round < 50; ++round) {
        std::map<ArithmeticOperation, int> counts;
        for (int i = 0; i < 4; ++i) {
            const auto operation = getRandomArithmeticOperationFromFlags(0b1111, used);
            used.push_back(operation);
            ++counts[operation];
        }
        // Four picks with four distinct keys mean that each operation came exactly once.
        ASSERT_EQ(counts.size(), 4u);
    }
}

TEST(DataStructuresOperationTests, OperandSignsNameTheirOperation)
{
    // Undefined and the unlisted value 17 both fall back to Addition.
    const std::pair<OperandSign, ArithmeticOperation> cases[] = {
        {OperandSign::Divide, ArithmeticOperation::Division},
        {OperandSign::Subtract, ArithmeticOperation::Subtraction},
        {OperandSign::Undefined, ArithmeticOperation::Addition},
        {OperandSign::Add, ArithmeticOperation::Addition},
        {OperandSign::Multiply, ArithmeticOperation::Multiplication},
        {static_cast<OperandSign>(17), ArithmeticOperation::Addition},
    };
    for (const auto& [sign, operation] : cases)
        EXPECT_EQ(arithmeticOperationForOperandSign(sign), operation) << static_cast<int>(sign);
}

} // namespace
} // namespace JXV::generator::test

/*
 * Checks operand records, the tasks built from them and the value sets a task converts to. task()
 * builds a task around a result the caller supplies, and text() turns a transformed task back into
 * one comparable line. Sets carry the numbers and signs of a task but not its display state, so
 * tests go from task to set and back. Many rows sit at the 32-bit limits, where a result must be
 * refused rather than wrap.
 */
#include "ExerciseTestSupport.h"

#include <Exercise/SingleExerciseResult.h>
#include <Exercise/ValueResultSet.h>

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

using namespace JXV;
using namespace JXV::exercise;
using namespace JXV::exercise::test;
using namespace JXV::exercise::DataStructures;

namespace {

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

// The result c is stored as given, not worked out, so rows may pass 0 where a transform computes
// its own result, as in task(65535, Multiply, 65536, 0).
SingleExerciseResult task(int a, OperandSign sign, int b, int c)
{
    SingleExerciseResult result;
    result.firstValue.value = a;
    result.operand.value = OperandValue(b, sign);
    result.result.value = c;
    return result;
}

// "3 + 4 = 7", "14 : 3 = 4 R 2", or "invalid".
std::string text(const SingleExerciseResult& result)
{
    if (result.markedAsInvalid)
        return "invalid";
    std::string joined;
    // An empty part becomes a question mark so that a task without a sign still shows the gap: "6
    // ? 3 = 6".
    for (const std::string& part : result.resultValuesAsString())
        joined += (joined.empty() ? "" : " ") + (part.empty() ? std::string("?") : part);
    return joined;
}

} // namespace

TEST(OperandValueArithmetic, ApplyAndApplicability)
{
    struct Case
    {
        OperandSign sign;
        int operand;
        int value;
        int result;
        int remainder;
        // True for an exact result only: 7 divided by 2 still yields 3 with remainder 1, but does
        // not count as applicable.
        bool applicable;
    };
    // Division rounds toward zero and the remainder follows the value's sign: -7 by 2 gives -3 and
    // -1, since -3 * 2 - 1 = -7. A sign without arithmetic, Undefined or 5, returns the value and
    // counts as applicable. In the last row -1 - kMin is 2147483647, which just fits; kMin divided
    // by -1 would be 2147483648.
    const Case cases[] = {
        {OperandSign::Add, 5, 7, 12, 0, true},
        {OperandSign::Subtract, 5, 7, 2, 0, true},
        {OperandSign::Subtract, -5, 7, 12, 0, true},
        {OperandSign::Multiply, 2, 7, 14, 0, true},
        {OperandSign::Divide, 2, 7, 3, 1, false},
        {OperandSign::Divide, 2, -7, -3, -1, false},
        {OperandSign::Divide, 3, 0, 0, 0, true},
        {OperandSign::Divide, -3, 12, -4, 0, true},
        {OperandSign::Undefined, 9, 7, 7, 0, true},
        {static_cast<OperandSign>(5), 9, 7, 7, 0, true},
        // A division by 0 and results beyond 32 bits do not apply: the value stays.
        {OperandSign::Divide, 0, 7, 7, 0, false},
        {OperandSign::Divide, 0, 0, 0, 0, false},
        {OperandSign::Multiply, 65536, 65536, 65536, 0, false},
        {OperandSign::Add, 1, kMax, kMax, 0, false},
        {OperandSign::Subtract, 1, kMin, kMin, 0, false},
        {OperandSign::Divide, -1, kMin, kMin, 0, false},
        {OperandSign::Add, kMin, -1, -1, 0, false},
        {OperandSign::Subtract, kMin, -1, kMax, 0, true},
    };
    for (const Case& c : cases) {
        const OperandValue operand(c.operand, c.sign);
        SCOPED_TRACE(operand.toString() + " on " + std::to_string(c.value));
        // No row expects 99, so a call that leaves the remainder unwritten fails, even for a
        // refused operation, which must store 0.
        int remainder = 99;
        EXPECT_EQ(operand.applyOnValue(c.value, &remainder), c.result);
        EXPECT_EQ(remainder, c.remainder);
        EXPECT_EQ(operand.applyOnValue(c.value, nullptr), c.result);
        EXPECT_EQ(operand.canApplyOnValue(c.value), c.applicable);
    }
}

TEST(OperandValueArithmetic, TextsSignsAndSignedValues)
{
    // The text is the sign followed by the number as stored, so a negative operand under Subtract
    // shows two minus signs. Undefined and the cast value 3 add no sign.
    const std::pair<OperandValue, const char*> texts[] = {
        {OperandValue(5, OperandSign::Add), "+5"},       {OperandValue(3, OperandSign::Subtract), "-3"},
        {OperandValue(2, OperandSign::Multiply), "*2"},  {OperandValue(4, OperandSign::Divide), ":4"},
        {OperandValue(7, OperandSign::Undefined), "7"},  {OperandValue(-5, OperandSign::Subtract), "--5"},
        {OperandValue(), "0"},                           {OperandValue(1, static_cast<OperandSign>(3)), "1"},
    };
    for (const auto& [operand, expected] : texts)
        EXPECT_EQ(operand.toString(), expected);
    EXPECT_EQ(OperandValue(4, OperandSign::Divide).operandAsString(), ":");

    for (const OperandSign sign : {OperandSign::Add, OperandSign::Subtract, OperandSign::Multiply, OperandSign::Divide,
                                   OperandSign::Undefined, static_cast<OperandSign>(3)}) {
        OperandValue operand(1, sign);
        operand.invertSign();
        const bool changes = sign != OperandSign::Undefined && sign != static_cast<OperandSign>(3);
        // Inversion negates the number behind the enum, so opposite operations must keep opposite
        // enum values. Undefined and 3 stay as they are.
        EXPECT_EQ(operand.sign, changes ? static_cast<OperandSign>(-static_cast<int>(sign)) : sign);
        operand.invertSign();
        EXPECT_EQ(operand.sign, sign);
    }

    // Rows hold the signed input, then the expected absolute value and sign. Zero counts as
    // positive. The magnitude of kMin + 1 is 2147483647 and still fits an int.
    const std::tuple<int, int, OperandSign> signedValues[] = {
        {0, 0, OperandSign::Add},
        {-7, 7, OperandSign::Subtract},
        {kMax, kMax, OperandSign::Add},
        {kMin + 1, kMax, OperandSign::Subtract},
        {kMin, 9, OperandSign::Multiply}, // no magnitude: unchanged
    };
    for (const auto& [value, absolute, sign] : signedValues) {
        // Starts from a sign that no successful call sets, so the kMin row can tell an untouched
        // operand from one set to Add or Subtract.
        OperandValue operand(9, OperandSign::Multiply);
        operand.setBySignedValue(value);
        EXPECT_EQ(operand, OperandValue(absolute, sign)) << value;
    }
}

TEST(OperandValueRecord, CopiesWriteThemselvesAndMissingKeysKeepTheirValue)
{
    const OperandValue defaults;
    EXPECT_EQ(defaults.toJson(JsonPointer(), nullptr).dump(), R"J({"absoluteValue":0,"sign":"undefined"})J");
    EXPECT_EQ(OperandValue::NullValue, defaults);

    OperandValue original(3, OperandSign::Add);
    OperandValue copy(original);
    // Changed after copying, so the JSON shows whether the copy's properties refer to its own
    // fields: bound to the original, they would still write 3.
    copy.absoluteValue = 8;
    OperandValue assigned;
    assigned = copy;
    assigned.sign = OperandSign::Divide;
    EXPECT_EQ(original.toJson(JsonPointer(), nullptr).dump(), R"J({"absoluteValue":3,"sign":"add"})J");
    EXPECT_EQ(copy.toJson(JsonPointer(), nullptr).dump(), R"J({"absoluteValue":8,"sign":"add"})J");
    EXPECT_EQ(assigned.toJson(JsonPointer(), nullptr).dump(), R"J({"absoluteValue":8,"sign":"divide"})J");

    // A record in a list survives the list growing (its properties move with it).
    std::vector<OperandValue> list(1, OperandValue(1, OperandSign::Add));
    // Growing from 1 to 39 elements makes the vector move its records to new memory. A property
    // still bound to the old place would break the read and write below.
    for (int i = 2; i < 40; ++i)
        list.emplace_back(i, OperandSign::Multiply);
    list.front().fromJson(JsonPointer(), Json{{"absoluteValue", 6}}, nullptr);
    EXPECT_EQ(list.front(), OperandValue(6, OperandSign::Add));
    EXPECT_EQ(list.back().toJson(JsonPointer(), nullptr).dump(), R"J({"absoluteValue":39,"sign":"multiply"})J");

    // Reading overwrites just the keys present: the sign becomes Multiply and the 4 stays. A
    // reused record therefore keeps old values for keys the JSON leaves out.
    OperandValue partial(4, OperandSign::Subtract);
    partial.fromJson(JsonPointer(), Json{{"sign", "multiply"}}, nullptr);
    EXPECT_EQ(partial, OperandValue(4, OperandSign::Multiply));
    partial.fromJson(JsonPointer(), Json::object(), nullptr);
    EXPECT_EQ(partial, OperandValue(4, OperandSign::Multiply));
}

TEST(ValueResultSetRecord, SizingEqualityAndSignFilling)
{
    struct Case
    {
        // A set of n values has n - 1 operands between them, so 3 gives 3 and 2. Zero and negative
        // counts give empty lists.
        int count;
        std::size_t values;
        std::size_t operands;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{3, 3, 2}, Case{-4, 0, 0}}) {
        const ValueResultSet set(c.count);
        EXPECT_EQ(set.values, std::vector<int>(c.values, 0)) << c.count;
        EXPECT_EQ(set.operands, std::vector<OperandValue>(c.operands, OperandValue::NullValue)) << c.count;
        EXPECT_EQ(set.operandSigns, std::vector<OperandSign>(c.operands, OperandSign::Undefined)) << c.count;
    }

    ValueResultSet set(3);
    // Reads as 2 + 3 = 5, then 5 * 2 = 10. Assigning the operands does not touch operandSigns,
    // which holds two Undefined entries until autoFillOperandSigns() runs.
    set.values = {2, 5, 10};
    set.operands = {OperandValue(3, OperandSign::Add), OperandValue(2, OperandSign::Multiply)};
    ValueResultSet other = set;
    EXPECT_TRUE(set == other);
    set.autoFillOperandSigns();
    EXPECT_EQ(set.operandSigns, (std::vector{OperandSign::Add, OperandSign::Multiply}));
    EXPECT_FALSE(set == other) << "the sign lists differ";
    // Filled first, so the sign lists match again and the changed operand alone makes the sets
    // differ.
    other.autoFillOperandSigns();
    other.operands[1].sign = OperandSign::Divide;
    EXPECT_FALSE(set == other) << "the operands differ in sign";
    set.CommonInit(2);
    EXPECT_TRUE(set == ValueResultSet(2));

    // A sign list shorter than the operand list keeps its length.
    ValueResultSet shortSigns(4);
    shortSigns.operands[0].sign = OperandSign::Subtract;
    shortSigns.operandSigns.resize(1);
    shortSigns.autoFillOperandSigns();
    EXPECT_EQ(shortSigns.operandSigns, std::vector{OperandSign::Subtract});
}

// The transforms of a task, written as the task they give.
TEST(SingleExerciseResultTransforms, TasksTheyGive)
{
    const SingleExerciseResult sum = task(3, OperandSign::Add, 4, 7);
    const SingleExerciseResult quotient = task(12, OperandSign::Divide, 3, 4);
    // The remainder is added to the first value: 12 + 2 = 14, with divisor and result unchanged.
    const SingleExerciseResult withRemainder = quotient.exerciseWithRemainder(2);
    struct Case
    {
        SingleExerciseResult result;
        const char* expected;
    };
    // For subtraction and division, swapped() exchanges operand and result, as the first value
    // must stay. neighbor() shifts first value and operand by its arguments and works out the
    // result again, so 13 : 3 gives 4 without a remainder. exerciseWithRemainder() leaves a sum
    // alone and refuses 3 for divisor 3, as a remainder must be smaller than the divisor. A
    // remainder of 0 can be reversed, one of 2 cannot. In the limit rows, kMax - 1 + 2 and 65536 *
    // 65536 leave the int range.
    const Case cases[] = {
        {sum.reversed(), "7 - 4 = 3"},
        {sum.swapped(), "4 + 3 = 7"},
        {sum.neighbor(1, 0), "4 + 4 = 8"},
        {sum.neighbor(0, -1), "3 + 3 = 6"},
        {sum.exerciseWithRemainder(1), "3 + 4 = 7"},
        {task(7, OperandSign::Subtract, 4, 3).swapped(), "7 - 3 = 4"},
        {quotient.swapped(), "12 : 4 = 3"},
        {quotient.reversed(), "4 * 3 = 12"},
        {quotient.neighbor(3, 0), "15 : 3 = 5"},
        {quotient.neighbor(1, 0), "13 : 3 = 4"},
        {quotient.exerciseWithRemainder(3), "invalid"},
        {withRemainder, "14 : 3 = 4 R 2"},
        {withRemainder.reversed(), "invalid"},
        {withRemainder.neighbor(1, 0), "invalid"},
        {withRemainder.swapped(), "14 : 4 = 3 R 2"},
        {quotient.exerciseWithRemainder(0), "12 : 3 = 4 R 0"},
        {quotient.exerciseWithRemainder(0).reversed(), "4 * 3 = 12 R 0"},
        {task(5, OperandSign::Undefined, 2, 0).neighbor(1, 1), "6 ? 3 = 6"},
        // Divisions by 0 and numbers beyond 32 bits give no task.
        {task(12, OperandSign::Divide, 0, 0).neighbor(1, 0), "invalid"},
        {task(12, OperandSign::Divide, 0, 0).reversed(), "invalid"},
        {task(5, OperandSign::Multiply, 0, 0).reversed(), "invalid"},
        {task(6, OperandSign::Divide, 1, 6).neighbor(0, -1), "invalid"},
        {task(kMax, OperandSign::Add, 0, kMax).neighbor(1, 0), "invalid"},
        {task(kMax, OperandSign::Subtract, 0, kMax).neighbor(0, -1), "invalid"},
        {task(65535, OperandSign::Multiply, 65536, 0).neighbor(1, 0), "invalid"},
        {task(kMax - 1, OperandSign::Divide, 3, 0).exerciseWithRemainder(2), "invalid"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.result), c.expected);

    EXPECT_EQ(withRemainder.remainder->visibility, quotient.result.visibility);
    EXPECT_EQ(quotient.reversed().operand.value.sign, OperandSign::Multiply);
    EXPECT_TRUE(sum.neighbor(1, 0).neighbor(-1, 0) == sum);
}

TEST(SingleExerciseResultTransforms, ValueSets)
{
    const SingleExerciseResult quotient = task(12, OperandSign::Divide, 3, 4);
    // The set stores first value and result, 12 and 4, and has no place for a remainder. Dropping
    // 0 loses nothing, but 2 would be lost, so that task gives an empty set.
    const ValueResultSet set = quotient.exerciseWithRemainder(0).toValueSet();
    EXPECT_EQ(set.values, (std::vector{12, 4}));
    EXPECT_EQ(set.operands, std::vector{OperandValue(3, OperandSign::Divide)});
    EXPECT_EQ(set.operandSigns, std::vector{OperandSign::Divide});
    EXPECT_TRUE(quotient.exerciseWithRemainder(2).toValueSet() == ValueResultSet());

    SingleExerciseResult shown = task(12, OperandSign::Divide, 3, 4);
    // Visibility and the hidden mark do not travel through a set, so the task that comes back
    // equals the plain quotient.
    shown.resetVisibility(ItemVisibility::ResultOnlyWithUnderscore);
    shown.markedAsHidden = true;
    EXPECT_TRUE(SingleExerciseResult::fromValueSet(shown.toValueSet()) == quotient);

    // Too short to hold a task.
    for (const ValueResultSet& shortSet : {ValueResultSet(), ValueResultSet(1), quotient.exerciseWithRemainder(2).toValueSet()})
        EXPECT_EQ(text(SingleExerciseResult::fromValueSet(shortSet)), "invalid");
    ValueResultSet noOperand(2);
    noOperand.operands.clear();
    EXPECT_EQ(text(SingleExerciseResult::fromValueSet(noOperand)), "invalid");
}

TEST(SingleExerciseResultComparison, NeighboursStepsAndEquality)
{
    const SingleExerciseResult sum = task(3, OperandSign::Add, 4, 7);
    // Neighbours differ by one in either the first value or the operand; a change in both, or in
    // neither, does not count.
    EXPECT_TRUE(sum.isNeighborTo(task(2, OperandSign::Add, 4, 6)));
    EXPECT_TRUE(sum.isNeighborTo(task(3, OperandSign::Add, 5, 8)));
    EXPECT_FALSE(sum.isNeighborTo(task(4, OperandSign::Add, 5, 9)));
    EXPECT_FALSE(sum.isNeighborTo(sum));
    // The neighbour of a divisor 1 with the divisor lowered divides by 0: no neighbour, no crash,
    // and never the all-zero invalid task.
    const SingleExerciseResult byOne = task(5, OperandSign::Divide, 1, 5);
    EXPECT_TRUE(task(5, OperandSign::Divide, 2, 2).isNeighborTo(byOne));
    EXPECT_FALSE(SingleExerciseResult::invalidResult().isNeighborTo(byOne));
    // Shifting a task with a remainder gives an invalid task, and that must not match the invalid
    // task on the left.
    EXPECT_FALSE(SingleExerciseResult::invalidResult().isNeighborTo(task(12, OperandSign::Divide, 3, 4).exerciseWithRemainder(2)));

    // The step is the other number minus this one, taken where the tasks differ: 5 - 3 = 2, or 1 -
    // 4 = -3. With both or neither changed it is 0, so 0 does not prove equality.
    EXPECT_EQ(sum.stepSizeTo(task(5, OperandSign::Add, 4, 9)), 2);
    EXPECT_EQ(sum.stepSizeTo(task(3, OperandSign::Add, 1, 4)), -3);
    EXPECT_EQ(sum.stepSizeTo(task(5, OperandSign::Add, 5, 10)), 0);
    EXPECT_EQ(sum.stepSizeTo(sum), 0);
    // kMax - kMin does not fit an int and yields 0, whereas -1 - kMin is exactly kMax and is
    // returned.
    EXPECT_EQ(task(kMin, OperandSign::Add, 0, 0).stepSizeTo(task(kMax, OperandSign::Add, 0, 0)), 0);
    EXPECT_EQ(task(0, OperandSign::Add, kMin, 0).stepSizeTo(task(0, OperandSign::Add, -1, 0)), kMax);

    // equalsValues() looks past the sign; the equality operator does not.
    EXPECT_TRUE(task(7, OperandSign::Add, 3, 10).equalsValues(task(7, OperandSign::Subtract, 3, 10)));
    EXPECT_FALSE(task(7, OperandSign::Add, 3, 10) == task(7, OperandSign::Subtract, 3, 10));
    EXPECT_TRUE(SingleExerciseResult::invalidResult() == SingleExerciseResult::invalidResult());
    EXPECT_FALSE(SingleExerciseResult::invalidResult() == SingleExerciseResult::hiddenResult());
    EXPECT_TRUE(SingleExerciseResult::hiddenResult().markedAsHidden);
    EXPECT_FALSE(SingleExerciseResult::hiddenResult().markedAsInvalid);

    SingleExerciseResult other = sum;
    other.operand.visibility = ItemVisibility::Never;
    EXPECT_FALSE(other == sum);
    const SingleExerciseResult withZero = task(12, OperandSign::Divide, 3, 4).exerciseWithRemainder(0);
    // resetVisibility() covers the remainder too. Always is the state a new task starts in, so
    // resetting to it restores equality.
    SingleExerciseResult hiddenZero = withZero;
    hiddenZero.resetVisibility(ItemVisibility::ResultOnly);
    EXPECT_EQ(hiddenZero.remainder->visibility, ItemVisibility::ResultOnly);
    hiddenZero.resetVisibility(ItemVisibility::Always);
    EXPECT_TRUE(hiddenZero == withZero);
    EXPECT_FALSE(withZero == task(12, OperandSign::Divide, 3, 4));
}

TEST(SingleExerciseResultComparison, Ranges)
{
    // The operand is tested by allValuesInRange only.
    const SingleExerciseResult difference = task(30, OperandSign::Subtract, 2, 28);
    // Bounds are inclusive: 30 and 28 lie in 20 to 30, the operand 2 does not. The last two ranges
    // miss the result 28 and the first value 30 in turn.
    EXPECT_TRUE(difference.allNumbersInRange(20, 30));
    EXPECT_FALSE(difference.allValuesInRange(20, 30));
    EXPECT_TRUE(difference.allValuesInRange(2, 30));
    EXPECT_FALSE(difference.allNumbersInRange(29, 30));
    EXPECT_FALSE(difference.allNumbersInRange(28, 29));
}

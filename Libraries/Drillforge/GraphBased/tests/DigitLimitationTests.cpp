/*
 * Checks how single decimal digits are read, when an operation counts as an overrun at a digit,
 * and which numbers a digit limitation lets through. Several tests walk a table of cases and use
 * SCOPED_TRACE to name the failing one. One rule runs through them: a value without a digit at the
 * limited position passes, whatever digits are allowed. The limitation list at the end combines
 * such tests and stops at the first refusal.
 */
#include "../../tests/TestSupport.h"

#include <Drillforge/GraphBased/GraphBasedGeneratorDataStructures.h>

#include <gmock/gmock.h>

#include <climits>
#include <string>
#include <vector>

namespace JXV::generator::test {
namespace {

using namespace GraphBasedGeneratorDataStructures;
using exercise::ArithmeticOperation;
using exercise::DecadicOverrunStatus;
using exercise::NumberType;
using exercise::VariantValue;
using exercise::VariantValueList;
using Digits = std::vector<int>;

// The result is left at 0 because the expected overruns below follow from the two operands alone.
VariantValueList term(int a, int b)
{
    return {VariantValue::fromInt(a), VariantValue::fromInt(b), VariantValue::fromInt(0)};
}

TEST(DigitFunctionTests, DigitsAndTheirPresence)
{
    struct Case
    {
        int value;
        int pos;
        int digit;
        bool present;
    };
    // -1 stands for a missing digit. Zero still has a digit at position 0, and -7 gives -7 there
    // because the remainder keeps the sign of the number.
    const std::vector<Case> cases = {
        {7, 1, -1, false},      {0, 0, 0, true},        {345, 1, 4, true},    {10, 1, 1, true},
        {9, 1, -1, false},      {345, 2, 3, true},      {345, 3, -1, false},  {-7, 0, -7, true},
        {INT_MAX, 9, 2, true},  {INT_MAX, 10, -1, false}, {5, -1, -1, false}, {1000000000, 9, 1, true},
    };
    for (const auto& [value, pos, digit, present] : cases) {
        SCOPED_TRACE(std::to_string(value) + " at " + std::to_string(pos));
        EXPECT_EQ(digitValueAtPos(value, pos), digit);
        EXPECT_EQ(hasDigitAtPos(value, pos), present);
    }
}

// Every position of an int against the number's own decimal text: the digit read there, and a
// limitation on that digit alone passing it and refusing every other.
TEST(DigitFunctionTests, EveryPositionReadsItsOwnDigit)
{
    for (const int value : {0, 7, 99, 1234567890, 987654321, 1000000000, INT_MAX, 405060708}) {
        const std::string text = std::to_string(value);
        for (int pos = 0; pos <= 9; ++pos) {
            SCOPED_TRACE(text + " at " + std::to_string(pos));
            // Positions count from the right, and position 0 exists in every number. 345 has three
            // characters, so positions 1 and 2 are there and 3 is not.
            const bool present = pos == 0 || pos < static_cast<int>(text.size());
            const int digit = present ? text[text.size() - 1 - static_cast<std::size_t>(pos)] - '0' : -1;
            EXPECT_EQ(digitValueAtPos(value, pos), digit);
            if (!present) {
                // Even an empty selection passes, as there is no digit to refuse.
                EXPECT_TRUE(RandomValueDigitValueLimitation::allowSelection(pos, {})->valuesPassesLimitation(value));
                continue;
            }
            EXPECT_TRUE(RandomValueDigitValueLimitation::allowSelection(pos, {digit})->valuesPassesLimitation(value));
            EXPECT_FALSE(
                RandomValueDigitValueLimitation::allowSelection(pos, {(digit + 1) % 10})->valuesPassesLimitation(value));
        }
    }
    // Below zero only the units have a digit, itself below zero.
    EXPECT_EQ(digitValueAtPos(INT_MIN, 0), -8);
    EXPECT_EQ(digitValueAtPos(-345, 1), -1);
    // -15 leaves -5 at the units, so a selection of 5 would not match it.
    EXPECT_TRUE(RandomValueDigitValueLimitation::allowSelection(0, {-5})->valuesPassesLimitation(-15));
}

TEST(DigitFunctionTests, OverrunAtDigitPosition)
{
    struct Case
    {
        int a;
        int b;
        int pos;
        ArithmeticOperation op;
        int margin;
        bool overrun;
    };
    const auto add = ArithmeticOperation::Addition;
    const auto sub = ArithmeticOperation::Subtraction;
    // A sum overruns when both digits plus the margin exceed 10: 6 + 4 gives exactly 10 and does
    // not, a margin of 1 makes it 11 and does. In a difference the minuend digit less the margin
    // must be below the other digit, so 15 - 5 with margin 1 compares 4 with 5. The rows for 20 -
    // 5 fit a minuend 0 that counts as 10: without a margin there is no overrun, and 10 - 6 = 4 is
    // below 5.
    const std::vector<Case> cases = {
        {7, 5, 0, add, 0, true},   {6, 4, 0, add, 0, false},  {6, 4, 0, add, 1, true},   {5, 4, 0, add, 1, false},
        {13, 5, 0, sub, 0, true},  {15, 5, 0, sub, 0, false}, {15, 5, 0, sub, 1, true},  {20, 5, 0, sub, 0, false},
        {20, 5, 0, sub, 6, true},  {96, 5, 1, add, 0, false},
        // 25 + 7 at the tens: digits 2 and -1 never overrun for margins up to 9.
        {25, 7, 1, add, 9, false},
        {7, 5, 0, ArithmeticOperation::Multiplication, 0, false}, {13, 5, 0, ArithmeticOperation::Division, 9, false},
        {7, 5, 12, add, 0, false}, {7, 5, -1, add, 0, false},
        // Margins far beyond a digit neither overflow nor wrap.
        {1, 1, 0, add, INT_MAX, true}, {9, 1, 0, sub, INT_MIN, false}, {1, 1, 0, add, INT_MIN, false},
    };
    for (const auto& [a, b, pos, op, margin, overrun] : cases) {
        SCOPED_TRACE(std::to_string(a) + (op == sub ? " - " : " + ") + std::to_string(b) + " at " +
                     std::to_string(pos) + " margin " + std::to_string(margin));
        EXPECT_EQ(hasOverrunAtDigitPos(term(a, b), pos, op, margin), overrun);
    }
    EXPECT_FALSE(hasOverrunAtDigitPos({VariantValue::fromInt(9)}, 0, add, 0));
    EXPECT_FALSE(hasOverrunAtDigitPos({}, 0, sub, 5));
}

TEST(DigitFunctionTests, SupportedPositionsAndStates)
{
    // These positions are the ones digitRules visits, and LimitConfig knows a level for just these
    // three.
    EXPECT_EQ(supportedDigitsForOverrunRestrictions(), Digits({0, 1, 2}));
    EXPECT_EQ(supportedOverrunStates(),
              std::vector<DecadicOverrunStatus>({DecadicOverrunStatus::OnlyWithOverrun,
                                                 DecadicOverrunStatus::OnlyWithoutOverrun, DecadicOverrunStatus::Random}));
}

TEST(DigitLimitationTests, FactoriesAllowTheirDigits)
{
    using L = RandomValueDigitValueLimitation;
    struct Case
    {
        const char* name;
        std::shared_ptr<L> limitation;
        int pos;
        Digits digits;
    };
    // Bounds past the digits are legal and give an empty list: from 11 up there is nothing, just
    // as for a subtraction row that asks for d + 1 with d = 9. For allowAllExcluding, -1 excludes
    // nothing.
    const std::vector<Case> cases = {
        {"same or larger", L::allowSameOrLarger(1, 7), 1, {7, 8, 9}},
        {"same or larger beyond 9", L::allowSameOrLarger(0, 11), 0, {}},
        {"same or smaller", L::allowSameOrSmaller(2, 2), 2, {0, 1, 2}},
        {"same or smaller below 0", L::allowSameOrSmaller(0, -1), 0, {}},
        {"selection keeps order and duplicates", L::allowSelection(0, {5, 1, 5}), 0, {5, 1, 5}},
        {"range", L::allowRange(1, 3, 5), 1, {3, 4, 5}},
        {"all excluding one", L::allowAllExcluding(0, 3, -1), 0, {0, 1, 2, 4, 5, 6, 7, 8, 9}},
        {"all excluding none", L::allowAllExcluding(0, -1, -1), 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"all excluding two", L::allowAllExcluding(2, 9, 0), 2, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& [name, limitation, pos, digits] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(limitation->digitPosition(), pos);
        EXPECT_EQ(limitation->allowedDigits(), digits);
    }
    // Far-off bounds give short lists, not loops over the int range.
    EXPECT_EQ(L::allowSameOrSmaller(0, INT_MAX)->allowedDigits().back(), 10);
    // A lower bound of -10 still covers the digits -9 to -1 that negative numbers have at the
    // units.
    EXPECT_EQ(L::allowRange(0, INT_MIN, 1)->allowedDigits().front(), -10);
}

TEST(DigitLimitationTests, ValuesPassByTheirDigit)
{
    using L = RandomValueDigitValueLimitation;
    const auto onlyFiveTens = L::allowSelection(1, {5});
    struct Case
    {
        std::shared_ptr<IRandomValueLimitation> limitation;
        int value;
        bool passes;
    };
    // 150 has a 5 at the tens and 7 has no tens at all, so both pass. A default limitation refuses
    // 3, while position 12 lies beyond any int and lets INT_MAX through.
    const std::vector<Case> cases = {
        {onlyFiveTens, 7, true},   {onlyFiveTens, 58, true},  {onlyFiveTens, 68, false}, {onlyFiveTens, 150, true},
        {L::allowSelection(0, {}), 0, false}, {L::allowSelection(0, {0}), 0, true},
        {std::make_shared<L>(), 3, false},    {std::make_shared<L>(12, Digits{}), INT_MAX, true},
        {std::make_shared<L>(-1, Digits{}), 5, true},
    };
    for (const auto& [limitation, value, passes] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(limitation->valuesPassesLimitation(value), passes);
    }
}

TEST(DigitLimitationTests, ReversedRangeIsLoggedAndPassesNothing)
{
    LogCapture log;
    const auto limitation = RandomValueDigitValueLimitation::allowRange(1, 6, 2);
    // The requested position 1 is replaced by 0. Each number has a units digit, so the empty list
    // refuses them all; at position 1 the 7 would pass for want of a tens digit. digitsBetween
    // counts on this when lo exceeds hi.
    EXPECT_EQ(limitation->digitPosition(), 0);
    EXPECT_TRUE(limitation->allowedDigits().empty());
    for (const int value : {7, 0, 26, 62})
        EXPECT_FALSE(limitation->valuesPassesLimitation(value)) << value;
    const auto lines = log.texts(LogStream::Level::Debug);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], testing::StartsWith("Libraries/Drillforge/GraphBased/impl/GraphBasedGeneratorDataStructures"));
    EXPECT_THAT(lines[0], testing::HasSubstr("(135): [allowRange] MinValue is larger than MaxValue, thus not solvable"));
}

TEST(DigitLimitationTests, PrimeLimitationPassesCompositesOnly)
{
    const RandomValuePrimeNumberLimitation composite;
    for (const int value : {0, 1, 2, 3, 5, 7, 97, -4, -9, INT_MIN, 2147483647})
        EXPECT_FALSE(composite.valuesPassesLimitation(value)) << value;
    // 46337 * 46327 is 2146654199, still an int, and both factors are primes close to its square
    // root, so a divisor search that stops early would miss them.
    for (const int value : {4, 9, 91, 2147483646, 46337 * 46327})
        EXPECT_TRUE(composite.valuesPassesLimitation(value)) << value;
}

TEST(DigitLimitationTests, ListTestsInOrderAndIgnoresNull)
{
    RandomValueLimitationList list;
    list.append(nullptr);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.valuesPassesLimitations(-12345));

    // The first rejection ends the test: the later limitation is never asked.
    struct Counting : IRandomValueLimitation
    {
        mutable int asked = 0;
        bool valuesPassesLimitation(int) const override { return ++asked, true; }
    };
    const auto counting = std::make_shared<Counting>();
    list.append(RandomValueDigitValueLimitation::allowSelection(0, {4}));
    list.append(counting);
    // 13 ends in 3 and fails the first limitation, so the counter stays at 0.
    EXPECT_FALSE(list.valuesPassesLimitations(13));
    EXPECT_EQ(counting->asked, 0);
    EXPECT_TRUE(list.valuesPassesLimitations(14));
    EXPECT_EQ(counting->asked, 1);
    EXPECT_EQ(list.size(), 2u);
}

} // namespace
} // namespace JXV::generator::test

// The values step: shared operations, configuration checks and conflicts, value validation, and the
// drawing of addition, subtraction, multiplication and division tables.

#include "ArithmeticTableTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace JXV::generator::test {
namespace {

using Factor = ArithmeticTableExerciseConfig::MultiplicationFactor;
using RowOrder = ArithmeticTableExerciseConfig::RowOrder;
using exercise::DecadicOverrunLevel;

// One constant component serves all tests. What differs between attempts, such as the last runtime
// conflicts, is kept in the exercise passed to it, so tests do not disturb each other through this
// object.
const ArithmeticTableGeneratorExerciseComponent component;

// Copies the runs into plain nested vectors, so that they compare directly with the expected
// lists.
std::vector<std::vector<int>> runsOf(const std::vector<int>& values)
{
    const auto runs = component.splitIntoTimesTableSequences(values);
    return {runs.begin(), runs.end()};
}

TEST(ArithmeticTableSharedOperationsTest, SmallHelpersFollowTheirExamples)
{
    // The base is not simply the smallest divisor: 6 and 12 give 3 although 2 divides both, and 20
    // gives 5. The powers 8 and 16 go back to 2, and 7 and 1 are their own base.
    for (const auto& [value, base] : std::vector<std::pair<int, int>>{{8, 2}, {12, 3}, {6, 3}, {20, 5}, {7, 7}, {2, 2}, {1, 1}, {16, 2}})
        EXPECT_EQ(component.findTimesTableBaseValueFor(value), base) << value;

    // In these lists a run goes on while the next value is double the one before. 4, 8 stay
    // together, but 3, 9 are split although 9 is a multiple of 3. An empty list has no runs.
    const std::pair<std::vector<int>, std::vector<std::vector<int>>> splits[] = {
        {{2, 4, 8, 3, 6}, {{2, 4, 8}, {3, 6}}},
        {{4, 8, 3, 9}, {{4, 8}, {3}, {9}}},
        {{5, 10, 2}, {{5, 10}, {2}}},
        {{}, {}},
    };
    for (const auto& [values, runs] : splits)
        EXPECT_EQ(runsOf(values), runs);

    // Digit places count from the right, so index 0 of "123" is the ones digit 3. An index past
    // the formula gives the null character instead of reading outside the text.
    EXPECT_EQ(component.formulaChar(0, "123"), '3');
    EXPECT_EQ(component.formulaChar(2, "123"), '1');
    EXPECT_EQ(component.formulaChar(3, "123"), '\0');
    // The index names the digit that overflows, not the one that receives the carry: a carry into
    // the thousands comes from the hundreds, index 2. A level outside the enumerators falls back
    // to the ones digit.
    EXPECT_EQ(component.overrunDigitIndexForLevel(DecadicOverrunLevel::Thousand), 2);
    EXPECT_EQ(component.overrunDigitIndexForLevel(static_cast<DecadicOverrunLevel>(7)), 0);

    std::vector<int> smallest;
    std::vector<int> largest;
    // Results are listed from the ones place up. The ones digits 7, 3, 5 give 3 and 7. The tens
    // come from 23 and 105 only, giving 0 and 2, because 7 has no tens digit and is not read as
    // 07. Only 105 has hundreds.
    component.extractMinMaxDigitsForValues({7, 23, 105}, smallest, largest);
    EXPECT_EQ(smallest, (std::vector<int>{3, 0, 1}));
    EXPECT_EQ(largest, (std::vector<int>{7, 2, 1}));
    // The same vectors are passed again, so the call has to replace the earlier digits. -1 marks a
    // place that none of the values has.
    component.extractMinMaxDigitsForValues({4}, smallest, largest);
    EXPECT_EQ(smallest, (std::vector<int>{4, -1, -1}));
    EXPECT_EQ(largest, (std::vector<int>{4, -1, -1}));

    ArithmeticTableExercise exercise(std::make_shared<ArithmeticTableExerciseConfig>(sizedConfig(ArithmeticOperation::Addition, 2, 3)));
    const auto empty = component.createEmptyResult(exercise);
    // Two X values and three Y values need 2 * 3 = 6 inner cells, all of them 0.
    EXPECT_EQ(empty, (ArithmeticTableValues{{0, 0}, {0, 0, 0}, std::vector<int>(6, 0)}));
}

TEST(ArithmeticTableSharedOperationsTest, RandomSelectionRepeatsOnlyPastTheList)
{
    const SeededEngine seeded(7);
    EXPECT_TRUE(component.randomSelection({2, 3}, 0).empty());
    EXPECT_TRUE(component.randomSelection({}, 3).empty());
    for (int round = 0; round < 50; ++round) {
        // Two picks from two values must use both, in either order, so the picks are sorted before
        // the comparison.
        auto two = component.randomSelection({2, 3}, 2);
        std::sort(two.begin(), two.end());
        EXPECT_EQ(two, (std::vector<int>{2, 3}));
        // Five picks cannot all differ, yet each listed value must still turn up, and the count
        // must be met in full.
        const auto five = component.randomSelection({2, 3}, 5);
        ASSERT_EQ(five.size(), 5u);
        EXPECT_EQ(std::set<int>(five.begin(), five.end()), (std::set<int>{2, 3}));
    }
}

TEST(ArithmeticTableSharedOperationsTest, OverrunReachDependsOnOperationNumberSpaceAndFormulas)
{
    struct Case
    {
        ArithmeticOperation operation;
        int numberSpace;
        const char* fx;
        const char* fy;
        int level;
        bool possible;
    };
    // Without formulas an addition needs a number space of one and a half times the level, as 14
    // against 15 shows for 10. Level 7 is no decimal step, and multiplication and division have no
    // overruns. The formulas "3" and "4" reach only 7, whereas "x" and "x" reach 9 + 9 = 18. In a
    // subtraction the Y formula alone limits the minuend: "x" ends at 9, "1x" at 19. The last case
    // adds 999999999 twice, and 1999999998 still fits into a 32-bit int.
    const Case cases[] = {
        {ArithmeticOperation::Addition, 14, "", "", 10, false},
        {ArithmeticOperation::Addition, 15, "", "", 10, true},
        {ArithmeticOperation::Addition, 149, "", "", 100, false},
        {ArithmeticOperation::Addition, 1500, "", "", 1000, true},
        {ArithmeticOperation::Addition, 1500, "", "", 7, false},
        {ArithmeticOperation::Multiplication, 5000, "", "", 10, false},
        {ArithmeticOperation::Division, 5000, "", "", 1000, false},
        // One formula alone leaves the reach at the number space.
        {ArithmeticOperation::Addition, 20, "x", "", 10, true},
        // Both formulas: the sum of their largest values.
        {ArithmeticOperation::Addition, 20, "x", "x", 10, true},
        {ArithmeticOperation::Addition, 20, "3", "4", 10, false},
        {ArithmeticOperation::Subtraction, 100, "", "x", 10, false},
        {ArithmeticOperation::Subtraction, 100, "", "1x", 10, true},
        // Sums on stored values never overflow.
        {ArithmeticOperation::Addition, 2147483647, "xxxxxxxxx", "xxxxxxxxx", 1000, true},
    };
    for (const Case& test : cases) {
        ArithmeticTableExerciseConfig config = sizedConfig(test.operation, 3, 3);
        config.setNumberSpace(test.numberSpace);
        config.setLimitingFormulaX(test.fx);
        config.setLimitingFormulaY(test.fy);
        EXPECT_EQ(ArithmeticTableDrillforge::isOverrunPossible(config, test.level), test.possible)
            << test.numberSpace << " " << test.fx << "/" << test.fy << " at " << test.level;
    }
}

// One configuration with the conflict it must report. In the expected codes 0 means none, 1 the X
// formula, 2 the Y formula, 3 both formulas together, 4 the ten overrun, 32 the number space and
// 64 the value counts.
struct ConflictCase
{
    const char* name;
    ArithmeticOperation operation;
    int numberSpace;
    std::uint64_t nx;
    std::uint64_t ny;
    const char* fx;
    const char* fy;
    DecadicOverrunStatus ten;
    DecadicOverrunStatus hundred;
    int expected;
};

TEST(ArithmeticTableConfigurationCheckTest, FirstConflictIsReported)
{
    constexpr auto R = DecadicOverrunStatus::Random;
    constexpr auto W = DecadicOverrunStatus::OnlyWithOverrun;
    constexpr auto WO = DecadicOverrunStatus::OnlyWithoutOverrun;
    constexpr auto Add = ArithmeticOperation::Addition;
    constexpr auto Sub = ArithmeticOperation::Subtraction;
    // The limits follow from the smallest values a formula allows. A leading x is at least 1, so
    // "x5" starts at 15 and has no value within 12. "11" and "x0" need 11 + 10 = 21. A carry needs
    // a digit sum above 10, so "x5" needs 15 + 6 = 21 and "xx5" needs 105 + 6 = 111. With "x0" the
    // ones digits reach at most 0 + 9, so no number space helps.
    const ConflictCase cases[] = {
        {"number space below 5 before counts", Add, 4, 0, 3, "", "", R, R, 32},
        {"no Y values", Add, 5, 3, 0, "", "", R, R, 64},
        {"more than 100 values", Add, 20, 101, 3, "", "", R, R, 64},
        {"100 values pass", Add, 20, 100, 100, "", "", R, R, 0},
        {"mul/div ignore formulas", ArithmeticOperation::Multiplication, 5, 3, 3, "99", "xxx", R, R, 0},
        {"division passes", ArithmeticOperation::Division, 5, 3, 3, "", "", R, R, 0},
        {"two-digit fx above 9", Add, 9, 3, 3, "xx", "", R, R, 1},
        {"two-digit fx within 10", Add, 10, 3, 3, "xx", "", R, R, 0},
        {"two-digit fy above 9", Add, 9, 3, 3, "", "xx", R, R, 2},
        {"smallest values add up past N", Add, 20, 3, 3, "11", "x0", R, R, 3},
        {"smallest values add up to N", Add, 21, 3, 3, "11", "x0", R, R, 0},
        {"minuend never reaches subtrahend", Sub, 50, 3, 3, "1x", "x", R, R, 3},
        {"carry unreachable at 14", Add, 14, 3, 3, "", "", W, R, 4},
        {"carry reachable at 15", Add, 15, 3, 3, "", "", W, R, 0},
        {"doing without a carry is always possible", Add, 14, 3, 3, "", "", WO, R, 0},
        {"borrow unreachable at 10", Sub, 10, 3, 3, "", "", W, R, 4},
        {"hundred carry needs a tens place", Add, 200, 3, 3, "x", "", R, W, 1},
        {"two-digit fx too tight at 20", Add, 20, 3, 3, "x5", "", W, R, 3},
        {"two-digit fx fine at 21", Add, 21, 3, 3, "x5", "", W, R, 0},
        {"fixed zero ones digit", Add, 100, 3, 3, "", "x0", W, R, 2},
        {"three-digit fx needs N of 111", Add, 110, 3, 3, "xx5", "", W, R, 4},
        {"three-digit fx at 111", Add, 111, 3, 3, "xx5", "", W, R, 0},
        {"fx without a value in 12", Sub, 12, 3, 3, "x5", "", WO, WO, 1},
        {"fx without a value in 12, addition", Add, 12, 3, 3, "x5", "", R, R, 1},
        {"fx with 15 in 15", Sub, 15, 3, 3, "x5", "", R, R, 0},
        {"four-digit fx without a value in 1000", Sub, 1000, 3, 3, "xx80", "xx", R, R, 1},
        {"fy without a value in 175", Add, 175, 3, 3, "", "20x", R, R, 2},
        {"fx text that is no formula", Add, 1500, 3, 3, "abc", "", R, R, 1},
    };
    for (const ConflictCase& test : cases) {
        SCOPED_TRACE(test.name);
        ArithmeticTableExerciseConfig config = sizedConfig(test.operation, test.nx, test.ny);
        config.setNumberSpace(test.numberSpace);
        config.setLimitingFormulaX(test.fx);
        config.setLimitingFormulaY(test.fy);
        config.setOverrunTen(test.ten);
        config.setOverrunHundred(test.hundred);
        // Starts on a real conflict, so a passing configuration has to write none into it; leaving
        // it untouched would fail the comparison with 0.
        Conflicts reported = ArithmeticTableExerciseConfig::NumberSpace;
        EXPECT_EQ(component.validateConfiguration(config, &reported), test.expected == 0);
        EXPECT_EQ(reported, test.expected);
        // The same check through the public class must agree, and it has to accept a null pointer
        // when the caller does not want the reason.
        EXPECT_EQ(ArithmeticTableDrillforge().validateExerciseConfig(config, nullptr), test.expected == 0);
    }
}

// Tests a single cell, so each case builds a table of one X and one Y value and asks for position
// 0, 0.
TEST(ArithmeticTableConfigurationCheckTest, OverrunCriteriaPerCell)
{
    struct Case
    {
        ArithmeticOperation operation;
        int x;
        int y;
        DecadicOverrunStatus ten;
        DecadicOverrunStatus hundred;
        int runtimeConflicts;
        bool fulfilled;
    };
    constexpr auto R = DecadicOverrunStatus::Random;
    constexpr auto W = DecadicOverrunStatus::OnlyWithOverrun;
    constexpr auto WO = DecadicOverrunStatus::OnlyWithoutOverrun;
    constexpr auto Add = ArithmeticOperation::Addition;
    constexpr auto Sub = ArithmeticOperation::Subtraction;
    // 7 + 5 = 12 carries. 13 - 8 borrows because 3 is smaller than 8. For 150 + 7 the hundred
    // level looks at the tens digits, and as 7 has none, the sum counts as having no carry there.
    const Case cases[] = {
        {Add, 7, 5, W, R, 0, true},   {Add, 5, 5, W, R, 0, false}, // a digit sum of 10 is no carry
        {Add, 7, 5, WO, R, 0, false}, {Add, 5, 5, WO, R, 0, true},
        {Sub, 8, 13, W, R, 0, true},  {Sub, 8, 20, W, R, 0, false}, // a minuend digit of 0 is no borrow
        {Add, 7, 150, R, W, 0, false}, {Add, 7, 150, R, WO, 0, true}, // 7 has no tens digit
        {Add, 5, 5, W, R, 4, true}, // a level given up by the last attempt is not tested
        {Add, 5, 5, R, R, 0, true},
    };
    for (const Case& test : cases) {
        ArithmeticTableExerciseConfig config = sizedConfig(test.operation, 1, 1);
        config.setNumberSpace(1000);
        config.setOverrunTen(test.ten);
        config.setOverrunHundred(test.hundred);
        const auto table = tableOf(test.operation, {test.x}, {test.y});
        const auto exercise = tableExercise(config, table);
        // The runtime conflicts have to be set before the check, as it reads from the exercise
        // which levels the last attempt gave up. With 4 set, 5 + 5 passes although it has no
        // carry.
        exercise->setLastRuntimeConflicts(static_cast<Conflicts>(test.runtimeConflicts));
        EXPECT_EQ(component.isOverrunCriteriaFulfilledFor(0, 0, table, *exercise), test.fulfilled)
            << test.x << " " << test.y;
    }
    ArithmeticTableExercise exercise(std::make_shared<ArithmeticTableExerciseConfig>());
    // 12 is 4 + 8, two conflicts in one bit mask. None has no bits and counts as present whatever
    // else is set, whereas the X formula is not among these bits.
    exercise.setLastRuntimeConflicts(static_cast<Conflicts>(12));
    EXPECT_TRUE(component.hasConflict(ArithmeticTableExerciseConfig::None, exercise));
    EXPECT_TRUE(component.hasConflict(ArithmeticTableExerciseConfig::OverrunTen, exercise));
    EXPECT_FALSE(component.hasConflict(ArithmeticTableExerciseConfig::ValuesX, exercise));
}

// One table with the verdict expected for it. The callback receives a default configuration and
// changes it in place; runtimeConflicts stays 0 unless a case waives something.
struct ValidationCase
{
    const char* name;
    std::function<void(ArithmeticTableExerciseConfig&)> configure;
    ArithmeticTableValues table;
    bool valid;
    int runtimeConflicts = 0;
};

// Short forms that compute correct inner cells, so that a failing case breaks just the rule it
// names. X values come first, Y values second.
ArithmeticTableValues add(std::vector<int> xs, std::vector<int> ys) { return tableOf(ArithmeticOperation::Addition, xs, ys); }
ArithmeticTableValues mul(std::vector<int> xs, std::vector<int> ys) { return tableOf(ArithmeticOperation::Multiplication, xs, ys); }
ArithmeticTableValues div(std::vector<int> xs, std::vector<int> ys) { return tableOf(ArithmeticOperation::Division, xs, ys); }

std::function<void(ArithmeticTableExerciseConfig&)> with(ArithmeticOperation operation, std::uint64_t nx, std::uint64_t ny,
                                                         std::function<void(ArithmeticTableExerciseConfig&)> more = {})
{
    // Captures by value, because the returned function runs long after the arguments of this call
    // are gone. It replaces the whole configuration first, so the extra step has to come
    // afterwards to keep its settings.
    return [=](ArithmeticTableExerciseConfig& config) {
        config = sizedConfig(operation, nx, ny);
        // Calling an empty std::function throws, so the default argument must be skipped.
        if (more)
            more(config);
    };
}

TEST(ArithmeticTableValidationTest, EveryRuleOfTheTable)
{
    constexpr auto Add = ArithmeticOperation::Addition;
    constexpr auto Sub = ArithmeticOperation::Subtraction;
    constexpr auto Mul = ArithmeticOperation::Multiplication;
    constexpr auto Div = ArithmeticOperation::Division;
    const auto numberSpace = [](int n) { return [n](ArithmeticTableExerciseConfig& c) { c.setNumberSpace(n); }; };
    // Bit v - 1 selects the row of v, so 1023, ten set bits, selects the rows 1 to 10. This keeps
    // the row check from deciding cases meant for the factor rules.
    const auto factors = [](Factor mode) { return [mode](ArithmeticTableExerciseConfig& c) { c.setFirstMultiplicationFactor(mode); c.setTimesTableRowFlags(1023); }; };
    const auto related = [](ArithmeticTableExerciseConfig& c) { c.setTimesTableRowOrder(RowOrder::ByRelationship); c.setTimesTableRowFlags(1023); };
    ArithmeticTableValues wrongCell = add({1, 2, 3}, {4, 5, 6});
    // Index 4 is the middle cell, where 5 + 2 = 7 would be right.
    wrongCell.valuesInner[4] = 8;
    ArithmeticTableValues divisionRemainder = div({2}, {7});
    // 7 / 2 has a remainder, so the helper leaves 0 there. The quotient 3, as integer division
    // gives it, is put in by hand because the validation accepts it.
    divisionRemainder.valuesInner[0] = 3;

    // Repeated headers fail only in a plain small table; a number space of 12, an overrun status
    // or a formula allows them. Sums build on 1, 2, 5 and 10: 7 is 2 + 5 and 4 is 2 + 2, while 9
    // is the difference 10 - 1. In a division single 0 cells pass, but 7 is divisible by neither 2
    // nor 3 and leaves a whole row of zeros. A column of zeros fails with two dividends for two
    // divisors and passes with one dividend.
    const std::vector<ValidationCase> cases = {
        {"good addition", with(Add, 3, 3), add({1, 2, 3}, {4, 5, 6}), true},
        {"short X list", with(Add, 3, 3), add({1, 2}, {4, 5, 6}), false},
        {"inner count off", with(Add, 3, 3), {{1, 2, 3}, {4, 5, 6}, {5, 6, 7}}, false},
        {"cell arithmetic", with(Add, 3, 3), wrongCell, false},
        {"above the number space", with(Add, 3, 3), add({1, 2, 15}, {4, 5, 6}), false},
        {"negative difference", with(Sub, 2, 2), tableOf(Sub, {5, 12}, {11, 15}), false},
        {"good subtraction", with(Sub, 2, 2), tableOf(Sub, {5, 6}, {11, 15}), true},
        {"repeated X in a small table", with(Add, 3, 3), add({1, 1, 2}, {3, 4, 5}), false},
        {"repeats allowed in a large table", with(Add, 3, 3, numberSpace(12)), add({1, 1, 2}, {3, 4, 5}), true},
        {"repeats allowed with an overrun status", with(Add, 3, 3, [](auto& c) { c.setOverrunHundred(DecadicOverrunStatus::OnlyWithoutOverrun); }),
         add({1, 1, 2}, {3, 4, 5}), true},
        {"repeats allowed with a formula", with(Add, 3, 3, [](auto& c) { c.setLimitingFormulaX("x"); }), add({1, 1, 2}, {3, 4, 5}), true},
        {"all pairs equal", with(Add, 2, 2, numberSpace(8)), add({1, 1}, {3, 3}), false},
        {"formula X broken", with(Add, 2, 2, [](auto& c) { c.setLimitingFormulaX("x"); }), add({1, 12}, {3, 4}), false},
        {"formula X waived by the last attempt", with(Add, 2, 2, [](auto& c) { c.setLimitingFormulaX("x"); }),
         add({1, 12}, {3, 4}), true, 1},
        {"formula Y matched", with(Add, 2, 2, [](auto& c) { c.setLimitingFormulaY("1x"); }), add({1, 2}, {13, 14}), true},
        {"carry required and missing", with(Add, 1, 2, [](auto& c) { c.setOverrunTen(DecadicOverrunStatus::OnlyWithOverrun); }),
         add({5}, {7, 5}), false},
        {"good multiplication", with(Mul, 2, 3), mul({2, 3}, {0, 5, 10}), true},
        {"X not a selected row", with(Mul, 2, 2), mul({2, 4}, {1, 5}), false},
        {"no row selected", with(Mul, 1, 1, [](auto& c) { c.setTimesTableRowFlags(0); }), mul({2}, {3}), false},
        {"first factor 11", with(Mul, 1, 1), mul({2}, {11}), false},
        {"first factor -1", with(Mul, 1, 1), mul({2}, {-1}), false},
        {"sums 2, 5, 7", with(Mul, 1, 3, factors(Factor::KingValuesAndSums)), mul({2}, {2, 5, 7}), true},
        {"sums 1, 2, 5 close on two kings", with(Mul, 1, 3, factors(Factor::KingValuesAndSums)), mul({2}, {1, 2, 5}), false},
        {"sums start with 3", with(Mul, 1, 1, factors(Factor::KingValuesAndSums)), mul({2}, {3}), false},
        {"sums 2, 4", with(Mul, 1, 2, factors(Factor::KingValuesAndSums)), mul({2}, {2, 4}), true},
        {"differences 10, 1, 9", with(Mul, 1, 3, factors(Factor::KingValuesAndDifferences)), mul({2}, {10, 1, 9}), true},
        {"differences allow 0", with(Mul, 1, 2, factors(Factor::KingValuesAndDifferences)), mul({2}, {10, 0}), true},
        {"king values only", with(Mul, 1, 2, factors(Factor::KingValues)), mul({2}, {5, 3}), false},
        {"lone row continues a run", with(Mul, 4, 1, related), mul({2, 4, 5, 6}, {3}), false},
        {"lone row stands apart", with(Mul, 4, 1, related), mul({2, 4, 8, 3}, {3}), true},
        {"good division", with(Div, 2, 3), div({2, 3}, {6, 12, 18}), true},
        {"a 0 cell passes", with(Div, 2, 2), div({2, 3}, {4, 9}), true},
        {"quotient rounded toward zero", with(Div, 1, 1, [](auto& c) { c.setTimesTableRowFlags(2); }), divisionRemainder, true},
        {"all cells 0", with(Div, 1, 1), div({2}, {7}), false},
        {"a row of zeros", with(Div, 2, 2), div({2, 3}, {6, 7}), false},
        {"a column of zeros with more rows", with(Div, 2, 2), div({2, 3}, {4, 8}), false},
        {"a column of zeros with fewer rows", with(Div, 2, 1), div({2, 3}, {4}), true},
        {"repeated dividends", with(Div, 2, 2), div({2, 3}, {12, 12}), false},
        {"other operations fail at the first cell", with(ArithmeticOperation::AdditionAndSubtraction, 1, 1), add({1}, {2}), false},
        {"other operations pass without cells", with(ArithmeticOperation::AdditionAndSubtraction, 0, 1), {{}, {2}, {}}, true},
    };
    for (const ValidationCase& test : cases) {
        SCOPED_TRACE(test.name);
        ArithmeticTableExerciseConfig config;
        test.configure(config);
        // The exercise takes its own copy, so the configuration has to be complete by now.
        ArithmeticTableExercise exercise(std::make_shared<ArithmeticTableExerciseConfig>(config));
        exercise.setLastRuntimeConflicts(static_cast<Conflicts>(test.runtimeConflicts));
        EXPECT_EQ(component.validateResult(test.table, exercise), test.valid);
    }
}

TEST(ArithmeticTableTimesTableTest, RelationshipOrderAndDivisionDividends)
{
    // The families 2, 4, 8, then 3, 6, 9, then 5, 10 are kept together, with 1 and 7 behind them
    // in the full list. {10, 5, 2} puts 5 in front of 10 but keeps that pair ahead of 2. {4, 6, 8,
    // 10} lacks 2, 3 and 5 and stays as it is.
    const std::pair<std::vector<int>, std::vector<int>> orders[] = {
        {{2, 3, 4, 6, 8}, {2, 4, 8, 3, 6}},
        {{10, 5, 2}, {5, 10, 2}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {2, 4, 8, 3, 6, 9, 5, 10, 1, 7}},
        {{4, 6, 8, 10}, {4, 6, 8, 10}},
        {{7, 9}, {7, 9}},
        {{3, 6, 9}, {3, 6, 9}},
        {{}, {}},
    };
    for (const auto& [values, sorted] : orders)
        EXPECT_EQ(component.sortByTimesTableRelationships(values), sorted);

    const SeededEngine seeded(11);
    // Both sets are fully determined, so only the order is left to chance. For 2 and 3 the common
    // multiples with quotients up to 10 are 6, 12 and 18. The first common multiple of 7, 8 and 9
    // is 504, far too large, so products of two divisors take its place: 56, 63 and 72.
    const std::pair<std::vector<int>, std::set<int>> divisions[] = {
        {{2, 3}, {6, 12, 18}},
        {{7, 8, 9}, {56, 63, 72}},
    };
    for (const auto& [divisors, dividends] : divisions) {
        for (int round = 0; round < 20; ++round) {
            const auto found = component.findDivisionYValues(divisors, divisors.size() == 2 ? 3 : 3);
            EXPECT_EQ(std::set<int>(found.begin(), found.end()), dividends);
        }
    }
    // A single divisor leaves a free choice among its multiples from 7 to 70, so only the
    // properties of the dividend are checked.
    const auto single = component.findDivisionYValues({7}, 1);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_TRUE(single[0] % 7 == 0 && single[0] >= 7 && single[0] <= 70);

    // The second argument is an upper bound. A divisor of 0 has to give an empty list, as nothing
    // can be divided by it, and 504 for 7, 8 and 9 lies beyond 200.
    EXPECT_EQ(component.commonMultiplesOf({2, 3}, 20), (std::vector<int>{6, 12, 18}));
    EXPECT_TRUE(component.commonMultiplesOf({0, 3}, 200).empty());
    EXPECT_TRUE(component.commonMultiplesOf({7, 8, 9}, 200).empty());
    // 70 / 7 = 10 is the largest quotient allowed, and 77 / 7 = 11 is too large. 22 fails for {2,
    // 11} because every divisor must fit: 22 / 11 = 2 would do, but 22 / 2 = 11 does not. With no
    // divisors nothing can fail.
    EXPECT_TRUE(component.isValidDivisionResult(70, 7));
    EXPECT_FALSE(component.isValidDivisionResult(77, 7));
    EXPECT_FALSE(component.isValidDivisionResult(6, 0));
    EXPECT_FALSE(component.isMultipleValidForXValues(22, {2, 11}));
    EXPECT_TRUE(component.isMultipleValidForXValues(5, {}));
}

TEST(ArithmeticTableTimesTableTest, FirstFactorModes)
{
    const SeededEngine seeded(3);
    // Takes the mode as a plain int, so that values without an enumerator, such as -7, can be
    // tried too.
    const auto factorsFor = [](int mode, std::size_t count) {
        ArithmeticTableExerciseConfig config;
        config.setFirstMultiplicationFactor(static_cast<Factor>(mode));
        ArithmeticTableExercise exercise(std::make_shared<ArithmeticTableExerciseConfig>(config));
        return component.buildFirstMultiplicationFactors(count, exercise);
    };
    // Collects the factors that can follow the chosen ones. The choice is random, so 60 draws from
    // the seeded sequence gather the whole set; a return of false means no factor is left and adds
    // nothing.
    const auto nextAfter = [](Factor mode, const std::vector<int>& chosen) {
        ArithmeticTableExerciseConfig config;
        config.setFirstMultiplicationFactor(mode);
        ArithmeticTableExercise exercise(std::make_shared<ArithmeticTableExerciseConfig>(config));
        std::set<int> seen;
        for (int round = 0; round < 60; ++round) {
            int factor = -1;
            if (component.findNextMultiplicationFactor(chosen, factor, exercise))
                seen.insert(factor);
        }
        return seen;
    };
    // After 2 and 1 come 2 + 1 = 3 and 2 + 2 = 4, as 1 + 1 = 2 is already used. Once 4 and 3 are
    // both taken, the unused values 5 and 10 get their turn. An opening factor may be 1, 2 or 5
    // for sums, but only 5 or 10 for differences, where something must be left to subtract from.
    EXPECT_EQ(nextAfter(Factor::KingValuesAndSums, {2, 1}), (std::set<int>{3, 4}));
    EXPECT_EQ(nextAfter(Factor::KingValuesAndSums, {2, 1, 4}), (std::set<int>{3}));
    EXPECT_EQ(nextAfter(Factor::KingValuesAndSums, {2, 1, 4, 3}), (std::set<int>{5, 10}));
    EXPECT_EQ(nextAfter(Factor::KingValuesAndSums, {}), (std::set<int>{1, 2, 5}));
    EXPECT_EQ(nextAfter(Factor::KingValuesAndDifferences, {}), (std::set<int>{5, 10}));
    EXPECT_TRUE(nextAfter(Factor::KingValues, {1, 2, 5, 10}).empty());

    for (int round = 0; round < 40; ++round) {
        // Mode 3 stands for differences and mode 2 for sums: the second factor of a difference
        // must be a small value to take away, and 10 never opens a sum.
        const auto differences = factorsFor(3, 2);
        ASSERT_EQ(differences.size(), 2u);
        EXPECT_TRUE((differences[0] == 5 || differences[0] == 10) && (differences[1] == 1 || differences[1] == 2));
        const auto sums = factorsFor(2, 1);
        EXPECT_NE(sums[0], 10);
        // Modes 1, 4 and any other value than 0, 2 and 3 use king values only.
        for (const int mode : {1, 4, -7}) {
            const auto kings = factorsFor(mode, 6);
            ASSERT_EQ(kings.size(), 6u);
            // There are four king values, so the first four of six factors must use each of them
            // once. The last two have to repeat, but not directly after the same value.
            EXPECT_EQ(std::set<int>(kings.begin(), kings.begin() + 4), (std::set<int>{1, 2, 5, 10}));
            for (std::size_t i = 1; i < kings.size(); ++i)
                EXPECT_NE(kings[i], kings[i - 1]);
        }
        const auto random = factorsFor(0, 3);
        EXPECT_EQ(std::set<int>(random.begin(), random.end()).size(), 3u);
        EXPECT_TRUE(std::all_of(random.begin(), random.end(), [](int v) { return v >= 0 && v <= 10; }));
    }
    // The range 0 to 10 has 11 values, so 13 draws contain each of them and two repeats.
    const auto thirteen = uniqueRandomRangeValues(0, 10, 13);
    EXPECT_EQ(thirteen.size(), 13u);
    EXPECT_EQ(std::set<int>(thirteen.begin(), thirteen.end()).size(), 11u);
}

// One candidate table of the operation on a fresh exercise of the configuration.
ArithmeticTableValues candidate(const ArithmeticTableExerciseConfig& config, bool* conflicts = nullptr)
{
    // Returns a single attempt without validating it, so a table may miss a requirement that the
    // attempt had to give up; the flag tells the caller when that happened.
    ArithmeticTableExercise exercise(std::make_shared<ArithmeticTableExerciseConfig>(config));
    const auto table = component.computeSingleResult(exercise);
    if (conflicts)
        *conflicts = exercise.lastRuntimeConflicts() != 0;
    return table;
}

TEST(ArithmeticTableValuesTest, CandidateTablesKeepTheirRanges)
{
    const SeededEngine seeded(5);
    for (int round = 0; round < 200; ++round) {
        ArithmeticTableExerciseConfig addition;
        const auto sums = candidate(addition);
        const int largestY = *std::max_element(sums.valuesY.begin(), sums.valuesY.end());
        EXPECT_TRUE(largestY >= 1 && largestY <= 16);
        EXPECT_TRUE(std::all_of(sums.valuesInner.begin(), sums.valuesInner.end(), [](int v) { return v <= 20; }));

        ArithmeticTableExerciseConfig small;
        small.setNumberSpace(5);
        const auto tiny = candidate(small);
        EXPECT_LE(*std::max_element(tiny.valuesY.begin(), tiny.valuesY.end()), 3);

        ArithmeticTableExerciseConfig carry;
        carry.setOverrunTen(DecadicOverrunStatus::OnlyWithOverrun);
        // An attempt that gave up a requirement records it as a runtime conflict, and its table
        // need not carry everywhere, so the checks below apply only to attempts without one.
        bool conflicts = true;
        const auto carried = candidate(carry, &conflicts);
        if (!conflicts) {
            for (const int y : carried.valuesY)
                EXPECT_TRUE(y >= 5 && y <= 9) << y;
            // The table has three columns, so i % 3 picks the X value and i / 3 the Y value of a
            // cell. The sum of the ones digits must be above 10, since exactly 10 is no carry.
            for (std::size_t i = 0; i < carried.valuesInner.size(); ++i)
                EXPECT_GT(carried.valuesX[i % 3] % 10 + carried.valuesY[i / 3] % 10, 10);
        }

        ArithmeticTableExerciseConfig subtraction = sizedConfig(ArithmeticOperation::Subtraction, 3, 3);
        const auto differences = candidate(subtraction);
        // Minuends come from the upper half of the number space, 10 to 20, which leaves room for
        // subtrahends without a negative result.
        for (const int y : differences.valuesY)
            EXPECT_TRUE(y >= 10 && y <= 20) << y;
        EXPECT_TRUE(std::all_of(differences.valuesInner.begin(), differences.valuesInner.end(), [](int v) { return v >= 0; }));

        ArithmeticTableExerciseConfig without = sizedConfig(ArithmeticOperation::Subtraction, 3, 3);
        without.setNumberSpace(87);
        without.setOverrunTen(DecadicOverrunStatus::OnlyWithoutOverrun);
        // Without a borrow the ones digit of the minuend stays between 2 and the 7 of the maximum
        // 87.
        for (const int y : candidate(without).valuesY)
            EXPECT_TRUE(y % 10 >= 2 && y % 10 <= 7 && y <= 87) << y;

        ArithmeticTableExerciseConfig multiplication = sizedConfig(ArithmeticOperation::Multiplication, 3, 3);
        const auto products = candidate(multiplication);
        // Only the rows 2 and 3 are selected by default, so three X values must use both and
        // repeat one.
        EXPECT_EQ(std::set<int>(products.valuesX.begin(), products.valuesX.end()), (std::set<int>{2, 3}));

        ArithmeticTableExerciseConfig related = sizedConfig(ArithmeticOperation::Multiplication, 7, 1);
        // The bits 1, 2 and 3 select the rows 2, 3 and 4. Ordered by relationship they are 2, 4,
        // 3, and that order starts over until all seven places are filled.
        related.setTimesTableRowFlags(0b1110);
        related.setTimesTableRowOrder(RowOrder::ByRelationship);
        EXPECT_EQ(candidate(related).valuesX, (std::vector<int>{2, 4, 3, 2, 4, 3, 2}));

        ArithmeticTableExerciseConfig division = sizedConfig(ArithmeticOperation::Division, 3, 3);
        // The bits 6, 7 and 8 select the rows 7, 8 and 9. Each dividend is the product of two of
        // them, so the third leaves exactly one 0 in each row: 56 is 7 * 8 and has no whole
        // quotient by 9.
        division.setTimesTableRowFlags((1 << 6) | (1 << 7) | (1 << 8));
        const auto quotients = candidate(division);
        EXPECT_EQ(std::set<int>(quotients.valuesY.begin(), quotients.valuesY.end()), (std::set<int>{56, 63, 72}));
        for (std::size_t r = 0; r < 3; ++r)
            EXPECT_EQ(std::count(quotients.valuesInner.begin() + 3 * r, quotients.valuesInner.begin() + 3 * r + 3, 0), 1);
    }
}

// A minuend digit kept without a borrow is bounded by the maximum's digit there, from 2 up; a digit
// of 1 bounds nothing while the maximum has higher digits (1150: minuends from 575 to 999 are free
// there), as a digit of 0 does.
TEST(ArithmeticTableValuesTest, NoBorrowBelowAMaximumDigitOfOne)
{
    ArithmeticTableExerciseConfig config = sizedConfig(ArithmeticOperation::Subtraction, 3, 7);
    config.setNumberSpace(1150);
    config.setLimitingFormulaX("2xx");
    config.setOverrunHundred(DecadicOverrunStatus::OnlyWithOverrun);
    config.setOverrunThousand(DecadicOverrunStatus::OnlyWithoutOverrun);
    // This exercise is never filled; it only carries the configuration into the digit limits.
    const ArithmeticTableExercise shape(std::make_shared<ArithmeticTableExerciseConfig>(config));
    const auto limits = component.prepareFirstValueDigitLimitations(1150, "", shape);
    ASSERT_NE(limits.find(2), nullptr);
    // Index 2 is the hundreds place. Its lower bound 5 comes from 575, half of 1150, and the upper
    // bound stays 9 instead of dropping to the hundreds digit 1 of the maximum.
    EXPECT_EQ(*limits.find(2), (FormulaBasedNumber::DigitLimitations::Range{5, 9}));
    // Tries ten different random sequences, so that success does not hang on one lucky draw.
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        const SeededEngine seeded(seed);
        ArithmeticTableExercise exercise(std::make_shared<ArithmeticTableExerciseConfig>(config));
        exercise.initializeZeros();
        EXPECT_TRUE(component.computeResult(exercise));
        // The result is checked against the same exercise, because the validation takes the
        // runtime conflicts of its last attempt into account.
        EXPECT_TRUE(component.validateResult(component.lastResult(exercise), exercise));
    }

    // The tens digit 1 of 115: minuends from 57 on, not 10 ... 19.
    ArithmeticTableExerciseConfig tens = sizedConfig(ArithmeticOperation::Subtraction, 3, 3);
    // Half of 115 is 57 in whole numbers, which gives the lower bound checked below.
    tens.setNumberSpace(115);
    tens.setOverrunHundred(DecadicOverrunStatus::OnlyWithoutOverrun);
    const SeededEngine seeded(3);
    for (int round = 0; round < 20; ++round)
        for (const int y : candidate(tens).valuesY)
            EXPECT_TRUE(y >= 57 && y <= 99) << y;
}

TEST(ArithmeticTableValuesTest, NoSelectedRowGivesTheZeroTable)
{
    for (const auto operation : {ArithmeticOperation::Multiplication, ArithmeticOperation::Division}) {
        ArithmeticTableExerciseConfig config = sizedConfig(operation, 3, 2);
        config.setTimesTableRowFlags(0);
        const auto table = candidate(config);
        // With no row to draw from, the candidate keeps the full shape of 3 X values, 2 Y values
        // and 6 cells, but holds only zeros.
        EXPECT_EQ(table, (ArithmeticTableValues{{0, 0, 0}, {0, 0}, std::vector<int>(6, 0)}));
        ArithmeticTableExercise exercise(std::make_shared<ArithmeticTableExerciseConfig>(config));
        exercise.initializeZeros();
        // Such a zero table must not pass as a result, so the whole computation reports failure.
        EXPECT_FALSE(component.computeResult(exercise));
    }
}

TEST(ArithmeticTableValuesTest, RepeatedDrawsAndMissingResults)
{
    const SeededEngine seeded(9);
    // The formula "x" limited to 1 to 3 has three values. Five draws therefore use all three and
    // repeat two, while a count of 0 gives an empty list.
    const FormulaBasedNumber three("x", 1, 3);
    const auto five = component.uniqueRandomFormulaValues(three, 5);
    EXPECT_EQ(five.size(), 5u);
    EXPECT_EQ(std::set<int>(five.begin(), five.end()).size(), 3u);
    EXPECT_TRUE(component.uniqueRandomFormulaValues(three, 0).empty());

    // The cells 0 and 2 hold a 0, which marks a missing quotient. The stored cells alone decide
    // this, so they need not match the headers here.
    auto division = tableExercise(sizedConfig(ArithmeticOperation::Division, 2, 2), {{2, 3}, {6, 4}, {0, 3, 0, 2}});
    EXPECT_EQ(component.missingResultIndices(*division), (std::vector<int>{0, 2}));
    // The same numbers in an addition report nothing, because there a 0 is an ordinary value and
    // not a mark.
    auto addition = tableExercise(sizedConfig(ArithmeticOperation::Addition, 2, 2), {{2, 3}, {6, 4}, {0, 3, 0, 2}});
    EXPECT_TRUE(component.missingResultIndices(*addition).empty());
}

} // namespace
} // namespace JXV::generator::test

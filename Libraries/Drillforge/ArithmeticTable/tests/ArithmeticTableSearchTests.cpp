// The search for addition and subtraction tables the draws reach too rarely: it agrees with trying
// every table of small settings, its tables pass the table's own check, the settings on both sides of
// what a table can meet are accepted and filled or refused, and its work stays bounded. Times tables
// in related order take fewer rows where all of them cannot stand.

#include "ArithmeticTableTestSupport.h"

#include <Drillforge/ArithmeticTable/impl/ArithmeticTableSearch.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace JXV::generator::test {
namespace {

using arithmetictable::searchTable;
using arithmetictable::TableSearch;
using Outcome = TableSearch::Outcome;

const ArithmeticTableDrillforge generator;
const ArithmeticTableGeneratorExerciseComponent values;

bool meetsEveryRule(const ArithmeticTableExerciseConfig& config, const ArithmeticTableValues& table)
{
    return values.validateResult(table, *tableExercise(config, table));
}

// Every multiset of count values from 1 to high, in ascending order.
std::vector<std::vector<int>> multisets(int high, std::size_t count)
{
    std::vector<std::vector<int>> all;
    std::vector<int> current;
    std::function<void(int)> extend = [&](int from) {
        if (current.size() == count) {
            all.push_back(current);
            return;
        }
        for (int value = from; value <= high; ++value) {
            current.push_back(value);
            extend(value);
            current.pop_back();
        }
    };
    extend(1);
    return all;
}

// Whether any table of headers from 1 up meets every rule (the table's rules do not depend on the
// headers' order).
bool someTableMeets(const ArithmeticTableExerciseConfig& config)
{
    const auto columns = multisets(config.numberSpace(), config.numValuesX());
    const auto rows = multisets(config.numberSpace(), config.numValuesY());
    const auto exercise = tableExercise(config, tableOf(config.arithmeticOperation(), columns.front(), rows.front()));
    for (const auto& xs : columns)
        for (const auto& ys : rows)
            if (values.validateResult(tableOf(config.arithmeticOperation(), xs, ys), *exercise))
                return true;
    return false;
}

TEST(ArithmeticTableSearchTest, AgreesWithTryingEveryTableOfSmallSettings)
{
    const std::vector<std::string> formulas = {"", "", "", "", "x", "x", "1x", "x1", "x7", "9"};
    std::mt19937 settings(121);
    const auto draw = [&settings](int low, int high) { return std::uniform_int_distribution<int>(low, high)(settings); };
    int found = 0;
    int none = 0;
    for (int round = 0; round < 80; ++round) {
        ArithmeticTableExerciseConfig config =
            sizedConfig(draw(0, 1) == 0 ? ArithmeticOperation::Addition : ArithmeticOperation::Subtraction,
                        static_cast<std::uint64_t>(draw(1, 2)), static_cast<std::uint64_t>(draw(1, 2)));
        config.setNumberSpace(draw(5, 16));
        // Mostly free at the tens and hundreds, which few values of so small a space have.
        config.setOverrunStatusForDigit(0, static_cast<DecadicOverrunStatus>(draw(0, 2)));
        for (int position = 1; position < 3; ++position)
            config.setOverrunStatusForDigit(position, static_cast<DecadicOverrunStatus>(std::max(0, draw(-3, 2))));
        config.setLimitingFormulaX(formulas[static_cast<std::size_t>(draw(0, 9))]);
        config.setLimitingFormulaY(formulas[static_cast<std::size_t>(draw(0, 9))]);
        SCOPED_TRACE(describe(config));

        const bool exists = someTableMeets(config);
        EXPECT_EQ(searchTable(config, false).outcome, exists ? Outcome::Found : Outcome::None);
        (exists ? found : none) += 1;
        if (!exists)
            continue;
        const SeededEngine engine(static_cast<std::uint32_t>(round) + 1);
        const TableSearch search = searchTable(config, true);
        ASSERT_EQ(search.outcome, Outcome::Found);
        EXPECT_TRUE(meetsEveryRule(config, search.table));
    }
    // Both sides of the question came up.
    EXPECT_GE(found, 20);
    EXPECT_GE(none, 20);
}

// Large tables and number spaces: headers distinct wherever there are enough, repeated where the rules
// leave too few and allow it, always within every rule.
TEST(ArithmeticTableSearchTest, ItsTablesPassTheTablesOwnCheck)
{
    struct Case
    {
        const char* what;
        ArithmeticOperation operation;
        std::uint64_t nx;
        std::uint64_t ny;
        int numberSpace;
        DecadicOverrunStatus ten;
        DecadicOverrunStatus hundred;
        DecadicOverrunStatus thousand;
        const char* fx;
        const char* fy;
        bool distinct;
    };
    using S = DecadicOverrunStatus;
    const std::vector<Case> cases = {
        {"addition 100 x 100 in 100000, no rules", ArithmeticOperation::Addition, 100, 100, 100000, S::Random, S::Random,
         S::Random, "", "", true},
        {"addition, carries at every level", ArithmeticOperation::Addition, 100, 100, 100000, S::OnlyWithOverrun,
         S::OnlyWithOverrun, S::OnlyWithOverrun, "", "", true},
        {"subtraction, borrows at the ones only", ArithmeticOperation::Subtraction, 40, 60, 5000, S::OnlyWithOverrun,
         S::OnlyWithoutOverrun, S::OnlyWithoutOverrun, "", "", true},
        {"subtraction, subtrahends x7, no borrows", ArithmeticOperation::Subtraction, 4, 7, 25, S::OnlyWithoutOverrun,
         S::Random, S::OnlyWithoutOverrun, "x7", "xx", false},
        {"addition in the largest number space", ArithmeticOperation::Addition, 9, 9, std::numeric_limits<int>::max(),
         S::OnlyWithOverrun, S::OnlyWithoutOverrun, S::Random, "", "xxxxxxxx9", true},
        {"addition, one Y value only", ArithmeticOperation::Addition, 5, 5, 30, S::Random, S::Random, S::Random, "", "19",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArithmeticTableExerciseConfig config = sizedConfig(c.operation, c.nx, c.ny);
        config.setNumberSpace(c.numberSpace);
        config.setOverrunStatusForDigit(0, c.ten);
        config.setOverrunStatusForDigit(1, c.hundred);
        config.setOverrunStatusForDigit(2, c.thousand);
        config.setLimitingFormulaX(c.fx);
        config.setLimitingFormulaY(c.fy);
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            const SeededEngine engine(seed);
            const TableSearch search = searchTable(config, true);
            ASSERT_EQ(search.outcome, Outcome::Found);
            EXPECT_TRUE(meetsEveryRule(config, search.table));
            const auto& xs = search.table.valuesX;
            const auto& ys = search.table.valuesY;
            const bool distinct = std::set<int>(xs.begin(), xs.end()).size() == xs.size() &&
                                  std::set<int>(ys.begin(), ys.end()).size() == ys.size();
            EXPECT_EQ(distinct, c.distinct);
        }
    }
}

// Settings just within what a table can meet are accepted and filled from every seed; those just
// beyond it are refused.
TEST(ArithmeticTableSearchTest, SettingsAtTheEdgeOfWhatATableMeets)
{
    struct Case
    {
        const char* what;
        std::function<void(ArithmeticTableExerciseConfig&)> change;
        bool fillable;
    };
    // Subtrahends of 17 and minuends without a borrow: 17 to 20.
    const auto subtrahendsOf17 = [](ArithmeticTableExerciseConfig& c) {
        c.setArithmeticOperation(ArithmeticOperation::Subtraction);
        c.setNumValuesX(4);
        c.setNumValuesY(7);
        c.setNumberSpace(25);
        c.setOverrunStatusForDigit(0, DecadicOverrunStatus::OnlyWithoutOverrun);
        c.setOverrunStatusForDigit(2, DecadicOverrunStatus::OnlyWithoutOverrun);
        c.setLimitingFormulaX("x7");
        c.setLimitingFormulaY("xx");
    };
    // Columns 20 or 21 and rows ending in 9 without a carry at the ones: 19 + 20 at the least.
    const auto rowsEndingIn9 = [](ArithmeticTableExerciseConfig& c, int numberSpace) {
        c.setNumValuesX(4);
        c.setNumValuesY(20);
        c.setNumberSpace(numberSpace);
        c.setOverrunStatusForDigit(0, DecadicOverrunStatus::OnlyWithoutOverrun);
        c.setLimitingFormulaX("2x");
        c.setLimitingFormulaY("x9");
    };
    const std::vector<Case> cases = {
        {"subtraction, subtrahends x7 in 25, no borrows", subtrahendsOf17, true},
        {"... in 17: only 17 - 17", [&](ArithmeticTableExerciseConfig& c) { subtrahendsOf17(c); c.setNumberSpace(17); },
         true},
        {"... minuends x1, each of which borrows",
         [&](ArithmeticTableExerciseConfig& c) { subtrahendsOf17(c); c.setLimitingFormulaY("x1"); }, false},
        // The draws take minuends of 22 only (their ones digit up to the maximum's), which borrow.
        {"subtraction, subtrahends x5 in 22, no borrows",
         [](ArithmeticTableExerciseConfig& c) {
             c.setArithmeticOperation(ArithmeticOperation::Subtraction);
             c.setNumValuesX(4);
             c.setNumberSpace(22);
             for (int position = 0; position < 3; ++position)
                 c.setOverrunStatusForDigit(position, DecadicOverrunStatus::OnlyWithoutOverrun);
             c.setLimitingFormulaX("x5");
         },
         true},
        {"addition, rows x9 and columns 2x without carries in 39",
         [&](ArithmeticTableExerciseConfig& c) { rowsEndingIn9(c, 39); }, true},
        {"... in 38", [&](ArithmeticTableExerciseConfig& c) { rowsEndingIn9(c, 38); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArithmeticTableExerciseConfig config;
        c.change(config);
        EXPECT_EQ(generator.validateConfiguration(config), c.fillable);
        EXPECT_EQ(searchTable(config, false).outcome, c.fillable ? Outcome::Found : Outcome::None);
        if (!c.fillable)
            continue;
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            const SeededEngine engine(seed * 7919);
            const auto exercise = generator.generate(config);
            ASSERT_NE(exercise->getElementCount(), 0U) << "seed " << seed * 7919;
            EXPECT_TRUE(generator.validate(dynamic_cast<const ArithmeticTableExercise&>(*exercise)));
        }
    }
}

// Ten rows in related order over ten columns always leave the row of 1 alone, half the start of the
// run 2, 4, 8: the table takes fewer rows instead (nine columns may leave the 1 out).
TEST(ArithmeticTableSearchTest, TimesTablesInRelatedOrderTakeFewerRowsWhereAllCannotStand)
{
    for (const std::uint64_t columns : {9U, 10U}) {
        SCOPED_TRACE(columns);
        ArithmeticTableExerciseConfig config = sizedConfig(ArithmeticOperation::Multiplication, columns, 3);
        config.setTimesTableRowFlags(0x3FF);
        config.setTimesTableRowOrder(ArithmeticTableExerciseConfig::RowOrder::ByRelationship);
        EXPECT_TRUE(generator.validateConfiguration(config));
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            const SeededEngine engine(seed);
            const auto exercise = std::dynamic_pointer_cast<ArithmeticTableExercise>(generator.generate(config));
            ASSERT_NE(exercise->getElementCount(), 0U) << "seed " << seed;
            EXPECT_TRUE(generator.validate(*exercise));
            const std::vector<int> xs = exercise->allValuesX();
            const std::size_t rows = std::set<int>(xs.begin(), xs.end()).size();
            if (columns == 10) {
                EXPECT_LT(rows, 10U);
            }
        }
    }
    // Only the related order is widened; the draws of the other orders stand as they are.
    ArithmeticTableExerciseConfig config = sizedConfig(ArithmeticOperation::Multiplication, 10, 3);
    config.setTimesTableRowFlags(0x3FF);
    const auto exercise = std::make_shared<ArithmeticTableExercise>(std::make_shared<ArithmeticTableExerciseConfig>(config));
    exercise->initializeZeros();
    EXPECT_FALSE(arithmetictable::timesTableOnFewerRows(values, *exercise));
    config.setTimesTableRowOrder(ArithmeticTableExerciseConfig::RowOrder::ByRelationship);
    *exercise->actualConfig() = config;
    const SeededEngine engine(3);
    const auto table = arithmetictable::timesTableOnFewerRows(values, *exercise);
    ASSERT_TRUE(table);
    EXPECT_TRUE(meetsEveryRule(config, *table));
}

// Settings that make the search walk every combination of its boxes twice (every level asks for or
// forbids carries or borrows, and the formulas leave no table) in the largest tables and number
// spaces: within its budget and a few milliseconds.
TEST(ArithmeticTableSearchTest, ItsWorkStaysBounded)
{
    struct Case
    {
        ArithmeticOperation operation;
        DecadicOverrunStatus status;
        int numberSpace;
        const char* fx;
        const char* fy;
    };
    using S = DecadicOverrunStatus;
    const int largest = std::numeric_limits<int>::max();
    const std::vector<Case> cases = {
        // Columns of 222 at least beside rows of 9999.
        {ArithmeticOperation::Addition, S::OnlyWithOverrun, 10000, "", "9999"},
        // 9 beside rows ending in 9 carries.
        {ArithmeticOperation::Addition, S::OnlyWithoutOverrun, largest, "9", "xxxxxxxx9"},
        // No minuend digit borrows from a subtrahend digit of 1.
        {ArithmeticOperation::Subtraction, S::OnlyWithOverrun, largest, "xxxxxxxx1", ""},
        // Every minuend ending in 5 borrows from subtrahends ending in 9.
        {ArithmeticOperation::Subtraction, S::OnlyWithoutOverrun, largest, "xxxx9", "xxxxxxxx5"},
    };
    for (const Case& c : cases) {
        ArithmeticTableExerciseConfig config = sizedConfig(c.operation, 100, 100);
        config.setNumberSpace(c.numberSpace);
        for (int position = 0; position < 3; ++position)
            config.setOverrunStatusForDigit(position, c.status);
        config.setLimitingFormulaX(c.fx);
        config.setLimitingFormulaY(c.fy);
        SCOPED_TRACE(describe(config));
        const ThreadCpuTimer cpu;
        const TableSearch search = searchTable(config, false);
        EXPECT_EQ(search.outcome, Outcome::None);
        EXPECT_GE(search.steps, 1000U);
        EXPECT_LE(search.steps, 2 * 9 * 9 * 9U);
        EXPECT_LT(cpu.milliseconds(), 20.0);
    }
}

} // namespace
} // namespace JXV::generator::test

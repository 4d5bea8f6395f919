/*
 * Tests the times-table generator by configuring rows, suppressed columns and the operation,
 * calling execute(), and comparing m_result and activeTableEntries() with what that configuration
 * allows. pairOf turns a result back into its row and column, so tests of multiplication and
 * division can share one way of counting pairs. The draws come from the process-wide random
 * engine; each test holds a SeededEngine, which makes its draws repeatable and puts the former
 * engine state back at the end.
 */
#include "TestSupport.h"

#include <Drillforge/GenericTimesTableDrillforge.h>

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace JXV::generator::test {
namespace {

using exercise::ArithmeticOperation;
using exercise::OperandSign;
using Entry = GenericTimesTableDrillforge::Entry;

// The (row, column) pair of the last term.
Entry pairOf(const GenericTimesTableDrillforge& generator, ArithmeticOperation operation)
{
    // Multiplication stores {column, product} and division {product, column}, so the column moves
    // while the row is read from operands[0] in both cases. For row 7 and column 3, the values {3,
    // 21} and {21, 3} both give (7, 3).
    const auto& result = generator.m_result;
    const int column = operation == ArithmeticOperation::Multiplication ? result.values[0] : result.values[1];
    return {result.operands[0].absoluteValue, column};
}

TEST(TimesTableTests, EveryPairComesOncePerPoolCycle)
{
    const SeededEngine seeded(4);
    for (const ArithmeticOperation operation : {ArithmeticOperation::Multiplication, ArithmeticOperation::Division}) {
        SCOPED_TRACE(static_cast<int>(operation));
        GenericTimesTableDrillforge generator;
        generator.addTimesRows({7});
        generator.setArithmeticOperation(operation);
        std::set<Entry> seen;
        // One row has the columns 1 to 10, so ten draws are exactly one cycle.
        for (int i = 0; i < 10; ++i) {
            ASSERT_TRUE(generator.execute());
            const auto& result = generator.m_result;
            const auto [row, column] = pairOf(generator, operation);
            EXPECT_EQ(row, 7);
            if (operation == ArithmeticOperation::Multiplication) {
                EXPECT_EQ(result.values, (std::vector<int>{column, 7 * column}));
                EXPECT_EQ(result.operandSigns, std::vector<OperandSign>{OperandSign::Multiply});
            } else {
                EXPECT_EQ(result.values, (std::vector<int>{7 * column, column}));
                EXPECT_EQ(result.operandSigns, std::vector<OperandSign>{OperandSign::Divide});
            }
            // insert reports false for a pair already seen, so a repeat fails at the draw that
            // caused it and names the column.
            EXPECT_TRUE(seen.insert({row, column}).second) << column;
        }
        EXPECT_EQ(seen.size(), 10u);
        // Drawing uses entries up: after ten draws nothing is left in the pool, yet execute() must
        // go on delivering terms.
        EXPECT_TRUE(generator.activeTableEntries().empty());
        // Past the cycle, any pair may come.
        EXPECT_TRUE(generator.execute());
    }
}

TEST(TimesTableTests, PropertyEachPairOncePerCycleForManySeeds)
{
    // The loop reseeds the engine for each configuration; this object is here to restore the state
    // from before the test.
    const SeededEngine seeded(1);
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        sharedEngine().seed(seed);
        GenericTimesTableDrillforge generator;
        // The middle row runs from 3 to 11 (seed 9 gives 0 + 3, seed 8 gives 8 + 3), so it never
        // equals 2 or 12. Equal rows would put the same pair into the pool twice and break the
        // count of one per pair.
        const std::vector<int> rows = {2, static_cast<int>(seed % 9) + 3, 12};
        generator.addTimesRows(rows);
        // This gives 1 to 10, so exactly one real column is left out for every seed.
        generator.addSuppressedColumn(static_cast<int>(seed % 10) + 1);
        std::map<Entry, int> counts;
        // Three rows with nine remaining columns make 27 pairs, one full cycle.
        for (int i = 0; i < 27; ++i) {
            ASSERT_TRUE(generator.execute()) << seed;
            ++counts[pairOf(generator, ArithmeticOperation::Multiplication)];
        }
        ASSERT_EQ(counts.size(), 27u) << seed;
        for (const auto& [pair, count] : counts)
            ASSERT_EQ(count, 1) << seed;
    }
}

TEST(TimesTableTests, SuppressedColumnsNeverCome)
{
    const SeededEngine seeded(6);
    GenericTimesTableDrillforge generator;
    generator.addTimesRows({2, 3});
    generator.addSuppressedColumn(5);
    const auto hasColumn5 = [](const std::vector<Entry>& pool) {
        return std::any_of(pool.begin(), pool.end(), [](const Entry& entry) { return entry.second == 5; });
    };
    EXPECT_FALSE(hasColumn5(generator.activeTableEntries()));
    // Two rows of nine columns each.
    EXPECT_EQ(generator.activeTableEntries().size(), 18u);
    // A suppression made under multiplication must hold for the division pool as well.
    generator.setArithmeticOperation(ArithmeticOperation::Division);
    EXPECT_FALSE(hasColumn5(generator.activeTableEntries()));
    EXPECT_EQ(generator.activeTableEntries().size(), 18u);
    // Also once the pool is used up.
    for (int i = 0; i < 200; ++i) {
        // 200 draws go far past the 18 pairs of the pool, so the terms drawn after the cycle are
        // checked too.
        ASSERT_TRUE(generator.execute());
        ASSERT_NE(pairOf(generator, ArithmeticOperation::Division).second, 5);
    }
    // Columns outside 1 ... 10 are ignored; a row added later leaves out the suppressed column.
    generator.addSuppressedColumn(0);
    generator.addSuppressedColumn(11);
    generator.addTimesRow(4);
    // The pairs of rows 2 and 3 are used up by now, so these nine are row 4 without column 5.
    EXPECT_EQ(generator.activeTableEntries().size(), 9u);
}

TEST(TimesTableTests, EveryColumnSuppressedGivesNoTerm)
{
    const SeededEngine seeded(2);
    for (const ArithmeticOperation operation : {ArithmeticOperation::Multiplication, ArithmeticOperation::Division}) {
        GenericTimesTableDrillforge generator;
        generator.addTimesRows({3});
        generator.setArithmeticOperation(operation);
        for (int column = 1; column <= 10; ++column)
            generator.addSuppressedColumn(column);
        // With rows present but no column left, execute() fails and clears the result. Without
        // rows it leaves the result alone, as RowsAndOperations checks.
        EXPECT_FALSE(generator.execute());
        EXPECT_EQ(generator.m_result.values, (std::vector<int>{0, 0}));
        EXPECT_EQ(generator.m_result.operands[0].sign, OperandSign::Undefined);
    }
}

TEST(TimesTableTests, RowsAndOperations)
{
    const SeededEngine seeded(12);
    GenericTimesTableDrillforge generator;
    EXPECT_FALSE(generator.validateConfiguration());
    // Marker values: they must survive the failing execute(), which shows that a generator without
    // rows does not touch m_result.
    generator.m_result.values = {5, 6};
    EXPECT_FALSE(generator.execute());
    EXPECT_EQ(generator.m_result.values, (std::vector<int>{5, 6}));

    generator.setArithmeticOperation(ArithmeticOperation::Addition);
    generator.addTimesRows({12});
    EXPECT_TRUE(generator.validateConfiguration());
    ASSERT_TRUE(generator.execute());
    // Still multiplication, and a row beyond ten is drawn like any other.
    EXPECT_EQ(generator.m_result.operands[0].sign, OperandSign::Multiply);
    // The column comes first and the product second, which is the multiplication layout; a
    // division term would have them the other way round.
    EXPECT_EQ(generator.m_result.values[1], 12 * generator.m_result.values[0]);

    // A row added twice gives its pairs twice.
    generator.clearTimesRows();
    generator.addTimesRow(3);
    generator.addTimesRow(3);
    EXPECT_EQ(generator.activeTableEntries().size(), 20u);

    // Removing a row takes its pairs out of both pools.
    generator.addTimesRow(4);
    generator.removeTimesRow(3);
    // Both copies of row 3 are gone, 20 of the 30 pairs, and row 4's ten remain.
    EXPECT_EQ(generator.activeTableEntries().size(), 10u);
    generator.setArithmeticOperation(ArithmeticOperation::Division);
    EXPECT_EQ(generator.activeTableEntries().size(), 10u);
    ASSERT_TRUE(generator.execute());
    EXPECT_EQ(generator.m_result.operands[0].absoluteValue, 4);
    // Row 99 was never added; removing it must be harmless.
    generator.removeTimesRow(99);

    generator.clearTimesRows();
    // Clearing the rows empties the pool too, so no pair of row 4 can still be drawn.
    EXPECT_FALSE(generator.execute());
    EXPECT_TRUE(generator.activeTableEntries().empty());
}

} // namespace
} // namespace JXV::generator::test

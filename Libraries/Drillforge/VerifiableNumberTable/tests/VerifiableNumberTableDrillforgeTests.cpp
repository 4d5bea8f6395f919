/*
 * Checks the generator against rules written out a second time here, so that a slip in its own
 * tables of cells does not confirm itself. Random tables are drawn in bulk and passed through
 * checkIdentities for the numbers and checkPattern for the shown cells, while hand-made tables pin
 * down single decisions on solvability and visibility. Further tests cover adjusting a table,
 * number spaces outside the bounds and damaged stored documents, some of them with a limit on CPU
 * time.
 */
#include "VerifiableNumberTableTestSupport.h"
#include "../../tests/HostileDocuments.h"

#include <Drillforge/VerifiableNumberTable/VerifiableNumberTableDrillforge.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::VerifiableNumberTableDrillforge;
using generator::test::readThroughFactory;
using generator::test::SeededEngine;
using generator::test::checkHostileDocuments;
using generator::test::HostileDocument;
using generator::test::documentText;

const VerifiableNumberTableDrillforge tables;

// Besides collecting the indices, it checks that a cell is either shown or to be found, never both
// and never neither.
std::vector<std::size_t> shownCells(const IVerifiableNumberTableExercise& table)
{
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < table.getElementCount(); ++i) {
        EXPECT_TRUE(table.actualElement(i)->isFixedValue() != table.actualElement(i)->isSolution()) << i;
        if (table.actualElement(i)->isFixedValue())
            shown.push_back(i);
    }
    return shown;
}

std::vector<int> numbersOf(const IVerifiableNumberTableExercise& table)
{
    std::vector<int> numbers;
    for (std::size_t i = 0; i < table.getElementCount(); ++i)
        numbers.push_back(table.actualElement(i)->value());
    return numbers;
}

bool contains(const std::vector<std::size_t>& cells, std::size_t cell)
{
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// The lower bound follows from the first draw, which takes 3 ... x / 3: 9 leaves just the 3, while
// 8 / 3 = 2 leaves nothing. A refused number space still gives an exercise object, only without
// cells. The time limit matters most at 10000000, where the draw has the most candidates to weigh.
TEST(VerifiableNumberTableDrillforgeTests, NumberSpacesOutsideTheBoundsGiveNoTable)
{
    const std::vector<std::pair<int, bool>> cases = {{INT_MIN, false}, {-5, false}, {0, false}, {8, false},
                                                     {9, true},        {10000000, true}, {10000001, false},
                                                     {INT_MAX, false}};
    for (const auto& [space, valid] : cases) {
        const auto config = makeTableConfig(space);
        EXPECT_EQ(tables.validateConfiguration(*config), valid) << space;
        const ThreadCpuTimer cpu;
        const auto table = tables.generate(*config);
        EXPECT_EQ(table->getElementCount() != 0, valid) << space;
        EXPECT_LT(cpu.milliseconds(), 200.0) << space;
    }
}

TEST(VerifiableNumberTableDrillforgeTests, FactorsStayWithinTheBoundsOfTheNumberSpace)
{
    // The largest sum of the row factors the first draw allows.
    const std::vector<std::pair<int, int>> cases = {{9, 3}, {100, 33}, {1000, 333}, {10000, 1000}};
    // The row bounds are x / 3 up to 1000 and x / 10 above, so 1000 gives 333 but 10000 gives
    // 1000.
    const SeededEngine seeded(110);
    for (const auto& [space, rowBound] : cases) {
        for (int run = 0; run < 300; ++run) {
            const auto table = tables.generate(*makeTableConfig(space));
            ASSERT_EQ(table->getElementCount(), 14u);
            const auto n = numbersOf(*table);
            const int rows = n[3] + n[4];
            const int columns = n[1] + n[2];
            ASSERT_LE(rows, rowBound) << space;
            // The column factors share what the row factors leave: h + l <= x / c <= x / (f + g).
            if (rows > 0) {
                // The cap drawn for the row factors is at least 3 even when they add up to less.
                // At 9, the row factors 0 and 1 still leave the column factors 9 / 3 = 3, not 9 /
                // 1 = 9.
                ASSERT_LE(columns, space / std::max(rows, 3)) << space;
            }
            if (space == 9) {
                ASSERT_LE(columns, 3);
            }
            ASSERT_LE(n[13], space);
        }
    }
}

// The identities every table keeps.
void checkIdentities(const std::vector<int>& n)
{
    // A failed ASSERT leaves only this helper; the calling test goes on with its next statement.
    ASSERT_EQ(n[0], 0);
    ASSERT_EQ(n[1] * n[3], n[5]);
    ASSERT_EQ(n[2] * n[3], n[6]);
    ASSERT_EQ(n[1] * n[4], n[7]);
    ASSERT_EQ(n[2] * n[4], n[8]);
    ASSERT_EQ(n[5] + n[6], n[9]);
    ASSERT_EQ(n[7] + n[8], n[10]);
    ASSERT_EQ(n[5] + n[7], n[11]);
    ASSERT_EQ(n[6] + n[8], n[12]);
    ASSERT_EQ(n[9] + n[10], n[13]);
    ASSERT_EQ(n[11] + n[12], n[13]);
}

void checkPattern(const IVerifiableNumberTableExercise& table, TableScheme scheme)
{
    const auto shown = shownCells(table);
    const auto n = numbersOf(table);
    switch (scheme) {
    case TableScheme::CornerOnly:
        ASSERT_EQ(shown, (std::vector<std::size_t>{0}));
        break;
    case TableScheme::FactorsGiven:
        ASSERT_EQ(shown, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
        break;
    case TableScheme::MixedCells: {
        // (factor, its products with the partner factor of each)
        const std::vector<std::pair<std::size_t, std::vector<std::pair<std::size_t, std::size_t>>>> lines = {
            {1, {{5, 3}, {7, 4}}}, {2, {{6, 3}, {8, 4}}}, {3, {{5, 1}, {6, 2}}}, {4, {{7, 1}, {8, 2}}}};
        // Counts hidden factors and the products that reveal them. With row factor 3 hidden, the
        // shown cells may be 0, 1, 2, 4 and 5, which is 1 + 3 + 1. With both column factors hidden
        // they may be 0, 3, 4, 5 and 8, which is 1 + 2 + 2. The lines of two factors on the same
        // side share no product, so none is counted twice.
        int hidden = 0;
        std::size_t shownProducts = 0;
        for (const auto& [factor, products] : lines) {
            if (contains(shown, factor))
                continue;
            ++hidden;
            int revealing = 0;
            for (const auto& [product, partner] : products)
                if (contains(shown, product)) {
                    ++revealing;
                    ASSERT_NE(n[partner], 0);
                }
            ASSERT_EQ(revealing, 1) << factor;
            ++shownProducts;
        }
        ASSERT_TRUE(hidden == 1 || hidden == 2);
        ASSERT_EQ(shown.size(), 1 + (4 - hidden) + shownProducts);
        for (std::size_t sum = 9; sum <= 13; ++sum)
            ASSERT_FALSE(contains(shown, sum));
        break;
    }
    case TableScheme::TossExercise: {
        // The four are the corner, a sum, one of its addends and a third cell. Even with the sum
        // rules they must not settle the table.
        ASSERT_EQ(shown.size(), 4u);
        ASSERT_FALSE(tables.isExerciseSolvable(table, true));
        break;
    }
    }
}

TEST(VerifiableNumberTableDrillforgeTests, GeneratedTablesKeepEveryRule)
{
    const SeededEngine seeded(1110);
    for (const int space : {9, 20, 100, 1000, 10000, 1000000}) {
        for (const int scheme : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << space << " scheme " << scheme);
            const auto config = makeTableConfig(space, static_cast<TableScheme>(scheme));
            int withCells = 0;
            for (int run = 0; run < 40; ++run) {
                const auto table = tables.generate(*config);
                // A table without cells is a failed generation, which is allowed now and then, so
                // it is passed over.
                if (table->getElementCount() == 0)
                    continue;
                ++withCells;
                const auto n = numbersOf(*table);
                for (const int v : n) {
                    ASSERT_GE(v, 0);
                    ASSERT_LE(v, space);
                }
                checkIdentities(n);
                checkPattern(*table, static_cast<TableScheme>(scheme));
                ASSERT_TRUE(tables.validate(*table));
            }
            // Keeps the test from passing on skipped runs alone: more than 30 of the 40 must have
            // given a table.
            EXPECT_GT(withCells, 30);
        }
    }
}

TEST(VerifiableNumberTableDrillforgeTests, ASchemeOutsideTheTableShowsTheCornerOnly)
{
    // The value 7 matches no enumerator, so both switches over the scheme, in computing and in
    // validating the pattern, take their default branch.
    const SeededEngine seeded(7);
    const auto table = tables.generate(*makeTableConfig(100, static_cast<TableScheme>(7)));
    ASSERT_EQ(table->getElementCount(), 14u);
    EXPECT_EQ(shownCells(*table), (std::vector<std::size_t>{0}));
    EXPECT_TRUE(tables.validate(*table));
}

TEST(VerifiableNumberTableDrillforgeTests, AHiddenFactorNeedsAProductWithAPartnerOtherThanZero)
{
    // The first table holds 5 in cell 1 and 3 × 5 = 15 in cell 5, so row factor 3 follows as 15 /
    // 5. With 0 in cell 1 the product is 0 for any row factor. The rule of two shown cells out of
    // three would still accept that, so the second case tests the extra check for a partner 0.
    const auto mixed = makeTableConfig(100, TableScheme::MixedCells);
    // Row factor 3 hidden; product 5 = 3 x column factor 1.
    EXPECT_TRUE(tables.validateVisibility(*makeTable(3, 2, 5, 4, {0, 1, 2, 4, 5}, mixed)));
    // Column factor 1 is 0: product 5 tells nothing about row factor 3.
    EXPECT_FALSE(tables.validateVisibility(*makeTable(3, 2, 0, 4, {0, 1, 2, 4, 5}, mixed)));
    // Product 6 is 3 × 4 = 12 and its partner, column factor 2, is 4, so the 0 in cell 1 does no
    // harm.
    EXPECT_TRUE(tables.validateVisibility(*makeTable(3, 2, 0, 4, {0, 1, 2, 4, 6}, mixed)));
    // Nothing hidden is no mixed table.
    EXPECT_FALSE(tables.validateVisibility(*makeTable(3, 2, 5, 4, {0, 1, 2, 3, 4}, mixed)));
}

TEST(VerifiableNumberTableDrillforgeTests, SolvabilityFollowsTheRulesAndLeavesTheTableUnchanged)
{
    struct Case
    {
        const char* name;
        std::vector<std::size_t> shown;
        bool byProducts;
        bool withSums;
    };
    // In the fourth case 9 and 5 give cell 6, and then no triple has two known cells. In the last,
    // the products alone yield only cell 1 from 5 and 3. The sums add 6 from 9 and 5 and 7 from 11
    // and 5, after which 6 and 3 give 2, 7 and 1 give 4, and cell 8 follows.
    const std::vector<Case> cases = {
        {"factors", {0, 1, 2, 3, 4}, true, true},
        {"corner only", {0}, false, false},
        {"one factor and two products", {0, 1, 5, 6, 7}, true, true},
        {"a sum, an addend and a factor", {0, 9, 5, 4}, false, false},
        {"sums and addends", {0, 9, 5, 11, 3}, false, true},
    };
    for (const Case& c : cases) {
        // Made with an empty list of shown cells, so that c.shown alone decides the pattern.
        auto table = makeTable(3, 2, 5, 4, {});
        for (const std::size_t cell : c.shown)
            table->actualElement(cell)->markAsFixedValue();
        const auto before = savedJson(*table);
        EXPECT_EQ(tables.isExerciseSolvable(*table, false), c.byProducts) << c.name;
        EXPECT_EQ(tables.isExerciseSolvable(*table, true), c.withSums) << c.name;
        EXPECT_EQ(savedJson(*table), before) << c.name;
    }
}

TEST(VerifiableNumberTableDrillforgeTests, AdjustedTablesKeepWhatTheChangeAllows)
{
    const SeededEngine seeded(8);
    const auto old = tables.generate(*makeTableConfig(100, TableScheme::FactorsGiven));
    ASSERT_EQ(old->getElementCount(), 14u);
    const auto before = savedJson(*old);

    struct Case
    {
        const char* name;
        int space;
        TableScheme scheme;
        // The number space expected in the result, which differs from the requested one where that
        // is raised to 50.
        int madeSpace;
        bool sameNumbers;
        bool samePattern;
    };
    const std::vector<Case> cases = {
        {"unchanged", 100, TableScheme::FactorsGiven, 100, true, true},
        {"a smaller number space is raised to 50", 20, TableScheme::FactorsGiven, 50, false, true},
        {"so is one below the smallest", -7, TableScheme::FactorsGiven, 50, false, true},
        {"the largest number space", 10000000, TableScheme::FactorsGiven, 10000000, false, true},
        {"scheme only", 100, TableScheme::TossExercise, 100, true, false},
        {"number space and scheme", 1000, TableScheme::MixedCells, 1000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = makeTableConfig(c.space, c.scheme);
        // Set in each case, the unchanged one included, because the variant count has to arrive
        // even when numbers and pattern stay.
        config->setVariantCountForZapt(6);
        const auto adjusted = tables.generateAdjustedExercise(*config, *old);
        ASSERT_NE(adjusted, nullptr);
        EXPECT_EQ(adjusted->actualConfig()->numberSpace(), c.madeSpace);
        EXPECT_EQ(adjusted->actualConfig()->visibilityScheme(), c.scheme);
        EXPECT_EQ(adjusted->actualConfig()->effectiveVariantCountForZapt(), 6u);
        // Checked in one direction only: numbers drawn anew may happen to equal the old ones, so a
        // difference cannot be demanded.
        if (c.sameNumbers) {
            EXPECT_EQ(numbersOf(*adjusted), numbersOf(*old));
        }
        if (c.samePattern) {
            EXPECT_EQ(shownCells(*adjusted), shownCells(*old));
        }
        EXPECT_TRUE(tables.validate(*adjusted));
        checkPattern(*adjusted, c.scheme);
    }
    EXPECT_EQ(savedJson(*old), before);

    // A number space above the largest makes no adjusted table, however the scheme changes.
    for (const int refused : {10000001, INT_MAX}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(tables.generateAdjustedExercise(*makeTableConfig(refused), *old), nullptr);
        EXPECT_EQ(tables.generateAdjustedExercise(*makeTableConfig(refused, TableScheme::MixedCells), *old), nullptr);
    }

    // A table without cells gets fourteen shown cells with numbers, no pattern.
    const VerifiableNumberTableExercise empty(makeTableConfig(100));
    // With no cells there is no pattern to keep. computeValues makes fourteen new cells, which
    // start out shown, and computeVisibility does not run because the scheme is the same, so all
    // fourteen stay shown.
    const auto filled = tables.generateAdjustedExercise(*makeTableConfig(300), empty);
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(shownCells(*filled).size(), 14u);
    EXPECT_TRUE(tables.validateValues(*filled));
}

TEST(VerifiableNumberTableDrillforgeTests, HostileDocumentsFailCleanly)
{
    // Index 7 becomes a string cell, the others hold 5. Int cells throughout would not make the
    // table valid either, since product 5 would have to be 5 × 5 = 25.
    const std::string cell = "{\"$(type)\": \"Element_int\", \"defaultValue\": 5}";
    const std::string text = "{\"$(type)\": \"Element_string\", \"defaultValue\": \"x\"}";
    std::string fourteen = "[" + cell;
    for (int i = 1; i < 14; ++i)
        fourteen += "," + (i == 7 ? text : cell);
    fourteen += "]";
    const std::vector<HostileDocument> cases = {
        documentText("wrong cell types", "{\"elements\": " + fourteen + ", \"conf\": {\"numberSpace\": 100}}"),
        documentText("no conf", "{\"elements\": " + fourteen + "}"),
        documentText("number space 0", R"({"elements": null, "conf": {"numberSpace": 0}})"),
        documentText("number space -5", R"({"elements": null, "conf": {"numberSpace": -5}})"),
        documentText("number space 2^31 - 1", R"({"elements": null, "conf": {"numberSpace": 2147483647}})"),
    };
    checkHostileDocuments<VerifiableNumberTableExercise>(
        serialization::Json(), cases, 100.0, [](const HostileDocument&, VerifiableNumberTableExercise& table) {
            EXPECT_FALSE(tables.validate(table));
            // The document without conf leaves this pointer null, and the calls below dereference
            // it.
            if (table.actualConfig()) {
                const auto fresh = tables.generate(*table.actualConfig());
                EXPECT_EQ(fresh->getElementCount() != 0, tables.validateConfiguration(*table.actualConfig()));
                const auto adjusted = tables.generateAdjustedExercise(*makeTableConfig(200), table);
                // clone throws on the string cell, so that document yields no adjusted table and
                // the value check is skipped for it.
                if (adjusted && adjusted->getElementCount() != 0) {
                    EXPECT_TRUE(tables.validateValues(*adjusted));
                }
            }
        });
}

// Stored tables with a cell that lost its value, no values at all, a total the cells contradict or too
// few cells: validation says false or throws the kind's error, and ends.
TEST(VerifiableNumberTableDrillforgeTests, StoredTablesWithMissingOrContradictoryCellsFailValidation)
{
    const ThreadCpuTimer cpu;
    // An intact stored table has to pass first; otherwise the damaged ones could fail merely
    // because reading or validating rejects everything.
    ASSERT_TRUE(tables.validate(
        *readThroughFactory<VerifiableNumberTableExercise>(generator::test::readGolden("mixed-table.json"))));
    for (const char* file : {"table-bad-cell-without-value.json", "table-bad-all-cells-empty.json",
                             "table-bad-contradictory.json", "table-bad-short-list.json"}) {
        SCOPED_TRACE(file);
        // Reading and validating share the try block, as the damage may show up in either. An
        // exception of a type other than BaseException escapes it and fails the test.
        try {
            const auto table = readThroughFactory<VerifiableNumberTableExercise>(generator::test::readGolden(file));
            ASSERT_NE(table, nullptr);
            EXPECT_FALSE(tables.validate(*table));
        } catch (const BaseException&) {
        }
    }
    // The timer started before the intact table was read, so the limit covers all five files
    // together.
    EXPECT_LT(cpu.milliseconds(), 100.0);
}

} // namespace
} // namespace JXV::exercise::test

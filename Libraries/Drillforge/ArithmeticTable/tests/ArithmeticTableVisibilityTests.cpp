// The visibility step: bounds of the hidden counts, the propagation test, the acceptance thresholds
// and the hidden headers chosen in generated tables.

#include "ArithmeticTableTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace JXV::generator::test {
namespace {

using Axis = ArithmeticTableGeneratorVisibilityComponent::Axis;

// Checks how hidden headers are chosen in small tables, always through this one const component.
// Hand-written flag records go straight to the solvability, threshold and candidate checks, while
// the last two tests let computeResult mark an exercise and read the outcome back with lastResult.
// Inner cells are numbered row by row, so cell = y * width + x, and every flag string depends on
// that order. A set flag means shown; a header may be hidden only if shown cells still lead back
// to it.
const ArithmeticTableGeneratorVisibilityComponent visibility;

// Turns a literal into flags by position: '1' becomes true and every other character false. For a
// table two wide, "0100" shows only cell 1, which is x = 1, y = 0. The text must be
// null-terminated; an empty one gives an empty vector.
std::vector<bool> flags(const char* text)
{
    std::vector<bool> result;
    for (const char* c = text; *c; ++c)
        result.push_back(*c == '1');
    return result;
}

TEST(ArithmeticTableVisibilityTest, EnsureValidConfigurationBoundsCountsInOrder)
{
    // The first two lines are the settings before the call, the members ending in 2 what must be
    // left afterwards.
    struct Case
    {
        std::uint64_t nx, ny, hx, hy;
        std::vector<std::uint32_t> missing;
        std::uint64_t nx2, ny2, hx2, hy2;
        std::vector<std::uint32_t> missing2;
    };
    // In every expected row at least one header stays shown. With 3 x 3, 5/3 becomes 3/2 but 3/3
    // becomes 2/3, so which axis gives way depends on the input. A width of 0 is raised to 1; the
    // 1 x 4 table then has cells 0 to 3, so {5, 3, 4, 0} loses 5 and 4 and keeps the order 3, 0.
    const Case cases[] = {
        {3, 3, 5, 3, {}, 3, 3, 3, 2, {}},
        {3, 3, 3, 3, {}, 3, 3, 2, 3, {}},
        {3, 3, 1, 7, {}, 3, 3, 1, 3, {}},
        {0, 4, 0, 1, {5, 3, 4, 0}, 1, 4, 0, 1, {3, 0}},
        {1, 1, 1, 1, {0, 1}, 1, 1, 0, 1, {0}},
        {2, 2, 0, 0, {9, 1}, 2, 2, 0, 0, {1}},
    };
    for (const Case& test : cases) {
        ArithmeticTableExerciseConfig config = sizedConfig(ArithmeticOperation::Addition, test.nx, test.ny);
        config.setNumHiddenValuesX(test.hx);
        config.setNumHiddenValuesY(test.hy);
        config.setMissingResultIndices(test.missing);
        // Repairs the configuration in place, which is why the getters below are compared with the
        // expected half of the case.
        visibility.ensureValidConfiguration(config);
        EXPECT_EQ(config.numValuesX(), test.nx2);
        EXPECT_EQ(config.numValuesY(), test.ny2);
        EXPECT_EQ(config.numHiddenValuesX(), test.hx2) << test.nx << "x" << test.ny << " " << test.hx << "/" << test.hy;
        EXPECT_EQ(config.numHiddenValuesY(), test.hy2);
        EXPECT_EQ(config.missingResultIndices(), test.missing2);
    }
}

TEST(ArithmeticTableVisibilityTest, SolvabilityPropagatesThroughKnownPairs)
{
    // The sums are 4, 5 in the first row and 5, 6 in the second.
    const auto addition2x2 = tableExercise(sizedConfig(ArithmeticOperation::Addition, 2, 2),
                                           tableOf(ArithmeticOperation::Addition, {1, 2}, {3, 4}));
    // Y value 0 in a multiplication table: its cells fit every X value.
    const auto zeroRow = tableExercise(sizedConfig(ArithmeticOperation::Multiplication, 2, 2),
                                       tableOf(ArithmeticOperation::Multiplication, {2, 3}, {0, 4}));
    struct Case
    {
        const char* name;
        // Only a reference, so the exercises created above must outlive the case table.
        const ArithmeticTableExercise& exercise;
        ArithmeticTableFlags record;
        bool solvable;
    };
    // The flags are X headers, Y headers, cells. In the chain, X0 and Y1 are hidden: cell 0 gives
    // X0 = 4 - 3 = 1, and only then does cell 2 give Y1 = 5 - 1 = 4, so a single pass over the
    // headers may not be enough. In the zero row cell 1 is 3 * 0 = 0, which fits any X, whereas
    // cell 3 gives X1 = 12 / 4 = 3.
    const Case cases[] = {
        {"everything shown", *addition2x2, {flags("11"), flags("11"), flags("1111")}, true},
        {"a result follows from its headers", *addition2x2, {flags("11"), flags("11"), flags("0111")}, true},
        {"a hidden X revealed by its column", *addition2x2, {flags("10"), flags("11"), flags("0100")}, true},
        {"a hidden X without a shown cell", *addition2x2, {flags("10"), flags("11"), flags("0000")}, false},
        {"both headers of the only shown cell hidden", *addition2x2, {flags("10"), flags("01"), flags("0100")}, false},
        {"a chain of reveals", *addition2x2, {flags("01"), flags("10"), flags("1010")}, true},
        {"a 0 factor reveals no X", *zeroRow, {flags("10"), flags("11"), flags("0100")}, false},
        {"the other row reveals it", *zeroRow, {flags("10"), flags("11"), flags("0001")}, true},
        {"a 0 factor is itself revealed by a shown X", *zeroRow, {flags("11"), flags("01"), flags("1000")}, true},
    };
    for (const Case& test : cases)
        EXPECT_EQ(visibility.isSolvable(test.record, test.exercise), test.solvable) << test.name;
}

TEST(ArithmeticTableVisibilityTest, ValidateResultThresholdsWithMissingResults)
{
    // 3 x 3 with three missing results: L = 9 - 4.5 = 4.5.
    ArithmeticTableExerciseConfig config = sizedConfig(ArithmeticOperation::Addition, 3, 3);
    config.setMissingResultIndices({0, 4, 8});
    const auto exercise = tableExercise(config, tableOf(ArithmeticOperation::Addition, {1, 2, 3}, {4, 5, 6}));
    // Changes the hidden counts in the exercise's own configuration before judging, so each call
    // replaces the counts of the call before while the missing indices stay as last set.
    const auto judge = [&](std::uint64_t hx, std::uint64_t hy, const ArithmeticTableFlags& record) {
        exercise->actualConfig()->setNumHiddenValuesX(hx);
        exercise->actualConfig()->setNumHiddenValuesY(hy);
        return visibility.validateResult(record, *exercise);
    };
    // Two X and two Y hidden, each revealed by a cell of its line.
    const ArithmeticTableFlags twoAndTwo{flags("100"), flags("100"), flags("011111110")};
    EXPECT_TRUE(visibility.isSolvable(twoAndTwo, *exercise));
    EXPECT_FALSE(judge(2, 2, twoAndTwo)); // a missing result (position 4) is shown
    // Cells 4 and 5 are now hidden as well. Cells 1 and 2 still reveal X1 and X2 through Y0, and
    // cells 3 and 6 reveal Y1 and Y2 through X0.
    const ArithmeticTableFlags twoAndTwoClean{flags("100"), flags("100"), flags("011100110")};
    EXPECT_TRUE(judge(2, 2, twoAndTwoClean));
    EXPECT_FALSE(judge(3, 1, twoAndTwoClean)); // 4 <= 4.5: the counts must match exactly
    // 5 > 4.5: at least 5 hidden headers in all.
    EXPECT_FALSE(judge(3, 2, twoAndTwoClean));
    // Indices past the table are ignored, not read.
    exercise->actualConfig()->setMissingResultIndices({0, 8, 900, 4000000000u});
    // The record refused above passes now, because position 4 is no longer listed as missing and 0
    // and 8 are hidden in it.
    EXPECT_TRUE(judge(2, 2, {flags("100"), flags("100"), flags("011111110")}));

    // Only the number of hidden headers counts here: which X is hidden and what the cells show
    // make no difference, but hiding none fails.
    ArithmeticTableExerciseConfig counts;
    counts.setNumHiddenValuesX(1);
    EXPECT_TRUE(visibility.areHiddenValuesFulfilled({flags("101"), flags("111"), flags("000000000")}, counts));
    EXPECT_TRUE(visibility.areHiddenValuesFulfilled({flags("011"), flags("111"), flags("111111111")}, counts));
    EXPECT_FALSE(visibility.areHiddenValuesFulfilled({flags("111"), flags("111"), flags("000000000")}, counts));
    EXPECT_EQ(visibility.findIndicesForValue(flags("1011"), true), (std::vector<std::size_t>{0, 2, 3}));
    EXPECT_EQ(visibility.countVisibleCells(flags("1011")), 3u);
}

TEST(ArithmeticTableVisibilityTest, CandidatesSkipMissingResultsAndZeroFactors)
{
    ArithmeticTableExerciseConfig division = sizedConfig(ArithmeticOperation::Division, 2, 2);
    division.setMissingResultIndices({1});
    // The cells are Y / X: 4 / 2 = 2 and 9 / 3 = 3, with 0 where the division leaves a remainder.
    const auto divided = tableExercise(division, {{2, 3}, {4, 9}, {2, 0, 0, 3}});
    const ArithmeticTableFlags fresh = visibility.createEmptyResult(*divided);
    // Cell 1 drops out because its index is listed as missing; cell 2 also holds 0 but is not
    // listed, so it remains a candidate.
    EXPECT_EQ(visibility.findHiddenResultValuesForAxis(fresh, Axis::X, true, *divided), (std::vector<std::size_t>{0, 2, 3}));

    const auto zeroRow = tableExercise(sizedConfig(ArithmeticOperation::Multiplication, 2, 2),
                                       tableOf(ArithmeticOperation::Multiplication, {2, 3}, {0, 4}));
    const ArithmeticTableFlags empty = visibility.createEmptyResult(*zeroRow);
    // Cells 0 and 1 lie in the row with factor 0 and could not reveal an X. For the Y axis they
    // remain usable, since the X factors 2 and 3 are not 0.
    EXPECT_EQ(visibility.findHiddenResultValuesForAxis(empty, Axis::X, true, *zeroRow), (std::vector<std::size_t>{2, 3}));
    EXPECT_EQ(visibility.findHiddenResultValuesForAxis(empty, Axis::Y, true, *zeroRow),
              (std::vector<std::size_t>{0, 1, 2, 3}));
    const ArithmeticTableFlags xHidden{flags("01"), flags("11"), flags("0000")};
    // With true, a candidate's other header must be shown: X0 is hidden, so its cells 0 and 2 drop
    // out. With false that condition is lifted.
    EXPECT_EQ(visibility.findHiddenResultValuesForAxis(xHidden, Axis::Y, true, *zeroRow), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(visibility.findHiddenResultValuesForAxis(xHidden, Axis::Y, false, *zeroRow),
              (std::vector<std::size_t>{0, 1, 2, 3}));
}

TEST(ArithmeticTableVisibilityTest, ComputedMarksHideWhatTheFlagsHide)
{
    const SeededEngine seeded(21);
    struct Case
    {
        std::uint64_t hx, hy;
    };
    for (const auto& [hx, hy] : {Case{0, 0}, Case{1, 0}, Case{1, 1}, Case{0, 2}, Case{2, 2}}) {
        for (int round = 0; round < 30; ++round) {
            ArithmeticTableExerciseConfig config = sizedConfig(ArithmeticOperation::Addition, 3, 3);
            config.setNumHiddenValuesX(hx);
            config.setNumHiddenValuesY(hy);
            const auto exercise = tableExercise(config, tableOf(ArithmeticOperation::Addition, {1, 2, 3}, {4, 5, 6}));
            // A fatal check, because the marks read back below are only meaningful once the
            // computation has succeeded.
            ASSERT_TRUE(visibility.computeResult(*exercise));
            const ArithmeticTableFlags shown = visibility.lastResult(*exercise);
            EXPECT_TRUE(visibility.validateResult(shown, *exercise));
            EXPECT_TRUE(visibility.areHiddenValuesFulfilled(shown, config));
            EXPECT_EQ(visibility.countHiddenCells(shown.valuesX), hx);
            EXPECT_EQ(visibility.countHiddenCells(shown.valuesY), hy);
            // Each hidden header is revealed by exactly one shown cell of its line; nothing else shows.
            EXPECT_EQ(visibility.countVisibleCells(shown.valuesInner), hx + hy);
            for (std::size_t x = 0; x < 3; ++x) {
                if (!shown.valuesX[x]) {
                    // The cells of column x are one width of 3 apart; for x = 1 they are 1, 4 and
                    // 7.
                    EXPECT_TRUE(shown.valuesInner[x] || shown.valuesInner[3 + x] || shown.valuesInner[6 + x]);
                }
            }
            if (hx == 1 && hy == 0) {
                // One cell is expected to show, and its index leads back to both headers: cell 5
                // gives x = 5 % 3 = 2, which must be hidden, and y = 5 / 3 = 1, which must be
                // shown to solve for it.
                const std::size_t cell = visibility.findIndicesForValue(shown.valuesInner, true).front();
                EXPECT_FALSE(shown.valuesX[cell % 3]);
                EXPECT_TRUE(shown.valuesY[cell / 3]);
            }
            // The default shows the headers and asks for every result.
            if (hx == 0 && hy == 0) {
                EXPECT_EQ(exercise->isSolutionX(), std::vector<bool>(3, false));
                EXPECT_EQ(exercise->isSolutionInner(), std::vector<bool>(9, true));
            }
        }
    }
}

TEST(ArithmeticTableVisibilityTest, MissingColumnIsNeverHidden)
{
    const SeededEngine seeded(4);
    ArithmeticTableExerciseConfig config = sizedConfig(ArithmeticOperation::Division, 3, 2);
    config.setNumHiddenValuesX(1);
    // Cells 2 and 5 are the whole column of X = 7, which divides neither 6 nor 12.
    config.setMissingResultIndices({2, 5});
    const auto exercise = tableExercise(config, {{2, 3, 7}, {6, 12}, {3, 2, 0, 6, 4, 0}});
    for (int round = 0; round < 30; ++round) {
        // The same exercise is computed again each round, so marks from an earlier round must not
        // linger.
        visibility.computeResult(*exercise);
        const ArithmeticTableFlags shown = visibility.lastResult(*exercise);
        // Hiding this header would need a shown cell in its column, and both are missing, so the
        // hidden X has to be one of the other two.
        EXPECT_TRUE(shown.valuesX[2]);
        EXPECT_FALSE(shown.valuesInner[2] || shown.valuesInner[5]);
        // A missing result is a solution cell with the correct value 0.
        EXPECT_TRUE(exercise->isSolutionInner(2));
        EXPECT_EQ(exercise->numberValueInner(2), 0);
    }
}

} // namespace
} // namespace JXV::generator::test

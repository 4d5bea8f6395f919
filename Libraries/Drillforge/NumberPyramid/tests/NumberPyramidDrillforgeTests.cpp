/*
 * Checks the pyramid generator on its cell addressing, the values it draws, the base rows it
 * accepts and the configurations it refuses. Most tests build a Fixture, generate with a fixed
 * seed and pass the pyramid to checkValues(), which tests the sum rule, the step and the range of
 * the top. Configurations that the setters would correct are read from JSON instead. A
 * parameterised run at the end repeats the checks over many seeds and mixes of settings.
 */
#include "PyramidTestSupport.h"

#include <Core/LogCapture.h>

#include <gmock/gmock.h>

#include <climits>
#include <map>
#include <set>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::test::SeededEngine;
using generator::test::sharedEngine;
using Mode = ExerciseCreationMode;
using Allowed = AllowedValueInNumberSpace;

// A Manual pyramid of the given shape and its generator.
struct Fixture
{
    // The pyramid is built from the members, not from the parameter, which has been moved from by
    // then.
    explicit Fixture(std::shared_ptr<PyramidConfig> configuration)
        : config(std::move(configuration)), pyramid(config, generator)
    {
    }

    // The order of declaration matters: generator and configuration must be initialised before the
    // pyramid that takes them.
    std::shared_ptr<NumberPyramidDrillforge> generator = std::make_shared<NumberPyramidDrillforge>();
    std::shared_ptr<PyramidConfig> config;
    NumberPyramidExercise pyramid;
};

// The cell must exist and hold a number. RowColToIndex() gives 0 for an invalid cell, so a wrong
// address would quietly read the top instead of failing.
int valueAt(const INumberPyramidExercise& pyramid, int row, int col)
{
    return pyramid.numberElement(NumberPyramidDrillforge::RowColToIndex({row, col}, pyramid))->value();
}

// What value generation must give: the sum rule, the top within its range, every cell a
// non-negative multiple of the step.
void checkValues(const INumberPyramidExercise& pyramid)
{
    const auto config = pyramid.actualConfig();
    const int levels = config->numLevels();
    const int numberSpace = config->numberSpace();
    const int divisor = allowedValueDivisor(config->allowedValuesInNS());
    // Checked before the loops, which address cells by the level count. A failed ASSERT leaves
    // this function only, and the calling test runs on.
    ASSERT_EQ(pyramid.getElementCount(), static_cast<std::size_t>(levels * (levels + 1) / 2));
    // The last row has nothing below it, so the loop stops one row earlier. Row r holds r + 1
    // cells, and the cell at column c rests on columns c and c + 1 of the next row.
    for (int row = 0; row + 1 < levels; ++row)
        for (int col = 0; col <= row; ++col) {
            ASSERT_EQ(valueAt(pyramid, row, col), valueAt(pyramid, row + 1, col) + valueAt(pyramid, row + 1, col + 1))
                << row << "," << col;
        }
    for (std::size_t i = 0; i < pyramid.getElementCount(); ++i) {
        ASSERT_GE(pyramid.numberElement(i)->value(), 0);
        ASSERT_EQ(pyramid.numberElement(i)->value() % divisor, 0);
    }
    // The lower end of the top's range is half of a number space below 100 and a tenth of a larger
    // one: 20 gives 10, 99 gives 49, and 100 gives 10 again.
    const int least = numberSpace < 100 ? numberSpace / 2 : numberSpace / 10;
    const int top = valueAt(pyramid, 0, 0);
    // The lower end is rounded down to the step, as a drawn top is: number space 109 with step 100
    // has a lower end of 10, which rounds to 0.
    ASSERT_GE(top, least / divisor * divisor);
    ASSERT_LE(top, numberSpace);
}

TEST(NumberPyramidDrillforgeTests, CellsAreAddressedRowByRowFromTheTop)
{
    // Four levels make 10 cells, so valid indices run from 0 to 9.
    const Fixture fixture(pyramidConfig(Mode::Manual, 4, 20));
    const auto& pyramid = fixture.pyramid;
    struct Row
    {
        RowCol cell;
        std::size_t index;
        bool valid;
    };
    // A cell has the index row * (row + 1) / 2 + col: (2, 1) gives 3 + 1 = 4, and (3, 3) gives 6 +
    // 3 = 9. Invalid cells give 0, the index of the top, so only IsValidRowCol() tells them apart.
    const std::vector<Row> rows = {{{0, 0}, 0, true},  {{1, 0}, 1, true},  {{1, 1}, 2, true},  {{2, 1}, 4, true},
                                   {{3, 3}, 9, true},  {{3, 4}, 0, false}, {{4, 0}, 0, false}, {{-1, 0}, 0, false},
                                   {{1, -1}, 0, false}, {RowCol::Null, 0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.cell.row) + "," + std::to_string(row.cell.col));
        EXPECT_EQ(NumberPyramidDrillforge::RowColToIndex(row.cell, pyramid), row.index);
        EXPECT_EQ(NumberPyramidDrillforge::IsValidRowCol(row.cell, pyramid), row.valid);
        // An invalid cell shares index 0 with the top and cannot be turned back into itself.
        if (row.valid) {
            EXPECT_EQ(NumberPyramidDrillforge::IndexToRowCol(row.index, pyramid), row.cell);
        }
    }
    // 10 is one past the last index, and it gives the top as well.
    EXPECT_EQ(NumberPyramidDrillforge::IndexToRowCol(10, pyramid), (RowCol{0, 0}));
    // Each cell above the base forms a triple with the two below it: 1 + 2 + 3 = 6. The base level
    // counts from 0, so it is 3.
    EXPECT_EQ(fixture.generator->GetNumTriples(pyramid), 6);
    EXPECT_EQ(fixture.generator->GetBaseLevel(pyramid), 3);
}

TEST(NumberPyramidDrillforgeTests, TheTopLiesWithinItsRangeAndEveryCellIsAMultipleOfTheStep)
{
    struct Row
    {
        int levels;
        int numberSpace;
        Allowed allowed;
        int lowest;
        int highest;
    };
    // The limits follow from the number space: 20 gives 10 to 20, 5 gives 2 to 5 because 5 / 2
    // rounds down, and 1000 gives 100 to 1000 in steps of 10.
    const std::vector<Row> rows = {
        {5, 20, Allowed::AnyValues, 10, 20},      {5, 100, Allowed::AnyValues, 10, 100},
        {3, 5, Allowed::AnyValues, 2, 5},         {4, 1000, Allowed::AllDiv10Only, 100, 1000},
        {3, 100000, Allowed::AllDiv1000Only, 10000, 100000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.numberSpace);
        std::set<int> tops;
        for (std::uint32_t seed = 1; seed <= 300; ++seed) {
            // A new engine for each seed makes a failure repeatable from its seed, whatever ran
            // before.
            const SeededEngine engine(seed);
            Fixture fixture(pyramidConfig(Mode::Manual, row.levels, row.numberSpace, PyramidScheme::BaseRow, row.allowed));
            fixture.generator->computeValues(fixture.pyramid);
            checkValues(fixture.pyramid);
            tops.insert(valueAt(fixture.pyramid, 0, 0));
        }
        EXPECT_GE(*tops.begin(), row.lowest);
        EXPECT_LE(*tops.rbegin(), row.highest);
        // In a narrow range, 91 possible tops at most, 300 seeds are expected to hit both ends.
        // The wide ranges are only held to their limits.
        if (row.highest - row.lowest < 100) {
            EXPECT_EQ(*tops.begin(), row.lowest);
            EXPECT_EQ(*tops.rbegin(), row.highest);
        }
    }
}

TEST(NumberPyramidDrillforgeTests, BaseRowsAreCheckedForZerosAndRepetitions)
{
    struct Row
    {
        int levels;
        int numberSpace;
        std::vector<int> base;
        bool valid;
    };
    // Two equal numbers are too many on 2 levels, three on 5 levels and four on 6 levels. Two
    // zeros fail on 5 levels with number space 20, while a single one passes. With number space 9
    // the check is looser: {2, 2, 2, 1} passes on 4 levels although the limit there is 2, and only
    // the row of zeros fails.
    const std::vector<Row> rows = {
        {2, 20, {4, 4}, false},          {2, 20, {4, 5}, true},          {5, 20, {1, 2, 1, 3, 1}, false},
        {5, 20, {1, 2, 1, 3, 2}, true},  {5, 20, {0, 2, 0, 3, 4}, false}, {5, 20, {0, 2, 5, 3, 4}, true},
        {4, 9, {0, 0, 0, 1}, true},      {4, 9, {0, 0, 0, 0}, false},    {4, 9, {2, 2, 2, 1}, true},
        {6, 50, {1, 1, 1, 2, 3, 4}, true}, {6, 50, {1, 1, 1, 1, 3, 4}, false}, {3, 10, {0, 5, 5}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.base));
        Fixture fixture(pyramidConfig(Mode::Manual, row.levels, row.numberSpace, PyramidScheme::BaseRow));
        // Creates the number cells that SetRowColValue() then overwrites in the base row.
        fixture.generator->computeValues(fixture.pyramid);
        for (int col = 0; col < row.levels; ++col)
            fixture.generator->SetRowColValue(row.levels - 1, col, row.base[static_cast<std::size_t>(col)],
                                              fixture.pyramid);
        EXPECT_EQ(fixture.generator->ValidateBaseValues(fixture.pyramid), row.valid);
    }
    const Fixture two(pyramidConfig(Mode::Manual, 2, 20));
    const Fixture four(pyramidConfig(Mode::Manual, 4, 20));
    const Fixture six(pyramidConfig(Mode::Manual, 6, 20));
    // The limit is half the level count: 1 for 2 levels, 2 for 4 and 3 for 6.
    EXPECT_EQ(two.generator->GetMaxIdenticalNumbers(two.pyramid), 1);
    EXPECT_EQ(four.generator->GetMaxIdenticalNumbers(four.pyramid), 2);
    EXPECT_EQ(six.generator->GetMaxIdenticalNumbers(six.pyramid), 3);
}

TEST(NumberPyramidDrillforgeTests, TwoLevelsRarelyKeepTwoEqualBaseNumbers)
{
    // Equal base numbers pass only when all eleven attempts drew them.
    int equal = 0;
    for (std::uint32_t seed = 1; seed <= 500; ++seed) {
        const SeededEngine engine(seed);
        Fixture fixture(pyramidConfig(Mode::Manual, 2, 20));
        fixture.generator->computeValues(fixture.pyramid);
        checkValues(fixture.pyramid);
        // The comparison adds 0 or 1, so this counts the seeds that ended with an equal pair. The
        // seeds are fixed, so the expected zero does not vary from run to run.
        equal += valueAt(fixture.pyramid, 1, 0) == valueAt(fixture.pyramid, 1, 1);
    }
    EXPECT_EQ(equal, 0);
}

TEST(NumberPyramidDrillforgeTests, MatchingCellsAreReusedAndOthersReplaced)
{
    Fixture fixture(pyramidConfig(Mode::Manual, 3, 20));
    fixture.generator->generate(fixture.pyramid);
    const auto top = fixture.pyramid.element(0);
    // Asks for cell 2 as a text element, so that computeValues() meets a cell of the wrong kind
    // beside matching ones.
    fixture.pyramid.textElement(2);
    fixture.generator->computeValues(fixture.pyramid);
    // Compares the element, not its value: the cell must have been reused even if its number has
    // changed.
    EXPECT_EQ(fixture.pyramid.element(0), top);
    EXPECT_TRUE(fixture.pyramid.isNumberElement(2));
    checkValues(fixture.pyramid);

    // One cell where 3 levels need 3 * 4 / 2 = 6, so the generator must also bring the count into
    // line.
    fixture.pyramid.setElements({std::make_shared<Element<int>>(1)});
    fixture.generator->computeValues(fixture.pyramid);
    ASSERT_EQ(fixture.pyramid.getElementCount(), 6u);
    checkValues(fixture.pyramid);
}

TEST(NumberPyramidDrillforgeTests, ThirtyLevelsOverTheWholeIntRangeKeepTheSumRule)
{
    // With 30 levels the two corner cells of the base count once in the top, their neighbours 29
    // times and the next ones 406 times. Number space 5 therefore forces every base cell but the
    // corners to 0. With INT_MAX no sum may pass the top, or the additions would overflow.
    for (const int numberSpace : {5, 1000, INT_MAX}) {
        SCOPED_TRACE(numberSpace);
        const SeededEngine engine(8);
        Fixture fixture(pyramidConfig(Mode::Manual, 30, numberSpace));
        fixture.generator->generate(fixture.pyramid);
        checkValues(fixture.pyramid);
        EXPECT_TRUE(solvableBySumRule(fixture.pyramid));
    }
}

TEST(NumberPyramidDrillforgeTests, ConfigurationsBeyondTheLimitsLeaveTheCells)
{
    const LogCapture log;
    // Covers level counts on both sides of 2 to 30, number spaces of 0 and below, and a number
    // space of 900 that holds no positive multiple of 10000.
    for (const char* json : {R"({"numLevels": 1})", R"({"numLevels": 31})", R"({"numLevels": -2})",
                             R"({"numberSpace": 0})", R"({"numberSpace": -40})",
                             R"({"numberSpace": 900, "allowedValuesInNS": "AllDiv10000Only"})"}) {
        SCOPED_TRACE(json);
        // The setters would clamp or repair these values, so the configuration is read from JSON,
        // which keeps them.
        const auto config = storedPyramidConfig(json);
        Fixture fixture(config);
        // A single cell with a known value makes any refill visible, as a changed count or a
        // changed number.
        fixture.pyramid.setElements({std::make_shared<Element<int>>(6)});
        const auto before = fixture.pyramid.clone();
        fixture.generator->generate(fixture.pyramid);
        EXPECT_TRUE(fixture.pyramid.isEqual(*before));
    }
}

// A stored number space just above one allowed step: most of the top's range rounds down to no step,
// yet the range holds a top, so every generation finds it.
TEST(NumberPyramidDrillforgeTests, ANumberSpaceJustAboveItsStepStillGivesATop)
{
    // For 109 with step 100 the range is 10 to 109, and only 100 to 109 round down to a step. For
    // 1050 with step 1000 it is 105 to 1050, and only 1000 to 1050 do. One step is the sole
    // positive top in each case.
    const std::vector<std::pair<const char*, int>> cases = {
        {R"({"numLevels": 14, "numberSpace": 109, "allowedValuesInNS": "AllDiv100Only"})", 100},
        {R"({"numLevels": 3, "numberSpace": 19, "allowedValuesInNS": "AllDiv10Only"})", 10},
        {R"({"numLevels": 4, "numberSpace": 1050, "allowedValuesInNS": "AllDiv1000Only"})", 1000},
    };
    const LogCapture log;
    for (const auto& [json, step] : cases) {
        SCOPED_TRACE(json);
        for (std::uint32_t seed = 1; seed <= 30; ++seed) {
            const SeededEngine engine(seed);
            Fixture fixture(storedPyramidConfig(json));
            fixture.generator->computeValues(fixture.pyramid);
            // Stops on a refused pyramid before valueAt() would read a missing top.
            ASSERT_EQ(fixture.pyramid.getElementCount(), fixture.pyramid.elementCountBasedOnConfig());
            EXPECT_EQ(valueAt(fixture.pyramid, 0, 0), step) << "seed " << seed;
        }
    }
    // No seed may lead to a warning, so finding the top must not count as a failed generation.
    EXPECT_TRUE(log.warnings().empty());
}

// The fixed pattern shows cells of 3 and 4 levels (2 levels show two cells by any scheme); on more
// levels the pyramid would show none, so generation leaves no number in any cell, also where the
// pyramid held numbers before.
TEST(NumberPyramidDrillforgeTests, TheFixedPatternOnOtherLevelCountsFillsNoCell)
{
    for (const int levels : {5, 6, 12}) {
        SCOPED_TRACE(levels);
        const SeededEngine engine(static_cast<std::uint32_t>(levels));
        const auto config = pyramidConfig(Mode::Manual, levels, 50, PyramidScheme::ScatteredMinimal);
        Fixture fixture(config);
        // The first run fills the cells, so that the second has old numbers to clear.
        fixture.generator->generate(fixture.pyramid);
        ASSERT_TRUE(solvableBySumRule(fixture.pyramid));
        // The exercise shares this configuration object. In Manual mode the setter keeps the level
        // count, where Automatic mode would lower it to 4.
        config->setVisibilityScheme(PyramidScheme::FixedPattern);
        fixture.generator->generate(fixture.pyramid);
        // The cells themselves stay, 15 of them for 5 levels; they only lose their numbers.
        ASSERT_EQ(fixture.pyramid.getElementCount(), fixture.pyramid.elementCountBasedOnConfig());
        for (std::size_t i = 0; i < fixture.pyramid.getElementCount(); ++i) {
            const Element<int>* cell = fixture.pyramid.numberElement(i);
            EXPECT_FALSE(cell->isFixedValue() || cell->isSolution()) << "cell " << i;
        }
    }
}

// Every seed over the matrix of settings, and Manual generation up to 30 levels. The 10,000 seeds run
// in four tests, so that ctest's shards share them out.
class PyramidSeedRunTest : public ::testing::TestWithParam<std::uint32_t>
{
};

TEST_P(PyramidSeedRunTest, PropertyLoopOverSeedsAndSettings)
{
    // Must match the number of runs below: run 0 takes seeds 1 to 2500, and run 3 takes 7501 to
    // 10000.
    constexpr std::uint32_t kSeedsPerRun = 2500;
    const std::vector<int> numberSpaces = {5, 7, 9, 10, 20, 50, 100, 999, 1000, 5000, 10000, 100000};
    const std::vector<Allowed> allowedValues = {Allowed::AnyValues, Allowed::AllDiv10Only, Allowed::AllDiv100Only,
                                                Allowed::AllDiv1000Only, Allowed::AllDiv10000Only,
                                                Allowed::AllDiv100000Only};
    const auto generator = std::make_shared<NumberPyramidDrillforge>();
    const LogCapture quiet;
    for (std::uint32_t seed = GetParam() * kSeedsPerRun + 1; seed <= (GetParam() + 1) * kSeedsPerRun; ++seed) {
        const SeededEngine engine(seed);
        // The divisors 5, 7 and 61 let the settings change at different paces, so that they mix.
        // Seed 137 gives 2 + 137 % 5 = 4 levels, number space 10 from index 27 % 12 = 3,
        // AllDiv100Only from index 2, and scheme 19 % 5 = 4, the fixed pattern.
        const int levels = 2 + static_cast<int>(seed % 5);
        const int numberSpace = numberSpaces[(seed / 5) % numberSpaces.size()];
        const Allowed allowed = allowedValues[(seed / 61) % allowedValues.size()];
        const auto scheme = static_cast<PyramidScheme>((seed / 7) % 5);
        // Read as stored, so that a restriction may lie above the number space.
        const auto config = storedPyramidConfig(
            R"({"creationMode": "Automatic", "numLevels": )" + std::to_string(levels) + R"(, "numberSpace": )" +
            std::to_string(numberSpace) + R"(, "visibilityScheme": )" + std::to_string(static_cast<int>(scheme)) +
            R"(, "allowedValuesInNS": ")" + serialization::enumNameTable<Allowed>().name(allowed) + "\"}");
        // In Automatic mode the constructor fills the cells itself, so an empty pyramid here means
        // a refused generation.
        NumberPyramidExercise pyramid(config, generator);
        if (pyramid.getElementCount() == 0) {
            // Refused: the fixed pattern on more than 4 levels would show nothing.
            if (scheme == PyramidScheme::FixedPattern && levels > 4)
                continue;
            // Refused: the drawn top had no allowed step, which only the lower end of the range allows.
            const int least = numberSpace < 100 ? numberSpace / 2 : numberSpace / 10;
            // Number space 5000 has a lower end of 500: with step 1000 this gives 0 and a refusal
            // is accepted, with step 100 it gives 5 and a refusal fails the test.
            ASSERT_LT(least / allowedValueDivisor(allowed), 1) << "seed " << seed;
            continue;
        }
        checkValues(pyramid);
        const auto shownCount = static_cast<int>(shownCells(pyramid).size());
        // Scheme numbers enter the count directly: on 5 levels scheme 3 must show 5 + 3 - 1 = 7
        // cells. 2 levels are left out, as they show two cells by any scheme.
        if (levels >= 3 && scheme != PyramidScheme::BaseRow && scheme != PyramidScheme::FixedPattern) {
            ASSERT_EQ(shownCount, levels + static_cast<int>(scheme) - 1) << "seed " << seed;
        }
        if (scheme != PyramidScheme::FixedPattern) {
            ASSERT_TRUE(solvableBySumRule(pyramid)) << "seed " << seed;
        }

        // Manual generation, any level count the setters allow.
        const int manualLevels = 2 + static_cast<int>(seed % 29);
        // The level count runs from 2 to 30, and seed % 4 leaves out scheme 4, the fixed pattern,
        // which shows no number on most of these counts.
        NumberPyramidExercise manual(pyramidConfig(Mode::Manual, manualLevels, std::max(numberSpace, 20),
                                                   static_cast<PyramidScheme>(seed % 4)),
                                     generator);
        // A Manual pyramid is generated by this explicit call, unlike the Automatic one above.
        generator->generate(manual);
        checkValues(manual);
        ASSERT_TRUE(solvableBySumRule(manual)) << "seed " << seed;
    }
}

// The upper end is excluded, so the parameters are 0 to 3. A larger range adds seeds unless
// kSeedsPerRun shrinks with it.
INSTANTIATE_TEST_SUITE_P(Seeds, PyramidSeedRunTest, ::testing::Range(0u, 4u));

} // namespace
} // namespace JXV::exercise::test

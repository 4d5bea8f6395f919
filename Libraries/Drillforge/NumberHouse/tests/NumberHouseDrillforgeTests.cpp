/*
 * Checks the numbers a generator puts into houses and which cells it shows. A house is a roof plus
 * a left and a right number per level that add up to it. Most tests build a house, let the
 * generator fill it and examine the cells; checkHouse() states the arithmetic rules and calls
 * solvable() to prove that the shown cells are enough to find the rest. Random draws come from a
 * shared engine that tests seed for repeatable results. Settings the setters would correct are
 * loaded with fromJson() instead.
 */
#include "HouseTestSupport.h"

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::NumberHouseDrillforge;
using generator::test::SeededEngine;
using generator::test::sharedEngine;
using Mode = ExerciseCreationMode;

// A Manual house of the given shape, filled through the generator.
struct Fixture
{
    // Manual mode keeps the house from filling itself, so a test decides when the generator runs
    // and which of its steps.
    Fixture(std::size_t levels, int numberSpace, HouseScheme scheme = HouseScheme::RightsHidden)
        : config(houseConfig(Mode::Manual, levels, numberSpace, scheme)), house(config, generator)
    {
    }

    // Members are initialized in the order of declaration. The generator and the configuration
    // must stay above the house, whose construction uses both.
    std::shared_ptr<NumberHouseDrillforge> generator = std::make_shared<NumberHouseDrillforge>();
    std::shared_ptr<HouseConfig> config;
    NumberHouseExercise house;
};

// Solves the house from its shown cells alone: a complete level gives the roof, the roof and one
// number of a level give the other. True when every cell is found with its own number.
bool solvable(const INumberHouseExercise& house, std::size_t levels)
{
    // Gives a value only for shown cells, so that the solving below cannot use a hidden number by
    // accident.
    const auto known = [](const Element<int>* cell) -> std::optional<int> {
        return shown(cell) ? std::optional<int>(cell->value()) : std::nullopt;
    };
    std::optional<int> roof = known(house.roofElement());
    // With a hidden roof, the first complete level supplies it: 6 and 9 shown give 15.
    for (std::size_t level = 0; level < levels && !roof; ++level) {
        const auto left = known(house.leftElement(level));
        const auto right = known(house.rightElement(level));
        if (left && right)
            roof = *left + *right;
    }
    if (!roof || *roof != house.roofElement()->value())
        return false;
    for (std::size_t level = 0; level < levels; ++level) {
        const auto left = known(house.leftElement(level));
        const auto right = known(house.rightElement(level));
        if (!left && !right)
            return false;
        // At least one side is known here, so the missing one follows from the roof: 15 with 6 on
        // the right gives 9 on the left. The dereferences rely on the check above.
        const int l = left ? *left : *roof - *right;
        const int r = right ? *right : *roof - *left;
        if (l != house.leftElement(level)->value() || r != house.rightElement(level)->value())
            return false;
    }
    return true;
}

// An empty cell is neither given nor marked as a solution. A null pointer yields false, so a
// missing cell or one of another kind is not taken for an empty one.
bool holdsNoNumber(const Element<int>* cell)
{
    return cell && !cell->isFixedValue() && !cell->isSolution();
}

// What generation must give: the roof within its range, distinct left numbers, every level adding
// up to the roof, tens from number space 1000; or, when the roof leaves too few left numbers, no
// number in any cell.
void checkHouse(const NumberHouseDrillforge& generator, const INumberHouseExercise& house)
{
    // Read back from the house, since Automatic setters may have changed what the test asked for:
    // one level with a two-level scheme becomes two.
    const auto config = house.actualConfig();
    const std::size_t levels = config->numLevels();
    const int numberSpace = config->numberSpace();
    ASSERT_EQ(house.getElementCount(), 2 * levels + 1);
    // An empty roof is accepted only when all other cells are empty as well; a house filled in
    // part fails.
    if (holdsNoNumber(house.roofElement())) {
        for (std::size_t i = 0; i < house.getElementCount(); ++i)
            ASSERT_TRUE(holdsNoNumber(house.actualElement(i))) << "cell " << i;
        return;
    }
    const int roof = house.roofElement()->value();
    const bool tens = numberSpace >= 1000;
    const auto least = static_cast<int>(generator.getMinPossibleRoof(house));
    // Many levels can push the least roof above the number space: 30 levels at 20 give 29, so the
    // roof may lie from 20 to 29. Taking min and max covers both orders.
    ASSERT_GE(roof, std::min(least, numberSpace));
    ASSERT_LE(roof, std::max(least, numberSpace) + (tens ? 10 : 0));
    std::set<int> lefts;
    for (std::size_t level = 0; level < levels; ++level) {
        const int left = house.leftElement(level)->value();
        const int right = house.rightElement(level)->value();
        ASSERT_EQ(left + right, roof);
        ASSERT_GE(left, 0);
        ASSERT_GE(right, 0);
        // insert() reports false for a left number already seen. The rights are then distinct too,
        // as each is the roof minus its left.
        ASSERT_TRUE(lefts.insert(left).second) << "left " << left << " repeats";
        if (tens) {
            ASSERT_EQ(left % 10, 0);
            ASSERT_EQ(right % 10, 0);
        }
    }
    if (tens) {
        ASSERT_EQ(roof % 10, 0);
    }
    const auto scheme = static_cast<int>(config->visibilityScheme());
    if (scheme >= 0 && scheme <= 5) {
        ASSERT_TRUE(solvable(house, levels)) << "scheme " << scheme << ", " << levels << " levels";
    }
}

// The expected roofs fit half the number space plus one below 100 and two fifths of it from 100
// on, rounded down: 99 gives 49 + 1 = 50, 1005 gives 402. The level count less one takes over when
// larger, as 9 levels at 10 give 8 and not 6.
TEST(NumberHouseDrillforgeTests, TheLeastRoofFollowsTheNumberSpaceAndTheLevels)
{
    struct Row
    {
        int numberSpace;
        std::size_t levels;
        std::uint64_t least;
    };
    const std::vector<Row> rows = {{20, 3, 11}, {99, 3, 50}, {100, 3, 40}, {1000, 3, 400}, {1001, 3, 400},
                                   {1005, 3, 402}, {20, 12, 11}, {10, 9, 8}, {5, 5, 4}, {20, 30, 29}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.numberSpace);
        const Fixture fixture(row.levels, row.numberSpace);
        EXPECT_EQ(fixture.generator->getMinPossibleRoof(fixture.house), row.least);
        EXPECT_EQ(fixture.generator->getMaxPossibleRoof(fixture.house), row.numberSpace);
    }
}

TEST(NumberHouseDrillforgeTests, NumbersStayWithinTheirRanges)
{
    struct Row
    {
        int numberSpace;
        std::size_t levels;
        int lowest;
        int highest;
        // Set only for short ranges. From 400 to 1000 in tens there are 61 roofs, too many to rely
        // on 300 seeds hitting both ends.
        bool bothReached; // within 300 seeds
    };
    // At number space 1005 the least roof is 402, so the tens within the range run from 410 to
    // 1000.
    const std::vector<Row> rows = {
        {20, 3, 11, 20, true}, {5, 5, 4, 5, true}, {1000, 3, 400, 1000, false}, {1005, 4, 410, 1000, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.numberSpace);
        std::set<int> roofs;
        for (std::uint32_t seed = 1; seed <= 300; ++seed) {
            const SeededEngine engine(seed);
            Fixture fixture(row.levels, row.numberSpace);
            fixture.generator->generate(fixture.house);
            checkHouse(*fixture.generator, fixture.house);
            roofs.insert(fixture.house.roofElement()->value());
        }
        EXPECT_GE(*roofs.begin(), row.lowest);
        EXPECT_LE(*roofs.rbegin(), row.highest);
        if (row.bothReached) {
            EXPECT_EQ(*roofs.begin(), row.lowest);
            EXPECT_EQ(*roofs.rbegin(), row.highest);
        }
    }
}

TEST(NumberHouseDrillforgeTests, MatchingCellsKeepTheirStateAndOthersAreReplaced)
{
    Fixture fixture(3, 20, HouseScheme::LeftsHidden);
    fixture.generator->generate(fixture.house);
    const auto roof = fixture.house.element(0);
    // Asking for a text element turns cell 1 into a text cell, which computeValues() has to turn
    // back into a number cell.
    fixture.house.textElement(1);
    fixture.generator->computeValues(fixture.house);
    EXPECT_EQ(fixture.house.element(0), roof);
    EXPECT_TRUE(fixture.house.isNumberElement(1));
    // Setting numbers does not touch what is shown: level 1 keeps the hidden left and the shown
    // right that generate() gave it.
    EXPECT_TRUE(fixture.house.leftElement(1)->isSolution());
    EXPECT_TRUE(fixture.house.rightElement(1)->isFixedValue());

    // A cell count that no longer fits: fresh given cells.
    fixture.house.setElements({std::make_shared<Element<int>>(4)});
    fixture.generator->computeValues(fixture.house);
    ASSERT_EQ(fixture.house.getElementCount(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_TRUE(fixture.house.actualElement(i)->isFixedValue());
}

TEST(NumberHouseDrillforgeTests, SchemesShowAndHideByTheirRule)
{
    // Per scheme, on 3 levels: the roof shown, and how many left and right cells are shown.
    struct Row
    {
        HouseScheme scheme;
        bool roofShown;
        int leftsShown; // -1: any, the sides pair up
        int rightsShown;
    };
    // When the roof is hidden, one level stays complete to give it away: hiding the roof and the
    // rights still shows 3 lefts and 1 right.
    const std::vector<Row> rows = {
        {HouseScheme::RightsHidden, true, 3, 0},       {HouseScheme::LeftsHidden, true, 0, 3},
        {HouseScheme::RandomSidesHidden, true, -1, -1}, {HouseScheme::RoofAndRightsHidden, false, 3, 1},
        {HouseScheme::RoofAndLeftsHidden, false, 1, 3}, {HouseScheme::RoofAndRandomSidesHidden, false, -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.scheme));
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            const SeededEngine engine(seed);
            Fixture fixture(3, 20, row.scheme);
            fixture.generator->generate(fixture.house);
            const auto& house = fixture.house;
            EXPECT_EQ(shown(house.roofElement()), row.roofShown);
            int lefts = 0;
            int rights = 0;
            int complete = 0;
            for (std::size_t level = 0; level < 3; ++level) {
                lefts += shown(house.leftElement(level));
                rights += shown(house.rightElement(level));
                complete += shown(house.leftElement(level)) && shown(house.rightElement(level));
            }
            if (row.leftsShown >= 0) {
                EXPECT_EQ(lefts, row.leftsShown);
                EXPECT_EQ(rights, row.rightsShown);
            } else {
                // With the roof shown, each of the 3 levels shows one side: 3 cells, no level
                // complete. With it hidden, one level shows both: 2 + 1 + 1 = 4.
                EXPECT_EQ(complete, row.roofShown ? 0 : 1);
                EXPECT_EQ(lefts + rights, row.roofShown ? 3 : 4);
            }
            EXPECT_TRUE(solvable(house, 3));
        }
    }
}

TEST(NumberHouseDrillforgeTests, VisibilityIsRepeatableAndLeavesTheNumbers)
{
    Fixture fixture(3, 20);
    fixture.generator->generate(fixture.house);
    const auto once = fixture.house.clone();
    fixture.generator->computeVisibility(fixture.house);
    EXPECT_TRUE(fixture.house.isEqual(*once));

    fixture.config->setVisibilityScheme(HouseScheme::LeftsHidden);
    fixture.generator->computeVisibility(fixture.house);
    EXPECT_TRUE(fixture.house.hasEqualValues(*once));
    for (std::size_t level = 0; level < 3; ++level) {
        EXPECT_TRUE(fixture.house.leftElement(level)->isSolution());
        EXPECT_TRUE(fixture.house.rightElement(level)->isFixedValue());
    }

    // A scheme outside the table changes no cell.
    const auto before = fixture.house.clone();
    fixture.config->setVisibilityScheme(static_cast<HouseScheme>(9));
    fixture.generator->computeVisibility(fixture.house);
    EXPECT_TRUE(fixture.house.isEqual(*before));
}

// These schemes keep one complete level. With a single level there is no choice, so the engine's
// state must not move, and both sides are shown with only the roof to find.
TEST(NumberHouseDrillforgeTests, OneLevelNeedsNoDrawForTheCompleteLevel)
{
    for (const HouseScheme scheme : {HouseScheme::RoofAndRightsHidden, HouseScheme::RoofAndLeftsHidden}) {
        Fixture fixture(1, 20, scheme);
        fixture.generator->computeValues(fixture.house);
        const auto before = sharedEngine();
        fixture.generator->computeVisibility(fixture.house);
        EXPECT_EQ(sharedEngine(), before);
        EXPECT_TRUE(fixture.house.leftElement(0)->isFixedValue());
        EXPECT_TRUE(fixture.house.rightElement(0)->isFixedValue());
        EXPECT_TRUE(fixture.house.roofElement()->isSolution());
    }
}

TEST(NumberHouseDrillforgeTests, ARoofOfZeroGivesZerosWithoutADraw)
{
    // Only a document holds number space 0: the roof is drawn from 0 to 1.
    auto config = std::make_shared<HouseConfig>();
    config->fromJson(serialization::JsonPointer(),
                     serialization::parseJson(R"({"numberSpace": 0, "numLevels": 1, "hasRandomNumLevels": false})"),
                     nullptr);
    const auto generator = std::make_shared<NumberHouseDrillforge>();
    NumberHouseExercise house(config, generator);
    int zeroRoofs = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const SeededEngine engine(seed);
        auto afterRoof = sharedEngine();
        // Repeats the roof's draw on a copy of the engine, with least roof 0 / 2 + 1 = 1 and
        // number space 0 as bounds. afterRoof then holds the state after that single draw.
        const int roof = generator::MathUtils::randomValue(1, 0, afterRoof);
        generator->computeValues(house);
        ASSERT_EQ(house.roofElement()->value(), roof);
        if (roof != 0)
            continue;
        ++zeroRoofs;
        EXPECT_EQ(house.leftElement(0)->value(), 0);
        EXPECT_EQ(house.rightElement(0)->value(), 0);
        // Equal states show that the level's zeros took no draw of their own.
        EXPECT_EQ(sharedEngine(), afterRoof);
    }
    // Without a zero roof among the seeds, the checks above would not have run.
    EXPECT_GT(zeroRoofs, 0);
}

TEST(NumberHouseDrillforgeTests, MoreLevelsThanTheRoofsNumbersTakeTheRoofThatHoldsThem)
{
    // Levels and number space past the automatic limits, as manual settings and files allow: the
    // roof's range reaches the level count less one, and only that roof has enough left numbers.
    const std::vector<std::pair<std::size_t, int>> cases = {{30, 20}, {18, 5}, {26, 5}, {28, 18}, {27, 1}, {12, 10}};
    const LogCapture log;
    const ThreadCpuTimer cpu;
    for (const auto& [levels, numberSpace] : cases) {
        SCOPED_TRACE(std::to_string(levels) + " levels, number space " + std::to_string(numberSpace));
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            const SeededEngine engine(seed);
            Fixture fixture(levels, numberSpace);
            fixture.generator->generate(fixture.house);
            checkHouse(*fixture.generator, fixture.house);
            // checkHouse() also accepts an empty house, so this rules that out.
            ASSERT_FALSE(holdsNoNumber(fixture.house.roofElement())) << "seed " << seed;
            // Left numbers are distinct and run from 0 to the roof, so 12 levels need a roof of at
            // least 11. At number space 10 the range is 10 to 11, which leaves 11 alone.
            EXPECT_EQ(fixture.house.roofElement()->value(), static_cast<int>(levels) - 1);
        }
    }
    EXPECT_TRUE(log.warnings().empty());
    EXPECT_LT(cpu.milliseconds(), 500.0);
}

TEST(NumberHouseDrillforgeTests, CountsBeyondTheLimitsLeaveTheCells)
{
    // 0 lies below the least count, and 31 is just above the 30 that the setters allow in Manual
    // mode.
    for (const char* json : {R"({"numLevels": 0})", R"({"numLevels": 31})", R"({"numLevels": 1099511627776})"}) {
        SCOPED_TRACE(json);
        auto config = std::make_shared<HouseConfig>();
        config->fromJson(serialization::JsonPointer(), serialization::parseJson(json), nullptr);
        const auto generator = std::make_shared<NumberHouseDrillforge>();
        NumberHouseExercise house(config, generator);
        EXPECT_EQ(house.getElementCount(), 0u);
        // One given cell with 8 serves as a marker: neither generate() nor ensureElements() may
        // change or remove it, or add cells.
        house.setElements({std::make_shared<Element<int>>(8)});
        generator->generate(house);
        house.ensureElements();
        ASSERT_EQ(house.getElementCount(), 1u);
        EXPECT_EQ(house.actualElement(0)->value(), 8);
        EXPECT_TRUE(house.actualElement(0)->isFixedValue());
    }
}

// Settings only a document holds that would give negative numbers or nothing to find: generation
// leaves the cells where they are, none of them with a number, also where the house held numbers.
TEST(NumberHouseDrillforgeTests, ANegativeNumberSpaceOrASchemeOutsideTheTableFillsNoCell)
{
    const LogCapture quiet;
    for (const char* json : {R"({"numberSpace": -7, "numLevels": 1})", R"({"numberSpace": -1, "numLevels": 3})",
                             R"({"visibilityScheme": 6})", R"({"visibilityScheme": -1, "numLevels": 4})"}) {
        SCOPED_TRACE(json);
        const SeededEngine engine(3);
        Fixture fixture(3, 20);
        // Filled with valid settings first, so the second generate() has numbers to remove.
        fixture.generator->generate(fixture.house);
        ASSERT_FALSE(holdsNoNumber(fixture.house.roofElement()));
        fixture.config->fromJson(serialization::JsonPointer(), serialization::parseJson(json), nullptr);
        fixture.generator->generate(fixture.house);
        // The cells remain from the 3-level house even where the document says 1 or 4 levels,
        // which would mean 3 or 9 cells.
        ASSERT_EQ(fixture.house.getElementCount(), 7u);
        for (std::size_t i = 0; i < fixture.house.getElementCount(); ++i)
            EXPECT_TRUE(holdsNoNumber(fixture.house.actualElement(i))) << "cell " << i;
    }
}

// Every seed over the matrix of Automatic settings, and Manual generation up to 30 levels.
TEST(NumberHouseDrillforgeTests, PropertyLoopOverSeedsAndSettings)
{
    const std::vector<int> numberSpaces = {5, 6, 9, 10, 20, 50, 99, 100, 500, 999, 1000, 1005, 5000, 100000};
    const auto generator = std::make_shared<NumberHouseDrillforge>();
    const LogCapture quiet;
    int runs = 0;
    for (std::uint32_t seed = 1; seed <= 10000; ++seed) {
        const SeededEngine engine(seed);
        // Seed 100 gives number space 9 (100 % 14 = 2), scheme 4 and 1 + 14 % 12 = 3 levels; its
        // Manual house below gets 1 + 100 % 30 = 11 levels.
        const int numberSpace = numberSpaces[seed % numberSpaces.size()];
        const auto scheme = static_cast<HouseScheme>(seed % 6);
        const std::size_t levels = 1 + (seed / 7) % 12;
        auto config = houseConfig(Mode::Automatic, levels, numberSpace, scheme);
        NumberHouseExercise house(config, generator);
        checkHouse(*generator, house);

        // Manual generation, any level count the setters allow.
        auto manualConfig = houseConfig(Mode::Manual, 1 + seed % 30, numberSpace, scheme);
        NumberHouseExercise manual(manualConfig, generator);
        generator->generate(manual);
        checkHouse(*generator, manual);
        runs += 2;
        // A failed ASSERT leaves only checkHouse(), not this loop. Stopping here names the first
        // failing seed and avoids thousands of repeats.
        if (::testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "seed " << seed;
            return;
        }
    }
    EXPECT_EQ(runs, 20000);
}

} // namespace
} // namespace JXV::exercise::test

/*
 * Exercises a number house, a roof cell plus a left and a right cell per level, and how it follows
 * its configuration. Tests build a configuration, hand it to a house with a generator, then change
 * the configuration or call the house and compare cells, generator steps and change reports. A
 * Manual house changes its cell count without generating, while an Automatic one has its generator
 * redo the affected steps. Emission counters are attached after construction, so they see just
 * what the test itself triggers.
 */
#include "HouseTestSupport.h"

#include <Core/Signals/SignalDelayer.h>

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::test::EmissionCounter;
using generator::test::SeededEngine;
using generator::test::sharedEngine;
using Mode = ExerciseCreationMode;

TEST(NumberHouseExerciseTests, AManualHouseHasEmptyNumberCellsLaidOutByLevel)
{
    const auto generator = std::make_shared<generator::NumberHouseDrillforge>();
    const SeededEngine engine(3);
    const auto before = sharedEngine();
    NumberHouseExercise house(std::make_shared<HouseConfig>(), generator);
    // The engine state is unchanged because building a Manual house draws no random number.
    EXPECT_EQ(sharedEngine(), before);
    // The count is 2 x levels + 1, so 7 cells mean three levels. Index 0 is the roof; level n has
    // its left cell at 2n + 1 and its right cell at 2n + 2, which gives 5 and 6 for level 2 below.
    ASSERT_EQ(house.getElementCount(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        ASSERT_TRUE(house.isNumberElement(i));
        // A false result from reset() is the sign that the cell had nothing to clear.
        EXPECT_FALSE(house.numberElement(i)->reset());
    }
    EXPECT_EQ(house.roofElement(), house.numberElement(std::size_t(0)));
    EXPECT_EQ(house.leftElement(2), house.numberElement(std::size_t(5)));
    EXPECT_EQ(house.rightElement(2), house.numberElement(std::size_t(6)));
    EXPECT_THROW(house.rightElement(3), std::out_of_range);
    EXPECT_THROW(house.actualElement(7), std::out_of_range);

    // The position accessors never convert a cell.
    house.textElement(3);
    // Cell 3 is the left cell of level 1 and became a text cell through textElement(3), so the
    // number accessor yields null and leaves it as text.
    EXPECT_EQ(house.leftElement(1), nullptr);
    EXPECT_TRUE(house.isTextElement(3));
}

TEST(NumberHouseExerciseTests, ManualHousesOnlyResizeOnLevelChanges)
{
    const auto generator = std::make_shared<CountingHouseDrillforge>();
    const auto config = houseConfig(Mode::Manual, 3, 20);
    NumberHouseExercise house(config, generator);
    const auto first = house.element(0);
    EmissionCounter emissions(house.exerciseChangedSignal());

    config->setNumLevels(4);
    EXPECT_EQ(house.getElementCount(), 9u);
    // Growing from 7 to 9 cells keeps the existing cell objects, so pointers held to them stay
    // valid.
    EXPECT_EQ(house.element(0), first);
    EXPECT_EQ(emissions.count(), 1);

    config->setNumLevels(2);
    EXPECT_EQ(house.getElementCount(), 5u);
    EXPECT_EQ(emissions.count(), 2);

    config->setNumberSpace(50);
    config->setVisibilityScheme(HouseScheme::LeftsHidden);
    config->setHasRandomNumLevels(true);
    EXPECT_EQ(house.getElementCount(), 5u);
    EXPECT_EQ(emissions.count(), 2);
    // The counting generator must not have run either step: number space, scheme and the random
    // flag concern generation, which a Manual house leaves alone.
    EXPECT_EQ(generator->values + generator->visibility, 0);
}

TEST(NumberHouseExerciseTests, AutomaticHousesRegenerateWhatTheChangeTouchesWithOneReport)
{
    struct Row
    {
        const char* name;
        std::function<void(HouseConfig&)> change;
        // The generator's calls in order: v for a values step, s for a visibility step, empty for
        // none.
        const char* steps;
        int emissions;
    };
    const std::vector<Row> rows = {
        {"level count", [](HouseConfig& c) { c.setNumLevels(5); }, "vs", 1},
        {"number space alone", [](HouseConfig& c) { c.setNumberSpace(40); }, "v", 1},
        {"scheme alone", [](HouseConfig& c) { c.setVisibilityScheme(HouseScheme::LeftsHidden); }, "s", 1},
        {"number space and scheme together",
         [](HouseConfig& c) {
             // Must be a named local: it holds back the change signal until the lambda ends, so
             // both setters reach the house as one change. Without it they would count as two
             // changes with a report each, as the two rows above show.
             const auto delayer = Signals::SignalDelayer::create(c.changedSignal());
             c.setNumberSpace(40);
             c.setVisibilityScheme(HouseScheme::LeftsHidden);
         },
         "vs", 1},
        {"random flag alone", [](HouseConfig& c) { c.setHasRandomNumLevels(true); }, "", 0},
        {"switch to Manual", [](HouseConfig& c) { c.setCreationMode(Mode::Manual); }, "", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SeededEngine engine(11);
        const auto generator = std::make_shared<CountingHouseDrillforge>();
        const auto config = houseConfig(Mode::Automatic, 3, 20);
        NumberHouseExercise house(config, generator);
        // Drops the steps logged while the house was constructed, leaving those of the row's
        // change.
        generator->clear();
        EmissionCounter emissions(house.exerciseChangedSignal());
        row.change(*config);
        EXPECT_EQ(generator->steps, row.steps);
        EXPECT_EQ(emissions.count(), row.emissions);
        EXPECT_EQ(house.getElementCount(), house.elementCountBasedOnConfig());
    }
}

TEST(NumberHouseExerciseTests, LeavingAutomaticResetsEveryCellAndKeepsTheCount)
{
    const auto config = houseConfig(Mode::Automatic, 4, 20);
    NumberHouseExercise house(config, std::make_shared<generator::NumberHouseDrillforge>());
    EXPECT_TRUE(house.hasSolutions());
    config->setCreationMode(Mode::Manual);
    ASSERT_EQ(house.getElementCount(), 9u);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_FALSE(house.numberElement(i)->reset()) << i;
}

TEST(NumberHouseExerciseTests, CreateAnewRunsValuesThenVisibilityOnceAndNothingWhenManual)
{
    const auto generator = std::make_shared<CountingHouseDrillforge>();
    const auto manualConfig = houseConfig(Mode::Manual, 3, 20);
    NumberHouseExercise manual(manualConfig, generator);
    EmissionCounter manualEmissions(manual.exerciseChangedSignal());
    manual.createAnew();
    EXPECT_EQ(generator->steps, "");
    EXPECT_EQ(manualEmissions.count(), 0);

    // Generation itself fills a Manual house.
    generator->generate(manual);
    EXPECT_EQ(generator->steps, "vs");
    // The values and visibility steps of one generation are reported together, as a single change.
    EXPECT_EQ(manualEmissions.count(), 1);
    EXPECT_TRUE(manual.hasSolutions());

    const auto config = houseConfig(Mode::Automatic, 3, 20);
    NumberHouseExercise house(config, generator);
    // The generator is shared with the Manual house above, so its log still holds that run as well
    // as this house's construction.
    generator->clear();
    EmissionCounter emissions(house.exerciseChangedSignal());
    house.createAnew();
    EXPECT_EQ(generator->steps, "vs");
    EXPECT_EQ(emissions.count(), 1);
}

TEST(NumberHouseExerciseTests, ARandomLevelCountIsDrawnBeforeTheNumbers)
{
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        const SeededEngine engine(seed);
        auto config = houseConfig(Mode::Automatic, 3, 20);
        config->setHasRandomNumLevels(true);
        const auto generator = std::make_shared<generator::NumberHouseDrillforge>();
        NumberHouseExercise house(config, generator);
        EmissionCounter emissions(house.exerciseChangedSignal());
        house.createAnew();
        EXPECT_EQ(emissions.count(), 1);
        EXPECT_GE(config->numLevels(), 3u);
        EXPECT_LE(config->numLevels(), 7u);
        // The drawn count is written back to the configuration and the cells must match it, for
        // instance 11 cells for 5 levels. Being an assertion, it also stops the test before the
        // loop could reach past the cells.
        ASSERT_EQ(house.getElementCount(), 2 * config->numLevels() + 1);
        const int roof = house.roofElement()->value();
        for (std::size_t level = 0; level < config->numLevels(); ++level)
            EXPECT_EQ(house.leftElement(level)->value() + house.rightElement(level)->value(), roof);
    }
}

TEST(NumberHouseExerciseTests, ClonesAreDeepWithTheirOwnConfiguration)
{
    const auto generator = std::make_shared<generator::NumberHouseDrillforge>();
    const auto config = houseConfig(Mode::Manual, 3, 20);
    NumberHouseExercise house(config, generator);
    house.numberElement(1)->setValue(4);
    // Turns cell 2 into text, so the copy has to carry over the kind of a cell and not just its
    // number.
    house.textElement(2)->setValue(UniString("four"));

    const auto copy = std::static_pointer_cast<NumberHouseExercise>(house.clone());
    EXPECT_TRUE(*copy == house);
    EXPECT_TRUE(copy->isTextElement(2));
    EXPECT_EQ(copy->textElement(2)->value(), UniString("four"));
    EXPECT_NE(copy->element(1), house.element(1));
    EXPECT_NE(copy->actualConfig(), house.actualConfig());
    EXPECT_EQ(*copy->actualConfig(), *house.actualConfig());

    EmissionCounter emissions(house.exerciseChangedSignal());
    // The copy listens to its own configuration: it grows to 2 x 5 + 1 = 11 cells while the source
    // keeps 7 and reports nothing.
    copy->actualConfig()->setNumLevels(5);
    EXPECT_EQ(copy->getElementCount(), 11u);
    EXPECT_EQ(house.getElementCount(), 7u);
    EXPECT_EQ(emissions.count(), 0);
}

// An automatic house with a drawn level count: the copy keeps the source's count with its cells, so a
// later change of the number space renews the numbers and keeps what is hidden.
TEST(NumberHouseExerciseTests, ClonesOfDrawnLevelCountsKeepTheirCount)
{
    const auto generator = std::make_shared<generator::NumberHouseDrillforge>();
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        const SeededEngine engine(seed);
        auto config = houseConfig(Mode::Automatic, 4, 1519, HouseScheme::LeftsHidden);
        config->setHasRandomNumLevels(true);
        NumberHouseExercise house(config, generator);
        const auto copy = house.clone();
        ASSERT_TRUE(copy->isEqual(house));
        // A copy that drew its level count again could hold a number of cells that its
        // configuration does not describe.
        ASSERT_EQ(copy->getElementCount(), copy->elementCountBasedOnConfig());

        // A number space change runs the values step alone, so the hidden left cells must survive
        // it without a new visibility step.
        copy->actualConfig()->setNumberSpace(31);
        ASSERT_EQ(copy->getElementCount(), copy->elementCountBasedOnConfig());
        for (std::size_t level = 0; level < copy->actualConfig()->numLevels(); ++level)
            EXPECT_TRUE(copy->leftElement(level)->isSolution()) << "level " << level;
    }
}

TEST(NumberHouseExerciseTests, WithoutItsGeneratorAHouseKeepsItsCells)
{
    auto generator = std::make_shared<generator::NumberHouseDrillforge>();
    const auto config = houseConfig(Mode::Automatic, 3, 20);
    NumberHouseExercise house(config, generator);
    // Taken while the generator still exists; the copy has its own configuration, so the later
    // change to 90 does not reach it.
    const auto before = house.clone();
    // Releases the test's only pointer. The house does not keep the generator alive, so from here
    // its calls find none and leave cells and reports untouched.
    generator.reset();

    EmissionCounter emissions(house.exerciseChangedSignal());
    house.createAnew();
    house.updateValues();
    house.updateVisibility();
    config->setNumberSpace(90);
    EXPECT_TRUE(house.isEqual(*before));
    EXPECT_EQ(emissions.count(), 0);

    // An exercise made without one is the same; the clone has none either.
    NumberHouseExercise orphan(houseConfig(Mode::Automatic, 3, 20), nullptr);
    // An Automatic house gets its cells through generation, so without a generator it stays empty.
    // Switching to Manual lays out 2 x 3 + 1 = 7 cells with no generator needed.
    EXPECT_EQ(orphan.getElementCount(), 0u);
    orphan.actualConfig()->setCreationMode(Mode::Manual);
    EXPECT_EQ(orphan.getElementCount(), 7u);
}

} // namespace
} // namespace JXV::exercise::test

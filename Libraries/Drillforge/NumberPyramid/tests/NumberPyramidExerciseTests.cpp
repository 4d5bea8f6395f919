/*
 * Tests a number pyramid through its public face: how it reacts to configuration changes, how it
 * is cloned, and how it is written to and read from JSON, including stored documents with unusable
 * settings or cells. A change to the configuration signals the pyramid, which resizes or
 * regenerates, and an EmissionCounter then shows how many reports of its own it sent. Where the
 * generator's work matters, a counting variant records its steps for comparison. Where a test
 * seeds the random engine, it does so before building the pyramid, because an Automatic pyramid
 * already draws numbers in its constructor.
 */
#include "PyramidTestSupport.h"

#include <Drillforge/NumberPyramid/impl/NumberPyramidExerciseSerializationFactory.h>

#include <Core/LogCapture.h>
#include <Core/Signals/SignalDelayer.h>
#include <Core/testing/CpuTime.h>

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::test::EmissionCounter;
using generator::test::expectGolden;
using generator::test::GeneratorServices;
using generator::test::readGolden;
using generator::test::SeededEngine;
using generator::test::writtenJson;
using serialization::Json;
using Mode = ExerciseCreationMode;
using Allowed = AllowedValueInNumberSpace;

TEST(NumberPyramidExerciseTests, AManualPyramidHasEmptyNumberCellsAndResizesOnLevelChanges)
{
    const auto config = std::make_shared<PyramidConfig>();
    const auto generator = std::make_shared<NumberPyramidDrillforge>();
    NumberPyramidExercise pyramid(config, generator);
    // The default configuration has five levels, and a pyramid of n levels holds n * (n + 1) / 2
    // cells: 5 * 6 / 2 = 15, with 14 as the last index.
    ASSERT_EQ(pyramid.getElementCount(), 15u);
    EXPECT_TRUE(pyramid.isNumberElement(14));
    // A false result from reset() means there was nothing to clear, which is how an empty cell is
    // recognised here.
    EXPECT_FALSE(pyramid.numberElement(14)->reset());
    // Index 5 is the last cell of a three-level pyramid (3 * 4 / 2 = 6 cells), so this element has
    // to survive the shrinking below as the same object, not as an equal replacement.
    const auto sixth = pyramid.element(5);
    EmissionCounter emissions(pyramid.exerciseChangedSignal());

    config->setNumLevels(3);
    ASSERT_EQ(pyramid.getElementCount(), 6u);
    EXPECT_EQ(pyramid.element(5), sixth);
    EXPECT_EQ(emissions.count(), 1);
    config->setNumLevels(5);
    EXPECT_EQ(pyramid.getElementCount(), 15u);
    EXPECT_EQ(emissions.count(), 2);
    // In Manual mode the number space and the scheme have no bearing on the cells, so neither
    // change is reported and the count stays at 2.
    config->setNumberSpace(90);
    config->setVisibilityScheme(PyramidScheme::BaseRow);
    EXPECT_EQ(emissions.count(), 2);

    // Switching to Automatic generates at once.
    config->setCreationMode(Mode::Automatic);
    EXPECT_TRUE(pyramid.hasSolutions());
    EXPECT_EQ(emissions.count(), 3);
}

TEST(NumberPyramidExerciseTests, AutomaticPyramidsRegenerateWhatTheChangeTouchesWithOneReport)
{
    struct Row
    {
        const char* name;
        std::function<void(PyramidConfig&)> change;
        // The generator steps expected, in order. Going by the rows, a change to the numbers
        // leaves a "v", a change to the choice of shown cells an "s", and a new level count needs
        // both, values first.
        const char* steps;
        int emissions;
    };
    // Joins two changes into one notification. The delayer holds the configuration's signal back
    // until the inner lambda returns, so both setters have run before the pyramid reacts, and the
    // steps are complete when the row is checked. The capture is by value because both parameters
    // are gone by the time the returned function is called.
    const auto together = [](std::function<void(PyramidConfig&)> first, std::function<void(PyramidConfig&)> second) {
        return [=](PyramidConfig& c) {
            const auto delayer = Signals::SignalDelayer::create(c.changedSignal());
            first(c);
            second(c);
        };
    };
    const auto numberSpace = [](PyramidConfig& c) { c.setNumberSpace(60); };
    const auto allowed = [](PyramidConfig& c) { c.setAllowedValuesInNS(Allowed::AllDiv10Only); };
    const auto scheme = [](PyramidConfig& c) { c.setVisibilityScheme(PyramidScheme::ScatteredWithTop); };
    const std::vector<Row> rows = {
        {"level count", [](PyramidConfig& c) { c.setNumLevels(4); }, "vs", 1},
        {"number space alone", numberSpace, "v", 1},
        {"allowed values alone", allowed, "v", 1},
        {"scheme alone", scheme, "s", 1},
        {"allowed values and scheme", together(allowed, scheme), "vs", 1},
        {"number space and scheme", together(numberSpace, scheme), "vs", 1},
        {"switch to Manual", [](PyramidConfig& c) { c.setCreationMode(Mode::Manual); }, "", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SeededEngine engine(5);
        const auto generator = std::make_shared<CountingPyramidDrillforge>();
        const auto config = pyramidConfig(Mode::Automatic, 5, 20);
        NumberPyramidExercise pyramid(config, generator);
        // Building the pyramid in Automatic mode has already generated once. Without this call
        // those steps would be mixed with the ones caused by the change.
        generator->clear();
        EmissionCounter emissions(pyramid.exerciseChangedSignal());
        // The configuration is shared with the pyramid, so changing it here is enough to make the
        // pyramid react.
        row.change(*config);
        EXPECT_EQ(generator->steps, row.steps);
        EXPECT_EQ(emissions.count(), row.emissions);
        EXPECT_EQ(pyramid.getElementCount(), pyramid.elementCountBasedOnConfig());
    }
}

TEST(NumberPyramidExerciseTests, LeavingAutomaticResetsEveryCellAndKeepsTheCount)
{
    const auto config = pyramidConfig(Mode::Automatic, 4, 20);
    const auto generator = std::make_shared<NumberPyramidDrillforge>();
    NumberPyramidExercise pyramid(config, generator);
    config->setCreationMode(Mode::Manual);
    ASSERT_EQ(pyramid.getElementCount(), 10u);
    // Four levels give ten cells. Each must already be empty after the switch, so the generated
    // numbers are gone while the size stays.
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_FALSE(pyramid.numberElement(i)->reset());
}

TEST(NumberPyramidExerciseTests, ClonesAreDeepShareTheGeneratorAndListenApart)
{
    const auto generator = std::make_shared<CountingPyramidDrillforge>();
    const auto config = pyramidConfig(Mode::Automatic, 3, 20);
    NumberPyramidExercise pyramid(config, generator);
    // Turns a generated number cell into a text cell, so that the comparison with the copy also
    // covers the kind of a cell and not just its number.
    pyramid.textElement(1)->setValue(UniString("x"));
    const auto copy = pyramid.clone();
    EXPECT_TRUE(*copy == pyramid);
    EXPECT_TRUE(copy->isTextElement(1));
    EXPECT_NE(copy->actualConfig(), pyramid.actualConfig());

    EmissionCounter emissions(pyramid.exerciseChangedSignal());
    generator->clear();
    // Only the copy's configuration grows. Its regeneration shows up in the shared generator's
    // steps, while the original sends no report and keeps its 3 * 4 / 2 = 6 cells.
    copy->actualConfig()->setNumLevels(4);
    EXPECT_EQ(generator->steps, "vs");
    EXPECT_EQ(emissions.count(), 0);
    EXPECT_EQ(pyramid.getElementCount(), 6u);
}

TEST(NumberPyramidExerciseTests, GoldenDocumentsReadBackBoundToTheGenerator)
{
    GeneratorServices services;
    const auto generator = services.manager->generator<NumberPyramidDrillforge>();
    const NumberPyramidExercise fresh(std::make_shared<PyramidConfig>(), generator);
    expectGolden("pyramid-default.json", writtenJson(fresh));

    // The fixed seed makes the generated numbers and shown cells repeatable, which the comparison
    // with the golden document depends on.
    const SeededEngine engine(77);
    const auto config = pyramidConfig(Mode::Automatic, 4, 100, PyramidScheme::ScatteredWithTopAndExtra);
    NumberPyramidExercise pyramid(config, generator);
    const Json json = writtenJson(pyramid);
    expectGolden("pyramid-seeded.json", json);
    EXPECT_TRUE(solvableBySumRule(pyramid));

    const auto read = services.read<NumberPyramidExercise>(json);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == pyramid);
    EmissionCounter emissions(read->exerciseChangedSignal());
    // Changing the level count proves that the pyramid read back has a working generator and
    // listens to its own configuration: it grows to 6 * 7 / 2 = 21 cells, reports once and is
    // solvable again.
    read->actualConfig()->setNumLevels(6);
    EXPECT_EQ(read->getElementCount(), 21u);
    EXPECT_EQ(emissions.count(), 1);
    EXPECT_TRUE(solvableBySumRule(*read));

    // Mixed cells keep their kinds.
    NumberPyramidExercise mixed(pyramidConfig(Mode::Manual, 2, 20), generator);
    // Two levels have three cells, one for each kind. Asking for a cell as another kind converts
    // it, and the document has to keep that kind.
    mixed.textElement(0)->setValue(UniString("top"));
    mixed.equationElement(1)->setValue(UniString("2+3"));
    mixed.numberElement(2)->setValue(7);
    const Json mixedJson = writtenJson(mixed);
    expectGolden("pyramid-mixed-cells.json", mixedJson);
    const auto mixedRead = services.read<NumberPyramidExercise>(mixedJson);
    ASSERT_NE(mixedRead, nullptr);
    EXPECT_TRUE(mixedRead->isTextElement(0));
    EXPECT_TRUE(mixedRead->isEquationElement(1));
    EXPECT_TRUE(mixedRead->isNumberElement(2));
}

TEST(NumberPyramidExerciseTests, TheFactoryAnswersToItsOwnType)
{
    GeneratorServices services;
    const NumberPyramidExerciseSerializationFactory factory(services.registry);
    EXPECT_TRUE(factory.isTypeSupported("NumberPyramidExercise"));
    EXPECT_TRUE(factory.isTypeSupported(typeid(NumberPyramidExercise).name()));
    // This name begins with the supported one, so a match on the prefix alone would fail here.
    EXPECT_FALSE(factory.isTypeSupported("NumberPyramidExerciseConfig"));
    EXPECT_FALSE(factory.isTypeSupported("NumberHouseExercise"));
    EXPECT_EQ(factory.generator(), services.manager->generator<NumberPyramidDrillforge>());
    EXPECT_EQ(NumberPyramidExerciseSerializationFactory(nullptr).generator(), nullptr);
}

// Damaged or hostile stored pyramids: kept as read, and harmless.
TEST(NumberPyramidExerciseTests, StoredPyramidsOutsideTheLimitsStayHarmless)
{
    struct Case
    {
        const char* file;
        int levels;        // as read: an int keeps the low 32 bits
        std::size_t cells; // after trying to generate
        bool generated;
    };
    const std::vector<Case> cases = {
        {"pyramid-bad-huge-levels.json", 0, 1, false},
        {"pyramid-bad-zero-levels.json", 0, 1, false},
        {"pyramid-bad-negative-levels.json", -5, 1, false},
        {"pyramid-bad-many-levels.json", 31, 1, false},
        // No top in the allowed steps: the cells are only sized.
        {"pyramid-bad-small-number-space.json", 4, 10, false},
        {"pyramid-bad-allowed-above.json", 3, 6, false},
        {"pyramid-bad-scheme.json", 4, 10, true},
    };
    GeneratorServices services;
    const LogCapture log;
    const ThreadCpuTimer cpu;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        const Json stored = readGolden(test.file);
        const auto pyramid = services.read<NumberPyramidExercise>(stored);
        ASSERT_NE(pyramid, nullptr);
        // Only the level count may differ from the stored configuration. All other settings,
        // including unusable ones, must be written back exactly as they were read.
        Json expectedConfig = stored["config"];
        expectedConfig["numLevels"] = test.levels;
        EXPECT_EQ(writtenJson(*pyramid)["config"], expectedConfig);
        EXPECT_EQ(pyramid->actualConfig()->numLevels(), test.levels);
        // Every way of filling the pyramid is tried before the cells are counted. With unusable
        // level counts (0, -5, 31) the single stored cell remains; with usable levels but no
        // possible top the pyramid is still sized, as in 4 * 5 / 2 = 10.
        pyramid->ensureElements();
        pyramid->createAnew();
        pyramid->updateValues();
        pyramid->updateVisibility();
        ASSERT_EQ(pyramid->getElementCount(), test.cells);
        if (!test.generated) {
            // When nothing could be generated, the top cell must still hold the stored 3 and still
            // be shown.
            EXPECT_EQ(pyramid->numberElement(0)->value(), 3);
            EXPECT_TRUE(pyramid->numberElement(0)->isFixedValue());
        } else {
            EXPECT_TRUE(solvableBySumRule(*pyramid));
        }
    }
    // The limit covers all cases together and measures this thread's processor time, so a busy
    // machine does not distort it, while a loop driven by a huge level count would exceed it.
    EXPECT_LT(cpu.milliseconds(), 400.0);
}

// Stored pyramids with a cell that lost its value, no values at all or a top its base contradicts:
// choosing the shown cells ends and keeps the cells; the intact pyramid stays solvable by the sum rule.
TEST(NumberPyramidExerciseTests, StoredPyramidsWithMissingOrContradictoryCellsEnd)
{
    GeneratorServices services;
    const LogCapture log;
    const ThreadCpuTimer cpu;
    for (const char* file : {"pyramid-seeded.json", "pyramid-bad-cell-without-value.json",
                             "pyramid-bad-all-cells-empty.json", "pyramid-bad-contradictory.json"}) {
        SCOPED_TRACE(file);
        // Both a normal return and a BaseException count as an ending. An exception of another
        // type is not caught here and still fails the test.
        try {
            const auto pyramid = services.read<NumberPyramidExercise>(readGolden(file));
            ASSERT_NE(pyramid, nullptr);
            pyramid->updateVisibility();
            ASSERT_EQ(pyramid->getElementCount(), 10u);
            if (std::string(file) == "pyramid-seeded.json") {
                EXPECT_TRUE(solvableBySumRule(*pyramid));
            }
        } catch (const BaseException&) {
        }
    }
    EXPECT_LT(cpu.milliseconds(), 200.0);
}

} // namespace
} // namespace JXV::exercise::test

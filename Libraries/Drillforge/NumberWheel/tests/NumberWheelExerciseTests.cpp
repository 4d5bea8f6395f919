/*
 * Checks the number wheel exercise and its configuration: stored JSON, equality, index errors,
 * cell counts, hiding of cells and cloning. A wheel is a flat cell list with the centre at index
 * 0, followed by the cells of each segment in ring order, so ring r of segment s sits at 1 + s *
 * rings + r. The configuration supplies the counts and the exercise holds the cells, which exist
 * only after initializeZeros or setElements. Two builders prepare wheels, one with zero cells and
 * one with known values.
 */
#include "../../tests/NumberCellsTestSupport.h"

#include <Drillforge/NumberWheel/NumberWheelExercise.h>

#include <Exercise/TextElement.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::test::expectGoldenRoundTrip;
using generator::test::givenCell;
using generator::test::readGolden;
using generator::test::readThroughFactory;
using generator::test::savedJson;
using generator::test::solutionCell;
using generator::test::thrownBy;
using Config = NumberWheelExerciseConfig;

// The counts must be in the configuration before initializeZeros, which sizes the cell list from
// them. Counts it refuses make this helper throw.
std::shared_ptr<NumberWheelExercise> wheelOf(int segments, int rings)
{
    auto config = std::make_shared<Config>();
    config->setNumSegments(segments);
    config->setNumRings(rings);
    auto wheel = std::make_shared<NumberWheelExercise>(config);
    wheel->initializeZeros();
    return wheel;
}

// Centre 10; segments (4, 6) and (7, 3), the second ring of the first segment to find.
std::shared_ptr<NumberWheelExercise> smallWheel()
{
    auto config = std::make_shared<Config>();
    config->setRandomNumSegments(false);
    config->setNumSegments(2);
    auto wheel = std::make_shared<NumberWheelExercise>(config);
    // The ring count stays at its default of 2, so two segments need 1 + 2 * 2 = 5 cells. The cell
    // to find is at index 1 + 0 * 2 + 1 = 2.
    wheel->setElements({givenCell(10), givenCell(4), solutionCell(6), givenCell(7), givenCell(3)});
    return wheel;
}

TEST(NumberWheelExerciseTests, GoldenDocumentsReadBackThroughTheFactories)
{
    expectGoldenRoundTrip("wheel-config-default.json", Config());

    Config stored;
    stored.setRandomNumSegments(false);
    stored.setNumRings(9);
    // Zero segments must survive reading as 0 and not fall back to the default of 6.
    stored.setNumSegments(0);
    stored.setArithmeticOperation(ArithmeticOperation::Subtraction);
    stored.setNumberSpace(5000);
    stored.setVisibilityScheme(static_cast<Config::VisibilityScheme>(7));
    stored.setAllowedValuesInNS100(AllowedValueInNumberSpace::AllDiv10Only);
    stored.setAllowedValuesInNS1000(AllowedValueInNumberSpace::AllDiv100Only);
    stored.setAllowedValuesInNS10000(AllowedValueInNumberSpace::AllDiv1000Only);
    const auto read = expectGoldenRoundTrip("wheel-config-stored.json", stored);
    // The assertion ends the test here on a null result, before the lines below dereference it.
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->numRings(), 9);
    EXPECT_EQ(read->numSegments(), 0);
    EXPECT_EQ(static_cast<int>(read->visibilityScheme()), 7);

    // The default configuration: 6 segments of 2 rings.
    auto wheel = wheelOf(6, 2);
    wheel->setNumberValue(0, 12);
    wheel->setNumberValue(12, 5);
    // Index 12 is the last of the 13 cells. Marking it after its value is set must keep the 5 as
    // the solution, which is read back below.
    wheel->markNumberAsSolution(12, true);
    const auto exercise = expectGoldenRoundTrip("wheel-exercise.json", *wheel);
    ASSERT_NE(exercise, nullptr);
    EXPECT_TRUE(exercise->isNumberSolution(12));
    EXPECT_EQ(exercise->numberValue(12), 5);
}

TEST(NumberWheelExerciseTests, FactoriesAnswerToTheirTypeTextsAndClassNames)
{
    generator::test::expectFactoriesAnswer<Config, NumberWheelExercise>("NumberWheelExerciseConfig",
                                                                        "NumberWheelExercise");
}

TEST(NumberWheelExerciseTests, CopiesCompareEqualUntilAnyValueChanges)
{
    // Each change has to move its field off the default, or the compared configurations would stay
    // equal: the number space goes from 20 to 21, the segments from 6 to 5. A new configuration
    // field needs its own entry.
    const std::vector<std::pair<const char*, std::function<void(Config&)>>> changes = {
        {"random", [](Config& c) { c.setRandomNumSegments(false); }},
        {"rings", [](Config& c) { c.setNumRings(3); }},
        {"segments", [](Config& c) { c.setNumSegments(5); }},
        {"operation", [](Config& c) { c.setArithmeticOperation(ArithmeticOperation::Multiplication); }},
        {"numberSpace", [](Config& c) { c.setNumberSpace(21); }},
        {"scheme", [](Config& c) { c.setVisibilityScheme(Config::VisibilityScheme::CompleteRing); }},
        {"ns100", [](Config& c) { c.setAllowedValuesInNS100(AllowedValueInNumberSpace::AllDiv10Only); }},
        {"ns1000", [](Config& c) { c.setAllowedValuesInNS1000(AllowedValueInNumberSpace::AllDiv10Only); }},
        {"ns10000", [](Config& c) { c.setAllowedValuesInNS10000(AllowedValueInNumberSpace::AllDiv10Only); }},
        {"variant count", [](Config& c) { c.setVariantCountForZapt(3); }},
    };
    generator::test::expectEachChangeDiffers(changes);
}

TEST(NumberWheelExerciseTests, IndexErrorsNameTheirSiteInTheLog)
{
    // The default shape: 13 cells, index 12 is ring 1 of segment 5.
    generator::test::expectNumberIndexSites<NumberWheelExercise>(
        [] { return wheelOf(6, 2); }, 13, "Libraries/Drillforge/NumberWheel/impl/NumberWheelExercise",
        {"61", "71", "81", "92"});

    // A fresh wheel has no cells: the cell list's own range error.
    NumberWheelExercise fresh(std::make_shared<Config>());
    // Index 0 lies within the 13 cells configured, so the failure comes from the empty list. The
    // text after "other: " is the standard library's wording and may differ with another library.
    EXPECT_EQ(thrownBy([&] { fresh.numberValue(0); }).message, "other: vector");
    // Negative counts reach no cell at all.
    auto negative = wheelOf(6, -1);
    // 1 + 6 * -1 gives -5, which counts as 0 cells, so even index 0 is refused by the wheel's own
    // check.
    EXPECT_EQ(thrownBy([&] { negative->isNumberSolution(0); }).message, "Number index out of range");
}

TEST(NumberWheelExerciseTests, CellCountsFollowTheConfiguration)
{
    struct Case
    {
        int segments;
        int rings;
        std::size_t cells;
    };
    // The expected count is 1 + segments * rings, with negative results taken as 0: 0 x 4 leaves
    // the centre alone, and -3 x 2 gives -5 and so none. INT_MIN x 2 does not fit an int, so the
    // product needs a wider type.
    for (const Case& c : std::vector<Case>{{6, 2, 13}, {6, 0, 1}, {0, 4, 1}, {6, -1, 0}, {-3, 2, 0}, {INT_MIN, 2, 0}}) {
        const auto wheel = wheelOf(c.segments, c.rings);
        EXPECT_EQ(wheel->getElementCount(), c.cells) << c.segments << " x " << c.rings;
    }
    // Counts beyond any wheel are refused before anything is allocated.
    for (const auto& [segments, rings] : std::vector<std::pair<int, int>>{{1000000, 2}, {INT_MAX, INT_MAX}, {INT_MIN, -1}}) {
        auto config = std::make_shared<Config>();
        config->setNumSegments(segments);
        config->setNumRings(rings);
        // Built by hand because wheelOf would call initializeZeros itself and throw outside
        // thrownBy. INT_MIN x -1 belongs here since two negatives make a huge positive count.
        NumberWheelExercise wheel(config);
        // rfind from position 0 can match only at the start, so this tests the prefix and leaves
        // the rest of the message free.
        EXPECT_EQ(thrownBy([&] { wheel.initializeZeros(); }).message.rfind("Number count out of range", 0), 0u);
        EXPECT_EQ(wheel.getElementCount(), 0u);
    }
}

TEST(NumberWheelExerciseTests, HidingAndShowing)
{
    auto wheel = smallWheel();
    wheel->markNumberAsSolution(1, true);
    wheel->markNumberAsSolution(1, false);
    // Hiding and then showing must bring back the plain given form, with the 4 as default value
    // and no trace of the solution.
    EXPECT_EQ(savedJson(*wheel->element(1)).dump(), R"J({"$(type)":"Element_int","defaultValue":4})J");

    // Showing a shown cell clears what it holds beside its value.
    auto listed = std::make_shared<Element<int>>(4);
    listed->setCorrectValue(4);
    wheel->setElements({givenCell(10), listed, solutionCell(6), givenCell(7), givenCell(3)});
    wheel->markNumberAsSolution(1, false);
    EXPECT_EQ(savedJson(*wheel->element(1)).dump(), R"J({"$(type)":"Element_int","defaultValue":4})J");

    // A hidden cell takes a new solution and stays hidden.
    wheel->setNumberValue(2, 8);
    EXPECT_TRUE(wheel->isNumberSolution(2));
    EXPECT_EQ(wheel->numberValue(2), 8);

    // A cell of another class is refused by its index.
    wheel->setElements({givenCell(10), std::make_shared<TextElement>(), solutionCell(6), givenCell(7), givenCell(3)});
    EXPECT_EQ(thrownBy([&] { wheel->numberValue(1); }).message, "Cell 1 is not an integer cell");
    // clone reads the cells as integers too, so it fails on the same cell with the same message.
    EXPECT_EQ(thrownBy([&] { wheel->clone(); }).message, "Cell 1 is not an integer cell");
}

TEST(NumberWheelExerciseTests, CloneIsEqualAndIndependent)
{
    const auto wheel = smallWheel();
    const auto clone = wheel->clone();
    // The casts choose the comparison declared for the interface, and dereferencing compares the
    // wheels and not their pointers.
    EXPECT_TRUE(static_cast<const INumberWheelExercise&>(*clone) == static_cast<const INumberWheelExercise&>(*wheel));
    clone->setNumberValue(0, 11);
    // The original must still report 20 below, which holds only if the clone has its own
    // configuration object.
    clone->actualConfig()->setNumberSpace(50);
    EXPECT_EQ(wheel->numberValue(0), 10);
    EXPECT_EQ(wheel->actualConfig()->numberSpace(), 20);
    EXPECT_FALSE(static_cast<const INumberWheelExercise&>(*clone) == static_cast<const INumberWheelExercise&>(*wheel));

    // The configured cells are copied; a shorter list fails with its range error.
    wheel->actualConfig()->setNumSegments(3);
    // Three segments call for 1 + 3 * 2 = 7 cells while the list still holds 5, so copying runs
    // past its end at index 5.
    EXPECT_EQ(thrownBy([&] { wheel->clone(); }).message, "other: vector");
}

} // namespace
} // namespace JXV::exercise::test

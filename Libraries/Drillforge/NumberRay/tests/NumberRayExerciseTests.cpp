/*
 * These tests pin down the number ray exercise and its configuration: the stored JSON, the index
 * checks, marking, setting, zeroing and cloning. rayWithBoxes and smallRay build a ray from a cell
 * list and a box count that are set separately, so a test can let the two disagree. That
 * difference runs through the tests: an index is checked against the configured box count first,
 * and the cell list's own range error appears only behind it.
 */
#include "../../tests/NumberCellsTestSupport.h"

#include <Drillforge/NumberRay/NumberRayExercise.h>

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
using Config = NumberRayExerciseConfig;

// The box count is not derived from cells. An empty list with 3 boxes is therefore a valid input
// here and is used to reach the cell list's own error.
std::shared_ptr<NumberRayExercise> rayWithBoxes(const std::vector<std::shared_ptr<IElement>>& cells, int boxes)
{
    auto config = std::make_shared<Config>();
    config->setNumberOfBoxes(boxes);
    auto ray = std::make_shared<NumberRayExercise>(config);
    ray->setElements(cells);
    return ray;
}

// 2, 5 (to find), 7 on the default configuration's ray.
std::shared_ptr<NumberRayExercise> smallRay()
{
    return rayWithBoxes({givenCell(2), solutionCell(5), givenCell(7)}, 3);
}

TEST(NumberRayExerciseTests, GoldenDocumentsReadBackThroughTheFactories)
{
    expectGoldenRoundTrip("ray-config-default.json", Config());

    auto stored = std::make_shared<Config>();
    stored->setNumberSpace(100);
    stored->setStepSize(Config::StepSize::Ten);
    stored->setNumSteps(11);
    stored->setStartValue(0);
    stored->setEndValue(57);
    stored->setNumberOfBoxes(3);
    stored->setVariantCountForZapt(2);
    expectGoldenRoundTrip("ray-config-stored.json", *stored);

    // The default configuration with three cells that no box count reaches yet.
    auto ray = std::make_shared<NumberRayExercise>(std::make_shared<Config>());
    ray->setElements({givenCell(2), solutionCell(5), givenCell(7)});
    const auto read = expectGoldenRoundTrip("ray-exercise.json", *ray);
    // A failed read ends the test here, since the lines below dereference the result.
    ASSERT_NE(read, nullptr);
    // The stored box count makes index 1 invalid although a cell lies there; raising it to 3
    // brings the cell within reach.
    read->actualConfig()->setNumberOfBoxes(3);
    EXPECT_EQ(read->numberValue(1), 5);
    EXPECT_TRUE(read->isNumberSolution(1));
    const auto clone = read->clone();
    // The casts select the comparison of the interface, which covers cells and configuration
    // rather than object identity.
    EXPECT_TRUE(static_cast<const INumberRayExercise&>(*clone) == static_cast<const INumberRayExercise&>(*read));
}

TEST(NumberRayExerciseTests, FactoriesAnswerToTheirTypeTextsAndClassNames)
{
    generator::test::expectFactoriesAnswer<Config, NumberRayExercise>("NumberRayExerciseConfig", "NumberRayExercise");
}

TEST(NumberRayExerciseTests, StepSizeReadsAnyNumberAndRefusesText)
{
    auto json = readGolden("ray-config-stored.json");
    // A floating-point 10.0 must read the same as the integer 10, and the other values must
    // survive beside it.
    json["stepSize"] = 10.0;
    const auto read = readThroughFactory<Config>(json);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->stepSize(), Config::StepSize::Ten);
    EXPECT_EQ(read->endValue(), 57);

    json["stepSize"] = 7; // kept as stored
    EXPECT_EQ(static_cast<int>(readThroughFactory<Config>(json)->stepSize()), 7);

    // Digits inside a string are still text. The message has to name the property so that a broken
    // document can be traced.
    json["stepSize"] = "10";
    EXPECT_NE(thrownBy([&] { readThroughFactory<Config>(json); }).message.find("stepSize"), std::string::npos);
}

TEST(NumberRayExerciseTests, CopiesCompareEqualUntilAnyValueChanges)
{
    // Each setter must store something other than the default, or its entry would prove nothing:
    // numberSpace goes from 20 to 21.
    const std::vector<std::pair<const char*, std::function<void(Config&)>>> changes = {
        {"numberSpace", [](Config& c) { c.setNumberSpace(21); }},
        {"stepSize", [](Config& c) { c.setStepSize(Config::StepSize::Hundred); }},
        {"numSteps", [](Config& c) { c.setNumSteps(4); }},
        {"startValue", [](Config& c) { c.setStartValue(10); }},
        {"endValue", [](Config& c) { c.setEndValue(57); }},
        {"numberOfBoxes", [](Config& c) { c.setNumberOfBoxes(6); }},
        {"variant count", [](Config& c) { c.setVariantCountForZapt(3); }},
    };
    generator::test::expectEachChangeDiffers(changes);
}

TEST(NumberRayExerciseTests, IndexErrorsNameTheirSiteInTheLog)
{
    // The function smallRay is passed rather than a finished ray, so the helper can build
    // exercises of its own.
    generator::test::expectNumberIndexSites<NumberRayExercise>(
        smallRay, 3, "Libraries/Drillforge/NumberRay/impl/NumberRayExercise", {"59", "69", "79", "90"});

    // No boxes configured: every index is out of range, also on an empty exercise.
    NumberRayExercise empty(std::make_shared<Config>());
    EXPECT_EQ(thrownBy([&] { empty.markNumberAsSolution(0, false); }).message, "Number index out of range");
    // Within the count but past the cells: the cell list's own range error.
    auto shortList = rayWithBoxes({}, 3);
    // Index 2 is below the 3 boxes and passes the count check, then fails in the empty list.
    EXPECT_EQ(thrownBy([&] { shortList->setNumberValue(2, 1); }).message, "other: vector");
}

TEST(NumberRayExerciseTests, CellsOfAnotherClassAreRefusedByIndex)
{
    // Both cells lie within the 2 boxes, so the errors below come from the class of cell 1 and not
    // from its index.
    auto ray = rayWithBoxes({givenCell(1), std::make_shared<TextElement>()}, 2);
    for (const auto& call : std::vector<std::function<void()>>{[&] { ray->numberValue(1); },
                                                               [&] { ray->markNumberAsSolution(1, true); },
                                                               [&] { ray->clone(); }})
        EXPECT_EQ(thrownBy(call).message, "Cell 1 is not an integer cell");
    // The refusals leave the neighbouring integer cell readable.
    EXPECT_EQ(ray->numberValue(0), 1);
}

TEST(NumberRayExerciseTests, MarkingAndSettingKeepTheBoxKind)
{
    auto ray = rayWithBoxes({givenCell(7)}, 1);
    ray->markNumberAsSolution(0, true);
    EXPECT_TRUE(ray->isNumberSolution(0));
    EXPECT_EQ(ray->numberValue(0), 7);
    // Marking a cell that is already a solution must change nothing, so the whole JSON is compared
    // and not just the flag.
    const auto hidden = savedJson(*ray);
    ray->markNumberAsSolution(0, true);
    EXPECT_EQ(savedJson(*ray), hidden);

    // Setting a number must not turn the hidden cell back into a given one.
    ray->setNumberValue(0, 9);
    EXPECT_TRUE(ray->isNumberSolution(0));
    EXPECT_EQ(ray->numberValue(0), 9);

    ray->markNumberAsSolution(0, false);
    EXPECT_FALSE(ray->isNumberSolution(0));
    // Back as a given cell, it is stored with its type and the number 9 alone; nothing of its time
    // as a solution remains.
    EXPECT_EQ(savedJson(*ray->element(0)).dump(), R"J({"$(type)":"Element_int","defaultValue":9})J");
}

TEST(NumberRayExerciseTests, InitializeZerosFollowsTheBoxCount)
{
    struct Case
    {
        int boxes;
        std::size_t cells;
    };
    // The ray starts with one cell of 3, so 0 boxes shows that old cells are dropped. Negative
    // counts, down to INT_MIN, act like 0.
    for (const Case& c : std::vector<Case>{{0, 0}, {5, 5}, {-5, 0}, {INT_MIN, 0}}) {
        auto ray = rayWithBoxes({givenCell(3)}, c.boxes);
        ray->initializeZeros();
        // The assertion stops before the loop could index past a list that is too short, and
        // prints the box count of the failing case.
        ASSERT_EQ(ray->getElementCount(), c.cells) << c.boxes;
        for (std::size_t i = 0; i < c.cells; ++i) {
            EXPECT_EQ(ray->numberValue(i), 0);
            EXPECT_FALSE(ray->isNumberSolution(i));
        }
    }
    // A hostile count is refused before anything is allocated; the cells stay.
    auto huge = rayWithBoxes({givenCell(3)}, INT_MAX);
    EXPECT_EQ(thrownBy([&] { huge->initializeZeros(); }).message, "Number count out of range: 2147483647");
    EXPECT_EQ(huge->getElementCount(), 1u);
}

TEST(NumberRayExerciseTests, CloneIsEqualAndIndependent)
{
    auto ray = smallRay();
    ray->actualConfig()->setEndValue(57);
    const auto clone = ray->clone();
    EXPECT_TRUE(static_cast<const INumberRayExercise&>(*clone) == static_cast<const INumberRayExercise&>(*ray));
    EXPECT_EQ(clone->actualConfig()->endValue(), 57);
    // One cell and one configuration value change on the clone, because either could be shared by
    // mistake while the other is copied.
    clone->setNumberValue(0, 3);
    clone->actualConfig()->setNumberSpace(50);
    EXPECT_EQ(ray->numberValue(0), 2);
    EXPECT_EQ(ray->actualConfig()->numberSpace(), 20);
    EXPECT_FALSE(static_cast<const INumberRayExercise&>(*clone) == static_cast<const INumberRayExercise&>(*ray));

    // Only the configured boxes are copied; more boxes than cells is the list's range error.
    ray->actualConfig()->setNumberOfBoxes(2);
    EXPECT_EQ(ray->clone()->getElementCount(), 2u);
    ray->actualConfig()->setNumberOfBoxes(4);
    // Three cells cannot fill 4 boxes: the copy fails at index 3, the first one past the list.
    EXPECT_EQ(thrownBy([&] { ray->clone(); }).message, "other: vector");
}

} // namespace
} // namespace JXV::exercise::test

/*
 * Checks the number triangle and its configuration as data, without the generator: reading and
 * writing stored documents, creation through the factories, comparison, cell access and cloning.
 * Most cases start from the same small triangle, whose outer cells are the ones to solve, and
 * change one thing. The configuration keeps what it is given, even values a generator would repair
 * or refuse.
 */
#include "../../tests/NumberCellsTestSupport.h"

#include <Drillforge/NumberTriangle/NumberTriangleExercise.h>

#include <Exercise/TextElement.h>

#include <gtest/gtest.h>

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
using Config = NumberTriangleExerciseConfig;

// 3, 4, 5 inside, 7, 8, 9 outside; the outer values to find.
std::shared_ptr<NumberTriangleExercise> triangle()
{
    auto exercise = std::make_shared<NumberTriangleExercise>(std::make_shared<Config>());
    exercise->setElements({givenCell(3), givenCell(4), givenCell(5), solutionCell(7), solutionCell(8), solutionCell(9)});
    return exercise;
}

// Ties the stored documents to objects built in code, so a renamed property or a changed default
// shows up as a difference.
TEST(NumberTriangleExerciseTests, GoldenDocumentsReadBackThroughTheFactories)
{
    expectGoldenRoundTrip("triangle-config-default.json", Config());

    Config stored;
    stored.setArithmeticOperation(ArithmeticOperation::Multiplication);
    stored.setNumberSpace(1000);
    // No scheme of the table has the number 7; it must survive reading and writing unchanged,
    // since refusing it is not the configuration's task.
    stored.setVisibilityScheme(static_cast<Config::VisibilityScheme>(7));
    stored.setAllowedValues(AllowedValueInNumberSpace::AllDiv100Only);
    expectGoldenRoundTrip("triangle-config-stored.json", stored);

    const auto read = expectGoldenRoundTrip("triangle-exercise.json", *triangle());
    // Stops the test on null, because the next lines use the object.
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->actualElement(3)->isSolution());
    EXPECT_EQ(read->actualElement(5)->value(), 9);
}

TEST(NumberTriangleExerciseTests, FactoriesAnswerToTheirTypeTextsAndClassNames)
{
    generator::test::expectFactoriesAnswer<Config, NumberTriangleExercise>("NumberTriangleExerciseConfig",
                                                                           "NumberTriangleExercise");
}

// The two settings stored as text fall back to their first entry when the text is unknown. The
// scheme is stored as a number and is kept even when it is out of range, so 12 comes back as 12.
TEST(NumberTriangleExerciseTests, NamesOutsideTheTablesReadAsTheFirstEntry)
{
    auto json = readGolden("triangle-config-stored.json");
    json["arithmeticOperation"] = "Exponentiation";
    json["allowedValues"] = "AllDiv7Only";
    json["visibilityScheme"] = 12;
    const auto read = readThroughFactory<Config>(json);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->arithmeticOperation(), ArithmeticOperation::Addition);
    EXPECT_EQ(read->allowedValues(), AllowedValueInNumberSpace::AnyValues);
    EXPECT_EQ(static_cast<int>(read->visibilityScheme()), 12);
}

TEST(NumberTriangleExerciseTests, CopiesCompareEqualUntilAnyValueChanges)
{
    // Each entry changes a single property, so a property left out of the comparison fails under
    // its own name. A new property needs an entry here.
    const std::vector<std::pair<const char*, std::function<void(Config&)>>> changes = {
        {"operation", [](Config& c) { c.setArithmeticOperation(ArithmeticOperation::Multiplication); }},
        {"numberSpace", [](Config& c) { c.setNumberSpace(3); }},
        {"scheme", [](Config& c) { c.setVisibilityScheme(Config::VisibilityScheme::OuterValues); }},
        {"allowed", [](Config& c) { c.setAllowedValues(AllowedValueInNumberSpace::AllDiv10Only); }},
        {"variant count", [](Config& c) { c.setVariantCountForZapt(3); }},
    };
    generator::test::expectEachChangeDiffers(changes);
    // The setter stores 3 as it is; raising it to a usable number space is left to the generator.
    Config raised;
    raised.setNumberSpace(3);
    EXPECT_EQ(raised.numberSpace(), 3);
}

TEST(NumberTriangleExerciseTests, CellsAndZeros)
{
    NumberTriangleExercise fresh(std::make_shared<Config>());
    // Without cells the loop has nothing to do, so this must neither fail nor create any.
    fresh.setAllElementsZero();
    EXPECT_EQ(fresh.getElementCount(), 0u);
    fresh.initializeZeros();
    ASSERT_EQ(fresh.getElementCount(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        // New zero cells count as given, which is why code that builds on them has to clear the
        // marks before choosing its own.
        EXPECT_TRUE(fresh.actualElement(i)->isFixedValue());
        EXPECT_EQ(fresh.actualElement(i)->value(), 0);
    }
    // An index past the end is an exception, unlike a cell of the wrong type, which comes back as
    // null.
    EXPECT_EQ(thrownBy([&] { fresh.actualElement(6); }).message, "other: vector");

    const auto exercise = triangle();
    exercise->setAllElementsZero();
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(exercise->actualElement(i)->value(), 0);
        // Only the values are reset: cells 3 to 5 stay cells to solve, and 0 to 2 stay given.
        EXPECT_EQ(exercise->actualElement(i)->isSolution(), i >= 3) << i;
    }

    // A text cell where a number belongs: null from the accessor, an error naming it elsewhere.
    auto mixed = triangle();
    mixed->setElements({std::make_shared<TextElement>(), givenCell(1)});
    EXPECT_EQ(mixed->actualElement(0), nullptr);
    EXPECT_EQ(thrownBy([&] { mixed->setAllElementsZero(); }).message, "Cell 0 is not an integer cell");
    EXPECT_EQ(thrownBy([&] { mixed->clone(); }).message, "Cell 0 is not an integer cell");
}

TEST(NumberTriangleExerciseTests, CloneIsEqualAndIndependent)
{
    const auto exercise = triangle();
    const auto clone = exercise->clone();
    // Both sides are taken as the interface, so the comparison declared for it is used, which
    // compares cells and configuration by content.
    EXPECT_TRUE(static_cast<const INumberTriangleExercise&>(*clone) == static_cast<const INumberTriangleExercise&>(*exercise));
    // Changes one cell and the configuration of the copy. The original must keep 3 and 20, which
    // fails if the clone shares either of them.
    clone->actualElement(0)->setValue(6);
    clone->actualConfig()->setNumberSpace(50);
    EXPECT_EQ(exercise->actualElement(0)->value(), 3);
    EXPECT_EQ(exercise->actualConfig()->numberSpace(), 20);
    EXPECT_FALSE(static_cast<const INumberTriangleExercise&>(*clone) == static_cast<const INumberTriangleExercise&>(*exercise));
    EXPECT_NE(clone->actualConfig(), exercise->actualConfig());
}

} // namespace
} // namespace JXV::exercise::test

/*
 * Checks the number triangle generator from the repair of a configuration to the finished
 * triangle. Cells 0 to 2 hold the inner numbers and 3 to 5 the outer ones, each joining two inner
 * cells: 3 takes 0 and 1, 4 takes 0 and 2, 5 takes 1 and 2. Some tests build a triangle by hand,
 * so that its numbers are known, and call single steps on it; others let generate draw one and
 * check the rules the result must keep. A refused request shows as a triangle without cells, not
 * as null.
 */
#include "../../tests/NumberCellsTestSupport.h"
#include "../../tests/HostileDocuments.h"

#include <Drillforge/DrillforgeManager.h>
#include <Drillforge/NumberTriangle/NumberTriangleDrillforge.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JXV::generator::test {
namespace {

using exercise::AllowedValueInNumberSpace;
using exercise::ArithmeticOperation;
using exercise::INumberTriangleExercise;
using exercise::NumberTriangleExercise;
using Config = exercise::NumberTriangleExerciseConfig;
using Scheme = Config::VisibilityScheme;
using Allowed = AllowedValueInNumberSpace;

const NumberTriangleDrillforge generatorUnderTest;

// Takes the scheme as a plain number and casts it, so that tests can also ask for schemes outside
// 1 to 5, such as 0, 6 or -3.
Config configOf(ArithmeticOperation operation, int numberSpace, int scheme = 1, Allowed allowed = Allowed::AnyValues)
{
    Config config;
    config.setArithmeticOperation(operation);
    config.setNumberSpace(numberSpace);
    config.setVisibilityScheme(static_cast<Scheme>(scheme));
    config.setAllowedValues(allowed);
    return config;
}

// A hand-made triangle with the inner values a, b, c and the given cells listed.
std::shared_ptr<NumberTriangleExercise> handMade(const Config& config, int a, int b, int c,
                                                 const std::vector<std::size_t>& given)
{
    auto exercise = std::make_shared<NumberTriangleExercise>(std::make_shared<Config>(config));
    // A new exercise has no cells, so the zeros must be in place before actualElement can reach
    // cells 0 to 2.
    exercise->initializeZeros();
    for (const auto& [index, value] : std::vector<std::pair<std::size_t, int>>{{0, a}, {1, b}, {2, c}})
        exercise->actualElement(index)->setValue(value);
    // Needs the inner values set and the operation in the configuration: 3, 4, 5 give 7, 8, 9 for
    // Addition.
    generatorUnderTest.computeOuterValues(*exercise);
    // Cells start out as given, so all marks are cleared before the listed ones are set; otherwise
    // every cell would count as given.
    generatorUnderTest.resetVisibility(*exercise);
    generatorUnderTest.markAsVisiblyValue(given, *exercise);
    return exercise;
}

// Only for integer cells: actualElement gives null for another type, and the result is used
// unchecked.
int valueOf(const INumberTriangleExercise& exercise, std::size_t index)
{
    return exercise.actualElement(index)->value();
}

// One flag per cell in index order, true where the number is given to the pupil. It reads exactly
// six cells, so a shorter triangle ends in an exception from the element access.
std::vector<bool> givenCells(const INumberTriangleExercise& exercise)
{
    std::vector<bool> given;
    for (std::size_t i = 0; i < 6; ++i)
        given.push_back(exercise.actualElement(i)->isFixedValue());
    return given;
}

// Runs each setting through the repair steps and compares it before and after. Addition needs a
// number space of at least 5 and Multiplication 20; a restriction to multiples survives only where
// the number space is large enough for it.
TEST(NumberTriangleDrillforgeTests, ConfigurationRules)
{
    struct Case
    {
        ArithmeticOperation operation;
        int numberSpace;
        Allowed allowed;
        // Number space after the repair; it equals numberSpace where nothing had to be raised.
        int raisedSpace;
        // Restriction after the repair, either the one asked for or AnyValues.
        Allowed keptAllowed;
        // What GetNumberMultipleOf gives for the repaired configuration; 1 means no restriction on
        // the numbers drawn.
        int multiple;
        bool valid;
    };
    const auto add = ArithmeticOperation::Addition;
    const auto mul = ArithmeticOperation::Multiplication;
    // Rows come in pairs around the limits: tens fall back to AnyValues at 99 but stay at 150,
    // hundreds fall back at 150 but stay at 1500. The Multiplication row with 1000000 keeps its
    // setting and still has the multiple 1, and the unknown value 9 is left alone and also counts
    // as 1.
    const std::vector<Case> cases = {
        {add, 3, Allowed::AnyValues, 5, Allowed::AnyValues, 1, true},
        {mul, 10, Allowed::AnyValues, 20, Allowed::AnyValues, 1, true},
        {mul, 19, Allowed::AnyValues, 20, Allowed::AnyValues, 1, true},
        {mul, 20, Allowed::AllDiv10Only, 20, Allowed::AnyValues, 1, true},
        {add, 99, Allowed::AllDiv10Only, 99, Allowed::AnyValues, 1, true},
        {add, 150, Allowed::AllDiv10Only, 150, Allowed::AllDiv10Only, 10, true},
        {add, 150, Allowed::AllDiv100Only, 150, Allowed::AnyValues, 1, true},
        {add, 1500, Allowed::AllDiv100Only, 1500, Allowed::AllDiv100Only, 100, true},
        {add, 1500, Allowed::AllDiv1000Only, 1500, Allowed::AnyValues, 1, true},
        {add, 100000, Allowed::AllDiv1000Only, 100000, Allowed::AllDiv1000Only, 1000, true},
        {add, 100000, Allowed::AllDiv10000Only, 100000, Allowed::AnyValues, 1, true},
        {add, 1000000, Allowed::AllDiv100000Only, 1000000, Allowed::AllDiv100000Only, 100000, true},
        {mul, 1000000, Allowed::AllDiv100000Only, 1000000, Allowed::AllDiv100000Only, 1, true},
        {add, 500, static_cast<Allowed>(9), 500, static_cast<Allowed>(9), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numberSpace) + " allowed " + std::to_string(static_cast<int>(c.allowed)));
        Config config = configOf(c.operation, c.numberSpace, 1, c.allowed);
        // Before the repair only Multiplication below 20 is refused. Addition with 3 passes
        // although it is raised to 5 afterwards.
        EXPECT_EQ(generatorUnderTest.validateConfiguration(config), !(c.operation == mul && c.numberSpace < 20));
        // The number space is raised first, because whether a restriction to multiples is kept is
        // judged by the number space.
        generatorUnderTest.ensureNumberSpaceValid(config);
        generatorUnderTest.ensureAllowedValuesValid(config);
        EXPECT_EQ(config.numberSpace(), c.raisedSpace);
        EXPECT_EQ(config.allowedValues(), c.keptAllowed);
        EXPECT_EQ(generatorUnderTest.GetNumberMultipleOf(config), c.multiple);
        EXPECT_EQ(generatorUnderTest.validateConfiguration(config), c.valid);
    }
    // Before correction a multiple is that of the setting, from a number space of 100 on.
    EXPECT_EQ(generatorUnderTest.GetNumberMultipleOf(configOf(ArithmeticOperation::Addition, 99, 1, Allowed::AllDiv10Only)), 1);
    // Multiplication ignores the restriction even at 1000, where Addition would take tens.
    EXPECT_EQ(generatorUnderTest.GetNumberMultipleOf(configOf(ArithmeticOperation::Multiplication, 1000, 1, Allowed::AllDiv10Only)), 1);
    // Subtraction shares the minimum of 20 with Multiplication, though no triangle is drawn for
    // it.
    EXPECT_EQ(generatorUnderTest.minimumNumberSpace(configOf(ArithmeticOperation::Subtraction, 3)), 20);
}

TEST(NumberTriangleDrillforgeTests, ExecuteCorrectsTheExercisesOwnConfiguration)
{
    const SeededEngine engine(4);
    auto exercise = std::make_shared<NumberTriangleExercise>(
        std::make_shared<Config>(configOf(ArithmeticOperation::Addition, 3, 1, Allowed::AllDiv10Only)));
    // execute repairs the configuration held by the exercise itself: 3 becomes 5, and tens are
    // dropped because 5 is far too small for them.
    ASSERT_TRUE(generatorUnderTest.execute(exercise));
    EXPECT_EQ(exercise->actualConfig()->numberSpace(), 5);
    EXPECT_EQ(exercise->actualConfig()->allowedValues(), Allowed::AnyValues);

    // generate works on a copy: the caller's configuration stays.
    const Config asked = configOf(ArithmeticOperation::Addition, 4);
    const auto made = generatorUnderTest.generate(asked);
    EXPECT_EQ(asked.numberSpace(), 4);
    EXPECT_EQ(made->actualConfig()->numberSpace(), 5);
}

// What validateConfiguration refuses, and a triangle that would break its own rules, is no triangle:
// generate and generateAdjustedExercise give one without cells, or make it anew.
TEST(NumberTriangleDrillforgeTests, RefusedSettingsAndBrokenResultsGiveNoTriangle)
{
    const auto addition = ArithmeticOperation::Addition;
    const auto multiplication = ArithmeticOperation::Multiplication;
    // Each configuration must be refused by validateConfiguration, generate and
    // generateAdjustedExercise alike. The first row matters for the order: generate validates
    // before it repairs, so 10 is refused and not quietly raised to 20.
    const struct
    {
        const char* name;
        Config config;
    } refused[] = {
        {"multiplication below 20, which the repair would raise", configOf(multiplication, 10)},
        {"scheme 0 gives nothing", configOf(addition, 20, 0)},
        {"scheme 6", configOf(addition, 20, 6)},
        {"scheme -3", configOf(multiplication, 100, -3)},
        {"subtraction is not drawn", configOf(ArithmeticOperation::Subtraction, 73, 4)},
        {"division", configOf(ArithmeticOperation::Division, 85, 1)},
        {"addition and subtraction", configOf(ArithmeticOperation::AdditionAndSubtraction, 86, 5)},
    };
    // A valid triangle to adjust from, so that an empty result below can only come from the
    // refused configuration.
    const auto old = [] {
        const SeededEngine engine(3);
        return generatorUnderTest.generate(configOf(addition, 20, 2));
    }();
    ASSERT_TRUE(generatorUnderTest.validate(*old));
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const SeededEngine engine(5);
        EXPECT_FALSE(generatorUnderTest.validateConfiguration(c.config));
        EXPECT_EQ(generatorUnderTest.generate(c.config)->getElementCount(), 0u);
        const auto adjusted = generatorUnderTest.generateAdjustedExercise(c.config, *old);
        // A refusal is an object with zero cells, so callers may use the result without a null
        // check but must look at the element count.
        ASSERT_NE(adjusted, nullptr);
        EXPECT_EQ(adjusted->getElementCount(), 0u);
    }

    // Only the operation changes, to one the generator cannot draw: the copy's numbers fail, so no
    // triangle comes out (the zeros it left once passed as made).
    const auto unsupported = generatorUnderTest.generateAdjustedExercise(configOf(ArithmeticOperation::Subtraction, 20, 2), *old);
    ASSERT_NE(unsupported, nullptr);
    EXPECT_EQ(unsupported->getElementCount(), 0u);

    // Stored triangles with cells holding no number: an adjusted copy that keeps them, even one whose
    // settings did not change, is made anew.
    const struct
    {
        const char* file;
        int scheme;
    } stored[] = {{"triangle-bad-cell-without-value.json", 3}, {"triangle-bad-cell-without-value.json", 1},
                  {"triangle-bad-all-cells-empty.json", 1}, {"triangle-bad-outer-cells-empty.json", 4}};
    for (const auto& c : stored) {
        SCOPED_TRACE(std::string(c.file) + ", scheme " + std::to_string(c.scheme));
        const auto exercise = readThroughFactory<NumberTriangleExercise>(readGolden(c.file));
        // A copy of the stored configuration with only the scheme set, so the adjustment would
        // normally keep the old numbers. As some cells hold none, the numbers must be drawn again.
        Config changed = *exercise->actualConfig();
        changed.setVisibilityScheme(static_cast<Scheme>(c.scheme));
        const SeededEngine engine(7);
        const auto adjusted = generatorUnderTest.generateAdjustedExercise(changed, *exercise);
        ASSERT_NE(adjusted, nullptr);
        // Stops here on a wrong count. The result must be a complete triangle, valid by the
        // generator's own check and under the requested scheme.
        ASSERT_EQ(adjusted->getElementCount(), 6u);
        EXPECT_TRUE(generatorUnderTest.validate(*adjusted));
        EXPECT_EQ(adjusted->actualConfig()->visibilityScheme(), static_cast<Scheme>(c.scheme));
    }
}

// The refusal shows in two ways: execute returns false to a caller that owns the exercise, while
// generate turns it into a triangle without cells.
TEST(NumberTriangleDrillforgeTests, UnsupportedOperationsGiveNoTriangle)
{
    for (const auto operation : {ArithmeticOperation::Subtraction, ArithmeticOperation::Division,
                                 ArithmeticOperation::AddSubMulDiv, ArithmeticOperation::Wildcard}) {
        auto exercise = std::make_shared<NumberTriangleExercise>(std::make_shared<Config>(configOf(operation, 50)));
        EXPECT_FALSE(generatorUnderTest.execute(exercise));
        EXPECT_EQ(generatorUnderTest.generate(configOf(operation, 50))->getElementCount(), 0u);
    }
}

// Schemes 2 to 4 are checked by counts, since which cell of a group is given may differ from seed
// to seed; schemes 1 and 5 have one fixed pattern. 0 and 6 lie just outside the table and must
// leave every cell hidden.
TEST(NumberTriangleDrillforgeTests, VisibilitySchemesGiveTheirCells)
{
    const auto config = configOf(ArithmeticOperation::Addition, 20);
    for (int scheme = 0; scheme <= 6; ++scheme) {
        SCOPED_TRACE("scheme " + std::to_string(scheme));
        for (std::uint32_t seed = 1; seed <= 30; ++seed) {
            const SeededEngine engine(seed);
            auto exercise = handMade(config, 3, 4, 5, {});
            // Set on the exercise's own configuration; handMade copied the one passed in, so the
            // shared config stays unchanged for the next round.
            exercise->actualConfig()->setVisibilityScheme(static_cast<Scheme>(scheme));
            generatorUnderTest.computeVisibility(*exercise);
            const std::vector<bool> given = givenCells(*exercise);
            // Adds up the flags of three neighbouring cells: count(0) covers the inner numbers,
            // count(3) the outer ones.
            const auto count = [&given](std::size_t from) { return given[from] + given[from + 1] + given[from + 2]; };
            switch (scheme) {
            case 1:
                EXPECT_EQ(given, std::vector<bool>({true, true, true, false, false, false}));
                break;
            case 2:
                EXPECT_EQ(count(0), 3);
                EXPECT_EQ(count(3), 1);
                break;
            case 3: {
                EXPECT_EQ(count(0), 2);
                ASSERT_EQ(count(3), 1);
                // The given outer cell is never the one between the two given inner cells.
                const std::size_t missing = !given[0] ? 0 : !given[1] ? 1 : 2;
                // The outer cell fed by the two given inner cells would tell the pupil nothing
                // new. If cell 0 is hidden, 1 and 2 are given and already yield cell 5, so 5 must
                // not be the given one.
                const std::size_t between = missing == 0 ? 5 : missing == 1 ? 4 : 3;
                EXPECT_FALSE(given[between]);
                break;
            }
            case 4:
                EXPECT_EQ(count(0), 1);
                EXPECT_EQ(count(3), 2);
                break;
            case 5:
                EXPECT_EQ(given, std::vector<bool>({false, false, false, true, true, true}));
                break;
            default:
                EXPECT_EQ(count(0) + count(3), 0);
            }
            // Scheme 5 passes the visibility check but not isSolvable: with only outer numbers
            // given, no relation has two known cells to start from.
            EXPECT_EQ(generatorUnderTest.validateVisibility(*exercise), scheme >= 1 && scheme <= 5);
            EXPECT_EQ(generatorUnderTest.isSolvable(*exercise), scheme >= 1 && scheme <= 4);
            // Choosing the visible cells must not touch the numbers: 3, 4, 5 still go with 7, 8,
            // 9.
            for (std::size_t i = 0; i < 6; ++i)
                EXPECT_EQ(valueOf(*exercise, i), std::vector<int>({3, 4, 5, 7, 8, 9})[i]);
        }
    }
}

// Starts each time from a valid triangle with 3, 4, 5 inside, breaks one rule and expects
// validateValues to notice. Each outer cell has its own row, so a check that skipped one relation
// would fail here.
TEST(NumberTriangleDrillforgeTests, ValidateValuesChecksEveryOuterValue)
{
    const auto config = configOf(ArithmeticOperation::Addition, 20);
    struct Case
    {
        const char* name;
        // Applied to a triangle made freshly for the row, so no change leaks into the next one.
        std::function<void(INumberTriangleExercise&)> change;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"as made", [](auto&) {}, true},
        {"cell 3 wrong", [](auto& e) { e.actualElement(3)->setValue(8); }, false},
        {"cell 4 wrong", [](auto& e) { e.actualElement(4)->setValue(9); }, false},
        {"cell 5 wrong", [](auto& e) { e.actualElement(5)->setValue(10); }, false},
        {"above the number space",
         [](auto& e) {
             // The largest outer value is 9, from 4 + 5, so a number space of 8 is exceeded by one
             // cell.
             e.actualConfig()->setNumberSpace(8);
         },
         false},
        {"not a multiple",
         [](auto& e) {
             // Restrictions to multiples count only from 100 on, so the number space is raised
             // too. Without that the multiple would be 1, and 3, 4, 5 would pass.
             e.actualConfig()->setNumberSpace(100);
             e.actualConfig()->setAllowedValues(Allowed::AllDiv10Only);
         },
         false},
        {"not solvable from what is given",
         [](auto& e) {
             // Cells 0 and 3 yield cell 1 as 7 - 3 = 4, but cell 2 appears only in relations with
             // the hidden cells 4 and 5 and stays unknown.
             generatorUnderTest.resetVisibility(e);
             generatorUnderTest.markAsVisiblyValue({0, 3}, e);
         },
         false},
        {"scheme 5 skips solving", [](auto& e) { e.actualConfig()->setVisibilityScheme(Scheme::OuterValues); }, true},
        {"a short list", [](auto& e) { e.shrinkToElementSize(5); }, false},
    };
    for (const Case& c : cases) {
        auto exercise = handMade(config, 3, 4, 5, {0, 1, 2});
        c.change(*exercise);
        // Starts as false and stays so if validateValues throws: for a broken triangle, such as
        // the short list, an exception counts as a refusal just like false.
        bool valid = false;
        try {
            valid = generatorUnderTest.validateValues(*exercise);
        } catch (const std::exception&) {
        }
        EXPECT_EQ(valid, c.valid) << c.name;
    }
    // Products for Multiplication.
    const auto product = handMade(configOf(ArithmeticOperation::Multiplication, 20), 2, 3, 3, {0, 1, 2});
    // 2 * 3, 2 * 3 and 3 * 3: the same relations as for sums, with the other operation.
    EXPECT_EQ(valueOf(*product, 3), 6);
    EXPECT_EQ(valueOf(*product, 4), 6);
    EXPECT_EQ(valueOf(*product, 5), 9);
    EXPECT_TRUE(generatorUnderTest.validate(*product));
}

// Given cells 3, 4 and 1 are enough to solve the triangle: 7 - 4 = 3 for cell 0, then 8 - 3 = 5
// for cell 2. computeValues may change the numbers but must leave this choice of given cells
// alone.
TEST(NumberTriangleDrillforgeTests, ComputeValuesKeepsTheGivenCellsOfASixCellTriangle)
{
    const SeededEngine engine(9);
    auto exercise = handMade(configOf(ArithmeticOperation::Addition, 20), 3, 4, 5, {3, 4, 1});
    const auto before = givenCells(*exercise);
    ASSERT_TRUE(generatorUnderTest.computeValues(*exercise));
    EXPECT_EQ(givenCells(*exercise), before);

    // Any other count: six new given cells.
    exercise->shrinkToElementSize(4);
    ASSERT_TRUE(generatorUnderTest.computeValues(*exercise));
    EXPECT_EQ(givenCells(*exercise), std::vector<bool>(6, true));
}

// What generateAdjustedExercise keeps depends on what changed against the old triangle: nothing
// changed gives an equal copy, a new scheme keeps the numbers, a new number space keeps the choice
// of given cells. The old triangle serves all four blocks and is passed in as the reference.
TEST(NumberTriangleDrillforgeTests, AdjustedTriangles)
{
    const SeededEngine engine(21);
    const Config config = configOf(ArithmeticOperation::Addition, 20, 2);
    const auto old = generatorUnderTest.generate(config);
    ASSERT_EQ(old->getElementCount(), 6u);
    const auto numbers = [](const INumberTriangleExercise& e) {
        std::vector<int> values;
        for (std::size_t i = 0; i < 6; ++i)
            values.push_back(valueOf(e, i));
        return values;
    };

    {
        const auto same = generatorUnderTest.generateAdjustedExercise(config, *old);
        EXPECT_TRUE(*same == *old);
        // Equal in content but a separate object, so the caller can edit the result without
        // touching the old triangle.
        EXPECT_NE(same.get(), old.get());
    }
    {
        Config changed = config;
        changed.setVisibilityScheme(Scheme::OneInnerTwoOuter);
        const auto adjusted = generatorUnderTest.generateAdjustedExercise(changed, *old);
        // Only the scheme differs, so the six numbers stay and just the choice of given cells is
        // made again.
        EXPECT_EQ(numbers(*adjusted), numbers(*old));
        EXPECT_EQ(adjusted->actualConfig()->visibilityScheme(), Scheme::OneInnerTwoOuter);
        EXPECT_TRUE(generatorUnderTest.validateVisibility(*adjusted));
    }
    {
        Config changed = config;
        changed.setNumberSpace(50);
        const auto adjusted = generatorUnderTest.generateAdjustedExercise(changed, *old);
        // Only the number space differs, so the same cells remain given, while the result must be
        // valid within 50.
        EXPECT_EQ(givenCells(*adjusted), givenCells(*old));
        EXPECT_EQ(adjusted->actualConfig()->numberSpace(), 50);
        EXPECT_TRUE(generatorUnderTest.validate(*adjusted));
    }
    {
        Config changed = config;
        changed.setNumberSpace(2); // raised to 5 on a copy
        changed.setVisibilityScheme(Scheme::InnerValues);
        const auto adjusted = generatorUnderTest.generateAdjustedExercise(changed, *old);
        EXPECT_EQ(changed.numberSpace(), 2);
        EXPECT_EQ(adjusted->actualConfig()->numberSpace(), 5);
        EXPECT_FALSE(adjusted->isEqual(*old));
        EXPECT_TRUE(generatorUnderTest.validate(*adjusted));
    }
}

// Asking twice must give the same pointer, so the manager keeps the generator after the first
// request.
TEST(NumberTriangleDrillforgeTests, TheManagerHandsOutOneGenerator)
{
    drillforge::DrillforgeManager manager(nullptr);
    const auto first = manager.generator<NumberTriangleDrillforge>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, manager.generator<NumberTriangleDrillforge>());
}

// For each damaged document validate must say false, and adjusting must end in an acceptable
// triangle, an empty one or an error with a message.
TEST(NumberTriangleDrillforgeTests, HostileExercisesGiveFalseOrAnError)
{
    std::vector<HostileDocument> files;
    for (const char* file : {"triangle-bad-text-cells.json", "triangle-bad-short-list.json",
                             "triangle-bad-empty-cell.json", "triangle-bad-huge-space.json",
                             "triangle-bad-no-config.json", "triangle-bad-cell-without-value.json",
                             "triangle-bad-all-cells-empty.json", "triangle-bad-outer-cells-empty.json",
                             "triangle-bad-contradictory-outer.json", "triangle-bad-zero-factors.json"})
        files.push_back(goldenDocument(file));
    checkHostileDocuments<NumberTriangleExercise>(serialization::Json(), files, 500.0, [](const HostileDocument&, NumberTriangleExercise& exercise) {
        EXPECT_FALSE(generatorUnderTest.validate(exercise));
        // Everything below reads the configuration, so a document without one is done once
        // validate has refused it.
        if (!exercise.actualConfig())
            return;
        std::shared_ptr<INumberTriangleExercise> adjusted;
        const auto thrown = thrownBy([&] {
            Config changed = *exercise.actualConfig();
            // The new number space must differ from the stored one, or the adjustment would see no
            // change: a stored 40 becomes 41, any other value becomes 40.
            changed.setNumberSpace(changed.numberSpace() == 40 ? 41 : 40);
            adjusted = generatorUnderTest.generateAdjustedExercise(changed, exercise);
        });
        const int scheme = static_cast<int>(exercise.actualConfig()->visibilityScheme());
        const bool knownScheme = scheme >= 1 && scheme <= 5;
        if (adjusted) {
            // With a known scheme a triangle that has cells must also be valid. For an unknown
            // scheme only the absence of a crash is asked here.
            EXPECT_TRUE(adjusted->getElementCount() == 0 || !knownScheme || generatorUnderTest.validate(*adjusted));
        } else {
            EXPECT_NE(thrown.message, "");
        }
        // A scheme outside the table makes no triangle.
        const auto fresh = generatorUnderTest.generate(*exercise.actualConfig());
        // Only the configuration goes in here, so the damaged cells play no part: a known scheme
        // must yield a full, valid triangle.
        EXPECT_EQ(fresh->getElementCount(), knownScheme ? 6u : 0u);
        EXPECT_EQ(generatorUnderTest.validate(*fresh), knownScheme);
    });
}

// Draws triangles for 10000 seeds and checks the numbers directly instead of relying on validate
// alone. The seed also selects the settings, so a failing seed identifies the whole case.
TEST(NumberTriangleDrillforgeTests, PropertyLoopOverOperationsSpacesAllowedValuesAndSchemes)
{
    const std::vector<ArithmeticOperation> operations = {ArithmeticOperation::Addition,
                                                         ArithmeticOperation::Multiplication};
    const std::vector<int> spaces = {5, 6, 10, 20, 21, 99, 100, 150, 1000, 1500, 99999, 100000, 1000000, 2000000000};
    int generated = 0;
    int refused = 0;
    for (std::uint32_t seed = 1; seed <= 10000; ++seed) {
        // Different divisors let the settings vary against each other. Seed 23 gives
        // Multiplication (23 % 2 = 1), space index 11 and thus 100000, allowed value 3 (23 / 7)
        // and scheme 3 (1 + 23 / 11).
        const auto operation = operations[seed % 2];
        const int space = spaces[(seed / 2) % spaces.size()];
        const auto allowed = static_cast<Allowed>((seed / 7) % 6);
        const int scheme = 1 + static_cast<int>((seed / 11) % 5);
        const SeededEngine engine(seed);
        const auto exercise = generatorUnderTest.generate(configOf(operation, space, scheme, allowed));
        SCOPED_TRACE("seed " + std::to_string(seed));
        if (operation == ArithmeticOperation::Multiplication && space < 20) {
            ASSERT_EQ(exercise->getElementCount(), 0u);
            ++refused;
            continue;
        }
        ASSERT_EQ(exercise->getElementCount(), 6u);
        ++generated;
        const auto config = exercise->actualConfig();
        // Read from the exercise's configuration, not from the one asked for, because the repair
        // may have dropped the restriction, for instance at 99.
        const int multiple = generatorUnderTest.GetNumberMultipleOf(*config);
        const bool addition = operation == ArithmeticOperation::Addition;
        for (std::size_t i = 0; i < 6; ++i) {
            const int value = valueOf(*exercise, i);
            EXPECT_GE(value, 1);
            EXPECT_LE(value, config->numberSpace());
            EXPECT_EQ(value % multiple, 0);
        }
        for (const auto& relation : NumberTriangleDataStructures::kRelations) {
            // Wider than int, so that a product of two wrongly drawn numbers cannot overflow in
            // the check itself.
            const long long a = valueOf(*exercise, relation.first);
            const long long b = valueOf(*exercise, relation.second);
            EXPECT_EQ(valueOf(*exercise, relation.outer), addition ? a + b : a * b);
        }
        EXPECT_TRUE(generatorUnderTest.validateVisibility(*exercise));
        // Scheme 5 gives only outer numbers, for which isSolvable is false even in a proper
        // triangle.
        if (addition && scheme <= 4) {
            EXPECT_TRUE(generatorUnderTest.isSolvable(*exercise));
        }
        EXPECT_TRUE(generatorUnderTest.validate(*exercise));
        // Stops at the first failing seed instead of repeating the failure thousands of times. The
        // total checked after the loop then falls short as well.
        if (::testing::Test::HasFailure())
            break;
    }
    // Shows that the refusal branch was really reached: spaces 5, 6 and 10 with Multiplication
    // come up for 1073 of the 10000 seeds.
    EXPECT_GT(refused, 0);
    EXPECT_EQ(generated + refused, 10000);
}

} // namespace
} // namespace JXV::generator::test

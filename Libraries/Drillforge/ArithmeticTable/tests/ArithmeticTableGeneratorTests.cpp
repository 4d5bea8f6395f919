// The generator: execute and validate under conflicts, unreachable overruns, adjusting an exercise to
// changed settings, regeneration, and hostile stored exercises.

#include "ArithmeticTableTestSupport.h"

#include <Exercise/Element.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>


namespace JXV::generator::test {
namespace {

using exercise::Element;

// Shared by all tests and const, so the tests can reach only its const methods; what varies
// between calls comes from the config, the exercise passed in and the random engine.
const ArithmeticTableDrillforge drillforge;

// The cast gives null if generate returns nothing or another exercise type. Most callers
// dereference the result straight away, relying on a refused configuration coming back as an
// exercise without elements rather than as null.
std::shared_ptr<ArithmeticTableExercise> generated(const ArithmeticTableExerciseConfig& config)
{
    return std::dynamic_pointer_cast<ArithmeticTableExercise>(drillforge.generate(config));
}

// validateConfiguration refuses what execute never fills, and accepts a carry the number space
// cannot reach, which execute drops.
TEST(ArithmeticTableGeneratorTest, SettingsExecuteNeverFillsAreRefused)
{
    // One row of the table: change edits a default configuration, and valid is the answer expected
    // both from validateConfiguration and from trying to generate.
    struct Case
    {
        const char* what;
        std::function<void(ArithmeticTableExerciseConfig&)> change;
        bool valid;
    };
    // The first row changes nothing, so it also pins that a default configuration is valid. The
    // other rows state only what they change from those defaults.
    const std::vector<Case> cases = {
        {"addition", [](ArithmeticTableExerciseConfig&) {}, true},
        {"multiplication", [](ArithmeticTableExerciseConfig& c) { c.setArithmeticOperation(ArithmeticOperation::Multiplication); },
         true},
        {"a hundreds carry in 20",
         [](ArithmeticTableExerciseConfig& c) { c.setOverrunStatusForDigit(1, DecadicOverrunStatus::OnlyWithOverrun); }, true},
        {"wildcard", [](ArithmeticTableExerciseConfig& c) { c.setArithmeticOperation(ArithmeticOperation::Wildcard); }, false},
        {"all four", [](ArithmeticTableExerciseConfig& c) { c.setArithmeticOperation(ArithmeticOperation::AddSubMulDiv); },
         false},
        {"addition and subtraction",
         [](ArithmeticTableExerciseConfig& c) { c.setArithmeticOperation(ArithmeticOperation::AdditionAndSubtraction); }, false},
        {"number space 4", [](ArithmeticTableExerciseConfig& c) { c.setNumberSpace(4); }, false},
        {"no column", [](ArithmeticTableExerciseConfig& c) { c.setNumValuesX(0); }, false},
        {"multiplication without a times table",
         [](ArithmeticTableExerciseConfig& c) {
             c.setArithmeticOperation(ArithmeticOperation::Multiplication);
             // No bit set means no times table is selected, which leaves multiplication nothing to
             // draw its factors from.
             c.setTimesTableRowFlags(0);
         },
         false},
        {"division without a times table",
         [](ArithmeticTableExerciseConfig& c) {
             c.setArithmeticOperation(ArithmeticOperation::Division);
             c.setTimesTableRowFlags(0);
         },
         false},
        {"division by the table of 7", [](ArithmeticTableExerciseConfig& c) {
             c.setArithmeticOperation(ArithmeticOperation::Division);
             // Bit n - 1 selects the table of n, so 1 << 6 stands for the table of 7.
             c.setTimesTableRowFlags(1 << 6);
         },
         true},
        // Every draw keeps the formula's fixed digits, so each Y value lies beyond the space.
        {"addition, Y \"8x\" in 20", [](ArithmeticTableExerciseConfig& c) { c.setLimitingFormulaY("8x"); }, false},
        {"subtraction, Y \"x7\" in 12",
         [](ArithmeticTableExerciseConfig& c) {
             c.setArithmeticOperation(ArithmeticOperation::Subtraction);
             c.setNumberSpace(12);
             // The leading digit cannot be dropped, so the smallest value of "x7" is 17, already
             // above 12.
             c.setLimitingFormulaY("x7");
             c.setOverrunStatusForDigit(0, DecadicOverrunStatus::OnlyWithoutOverrun);
         },
         false},
        {"subtraction, Y \"9\" in 8",
         [](ArithmeticTableExerciseConfig& c) {
             c.setArithmeticOperation(ArithmeticOperation::Subtraction);
             c.setNumberSpace(8);
             // A formula without an x allows exactly one value, here 9, one more than the number
             // space of 8.
             c.setLimitingFormulaY("9");
         },
         false},
        {"X text that is no formula",
         [](ArithmeticTableExerciseConfig& c) {
             c.setNumberSpace(1500);
             // The number space is raised well beyond any three-digit value, so the refusal has to
             // come from the text itself and not from its length.
             c.setLimitingFormulaX("abc");
         },
         false},
        {"Y text that is no formula",
         [](ArithmeticTableExerciseConfig& c) {
             c.setArithmeticOperation(ArithmeticOperation::Subtraction);
             c.setLimitingFormulaY("x-");
         },
         false},
        // Formulas without a value in the number space, met only where a draw happens to shorten
        // them to a smaller range.
        {"addition, Y \"20x\" in 175",
         [](ArithmeticTableExerciseConfig& c) {
             c.setNumberSpace(175);
             // "20x" covers 200 to 209, all above 175. Shortened to fewer digits it would seem to
             // fit, which is why validation must look at the whole formula.
             c.setLimitingFormulaY("20x");
         },
         false},
        {"subtraction, X \"8x\" in 12",
         [](ArithmeticTableExerciseConfig& c) {
             c.setArithmeticOperation(ArithmeticOperation::Subtraction);
             c.setNumberSpace(12);
             c.setLimitingFormulaX("8x");
         },
         false},
        {"subtraction, X \"x5\" in 12, no borrows",
         [](ArithmeticTableExerciseConfig& c) {
             c.setArithmeticOperation(ArithmeticOperation::Subtraction);
             c.setNumberSpace(12);
             // In a subtraction X is the number taken away. The smallest "x5" is 15, so nothing
             // fits into 12; the row with 15 as number space is the matching case that just fits.
             c.setLimitingFormulaX("x5");
             c.setOverrunStatusForDigit(0, DecadicOverrunStatus::OnlyWithoutOverrun);
             c.setOverrunStatusForDigit(1, DecadicOverrunStatus::OnlyWithoutOverrun);
         },
         false},
        {"subtraction, X \"xx80\" in 1000",
         [](ArithmeticTableExerciseConfig& c) {
             c.setArithmeticOperation(ArithmeticOperation::Subtraction);
             c.setNumberSpace(1000);
             // Four digits ending in 80 start at 1080, so even the smallest X exceeds 1000,
             // whatever Y and the borrow setting allow.
             c.setLimitingFormulaX("xx80");
             c.setLimitingFormulaY("xx");
             c.setOverrunStatusForDigit(2, DecadicOverrunStatus::OnlyWithoutOverrun);
         },
         false},
        {"subtraction, X \"x5\" in 15",
         [](ArithmeticTableExerciseConfig& c) {
             c.setArithmeticOperation(ArithmeticOperation::Subtraction);
             c.setNumberSpace(15);
             // Exactly one value, 15 itself, lies in the space, so this row guards the inclusive
             // upper bound: a comparison that left out the maximum would refuse it.
             c.setLimitingFormulaX("x5");
         },
         true},
        // A hundreds borrow without a thousands borrow below a maximum whose hundreds digit is 1:
        // minuends such as 615 - 250 meet it.
        {"subtraction, X \"2xx\" in 1150, hundreds borrow, no thousands borrow",
         [](ArithmeticTableExerciseConfig& c) {
             c.setArithmeticOperation(ArithmeticOperation::Subtraction);
             c.setNumberSpace(1150);
             c.setLimitingFormulaX("2xx");
             // Digit 1 is the borrow from the hundreds and digit 2 the one from the thousands. In
             // 615 - 250 the tens need a borrow (1 < 5), then the hundreds have 5 left for 2 and
             // need none, so both settings hold.
             c.setOverrunStatusForDigit(1, DecadicOverrunStatus::OnlyWithOverrun);
             c.setOverrunStatusForDigit(2, DecadicOverrunStatus::OnlyWithoutOverrun);
         },
         true},
        // Rows whose tables hold too few values for the table's cells: the table of 32 has six
        // dividends up to 200 (32 to 192), and fewer than ten of them may not repeat.
        {"division by the table of 32, six dividends",
         [](ArithmeticTableExerciseConfig& c) {
             c.setArithmeticOperation(ArithmeticOperation::Division);
             // The minimum int has only its top bit, bit 31, set, which by the bit n - 1 rule
             // selects the table of 32 alone.
             c.setTimesTableRowFlags(std::numeric_limits<int>::min());
             c.setNumValuesX(1);
             c.setNumValuesY(6);
         },
         true},
        {"division by the table of 32, seven dividends",
         [](ArithmeticTableExerciseConfig& c) {
             c.setArithmeticOperation(ArithmeticOperation::Division);
             c.setTimesTableRowFlags(std::numeric_limits<int>::min());
             c.setNumValuesX(1);
             // One more cell than the previous row, and 7 * 32 = 224 is above 200, so a seventh
             // different dividend does not exist.
             c.setNumValuesY(7);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArithmeticTableExerciseConfig config;
        c.change(config);
        // Validation and generation are held to the same flag. A change to one that is not matched
        // in the other fails here, either by accepting settings that give no table or by refusing
        // settings that do.
        EXPECT_EQ(drillforge.validateConfiguration(config), c.valid);
        EXPECT_EQ(madeFromSomeSeed(5, [&] { return generated(config); }), c.valid);
    }
}

TEST(ArithmeticTableGeneratorTest, ConflictsFailGenerationAndValidation)
{
    ArithmeticTableExerciseConfig config;
    config.setNumberSpace(4);
    // A conflict still yields an exercise object, but one without elements; callers tell failure
    // by the element count, not by a null pointer.
    const auto exercise = generated(config);
    EXPECT_EQ(exercise->getElementCount(), 0u);
    // Starts at None so that the equality check below proves number space to be the one conflict
    // reported, not merely one among several.
    Conflicts conflicts = ArithmeticTableExerciseConfig::None;
    EXPECT_FALSE(drillforge.validateExerciseConfig(config, &conflicts));
    EXPECT_EQ(conflicts, ArithmeticTableExerciseConfig::NumberSpace);
    EXPECT_FALSE(drillforge.validateConfiguration(config));

    // A stored table of zeros under a conflicting configuration is not valid.
    auto zeros = tableExercise(ArithmeticTableExerciseConfig(), tableOf(ArithmeticOperation::Addition, {0, 0, 0}, {0, 0, 0}));
    // The sums 0 + 0 = 0 are correct and the table was built with default settings, so the number
    // space changed here is what has to make validate fail.
    zeros->actualConfig()->setNumberSpace(4);
    EXPECT_FALSE(drillforge.validate(*zeros));

    // Operations without table values never give a table.
    ArithmeticTableExerciseConfig mixed;
    mixed.setArithmeticOperation(ArithmeticOperation::AdditionAndSubtraction);
    EXPECT_EQ(generated(mixed)->getElementCount(), 0u);
    EXPECT_EQ(drillforge.regenerate(mixed, *zeros)->getElementCount(), 0u);
}

TEST(ArithmeticTableGeneratorTest, OnlyUnreachableRequiredOverrunsAreDropped)
{
    // Fixes the random draws for this test. It has to be a named object that lives to the end of
    // the test, as an unnamed temporary would be destroyed at once.
    const SeededEngine seeded(1);
    struct Case
    {
        // status is what the caller asks for in the ones digit; after is what the generated
        // exercise's own configuration must hold.
        ArithmeticOperation operation;
        int numberSpace;
        DecadicOverrunStatus status;
        DecadicOverrunStatus after;
    };
    constexpr auto W = DecadicOverrunStatus::OnlyWithOverrun;
    constexpr auto WO = DecadicOverrunStatus::OnlyWithoutOverrun;
    // The first two rows pin the boundary for addition: in 14 a required carry is replaced by
    // Random, in 15 it is kept. Forbidding a carry can be met in a small space too, so that
    // setting must survive unchanged.
    const Case cases[] = {
        {ArithmeticOperation::Addition, 14, W, DecadicOverrunStatus::Random},
        {ArithmeticOperation::Addition, 15, W, W},
        {ArithmeticOperation::Addition, 14, WO, WO},
        {ArithmeticOperation::Multiplication, 20, W, DecadicOverrunStatus::Random},
        {ArithmeticOperation::Division, 20, WO, WO},
    };
    for (const Case& test : cases) {
        ArithmeticTableExerciseConfig config = sizedConfig(test.operation, 3, 3);
        config.setNumberSpace(test.numberSpace);
        config.setOverrunTen(test.status);
        const auto exercise = generated(config);
        ASSERT_GT(exercise->getElementCount(), 0u);
        // The adjusted status is read from the exercise, because generation takes the caller's
        // configuration by const reference and records the dropped requirement in its own.
        EXPECT_EQ(exercise->actualConfig()->overrunTen(), test.after);
        EXPECT_TRUE(drillforge.validate(*exercise));
        // Only addition without a carry has a simple digit rule to check. The limit is 10, not 9:
        // ones digits 7 and 3 pass, 7 and 4 do not.
        if (test.after == WO && test.operation == ArithmeticOperation::Addition) {
            // Walks the nine cells row by row; i = 5 pairs X value 2 with Y value 1.
            for (std::size_t i = 0; i < 9; ++i)
                EXPECT_LE(exercise->numberValueX(i % 3) % 10 + exercise->numberValueY(i / 3) % 10, 10);
        }
    }
}

TEST(ArithmeticTableGeneratorTest, DivisionRecordsItsMissingResults)
{
    const SeededEngine seeded(2);
    ArithmeticTableExerciseConfig config = sizedConfig(ArithmeticOperation::Division, 3, 3);
    // Bits 6, 7 and 8 select the tables of 7, 8 and 9.
    config.setTimesTableRowFlags((1 << 6) | (1 << 7) | (1 << 8));
    config.setNumHiddenValuesY(1);
    const auto exercise = generated(config);
    // Three X values, three Y values and nine inner cells make 15 elements.
    ASSERT_EQ(exercise->getElementCount(), 15u);
    const auto missing = exercise->actualConfig()->missingResultIndices();
    ASSERT_EQ(missing.size(), 3u);
    // These indices count inner cells only, not positions in the whole element list. A missing
    // result is stored as 0 and marked as a solution, so the 0 must not be read as a wrong
    // quotient.
    for (const std::uint32_t index : missing) {
        EXPECT_EQ(exercise->numberValueInner(index), 0);
        EXPECT_TRUE(exercise->isSolutionInner(index));
    }
    EXPECT_TRUE(drillforge.validate(*exercise));
    EXPECT_TRUE(drillforge.areHiddenValuesFulfilled(*exercise));
}

TEST(ArithmeticTableGeneratorTest, AdjustingRecomputesOnlyWhatChanged)
{
    const SeededEngine seeded(8);
    ArithmeticTableExerciseConfig base;
    base.setNumHiddenValuesX(1);
    // One original serves all the adjustments below, each of which starts from base or a variation
    // of it, so an adjustment that altered its source would distort the later ones.
    const auto original = generated(base);
    ASSERT_GT(original->getElementCount(), 0u);

    // Nothing changed but the variant count: a copy that takes the new count.
    ArithmeticTableExerciseConfig counted = base;
    counted.setVariantCountForZapt(6);
    const auto copy = drillforge.generateAdjustedExercise(counted, *original);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isEqual(*original));
    EXPECT_EQ(copy->actualConfig()->effectiveVariantCountForZapt(), 6u);
    // Compares pointers, not contents: the copy needs its own configuration object, or a later
    // change to one exercise would reach the other.
    EXPECT_NE(copy->actualConfig(), original->actualConfig());

    // Hidden counts only: same values, new visibility.
    ArithmeticTableExerciseConfig hidden = base;
    hidden.setNumHiddenValuesY(1);
    const auto rehidden = drillforge.generateAdjustedExercise(hidden, *original);
    ASSERT_TRUE(rehidden);
    // Compares the values without the visibility, since the hidden cells are what this adjustment
    // is meant to change.
    EXPECT_TRUE(rehidden->hasEqualValues(*original));
    EXPECT_EQ(rehidden->actualConfig()->numHiddenValuesY(), 1u);
    EXPECT_TRUE(drillforge.validate(*rehidden));

    // Values only: new values within the new settings, still valid.
    ArithmeticTableExerciseConfig values = base;
    values.setNumberSpace(100);
    const auto revalued = drillforge.generateAdjustedExercise(values, *original);
    ASSERT_TRUE(revalued);
    EXPECT_EQ(revalued->actualConfig()->numberSpace(), 100);
    EXPECT_TRUE(drillforge.validate(*revalued));

    // Both, or a new size: a regenerated exercise.
    ArithmeticTableExerciseConfig both = values;
    // Built on values, so it differs from base in both the number space and the hidden counts.
    both.setNumHiddenValuesY(2);
    const auto regenerated = drillforge.generateAdjustedExercise(both, *original);
    ASSERT_TRUE(regenerated);
    EXPECT_TRUE(drillforge.validate(*regenerated));
    // Compares contents this time: the regenerated exercise must carry exactly the requested
    // settings, with nothing left over from the original.
    EXPECT_EQ(*regenerated->actualConfig(), both);
    ArithmeticTableExerciseConfig wider = base;
    wider.setNumValuesX(4);
    const auto resized = drillforge.generateAdjustedExercise(wider, *original);
    ASSERT_TRUE(resized);
    // Four X values, the three Y values kept from base and 4 * 3 inner cells.
    EXPECT_EQ(resized->getElementCount(), 4u + 3u + 12u);

    // The source is untouched throughout.
    EXPECT_EQ(*original->actualConfig(), base);
    EXPECT_TRUE(drillforge.validate(*original));

    // An exercise without a configuration cannot be adjusted.
    EXPECT_FALSE(drillforge.generateAdjustedExercise(base, ArithmeticTableExercise()));
}

TEST(ArithmeticTableGeneratorTest, RegenerateDiffersWhereTheSettingsAllow)
{
    const SeededEngine seeded(12);
    ArithmeticTableExerciseConfig config;
    const auto previous = generated(config);
    // Repeated because a single draw could differ by luck. Each round is compared with the same
    // previous table, so two rounds may give equal tables.
    for (int round = 0; round < 20; ++round) {
        const auto next = drillforge.regenerate(config, *previous);
        EXPECT_FALSE(next->isEqual(*previous));
        EXPECT_TRUE(drillforge.validate(*next));
    }
    // 9 - 3 under fixed digits is the only table there is.
    ArithmeticTableExerciseConfig unique = sizedConfig(ArithmeticOperation::Subtraction, 1, 1);
    unique.setNumberSpace(9);
    // X is the number taken away and Y the one it is taken from, so these fixed formulas leave 9 -
    // 3 = 6 as the single cell.
    unique.setLimitingFormulaX("3");
    unique.setLimitingFormulaY("9");
    const auto only = generated(unique);
    ASSERT_EQ(only->allValuesInner(), (std::vector<int>{6}));
    const auto again = drillforge.regenerate(unique, *only);
    // When no different table exists, regenerate returns the same one again instead of an empty
    // exercise or an endless search.
    EXPECT_TRUE(again->isEqual(*only));
}

// Reads an exercise from JSON text through the factories.
std::shared_ptr<ArithmeticTableExercise> readExercise(const std::string& text)
{
    return readThroughFactory<ArithmeticTableExercise>(serialization::parseJson(text));
}

// Reads the stored exercise afresh on each call, so changes do not add up between cases, and
// returns text so that the damaged version passes through parsing and the factories like any
// stored one.
std::string goldenWith(const std::function<void(serialization::Json&)>& change)
{
    serialization::Json json = readGolden("exercise-3x3.json");
    change(json);
    return json.dump();
}

TEST(ArithmeticTableGeneratorTest, HostileStoredExercisesAreRefusedCleanly)
{
    // Started first, so the limit at the end of the test covers reading, validating, adjusting and
    // regenerating together.
    const ThreadCpuTimer cpu;
    struct Case
    {
        const char* name;
        std::function<void(serialization::Json&)> change;
        bool valid;
    };
    const Case cases[] = {
        {"as stored", [](serialization::Json&) {}, true},
        {"a huge X count", [](serialization::Json& j) { j["config"]["numValuesX"] = 1000000000000ull; }, false},
        {"missing results beyond the table", [](serialization::Json& j) {
             // Inner cells of a 3 by 3 table have indices 0 to 8, so 9 is the first one outside
             // and 4294967295 the largest 32-bit value. Such indices must be tolerated without
             // being used to reach a cell.
             j["config"]["missingResultIndices"] = {9, 15, 4294967295ull};
         }, true},
        {"no configuration", [](serialization::Json& j) { j.erase("config"); }, false},
        {"a float cell", [](serialization::Json& j) {
             // The raw string needs its own delimiter j, because the type key contains a closing
             // parenthesis followed by a quote, which would end a plain raw string early.
             j["elements"][0] = serialization::parseJson(R"j({"$(type)": "Element_float", "defaultValue": 2.0})j");
         }, false},
        {"the largest number space", [](serialization::Json& j) { j["config"]["numberSpace"] = 2147483647; }, true},
        {"a short cell list", [](serialization::Json& j) { j["elements"].erase(j["elements"].size() - 1); }, false},
        {"a cell with neither value", [](serialization::Json& j) {
             j["elements"][4] = serialization::parseJson(R"j({"$(type)": "Element_int"})j");
         }, false},
        {"a wrong result", [](serialization::Json& j) { j["elements"][7]["defaultValue"] = 99; }, false},
        {"all cells empty", [](serialization::Json& j) {
             // Replaces the cells but keeps their number, so the refusal must come from the
             // missing values and not from the length of the list.
             for (auto& cell : j["elements"])
                 cell = serialization::parseJson(R"j({"$(type)": "Element_int"})j");
         }, false},
        {"a long cell list", [](serialization::Json& j) { j["elements"].push_back(j["elements"][0]); }, false},
        {"every runtime conflict recorded", [](serialization::Json& j) { j["lastRuntimeConflicts"] = -1; }, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto exercise = readExercise(goldenWith(test.change));
        // Even damaged data has to be readable as an object; rejecting it is the task of validate.
        ASSERT_TRUE(exercise);
        EXPECT_EQ(drillforge.validate(*exercise), test.valid);
        // Adjusting (to the same settings: a plain copy) and regenerating never crash; a regenerated
        // table is valid.
        ArithmeticTableExerciseConfig config;
        // The case without a configuration falls back to default settings, so regenerating can
        // still be tried there.
        if (exercise->actualConfig())
            config = *exercise->actualConfig();
        const auto adjusted = drillforge.generateAdjustedExercise(config, *exercise);
        // Adjusting to unchanged settings copies even an exercise that validate refuses, such as
        // one with a wrong result. It gives null only without a configuration or with the float
        // cell. The std::string makes this a comparison of text; two char pointers would compare
        // addresses.
        EXPECT_EQ(adjusted != nullptr, exercise->actualConfig() && test.name != std::string("a float cell"));
        const auto fresh = drillforge.regenerate(config, *exercise);
        // Some stored settings, such as the huge X count, cannot be generated at all and give an
        // empty exercise, which is accepted here.
        if (fresh->getElementCount() > 0) {
            EXPECT_TRUE(drillforge.validate(*fresh));
        }
    }
    const auto huge = readExercise(goldenWith([](serialization::Json& j) { j["config"]["numValuesX"] = 1000000000000ull; }));
    Conflicts conflicts = ArithmeticTableExerciseConfig::None;
    EXPECT_FALSE(drillforge.validateExerciseConfig(*huge->actualConfig(), &conflicts));
    EXPECT_EQ(conflicts, ArithmeticTableExerciseConfig::NumValues);
    // Filling a table with 1000000000000 columns must end in an exception with a message, not in
    // an attempt to allocate it.
    EXPECT_NE(thrownMessage([&] { huge->initializeZeros(); }), "");
    EXPECT_EQ(generated(*huge->actualConfig())->getElementCount(), 0u);

    // Number space at the largest 32-bit int, with nine-digit X values: sums and range steps close
    // to this limit would overflow if computed carelessly in int.
    for (const auto operation : {ArithmeticOperation::Addition, ArithmeticOperation::Subtraction}) {
        ArithmeticTableExerciseConfig wide = sizedConfig(operation, 10, 10);
        wide.setNumberSpace(2147483647);
        wide.setLimitingFormulaX("xxxxxxxxx");
        wide.setOverrunThousand(DecadicOverrunStatus::OnlyWithOverrun);
        const auto exercise = generated(wide);
        // Either outcome is allowed, an empty exercise or a valid one; what counts is that the
        // search ends and never delivers a wrong table.
        if (exercise->getElementCount() > 0) {
            EXPECT_TRUE(drillforge.validate(*exercise));
        }
    }
    // Measures processor time rather than elapsed time, so a busy machine does not fail the test,
    // while a loop that grows with a stored count or with the number space does.
    EXPECT_LT(cpu.milliseconds(), 500.0);
}

} // namespace
} // namespace JXV::generator::test

/*
 * Tests the arrow image generator: count bounds, checks and repairs of settings, random schemes,
 * solvability of the marks, failing runs, small number spaces and the adjusting of existing
 * images. Several tests run a table of cases that pair settings with the expected outcome, and
 * SCOPED_TRACE names the case that failed. Where chance plays a part, a seeded engine is set up
 * before generating, and the results are judged by their patterns and properties, not by exact
 * numbers.
 */
#include "ArrowTestSupport.h"

#include <Drillforge/DrillforgeManager.h>

#include <gtest/gtest.h>

#include <set>

namespace JXV::exercise::test {
namespace {

using generator::ArrowImageDrillforge;
using generator::test::SeededEngine;
using Op = ArithmeticOperation;
using In1000 = Config::AllowedValueInNS1000;
using In1000000 = Config::AllowedValueInNS1000000;

// Three numbers reach the minimum of each operation, so a case that leaves numValues out is not
// refused for having too few.
Config configWith(Op operation, int numberSpace, int numValues = 3)
{
    Config config;
    config.setArithmeticOperation(operation);
    config.setNumberSpace(numberSpace);
    config.setNumValues(numValues);
    return config;
}

// Which cells are given: 'g' for a given number or operand, '?' for one to be found.
std::string givenPattern(const IArrowImageExercise& exercise)
{
    const int n = exercise.actualConfig()->numValues();
    std::string pattern;
    for (int i = 0; i < n; ++i)
        pattern += exercise.numberElement(static_cast<std::size_t>(i))->isFixedValue() ? 'g' : '?';
    pattern += '|';
    for (int i = 0; i + 1 < n; ++i)
        pattern += exercise.upperOperand(static_cast<std::size_t>(i)).visibility == ItemVisibility::Always ? 'g' : '?';
    return pattern;
}

// Several number spaces sit on column edges, such as 19, 99, 100, 999999 and 1000000, and -7 shows
// that negative ones use the first column.
TEST(ArrowImageDrillforgeTests, CountBoundsFollowOperationAndNumberSpace)
{
    struct Case
    {
        Op operation;
        int numberSpace;
        In1000 in1000;
        In1000000 in1000000;
        int minimum;
        int maximum;
    };
    for (const auto& [operation, numberSpace, in1000, in1000000, minimum, maximum] : {
             // Three of the Division rows set the two allowed-value settings differently, so
             // reading the wrong one would show: at 5000 the AnyValues of in1000 gives 4, whereas
             // going by in1000000 would give 3.
             Case{Op::Addition, 19, In1000::AllDiv10Only, In1000000::AllDiv1000Only, 2, 4},
             Case{Op::Addition, -7, In1000::AllDiv10Only, In1000000::AllDiv1000Only, 2, 4},
             Case{Op::Subtraction, 50, In1000::AllDiv10Only, In1000000::AllDiv1000Only, 2, 5},
             Case{Op::AdditionAndSubtraction, 100, In1000::AllDiv10Only, In1000000::AllDiv1000Only, 3, 8},
             Case{Op::Multiplication, 99, In1000::AnyValues, In1000000::AnyValues, 2, 4},
             Case{Op::Multiplication, 999999, In1000::AnyValues, In1000000::AnyValues, 2, 6},
             Case{Op::Multiplication, 1000000, In1000::AnyValues, In1000000::AnyValues, 2, 8},
             Case{Op::Division, 5000, In1000::AnyValues, In1000000::AllDiv1000Only, 2, 4},
             Case{Op::Division, 5000, In1000::AllDiv10Only, In1000000::AllDiv1000Only, 2, 3},
             Case{Op::Division, 2000000, In1000::AllDiv10Only, In1000000::AnyValues, 2, 5},
             Case{Op::Division, 2000000, In1000::AnyValues, In1000000::AllDiv1000Only, 2, 4},
             Case{Op::MultiplicationAndDivision, 10, In1000::AnyValues, In1000000::AnyValues, 3, 3},
             Case{Op::MultiplicationAndDivision, 500, In1000::AnyValues, In1000000::AnyValues, 3, 5},
             Case{Op::AddSubMulDiv, 10, In1000::AnyValues, In1000000::AnyValues, 2, 8},
             Case{Op::Wildcard, 10, In1000::AnyValues, In1000000::AnyValues, 2, 8},
         }) {
        SCOPED_TRACE(std::to_string(static_cast<int>(operation)) + " " + std::to_string(numberSpace));
        Config config = configWith(operation, numberSpace);
        config.setAllowedValuesInNS1000(in1000);
        config.setAllowedValuesInNS1000000(in1000000);
        EXPECT_EQ(ArrowImageDrillforge::minNumValues(config), minimum);
        EXPECT_EQ(ArrowImageDrillforge::maxNumValues(config), maximum);
    }
}

// Each case is tested twice: for the verdict of validateConfiguration and for what the repair
// makes of its operation. The repair looks at operation and number space alone, so a case refused
// for its scheme or count keeps its operation.
TEST(ArrowImageDrillforgeTests, ConfigurationsAreCheckedAndRepaired)
{
    const ArrowImageDrillforge generator;
    Config defaults;
    EXPECT_TRUE(generator.validateConfiguration(defaults));

    struct Case
    {
        Config config;
        bool valid;
        Op repairedOperation;
    };
    const auto with = [](Config config, const std::function<void(Config&)>& change) {
        change(config);
        return config;
    };
    // Some cases stand on both sides of a rule: AdditionAndSubtraction fails at 9 and passes at
    // 12, StepsDiv10Only is refused for Multiplication but not for Addition, and Mixed needs
    // arrows back. The scheme values 7 and -1 lie outside the range on either side.
    const std::vector<Case> cases{
        {configWith(Op::Multiplication, 15, 2), false, Op::Addition},
        {configWith(Op::AdditionAndSubtraction, 9), false, Op::Addition},
        {configWith(Op::AdditionAndSubtraction, 12), true, Op::AdditionAndSubtraction},
        {configWith(Op::Subtraction, 5, 2), true, Op::Subtraction},
        {configWith(Op::MultiplicationAndDivision, 20), true, Op::MultiplicationAndDivision},
        {configWith(Op::AddSubMulDiv, 100), false, Op::AddSubMulDiv},
        {configWith(Op::Wildcard, 5), false, Op::Wildcard},
        {configWith(static_cast<Op>(-1), 100), false, static_cast<Op>(-1)},
        {with(configWith(Op::Multiplication, 50), [](Config& c) { c.setAllowedValuesInNS1000(In1000::StepsDiv10Only); }),
         false, Op::Multiplication},
        {with(configWith(Op::Addition, 50), [](Config& c) { c.setAllowedValuesInNS1000(In1000::StepsDiv10Only); }),
         true, Op::Addition},
        {with(configWith(Op::Addition, 50), [](Config& c) { c.setVisibilityScheme(Scheme::EndNumberGiven); }), false,
         Op::Addition},
        {with(configWith(Op::Addition, 50), [](Config& c) { c.setVisibilityScheme(Scheme::Mixed); }), false,
         Op::Addition},
        {with(configWith(Op::Addition, 50),
              [](Config& c) { c.setBothDirections(true), c.setVisibilityScheme(Scheme::AllNumbersGiven); }),
         false, Op::Addition},
        {with(configWith(Op::Addition, 50),
              [](Config& c) { c.setBothDirections(true), c.setVisibilityScheme(Scheme::PairWiseMixed); }),
         false, Op::Addition},
        {with(configWith(Op::Addition, 50),
              [](Config& c) { c.setBothDirections(true), c.setVisibilityScheme(Scheme::Mixed); }),
         true, Op::Addition},
        {with(configWith(Op::Addition, 50), [](Config& c) { c.setVisibilityScheme(static_cast<Scheme>(7)); }), false,
         Op::Addition},
        {with(configWith(Op::Addition, 50), [](Config& c) { c.setVisibilityScheme(static_cast<Scheme>(-1)); }), false,
         Op::Addition},
        {configWith(Op::Addition, 50, 9), false, Op::Addition},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(generator.validateConfiguration(cases[i].config), cases[i].valid);
        Config repaired = cases[i].config;
        generator.ensureValidArithmeticOperation(repaired);
        EXPECT_EQ(repaired.arithmeticOperation(), cases[i].repairedOperation);
    }

    struct Count
    {
        Op operation;
        int numberSpace;
        int numValues;
        bool changed;
        int repaired;
    };
    // Addition at 50 allows 2 to 5 numbers, so 9 becomes 5, 1 becomes 2 and 4 stays;
    // AdditionAndSubtraction starts at 3. The smallest int is written as a difference, because
    // 2147483648 does not fit an int and its negation would have a wider type.
    for (const auto& [operation, numberSpace, numValues, changed, repaired] :
         {Count{Op::Addition, 50, 9, true, 5}, Count{Op::Addition, 50, 1, true, 2},
          Count{Op::AdditionAndSubtraction, 50, 1, true, 3}, Count{Op::Addition, 50, 4, false, 4},
          Count{Op::Addition, 50, -2147483647 - 1, true, 2}}) {
        Config config = configWith(operation, numberSpace, numValues);
        EXPECT_EQ(generator.ensureValidNumValues(config), changed);
        EXPECT_EQ(config.numValues(), repaired);
    }
}

TEST(ArrowImageDrillforgeTests, RandomSchemesDrawFromTheirDirectionsSet)
{
    const SeededEngine seeded(23);
    const ArrowImageDrillforge generator;
    for (const bool both : {false, true}) {
        Config config;
        config.setBothDirections(both);
        // A fixed count of 4 keeps the patterns at one length, so they can be compared with
        // literals.
        config.setRandomNumValues(false);
        config.setNumValues(4);
        std::set<std::string> kinds;
        // If the three schemes are about equally likely, the chance that 300 runs miss a given one
        // is (2/3) to the power 300, practically nil.
        for (int run = 0; run < 300; ++run) {
            const auto exercise = generator.generate(config);
            // 4 numbers and 3 operands make 7 cells; a second row of operands makes 10.
            ASSERT_EQ(exercise->getElementCount(), both ? 10u : 7u);
            EXPECT_EQ(exercise->actualConfig()->visibilityScheme(), Scheme::Random);
            const std::string pattern = givenPattern(*exercise);
            if (pattern == "g???|ggg")
                kinds.insert("start");
            else if (pattern == "???g|ggg")
                kinds.insert("end");
            else if (pattern == "gggg|???" && !both)
                kinds.insert("all");
            else
                kinds.insert("mixed"); // pair-wise without, mixed with both directions
        }
        const std::set<std::string> expected =
            both ? std::set<std::string>{"start", "end", "mixed"} : std::set<std::string>{"start", "all", "mixed"};
        EXPECT_EQ(kinds, expected);
    }
}

TEST(ArrowImageDrillforgeTests, UnsolvableFieldsAreListedAfterPropagation)
{
    const ArrowImageDrillforge generator;
    const auto exercise = laidOut(3, false);
    generator.resetVisibility(*exercise);
    exercise->numberElement(0)->markAsFixedValue();
    exercise->setUpperOperandVisibility(0, ItemVisibility::Always);
    // The 7s must be gone afterwards, which shows that the lists are cleared and not added to.
    std::vector<int> numbers{7};
    std::vector<int> operands{7};
    // Number 0 and operand 0 yield number 1. After it both operand 1 and number 2 are unknown, and
    // neither can be found without the other, so just these two are listed.
    EXPECT_TRUE(generator.determineUnsolvableFields(*exercise, numbers, operands));
    EXPECT_EQ(numbers, std::vector<int>{2});
    EXPECT_EQ(operands, std::vector<int>{1});
    EXPECT_FALSE(generator.isVisibilityResolvable(*exercise));
    EXPECT_FALSE(generator.validate(*exercise));

    // Operand 1 closes the gap: number 2 now follows from number 1, although it is not given
    // itself.
    exercise->setUpperOperandVisibility(1, ItemVisibility::Always);
    EXPECT_FALSE(generator.determineUnsolvableFields(*exercise, numbers, operands));
    EXPECT_TRUE(numbers.empty() && operands.empty());
    EXPECT_TRUE(generator.validate(*exercise));

    // A pair-wise scheme of two numbers gives the first number and exactly one of the rest.
    const SeededEngine seeded(5);
    Config two;
    two.setRandomNumValues(false);
    two.setNumValues(2);
    two.setVisibilityScheme(Scheme::PairWiseMixed);
    // With two numbers there is a single draw between number 1 and operand 0, so two patterns are
    // possible and 50 runs are enough to see both.
    std::set<std::string> patterns;
    for (int run = 0; run < 50; ++run)
        patterns.insert(givenPattern(*generator.generate(two)));
    EXPECT_EQ(patterns, (std::set<std::string>{"gg|?", "g?|g"}));
}

// Each case turns a configuration of three numbers into one that is refused. The failure must come
// back as false from execute and as an exercise without cells from generate and regenerate, not as
// an exception or nullptr.
TEST(ArrowImageDrillforgeTests, FailedRunsReportFailureAndLeaveNoCells)
{
    const ArrowImageDrillforge generator;
    struct Case
    {
        const char* what;
        std::function<void(Config&)> change;
    };
    // 65 is one more than a layout may hold, and the billion must be refused before cells are
    // allocated for it.
    for (const auto& [what, change] : std::vector<Case>{
             {"one number", [](Config& c) { c.setNumValues(1); }},
             {"no numbers", [](Config& c) { c.setNumValues(-3); }},
             {"too many numbers", [](Config& c) { c.setNumValues(65); }},
             {"a billion numbers", [](Config& c) { c.setNumValues(1000000000); }},
             {"no chain in a negative number space", [](Config& c) { c.setNumberSpace(-5); }},
             {"a scheme outside the table", [](Config& c) { c.setVisibilityScheme(static_cast<Scheme>(9)); }},
             // Settings validateConfiguration refuses, for which a chain could be found.
             {"more numbers than the operation allows", [](Config& c) { c.setNumValues(6); }},
             {"an end number without arrows back", [](Config& c) { c.setVisibilityScheme(Scheme::EndNumberGiven); }},
             {"all numbers with arrows back",
              [](Config& c) { c.setBothDirections(true), c.setVisibilityScheme(Scheme::AllNumbersGiven); }},
             {"multiplication in a number space of 15",
              [](Config& c) { c.setArithmeticOperation(Op::Multiplication), c.setNumberSpace(15); }},
             {"steps of ten with division",
              [](Config& c) { c.setArithmeticOperation(Op::Division), c.setAllowedValuesInNS1000(In1000::StepsDiv10Only); }},
         }) {
        SCOPED_TRACE(what);
        Config config;
        // With a random count, execute would draw a new one over the bad counts set here.
        config.setRandomNumValues(false);
        config.setNumValues(3);
        change(config);
        EXPECT_FALSE(generator.validateConfiguration(config));
        auto exercise = std::make_shared<ArrowImageExercise>(std::make_shared<Config>(config));
        EXPECT_FALSE(generator.execute(exercise));
        EXPECT_EQ(generator.generate(config)->getElementCount(), 0u);
        EXPECT_EQ(generator.regenerate(config, *exercise)->getElementCount(), 0u);
    }
}

// A number space too small for the count leaves the chain generator nothing: a set count is refused,
// and a drawn one is drawn only among the counts the number space fills.
TEST(ArrowImageDrillforgeTests, SmallNumberSpacesTakeOnlyCountsTheyFill)
{
    const ArrowImageDrillforge generator;
    struct Case
    {
        Op operation;
        int numberSpace;
        bool random;
        int numValues;
        bool valid;
        int mostDrawn;
    };
    // Addition up to 3 takes two numbers but not three. At 0 no chain fits, yet the search for a
    // bound stops at the minimum of 2. At 9 a chain of 4 fits, and the table allows no more.
    const Case cases[] = {
        {Op::Addition, 0, true, 2, false, 2},     {Op::Addition, 1, false, 2, false, 2},
        {Op::Subtraction, 2, false, 2, false, 2}, {Op::Addition, 3, false, 2, true, 2},
        {Op::Addition, 3, false, 3, false, 2},    {Op::Addition, 3, true, 4, true, 2},
        {Op::Subtraction, 4, true, 4, true, 3},   {Op::Addition, 9, true, 4, true, 4},
        {Op::AdditionAndSubtraction, 12, true, 3, true, 4},
    };
    for (const auto& [operation, numberSpace, random, numValues, valid, mostDrawn] : cases) {
        SCOPED_TRACE(numberSpace);
        SCOPED_TRACE(random);
        Config config = configWith(operation, numberSpace, numValues);
        config.setRandomNumValues(random);
        // With a random count the stored number, for instance 4 in a number space of 3, is only a
        // leftover and must not decide the verdict.
        EXPECT_EQ(random ? generator.acceptsOnceCounted(config) : generator.validateConfiguration(config), valid);
        EXPECT_EQ(ArrowImageDrillforge::drawnNumValuesMaximum(config), mostDrawn);
        // Several seeds let different counts be drawn, so a bound set too high could show up as an
        // image without cells.
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            const SeededEngine seeded(seed);
            const auto image = generator.generate(config);
            EXPECT_EQ(image->getElementCount() != 0, valid) << "seed " << seed;
            if (valid) {
                EXPECT_TRUE(generator.validate(*image)) << "seed " << seed;
                EXPECT_LE(image->actualConfig()->numValues(), mostDrawn);
            }
        }
    }
}

// Compares pointers: the second request must return the same object, not merely an equal one. The
// null check matters, because two null results would compare equal.
TEST(ArrowImageDrillforgeTests, TheManagerSharesOneGeneratorPerKind)
{
    drillforge::DrillforgeManager manager(nullptr);
    const auto first = manager.generator<ArrowImageDrillforge>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager.generator<ArrowImageDrillforge>(), first);
}

// Adjusting: which settings keep the values, which the visibility, which regenerate.
TEST(ArrowImageDrillforgeTests, AdjustingKeepsWhatTheChangeAllows)
{
    const SeededEngine seeded(77);
    const ArrowImageDrillforge generator;
    Config base;
    base.setNumberSpace(100);
    base.setRandomNumValues(false);
    base.setNumValues(5);
    base.setVisibilityScheme(Scheme::StartNumberGiven);
    const auto original = generator.generate(base);
    ASSERT_EQ(original->getElementCount(), 9u);
    // The saved form of the original is compared after each adjustment, to show that the change
    // went into a copy.
    const serialization::Json before = save(*original);

    // The two flags say what must survive the change. Where both are false, the image is generated
    // anew and its count, directions and validity are checked.
    struct Case
    {
        const char* what;
        std::function<void(Config&)> change;
        bool keepsVisibility;
        bool keepsValues;
        int numValues;
    };
    // Division at 100 allows 3 numbers at most, so the 5 are cut and the image is made anew.
    // Subtraction allows 8 there, so the count and with it the marks can stay. A new direction
    // setting needs 13 cells in place of 9.
    const std::vector<Case> cases{
        {"nothing", [](Config&) {}, true, true, 5},
        {"the scheme", [](Config& c) { c.setVisibilityScheme(Scheme::AllNumbersGiven); }, false, true, 5},
        {"the operation", [](Config& c) { c.setArithmeticOperation(Op::Subtraction); }, true, false, 5},
        {"the count", [](Config& c) { c.setNumValues(4); }, false, false, 4},
        {"an operation with fewer numbers", [](Config& c) { c.setArithmeticOperation(Op::Division); }, false, false, 3},
        {"the direction", [](Config& c) { c.setBothDirections(true); }, false, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Config changed = base;
        c.change(changed);
        const auto adjusted = generator.generateAdjustedExercise(changed, *original);
        ASSERT_NE(adjusted, nullptr);
        EXPECT_EQ(save(*original), before);
        ASSERT_GT(adjusted->getElementCount(), 0u);
        EXPECT_EQ(adjusted->actualConfig()->numValues(), c.numValues);
        EXPECT_EQ(adjusted->actualConfig()->bothDirections(), changed.bothDirections());
        EXPECT_TRUE(generator.validate(*adjusted));
        if (c.keepsVisibility && c.keepsValues) {
            EXPECT_TRUE(adjusted->isEqual(*original));
            continue;
        }
        if (c.keepsVisibility) {
            EXPECT_TRUE(adjusted->hasEqualVisibility(*original));
        }
        if (c.keepsValues) {
            EXPECT_TRUE(adjusted->hasEqualValues(*original));
        }
    }

    // A new variant count alone is carried into the copy, values and marks untouched.
    Config counted = base;
    counted.setVariantCountForZapt(6);
    const auto recounted = generator.generateAdjustedExercise(counted, *original);
    ASSERT_NE(recounted, nullptr);
    EXPECT_EQ(recounted->actualConfig()->effectiveVariantCountForZapt(), 6u);
    // isEqual holds although the two configurations differ in the variant count.
    EXPECT_TRUE(recounted->isEqual(*original));

    // Settings the kind refuses give no adjusted image, whether they would keep the values or not
    // (a number space without a chain included: never old values under new settings).
    for (const auto& refuse : std::vector<std::function<void(Config&)>>{
             [](Config& c) { c.setNumberSpace(-5); },
             [](Config& c) { c.setVisibilityScheme(Scheme::EndNumberGiven); },
             [](Config& c) { c.setBothDirections(true), c.setVisibilityScheme(Scheme::PairWiseMixed); },
             [](Config& c) { c.setArithmeticOperation(Op::AddSubMulDiv); },
         }) {
        // Each refusal starts from the valid base. A number space of -5 has its count cut from 5
        // to 4 first and is then refused because no chain fits, so the repair does not rescue it.
        Config refused = base;
        refuse(refused);
        EXPECT_EQ(generator.generateAdjustedExercise(refused, *original), nullptr);
    }

    // An exercise without configuration cannot be adjusted.
    EXPECT_EQ(generator.generateAdjustedExercise(base, ArrowImageExercise()), nullptr);
}

} // namespace
} // namespace JXV::exercise::test

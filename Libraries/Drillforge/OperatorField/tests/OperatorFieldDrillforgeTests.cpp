/*
 * Checks the drillforge that fills, adjusts and validates ring exercises: four numbers, four
 * operands leading from each number to the next and back to the first, and optionally a centre
 * operand spanning both diagonals. The tests start with the rules for a configuration, go on to
 * hand-made fields with known answers, and then to randomly generated fields that are recomputed
 * step by step. One constant generator serves every test, so state lives in the configurations and
 * fields a test builds. The last tests feed it stored documents that are damaged or extreme and
 * expect a refusal instead of a crash or a long run.
 */
#include "OperatorFieldTestSupport.h"
#include "../../tests/HostileDocuments.h"

#include <Drillforge/OperatorField/OperatorFieldDrillforge.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::OperatorFieldDrillforge;
using generator::test::readThroughFactory;
using generator::test::SeededEngine;
using generator::test::checkHostileDocuments;
using generator::test::HostileDocument;
using generator::test::documentText;
using NS1000 = Config::AllowedValueInNS1000;
using NS1000000 = Config::AllowedValueInNS1000000;
using Scheme = Config::VisibilityScheme;

// Shared by all tests in this program; being const, it limits them to the generator's const
// methods, and any result has to come back through the return value or the field or configuration
// passed in.
const OperatorFieldDrillforge generatorUnderTest;

// Counts the cells shown to the pupil: up to 8 for a plain ring and up to 9 with a centre. It
// reads numbers and operands by index, so the field must already have its cells.
int givenCount(const IOperatorFieldExercise& field)
{
    int count = 0;
    for (std::size_t i = 0; i < 4; ++i)
        count += int(field.number(i).visibility == kGiven) + int(field.operand(i).visibility == kGiven);
    // The flag has to be asked first, because centerOperand() throws when the configuration has no
    // centre operand.
    if (field.actualConfig()->centerOperandEnabled())
        count += int(field.centerOperand().visibility == kGiven);
    return count;
}

// Runs each configuration through three questions: is it accepted, does the repair change it, and
// what does it look like afterwards. Validity and repair are separate columns because a
// configuration can be refused and still have nothing to repair.
TEST(OperatorFieldDrillforgeTests, ValidityRuleTable)
{
    struct Case
    {
        int numberSpace;
        Operation operation;
        bool center;
        NS1000 ns1000;
        bool valid;
        Operation madeOperation;
        NS1000 madeNs1000;
    };
    // Multiplication falls back to this operation in two rows: number space 10 is too small for
    // it, and in number space 100 the centre flag rules it out. For division in 5000 the operation
    // stays and the multiples rule is tightened to AllDiv10Only instead.
    const auto addSub = Operation::AdditionAndSubtraction;
    const std::vector<Case> cases = {
        {20, addSub, false, NS1000::OperandsDiv10Only, true, addSub, NS1000::OperandsDiv10Only},
        {10, Operation::Multiplication, false, NS1000::AllDiv10Only, false, addSub, NS1000::AllDiv10Only},
        {100, Operation::Multiplication, true, NS1000::AllDiv10Only, false, addSub, NS1000::AllDiv10Only},
        {5000, Operation::Division, false, NS1000::OperandsDiv10Only, false, Operation::Division, NS1000::AllDiv10Only},
        {5000, addSub, false, NS1000::OperandsDiv10Only, true, addSub, NS1000::OperandsDiv10Only},
        {50, Operation::MultiplicationAndDivision, false, NS1000::OperandsDiv10Only, false,
         Operation::MultiplicationAndDivision, NS1000::AllDiv10Only},
        {50, Operation::AddSubMulDiv, false, NS1000::AnyValues, true, Operation::AddSubMulDiv, NS1000::AnyValues},
        // Kept by the rule, but no ring closes with a single operation.
        {50, Operation::Addition, false, NS1000::AllDiv10Only, false, Operation::Addition, NS1000::AllDiv10Only},
        {50, Operation::Wildcard, false, NS1000::AllDiv10Only, false, Operation::Wildcard, NS1000::AllDiv10Only},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numberSpace);
        SCOPED_TRACE(static_cast<int>(c.operation));
        Config config = *makeConfig(c.numberSpace, c.operation, c.center);
        config.setAllowedValuesInNS1000(c.ns1000);
        EXPECT_EQ(generatorUnderTest.validateConfiguration(config), c.valid);
        // The expected return value is derived from the table: true exactly when the operation or
        // the multiples rule differs from what went in. For single Addition in 50 both stay, so
        // the repair reports false although validation refuses the configuration.
        const bool changes = c.madeOperation != c.operation || c.madeNs1000 != c.ns1000;
        EXPECT_EQ(generatorUnderTest.ensureValidConfiguration(config), changes);
        EXPECT_EQ(config.arithmeticOperation(), c.madeOperation);
        EXPECT_EQ(config.allowedValuesInNS1000(), c.madeNs1000);
        // Repairing twice must change nothing more. A second true would mean that one step undoes
        // or re-triggers another.
        EXPECT_FALSE(generatorUnderTest.ensureValidConfiguration(config));
    }
    // The multiples step alone looks at neither the number space nor the centre.
    Config small = *makeConfig(5, Operation::Division, true);
    small.setAllowedValuesInNS1000(NS1000::OperandsDiv10Only);
    EXPECT_TRUE(generatorUnderTest.ensureValidAllowedValuesInNS1000(small));
    // Division is kept at number space 20, while the table shows multiplication being replaced at
    // 10. The temporary configuration lives until the end of this statement, long enough for the
    // call to work on it by reference.
    EXPECT_FALSE(generatorUnderTest.ensureValidArithmeticOperation(*makeConfig(20, Operation::Division)));
}

// execute() repairs the configuration held by the exercise itself, not a copy: multiplication in
// number space 10 has to read back as addition and subtraction from the same field afterwards.
TEST(OperatorFieldDrillforgeTests, ExecuteMakesTheExercisesConfigurationValid)
{
    const SeededEngine seeded(5);
    const auto field = std::make_shared<OperatorFieldExercise>(makeConfig(10, Operation::Multiplication));
    ASSERT_TRUE(generatorUnderTest.execute(field));
    EXPECT_EQ(field->actualConfig()->arithmeticOperation(), Operation::AdditionAndSubtraction);
    EXPECT_TRUE(generatorUnderTest.validate(*field));
}

TEST(OperatorFieldDrillforgeTests, AnOperationThatClosesNoRingGivesNoField)
{
    // The ring must return to its first number. With additions of nonzero amounts the value only
    // grows, so the fourth step can't lead back to the start; both signs are needed. The result is
    // still an object, only one without cells, so callers test getElementCount() and not for null.
    for (const Operation operation : {Operation::Addition, Operation::Multiplication, Operation::Division}) {
        const auto field = generatorUnderTest.generate(*makeConfig(100, operation));
        EXPECT_EQ(field->getElementCount(), 0u) << static_cast<int>(operation);
    }
}

// Shows the two ways of failing. execute() returns false but leaves the caller's field with
// readable cells, all hidden, whereas generate() hands back a field without cells.
TEST(OperatorFieldDrillforgeTests, ASchemeOutsideTheTableHidesEverythingAndGivesNoField)
{
    const SeededEngine seeded(7);
    Config config = *makeConfig(100);
    // The cast puts a value into the enum that has no row in the generator's scheme table, as a
    // stored document could.
    config.setVisibilityScheme(static_cast<Scheme>(7));
    const auto field = std::make_shared<OperatorFieldExercise>(std::make_shared<Config>(config));
    EXPECT_FALSE(generatorUnderTest.execute(field));
    EXPECT_EQ(givenCount(*field), 0);
    EXPECT_EQ(generatorUnderTest.generate(config)->getElementCount(), 0u);
}

// What validateConfiguration accepts, generation fills, and what it refuses makes no field: a number
// space too small for a ring of four numbers, a scheme outside the table, and a multiples rule outside
// its table (no restriction) under the centre operand.
TEST(OperatorFieldDrillforgeTests, AcceptedSettingsAreTheOnesGenerationFills)
{
    // The scheme is a plain int so that rows can hold values such as 7 and -1, which are cast to
    // the enum only when the configuration is built.
    struct Case
    {
        int numberSpace;
        bool center;
        int scheme;
        NS1000 ns1000;
        NS1000000 ns1000000;
        bool valid;
    };
    const auto anyNs1000 = NS1000::AllDiv10Only;
    const auto anyNs1000000 = NS1000000::AllDiv1000Only;
    // The smallest accepted number space here is 10, with and without the centre; 9 is refused.
    // The rows with the cast multiples rules 5 and 4 are expected to be accepted and filled,
    // unlike the unknown schemes 7 and -1, which are refused.
    const std::vector<Case> cases = {
        {-20, false, 2, anyNs1000, anyNs1000000, false},
        {0, false, 1, anyNs1000, anyNs1000000, false},
        {1, false, 3, anyNs1000, anyNs1000000, false},
        {5, true, 1, anyNs1000, anyNs1000000, false},
        {9, false, 0, anyNs1000, anyNs1000000, false},
        {10, false, 0, anyNs1000, anyNs1000000, true},
        {10, true, 2, anyNs1000, anyNs1000000, true},
        {100, false, 7, anyNs1000, anyNs1000000, false},
        {100, false, -1, anyNs1000, anyNs1000000, false},
        {5000, true, 2, static_cast<NS1000>(5), anyNs1000000, true},
        {5000000, true, 2, anyNs1000, static_cast<NS1000000>(4), true},
        {5000000, true, 1, anyNs1000, NS1000000::AllDiv1000Only, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numberSpace);
        SCOPED_TRACE(c.scheme);
        Config config = *makeConfig(c.numberSpace, Operation::AdditionAndSubtraction, c.center);
        config.setVisibilityScheme(static_cast<Scheme>(c.scheme));
        config.setAllowedValuesInNS1000(c.ns1000);
        config.setAllowedValuesInNS1000000(c.ns1000000);
        EXPECT_EQ(generatorUnderTest.validateConfiguration(config), c.valid);
        // Several seeds, because the claim is about the configuration and not about one lucky
        // draw: an accepted one must give cells for every seed, and a refused one for none.
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            const SeededEngine seeded(seed);
            const auto field = generatorUnderTest.generate(config);
            EXPECT_EQ(field->getElementCount() != 0, c.valid) << "seed " << seed;
            if (c.valid) {
                EXPECT_TRUE(generatorUnderTest.validate(*field)) << "seed " << seed;
            }
        }
    }
}

// Starts from the ring 3, 8, 5, 10, whose steps are +5, -3, +5, -7, and gives only the listed
// cells. The expected lists name the indexes that can't be worked out from those. A known number
// and a known operand yield the next number, and two known neighbours yield the operand between
// them.
TEST(OperatorFieldDrillforgeTests, DetermineUnsolvableFieldsOnHandMadeFields)
{
    struct Case
    {
        const char* name;
        bool center;
        std::vector<std::size_t> givenNumbers;
        std::vector<std::size_t> givenOperands;
        bool givenCenter;
        std::vector<int> numbers;
        std::vector<int> operands;
        bool centerOpen;
    };
    // Two rows traced. With number 0 and operands 0 and 2 given, 3 + 5 yields number 1, but
    // operand 2 joins numbers 2 and 3, both unknown, so these and operands 1 and 3 stay open. With
    // number 0, operand 0 and the centre +2 given, numbers 1 and 2 follow as 8 and 5, number 3 as
    // 8 + 2 = 10, and then every operand.
    const std::vector<Case> cases = {
        {"nothing given", false, {}, {}, false, {0, 1, 2, 3}, {0, 1, 2, 3}, false},
        {"operands and one number", false, {2}, {0, 1, 2, 3}, false, {}, {}, false},
        {"four numbers", false, {0, 1, 2, 3}, {}, false, {}, {}, false},
        {"four numbers leave the centre open? no: both diagonals", true, {0, 1, 2, 3}, {}, false, {}, {}, false},
        {"two neighbours only", false, {0, 1}, {}, false, {2, 3}, {1, 2, 3}, false},
        {"one number and three operands", false, {0}, {0, 1, 2}, false, {}, {}, false},
        {"one number and two operands", false, {0}, {0, 2}, false, {2, 3}, {1, 3}, false},
        {"the centre closes the ring", true, {0}, {0}, true, {}, {}, false},
        {"the centre reaches one diagonal only", true, {0}, {}, true, {1, 3}, {0, 1, 2, 3}, false},
        {"an unknown centre stays open", true, {0}, {0}, false, {2, 3}, {1, 2, 3}, true},
    };
    for (const Case& c : cases) {
        auto field = makeField({3, 8, 5, 10}, makeConfig(20, Operation::AdditionAndSubtraction, c.center));
        // Must come before the given cells are set, so that only the cells listed in the row count
        // as given.
        generatorUnderTest.resetVisibility(*field);
        for (const std::size_t i : c.givenNumbers)
            field->setNumberVisibility(i, kGiven);
        for (const std::size_t i : c.givenOperands)
            field->setOperandVisibility(i, kGiven);
        if (c.givenCenter)
            field->setCenterOperandVisibility(kGiven);
        const auto before = savedJson(*field);
        // The outputs start with wrong contents on purpose. The 99 and the true have to vanish,
        // which proves that the call replaces what the caller passes in and does not append to it.
        std::vector<int> numbers{99}, operands{99};
        bool center = true;
        const bool open = generatorUnderTest.determineUnsolvableFields(numbers, operands, center, *field);
        EXPECT_EQ(numbers, c.numbers) << c.name;
        EXPECT_EQ(operands, c.operands) << c.name;
        EXPECT_EQ(center, c.centerOpen) << c.name;
        // The return value must agree with the three outputs, and validateVisibility() must be its
        // exact opposite: a field is acceptable when nothing stays open.
        EXPECT_EQ(open, !c.numbers.empty() || !c.operands.empty() || c.centerOpen) << c.name;
        EXPECT_EQ(generatorUnderTest.validateVisibility(*field), !open) << c.name;
        // The search works out values on its own and must not write any of them, or a visibility,
        // back into the field.
        EXPECT_EQ(savedJson(*field), before) << c.name;
    }
}

// A centre operand fits both diagonals only if number 2 minus number 0 equals number 3 minus
// number 1, which is the same as n0 + n3 = n1 + n2. The rows run from an already balanced ring (3
// + 10 = 8 + 5) to one that is far off (0 + 0 against 20 + 20).
TEST(OperatorFieldDrillforgeTests, ApplyCenterRulesBalancesTheDiagonals)
{
    struct Case
    {
        int numberSpace;
        NS1000 ns1000;
        std::array<int, 4> numbers;
        // The step by which a number may be moved: 1 in small spaces, 10 under AllDiv10Only in
        // 5000. In the INT_MAX row it is 1000 even though the NS1000 rule says AnyValues, since
        // that rule does not govern spaces of a million and more.
        int unit;
    };
    const std::vector<Case> cases = {
        {20, NS1000::AllDiv10Only, {3, 8, 5, 10}, 1},
        {20, NS1000::AllDiv10Only, {0, 20, 20, 0}, 1},
        {5000, NS1000::AllDiv10Only, {1000, 4990, 30, 2000}, 10},
        // Sums near the top of int: no overflow on the way.
        {INT_MAX, NS1000::AnyValues, {INT_MAX, 0, 5, INT_MAX - 7}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numberSpace);
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            const SeededEngine seeded(seed);
            auto config = makeConfig(c.numberSpace, Operation::AdditionAndSubtraction, true);
            config->setAllowedValuesInNS1000(c.ns1000);
            auto field = makeField(c.numbers, config);
            generatorUnderTest.applyCenterRules(*field);
            // Held in 64 bits because the sums below can leave the range of int: in the last row
            // the outer pair starts at 2147483647 + 2147483640.
            std::array<std::int64_t, 4> n{};
            for (std::size_t i = 0; i < 4; ++i) {
                n[i] = field->number(i).value;
                EXPECT_GE(n[i], 0);
                EXPECT_LE(n[i], c.numberSpace);
                // Numbers move by whole units only.
                EXPECT_EQ((n[i] - c.numbers[i]) % c.unit, 0);
            }
            // Exact balance is asked for only where numbers move by ones. In the last row the sums
            // start 4294967282 apart, and steps of 1000 can't remove the remaining 282.
            if (c.unit == 1) {
                EXPECT_EQ(n[0] + n[3], n[1] + n[2]);
            }
        }
    }
    // Other operations are left alone.
    auto product = makeField({2, 4, 8, 4}, makeConfig(100, Operation::MultiplicationAndDivision));
    // The sums here are 2 + 4 and 4 + 8, so the field is out of balance and any attempt to even it
    // out would show up in the saved text.
    const auto before = savedJson(*product);
    generatorUnderTest.applyCenterRules(*product);
    EXPECT_EQ(savedJson(*product), before);
}

// Each row builds its field when the loop calls make(), and most of the refused rows stray from a
// valid ring in one place, so a rule that stops working turns up by name.
TEST(OperatorFieldDrillforgeTests, ValidateValuesChecksEveryRule)
{
    struct Case
    {
        const char* name;
        std::function<std::shared_ptr<OperatorFieldExercise>()> make;
        bool valid;
    };
    // The centre rows differ in one number: 3, 8, 6, 10 has diagonals of 3 and 2, which no single
    // operand can span, while 3, 8, 6, 11 has 3 on both.
    const std::vector<Case> cases = {
        {"a ring", [] { return makeField({3, 8, 5, 10}); }, true},
        {"a zero operand", [] { return makeField({3, 3, 5, 10}); }, false},
        {"a number above the space", [] { return makeField({3, 8, 25, 10}); }, false},
        {"a broken step",
         [] {
             auto f = makeField({3, 8, 5, 10});
             // The step from 8 to 5 needs -3; with -2 it would arrive at 6.
             f->setOperandValue(1, op(-2));
             return f;
         },
         false},
        {"a division with a remainder",
         [] {
             auto f = makeField({7, 2, 6, 3}, makeConfig(50, Operation::MultiplicationAndDivision));
             f->setOperandValue(0, OperandValue(3, OperandSign::Divide));
             f->setOperandValue(1, OperandValue(3, OperandSign::Multiply));
             f->setOperandValue(2, OperandValue(2, OperandSign::Divide));
             f->setOperandValue(3, OperandValue(7, OperandSign::Multiply));
             f->setNumberValue(3, 1);
             return f;
         },
         false},
        {"a centre that misses a diagonal",
         [] { return makeField({3, 8, 6, 10}, makeConfig(20, Operation::AdditionAndSubtraction, true)); }, false},
        {"a centre across balanced diagonals",
         [] { return makeField({3, 8, 6, 11}, makeConfig(20, Operation::AdditionAndSubtraction, true)); }, true},
        {"numbers off the tens",
         [] {
             auto config = makeConfig(5000, Operation::AdditionAndSubtraction);
             // 1205 is the number that breaks the rule here; the other three are multiples of ten.
             config->setAllowedValuesInNS1000(NS1000::AllDiv10Only);
             return makeField({1000, 1500, 1205, 30}, config);
         },
         false},
        {"operands off the tens",
         [] {
             auto config = makeConfig(5000, Operation::AdditionAndSubtraction);
             // Accepted because this rule looks at the operands alone: all numbers end in 1, yet
             // the steps between them are 500, -300, -1170 and 970.
             config->setAllowedValuesInNS1000(NS1000::OperandsDiv10Only);
             return makeField({1001, 1501, 1201, 31}, config);
         },
         true},
        {"thousands", [] { return makeField({1000, 5000, 2000, 3000}, makeConfig(2000000)); }, true},
        {"not thousands", [] { return makeField({1000, 5000, 2001, 3000}, makeConfig(2000000)); }, false},
        {"any value in the millions",
         [] {
             auto config = makeConfig(2000000);
             // Lifts the thousands rule, so 2001 passes here although the same numbers are refused
             // in the row before.
             config->setAllowedValuesInNS1000000(NS1000000::AnyValues);
             return makeField({1000, 5000, 2001, 3000}, config);
         },
         true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(generatorUnderTest.validateValues(*c.make()), c.valid) << c.name;
}

// Every field the generator returns with cells keeps every rule.
void checkGeneratedField(const IOperatorFieldExercise& field, const Config& asked)
{
    // The rules are checked against the field's own configuration, because generation may have
    // repaired what was asked for, for instance multiplication in number space 10. Only the
    // visibility scheme is taken from the request.
    const Config& config = *field.actualConfig();
    const int space = config.numberSpace();
    std::array<int, 4> n{};
    for (std::size_t i = 0; i < 4; ++i) {
        n[i] = field.number(i).value;
        ASSERT_GE(n[i], 0);
        ASSERT_LE(n[i], space);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const OperandValue o = field.operand(i).value;
        ASSERT_NE(o.absoluteValue, 0);
        // Asked before applying, so that a step that can't be carried out fails here and not
        // inside applyOnValue(). The index (i + 1) % 4 in the next check leads operand 3 back to
        // number 0.
        ASSERT_TRUE(o.canApplyOnValue(n[i]));
        ASSERT_EQ(o.applyOnValue(n[i], nullptr), n[(i + 1) % 4]);
        // The multiples rules bind only what is added or subtracted. A factor is exempt: 20 times
        // 3 is 60, a correct step between tens although 3 is no multiple of ten.
        const bool additive = o.sign == OperandSign::Add || o.sign == OperandSign::Subtract;
        if (additive && space >= 1000000 && config.allowedValuesInNS1000000() == NS1000000::AllDiv1000Only) {
            ASSERT_EQ(o.absoluteValue % 1000, 0);
        }
        // This rule covers spaces from 1000 up to 999999; from a million on the thousands rule
        // takes over, and below 1000 neither applies. OperandsDiv10Only and AllDiv10Only both bind
        // the operands, hence the test against AnyValues.
        if (additive && space >= 1000 && space < 1000000 && config.allowedValuesInNS1000() != NS1000::AnyValues) {
            ASSERT_EQ(o.absoluteValue % 10, 0);
        }
    }
    for (const int v : n) {
        if (space >= 1000000 && config.allowedValuesInNS1000000() == NS1000000::AllDiv1000Only) {
            ASSERT_EQ(v % 1000, 0);
        }
        // Numbers are bound by AllDiv10Only alone; under OperandsDiv10Only a ring such as 1001,
        // 1501, 1201, 31 is fine.
        if (space >= 1000 && space < 1000000 && config.allowedValuesInNS1000() == NS1000::AllDiv10Only) {
            ASSERT_EQ(v % 10, 0);
        }
    }
    if (config.centerOperandEnabled()) {
        // With the sums equal, the operand from number 0 to number 2 also leads from number 1 to
        // number 3, so comparing the centre with one diagonal is enough.
        ASSERT_EQ(n[0] + n[3], n[1] + n[2]);
        ASSERT_EQ(field.centerOperand().value, op(n[2] - n[0]));
        ASSERT_NE(field.centerOperand().value.absoluteValue, 0);
    }
    int givenNumbers = 0, givenOperands = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        givenNumbers += int(field.number(i).visibility == kGiven);
        givenOperands += int(field.operand(i).visibility == kGiven);
    }
    // The flag is tested first for the same reason as in givenCount(): without it, reading the
    // centre throws.
    const bool centerGiven = config.centerOperandEnabled() && field.centerOperand().visibility == kGiven;
    switch (asked.visibilityScheme()) {
    case Scheme::OperandsGiven:
        ASSERT_EQ(givenOperands, 4);
        ASSERT_EQ(givenNumbers, 1);
        ASSERT_FALSE(centerGiven);
        break;
    case Scheme::NumbersGiven:
        ASSERT_EQ(givenNumbers, 4);
        ASSERT_EQ(givenOperands, 0);
        ASSERT_FALSE(centerGiven);
        break;
    case Scheme::Mixed:
        // A plain ring needs at least four given cells, for example one number and three operands.
        // With a centre three can do, such as number 0, operand 0 and the centre, so no lower
        // bound is set there and the final validate() has to judge.
        if (!config.centerOperandEnabled()) {
            ASSERT_GE(givenCount(field), 4);
        }
        break;
    default:
        break;
    }
    ASSERT_TRUE(generatorUnderTest.validate(field));
}

// Covers the combinations of six number spaces, three operations, centre, scheme and strictness,
// three runs each. The spaces include 999 and 5000, so that both sides of the limit at 1000 are
// visited.
TEST(OperatorFieldDrillforgeTests, GeneratedFieldsKeepEveryRule)
{
    const SeededEngine seeded(19);
    int withCells = 0;
    for (const int space : {10, 20, 100, 999, 5000, 2000000}) {
        for (const Operation operation :
             {Operation::AdditionAndSubtraction, Operation::MultiplicationAndDivision, Operation::AddSubMulDiv}) {
            for (const bool center : {false, true}) {
                for (const int scheme : {0, 1, 2, 3}) {
                    for (const bool strict : {false, true}) {
                        Config config = *makeConfig(space, operation, center);
                        config.setVisibilityScheme(static_cast<Scheme>(scheme));
                        config.setAllowedValuesInNS1000(strict ? NS1000::AllDiv10Only : NS1000::OperandsDiv10Only);
                        config.setAllowedValuesInNS1000000(strict ? NS1000000::AllDiv1000Only : NS1000000::AnyValues);
                        SCOPED_TRACE(testing::Message() << space << " op " << int(operation) << " centre " << center
                                                        << " scheme " << scheme << " strict " << strict);
                        for (int run = 0; run < 3; ++run) {
                            const auto field = generatorUnderTest.generate(config);
                            // Some combinations may give no field, so an empty one is skipped and
                            // not counted. A failed assertion in the helper ends only the helper,
                            // and the loop goes on to the next run.
                            if (field->getElementCount() == 0)
                                continue;
                            ++withCells;
                            checkGeneratedField(*field, config);
                        }
                    }
                }
            }
        }
    }
    // Most combinations give fields.
    EXPECT_GT(withCells, 6 * 3 * 2 * 4 * 2 * 3 / 2);
}

TEST(OperatorFieldDrillforgeTests, AdjustedFieldsKeepWhatTheChangeAllows)
{
    const SeededEngine seeded(23);
    Config config = *makeConfig(100);
    config.setVisibilityScheme(Scheme::Mixed);
    const auto old = generatorUnderTest.generate(config);
    ASSERT_EQ(old->getElementCount(), 8u);
    const auto oldJson = savedJson(*old);
    // Lists each number followed by its operand, with amount and sign folded into one int, so that
    // two fields can be compared by value without regard to what is hidden.
    const auto values = [](const IOperatorFieldExercise& f) {
        std::vector<int> v;
        for (std::size_t i = 0; i < 4; ++i) {
            v.push_back(f.number(i).value);
            v.push_back(f.operand(i).value.absoluteValue * static_cast<int>(f.operand(i).value.sign));
        }
        return v;
    };

    {
        // A new variant count is no reason to make new cells: the exercise stays equal to the old
        // one, and only its configuration carries the 5.
        SCOPED_TRACE("unchanged, a new variant count");
        Config changed = config;
        changed.setVariantCountForZapt(5);
        const auto adjusted = generatorUnderTest.generateAdjustedExercise(changed, *old);
        ASSERT_NE(adjusted, nullptr);
        EXPECT_TRUE(adjusted->isEqual(*old));
        EXPECT_EQ(adjusted->actualConfig()->effectiveVariantCountForZapt(), 5u);
    }
    {
        // The numbers and operands survive and only the choice of shown cells is made anew.
        SCOPED_TRACE("scheme only");
        Config changed = config;
        changed.setVisibilityScheme(Scheme::NumbersGiven);
        const auto adjusted = generatorUnderTest.generateAdjustedExercise(changed, *old);
        ASSERT_NE(adjusted, nullptr);
        EXPECT_EQ(values(*adjusted), values(*old));
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(adjusted->number(i).visibility, kGiven);
        EXPECT_EQ(adjusted->actualConfig()->visibilityScheme(), Scheme::NumbersGiven);
    }
    {
        // Here it is the other way round: the pattern of hidden cells survives, but the values are
        // not compared, since numbers from a space of 100 may lie above 50.
        SCOPED_TRACE("number space only");
        Config changed = config;
        changed.setNumberSpace(50);
        const auto adjusted = generatorUnderTest.generateAdjustedExercise(changed, *old);
        ASSERT_NE(adjusted, nullptr);
        EXPECT_TRUE(adjusted->hasEqualVisibility(*old));
        EXPECT_EQ(adjusted->actualConfig()->numberSpace(), 50);
        EXPECT_TRUE(generatorUnderTest.validate(*adjusted));
    }
    {
        // This operation stores each operand as a sign cell and a value cell, so the count goes
        // from 8 to 4 + 4 * 2 = 12 and the old cells can't simply be carried over.
        SCOPED_TRACE("operation");
        Config changed = config;
        changed.setArithmeticOperation(Operation::AddSubMulDiv);
        const auto adjusted = generatorUnderTest.generateAdjustedExercise(changed, *old);
        ASSERT_NE(adjusted, nullptr);
        EXPECT_EQ(adjusted->getElementCount(), 12u);
        EXPECT_TRUE(generatorUnderTest.validate(*adjusted));
    }
    {
        // The centre adds a ninth cell, and the diagonals have to balance, which the old numbers
        // need not do.
        SCOPED_TRACE("centre flag");
        Config changed = config;
        changed.setCenterOperandEnabled(true);
        const auto adjusted = generatorUnderTest.generateAdjustedExercise(changed, *old);
        ASSERT_NE(adjusted, nullptr);
        EXPECT_EQ(adjusted->getElementCount(), 9u);
        EXPECT_TRUE(adjusted->actualConfig()->centerOperandEnabled());
        EXPECT_TRUE(generatorUnderTest.validate(*adjusted));
    }
    {
        SCOPED_TRACE("an exercise without configuration");
        OperatorFieldExercise bare;
        EXPECT_EQ(generatorUnderTest.generateAdjustedExercise(config, bare), nullptr);
    }
    // Checked after all the blocks: none of the adjustments may have written to the exercise they
    // started from.
    EXPECT_EQ(savedJson(*old), oldJson);
}

TEST(OperatorFieldDrillforgeTests, HostileDocumentsFailCleanly)
{
    const auto conf = [](const std::string& members) { return R"("conf": {)" + members + "}"; };
    const std::string zeros = "{\"$(type)\": \"Element_int\", \"defaultValue\": 0}";
    // Four int cells holding 0 and no operand cells, so the documents built on it stop short of a
    // full ring.
    const std::string ring = "[" + zeros + "," + zeros + "," + zeros + "," + zeros + "]";
    const std::vector<HostileDocument> cases = {
        documentText("sign layout with a centre",
                     R"({"elements": )" + ring + ", " +
                         conf(R"("arithmeticOperation": "AddSubMulDiv", "centerOperandEnabled": true)") + "}"),
        documentText("wrong cell types", R"({"elements": )" + ring + ", " + conf(R"("numberSpace": 20)") + "}"),
        documentText("no conf", R"({"elements": )" + ring + "}"),
        documentText("number space 0", R"({"elements": null, )" + conf(R"("numberSpace": 0)") + "}"),
        documentText("number space -5", R"({"elements": null, )" + conf(R"("numberSpace": -5)") + "}"),
        documentText("number space 2^31 - 1", R"({"elements": null, )" + conf(R"("numberSpace": 2147483647, "centerOperandEnabled": true)") + "}"),
    };
    // Runs for documents that could be read. Such a field must be refused, but its configuration
    // may still be usable: adjusting may give null and generating may give no cells, and whatever
    // does come back with cells has to be valid.
    checkHostileDocuments<OperatorFieldExercise>(Json(), cases, 200.0, [](const HostileDocument&, OperatorFieldExercise& field) {
        EXPECT_FALSE(generatorUnderTest.validate(field));
        if (field.actualConfig()) {
            const auto adjusted = generatorUnderTest.generateAdjustedExercise(*field.actualConfig(), field);
            if (adjusted && adjusted->getElementCount() != 0) {
                EXPECT_TRUE(generatorUnderTest.validate(*adjusted));
            }
            const auto fresh = generatorUnderTest.generate(*field.actualConfig());
            if (fresh->getElementCount() != 0) {
                EXPECT_TRUE(generatorUnderTest.validate(*fresh));
            }
        }
    });
    // A configuration that breaks a property's type names it.
    const std::string message = generator::test::thrownMessage<BaseException>([] {
        // The text is well-formed JSON with a string where a number belongs, so the failure comes
        // from the property and the message can name it.
        readThroughFactory<Config>(serialization::parseJson(R"({"numberSpace": "many"})"));
    });
    EXPECT_NE(message.find("numberSpace"), std::string::npos) << message;
}

// Stored fields with a cell that lost its value, no values at all, numbers the operands contradict or
// too few cells: validation says false or throws the kind's error, and ends.
TEST(OperatorFieldDrillforgeTests, StoredFieldsWithMissingOrContradictoryCellsFailValidation)
{
    // Measures CPU time, so waiting for the disk or for other processes counts little towards the
    // limit at the end.
    const ThreadCpuTimer cpu;
    // The intact document goes first as a control: it shows that a refusal below comes from the
    // damage and not from reading stored fields as such.
    ASSERT_TRUE(generatorUnderTest.validate(
        *readThroughFactory<OperatorFieldExercise>(generator::test::readGolden("field-valid.json"))));
    for (const char* file : {"field-bad-cell-without-value.json", "field-bad-all-cells-empty.json",
                             "field-bad-contradictory.json", "field-bad-short-list.json"}) {
        SCOPED_TRACE(file);
        // Either outcome will do, a false from validate() or a BaseException while reading or
        // validating. An exception of another kind is not caught here and fails the test.
        try {
            const auto field = readThroughFactory<OperatorFieldExercise>(generator::test::readGolden(file));
            ASSERT_NE(field, nullptr);
            EXPECT_FALSE(generatorUnderTest.validate(*field));
        } catch (const BaseException&) {
        }
    }
    EXPECT_LT(cpu.milliseconds(), 100.0);
}

} // namespace
} // namespace JXV::exercise::test

/*
 * Tests the generator component through its public calls: a test builds a configuration, asks for
 * a term of one operation and checks the operation, values and flags that come back, or lets the
 * component check and repair the configuration itself. Results are ExerciseResult records that
 * compare by operation and values, which is also how terms to avoid are passed in. Random numbers
 * come from a shared engine, so several tests seed it through SeededEngine before they draw and
 * keep that object alive meanwhile. The time limit on repeated draws is tested with a stepping
 * clock handed to the constructor, independent of real time.
 */
#include "GraphTestSupport.h"

#include <Drillforge/GraphBased/GraphBasedDrillforge.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>

#include <gmock/gmock.h>

namespace JXV::generator::test {
namespace {

using exercise::ArithmeticOperation;
using exercise::DecadicOverrunStatus;
using exercise::GraphBasedExerciseConfig;
using exercise::MulDivNumberSpaceType;
using exercise::VariantValue;
using exercise::VariantValueList;
using ExerciseResult = GraphBasedGeneratorComponent::ExerciseResult;
using Clock = std::chrono::steady_clock;


// A clock that moves on by step on every reading, and counts its readings.
struct SteppingClock
{
    // Zero is a useful value too: time then stands still while the readings are still counted.
    std::chrono::milliseconds step;
    // Shared by pointer because the closure made by hook() keeps copies of its captures. With a
    // plain int the closure would count in its own copy and the test would go on reading 0.
    std::shared_ptr<int> readings = std::make_shared<int>(0);

    GraphBasedGeneratorComponent::Clock hook() const
    {
        // The post-increment gives the first reading no offset, so it serves as the start time.
        // With a step of 29 ms the readings are 0, 29 and 58 ms.
        return [step = step, readings = readings] {
            return Clock::time_point() + step * (*readings)++;
        };
    }
};

GraphBasedExerciseConfig configFor(std::vector<ArithmeticOperation> operations, int min = 1, int max = 100)
{
    GraphBasedExerciseConfig config;
    // The order of the list is kept and matters: a wildcard request goes by the first entry.
    config.genSetup().activeArOps = std::move(operations);
    // The range is written to the limits of every operation, active or not, so a test can add or
    // switch operations without meeting a leftover default range.
    for (auto& limits : config.genSetup().limitConfigForArOps)
        limits.minMaxRange = {min, max};
    return config;
}

// A refused request gives one fixed result whatever was asked for: a request for Mul also comes
// back with operation Add. Callers therefore have to test values.isValid() and must not read the
// operation as an answer.
TEST(GraphBasedGeneratorComponentTests, RequestsThatYieldTheInvalidResult)
{
    const GraphBasedGeneratorComponent component;
    GraphBasedExerciseConfig inactive = configFor({Add});
    inactive.setActive(false);
    struct Case
    {
        const char* name;
        GraphBasedExerciseConfig config;
        ArithmeticOperation op;
    };
    const std::vector<Case> cases = {
        {"inactive", inactive, Add},
        {"operation not active", configFor({Add}), Mul},
        {"mixed operation", configFor({Add}), ArithmeticOperation::AdditionAndSubtraction},
    };
    for (const auto& [name, config, op] : cases) {
        SCOPED_TRACE(name);
        // Starts as true because a draw from valid limits sets the flag to false. Finding it still
        // true shows that a refused request does not report a clean draw.
        bool flag = true;
        const ExerciseResult result = component.newResult(config, op, {}, &flag);
        EXPECT_EQ(result, ExerciseResult::invalid());
        EXPECT_EQ(result.operation, Add);
        EXPECT_FALSE(result.values.isValid());
        EXPECT_TRUE(flag);
    }
}

TEST(GraphBasedGeneratorComponentTests, WildcardDrawsTheFirstActiveOperation)
{
    SeededEngine seed(3);
    const GraphBasedGeneratorComponent component;
    const GraphBasedExerciseConfig config = configFor({Sub, Add});
    // Twenty draws make a random choice between the two operations visible: picking Sub by even
    // chance each time would succeed about once in a million runs.
    for (int i = 0; i < 20; ++i) {
        const ExerciseResult result = component.newResult(config, ArithmeticOperation::Wildcard, {}, nullptr);
        ASSERT_EQ(result.operation, Sub);
        ASSERT_TRUE(GraphBasedDrillforge::isValidResult(result.values, Sub, config.configForArOpConst(Sub)));
    }
}

TEST(GraphBasedGeneratorComponentTests, ExcludedTermsAreAvoidedWhileTheyCanBe)
{
    SeededEngine seed(4);
    const GraphBasedGeneratorComponent component;
    // 1 + 1 = 2 is the only sum in [1, 2].
    const GraphBasedExerciseConfig only = configFor({Add}, 1, 2);
    const ExerciseResult single(values(1, 1, 2), Add);
    // Exclusion is a preference and not a guarantee. With no other term to offer, the component
    // returns the excluded one instead of the invalid result.
    EXPECT_EQ(component.newResult(only, Add, {single}, nullptr), single);

    // Five sums in [1, 4] can be drawn (3 + 1 lies beyond the first operand's nine tenths).
    const GraphBasedExerciseConfig narrow = configFor({Add}, 1, 4);
    // The five are 1 + 1, 1 + 2, 1 + 3, 2 + 1 and 2 + 2. Swapped operands count as different
    // terms, since results compare value by value. The list grows with each round, so the fifth
    // draw has one term left to find.
    std::vector<ExerciseResult> seen;
    for (int i = 0; i < 5; ++i) {
        const ExerciseResult result = component.newResult(narrow, Add, seen, nullptr);
        ASSERT_TRUE(result.values.isValid());
        ASSERT_EQ(std::count(seen.begin(), seen.end(), result), 0) << i;
        seen.push_back(result);
    }
}

// The sole possible term is excluded, so every draw fails and the search ends by its count or by
// the clock. The number of clock readings then tells how many draws were made, without any access
// to the loop inside.
TEST(GraphBasedGeneratorComponentTests, TimeBoundStartsAtTheEleventhDraw)
{
    const GraphBasedExerciseConfig only = configFor({Add}, 1, 2);
    const std::vector<ExerciseResult> excluded{ExerciseResult(values(1, 1, 2), Add)};
    struct Case
    {
        const char* name;
        std::chrono::milliseconds step;
        int readings; // the start, then one per draw from the eleventh on
    };
    // At 29 ms per reading, the eleventh draw sees 29 ms, still under 30, and the twelfth sees 58
    // and ends the search: two readings after the start. At an hour per reading the eleventh draw
    // already ends it. With a frozen clock, draws 11 to 100 give 90 readings.
    const std::vector<Case> cases = {
        {"clock stands still: all 100 draws", std::chrono::milliseconds(0), 1 + 90},
        {"29 ms per reading: stops once 30 ms have passed", std::chrono::milliseconds(29), 1 + 2},
        {"an hour per reading: still ten draws first", std::chrono::hours(1), 1 + 1},
    };
    for (const auto& [name, step, readings] : cases) {
        SCOPED_TRACE(name);
        const SteppingClock clock{step};
        const GraphBasedGeneratorComponent component(clock.hook());
        EXPECT_EQ(component.newResult(only, Add, excluded, nullptr), excluded.front());
        EXPECT_EQ(*clock.readings, readings);
    }
}

TEST(GraphBasedGeneratorComponentTests, TimesTableTermsKeepTheirOwnOperation)
{
    SeededEngine seed(5);
    const GraphBasedGeneratorComponent component;
    GraphBasedExerciseConfig config = configFor({Div});
    config.setMulDivNumberSpaceType(MulDivNumberSpaceType::TimesTable);
    // Rows are counted from bit 0, so bit 6 selects the row of 7, which appears as the divisor
    // below.
    config.setTimesTableRowFlags(1 << 6);
    // Suppressing column 1 removes 7 : 7 = 1, which is why the quotient is checked against 1.
    config.addSuppressedTimesTableColumn(1);
    // Limits that would need repair are not looked at for the times table.
    config.configForArOp(Div).minimumValuesOfNodes = {{0, 500}, {1, 500}, {2, 500}};
    for (int i = 0; i < 9; ++i) {
        bool flag = true;
        const ExerciseResult result = component.newResult(config, Div, {}, &flag);
        EXPECT_TRUE(flag);
        ASSERT_EQ(result.operation, Div);
        const int dividend = result.values[0].toInt();
        ASSERT_EQ(result.values[1].toInt(), 7);
        ASSERT_NE(result.values[2].toInt(), 1);
        ASSERT_EQ(dividend, 7 * result.values[2].toInt());
    }
}

// The flag is an output for both outcomes: it is overwritten with false when the limits were fine
// and with true when they had to be repaired first. The repair serves the draw alone; the caller's
// configuration keeps its broken formulas.
TEST(GraphBasedGeneratorComponentTests, FlagTellsWhetherTheLimitsWereRepaired)
{
    const GraphBasedGeneratorComponent component;
    GraphBasedExerciseConfig config = configFor({Add});
    bool flag = true;
    EXPECT_TRUE(component.newResult(config, Add, {}, &flag).values.isValid());
    EXPECT_FALSE(flag);

    config.configForArOp(Add).limitingFormulas = {"1x", "2x", "xx"};
    const GraphBasedExerciseConfig before = config;
    EXPECT_TRUE(component.newResult(config, Add, {}, &flag).values.isValid());
    EXPECT_TRUE(flag);
    EXPECT_EQ(config, before);
}

// Without formulas the width is the maximum less the minimum: 20 - 1 = 19. A reversed range is not
// swapped and gives a negative width, 1 - 100 = -99. Multiplication and division answer -1 in
// place of a width, and a formula that cannot be met gives 0.
TEST(GraphBasedGeneratorComponentTests, AvailableNumberRange)
{
    const GraphBasedGeneratorComponent component;
    struct Case
    {
        const char* name;
        ArithmeticOperation op;
        std::array<std::string, 3> formulas;
        int min;
        int max;
        int width;
    };
    const std::vector<Case> cases = {
        {"multiplication", Mul, {"", "", ""}, 1, 20, -1},
        {"division", Div, {"", "", ""}, 1, 20, -1},
        {"addition without formulas", Add, {"", "", ""}, 1, 20, 19},
        {"addition with operand formulas", Add, {"1x", "2x", ""}, 1, 100, 70},
        {"addition with a sum formula", Add, {"", "", "5x"}, 1, 100, 50},
        {"subtraction with formulas", Sub, {"9x", "1x", "2x"}, 1, 100, 70},
        {"unusable formula", Add, {"7xx", "", ""}, 1, 100, 0},
        {"reversed range", Add, {"", "", ""}, 100, 1, -99},
    };
    for (const auto& [name, op, formulas, min, max, width] : cases) {
        SCOPED_TRACE(name);
        GraphBasedExerciseConfig config = configFor({op}, min, max);
        config.configForArOp(op).limitingFormulas = formulas;
        EXPECT_EQ(component.availableNumberRange(config, op), width);
    }
}

TEST(GraphBasedGeneratorComponentTests, FormulasAgainstTheNumberSpace)
{
    const GraphBasedGeneratorComponent component;
    GraphBasedExerciseConfig config = configFor({Add}, 1, 20);
    config.setLimitingFormulaForSpecificArOp(Add, 0, "x5x");
    config.setLimitingFormulaForSpecificArOp(Add, 1, "7");
    config.setLimitingFormulaForSpecificArOp(Add, 2, "1xx");
    EXPECT_FALSE(component.areAllFormulasInNumberSpace(config, Add));
    // Trimming goes by the number of digits, not by value. The maximum 20 has two digits, so x5x
    // and 1xx lose their first character, while 5x stays although its smallest match, 50, lies
    // above 20.
    component.ensureFormulasValid(config);
    EXPECT_EQ(config.limitingFormula(0), "5x");
    EXPECT_EQ(config.limitingFormula(1), "7");
    EXPECT_EQ(config.limitingFormula(2), "xx");

    // One-character and empty formulas are no formulas here.
    GraphBasedExerciseConfig short_ = configFor({Add}, 1, 20);
    short_.setLimitingFormulaForSpecificArOp(Add, 0, "9");
    EXPECT_TRUE(component.areAllFormulasInNumberSpace(short_, Add));
    // Here the value does count: 1x starts at 10 and fits into 20, whereas 3x starts at 30 and
    // does not.
    short_.setLimitingFormulaForSpecificArOp(Add, 2, "1x");
    EXPECT_TRUE(component.areAllFormulasInNumberSpace(short_, Add));
    short_.setLimitingFormulaForSpecificArOp(Add, 2, "3x");
    EXPECT_FALSE(component.areAllFormulasInNumberSpace(short_, Add));
    short_.setLimitingFormulaForSpecificArOp(Add, 2, "1X");
    EXPECT_TRUE(component.areAllFormulasInNumberSpace(short_, Add));

    // With zero values every node may reach the number space itself.
    GraphBasedExerciseConfig zero = configFor({Sub}, 0, 100);
    zero.configForArOp(Sub).setZeroValuesValid(true);
    // In 100 - 100 = 0 the subtrahend equals the maximum, so three digits are allowed and 12xx
    // loses just its first character.
    zero.setLimitingFormulaForSpecificArOp(Sub, 1, "12xx");
    component.ensureFormulasValid(zero);
    EXPECT_EQ(zero.limitingFormula(1), "2xx");
}

TEST(GraphBasedGeneratorComponentTests, RepairWritesBackOnlyWhatWasRepaired)
{
    const GraphBasedGeneratorComponent component;
    GraphBasedExerciseConfig valid = configFor({Add});
    const GraphBasedExerciseConfig untouched = valid;
    EXPECT_TRUE(component.isConfigurationValid(valid, Add));
    // The return value means that something was changed, the opposite sense of
    // isConfigurationValid: false is the answer for limits that were already fine.
    EXPECT_FALSE(component.ensureConfigurationValid(valid, Add));
    EXPECT_EQ(valid, untouched);

    GraphBasedExerciseConfig broken = configFor({Add, Sub});
    broken.configForArOp(Add).limitingFormulas = {"1x", "2x", "xx"};
    const GraphBasedExerciseConfig before = broken;
    // The check reports the same problem the repair would fix, but leaves the configuration as it
    // is.
    EXPECT_FALSE(component.isConfigurationValid(broken, Add));
    EXPECT_EQ(broken, before);
    EXPECT_TRUE(component.ensureConfigurationValid(broken, Add));
    // The operand formulas survive and the one on the sum is dropped. The limits of Sub, in the
    // same configuration, must stay as they were.
    EXPECT_EQ(broken.configForArOpConst(Add).limitingFormulas, (std::array<std::string, 3>{"1x", "2x", ""}));
    EXPECT_EQ(broken.configForArOpConst(Sub), before.configForArOpConst(Sub));

    // Division limits come back in dividend, divisor, quotient order.
    GraphBasedExerciseConfig division = configFor({Div});
    // A divisor of 0 is not usable, so the formula in the second slot is cleared. With the slots
    // mirrored on the way back, xx would turn up as the quotient's formula.
    division.configForArOp(Div).limitingFormulas = {"xx", "0", ""};
    EXPECT_TRUE(component.ensureConfigurationValid(division, Div));
    EXPECT_EQ(division.configForArOpConst(Div).limitingFormulas, (std::array<std::string, 3>{"xx", "", ""}));

    // An operation the generator cannot draw counts as valid and changes nothing.
    GraphBasedExerciseConfig other = configFor({Add});
    const GraphBasedExerciseConfig otherBefore = other;
    EXPECT_TRUE(component.isConfigurationValid(other, ArithmeticOperation::Wildcard));
    EXPECT_FALSE(component.ensureConfigurationValid(other, ArithmeticOperation::AdditionAndSubtraction));
    EXPECT_EQ(other, otherBefore);
}

// The checked draw is checking first and then drawing, with the graph built once: the same terms
// from the same seed, and limits that need repair refused before any draw.
TEST(GraphBasedGeneratorComponentTests, CheckedDrawMatchesCheckThenDraw)
{
    const GraphBasedGeneratorComponent component;
    GraphBasedExerciseConfig broken = configFor({Add, Sub});
    broken.configForArOp(Add).limitingFormulas = {"1x", "2x", "xx"};
    GraphBasedExerciseConfig inactive = configFor({Sub});
    inactive.setActive(false);
    const struct Case
    {
        const char* name;
        GraphBasedExerciseConfig config;
        ArithmeticOperation op;
    } cases[] = {{"valid sum", configFor({Add}), Add},
                 {"valid difference", configFor({Sub, Add}, 5, 500), Sub},
                 {"wildcard", configFor({Sub, Add}), ArithmeticOperation::Wildcard},
                 {"operation not active", configFor({Add}), Sub},
                 {"inactive", inactive, Sub},
                 {"limits need repair", broken, Add}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            std::minstd_rand afterPlain;
            ExerciseResult plain = ExerciseResult::invalid();
            {
                // The inner block ends the life of this seeded engine before the second one is
                // created, so both runs start from the same seed without overlapping.
                SeededEngine seeded(seed);
                if (component.isConfigurationValid(c.config, c.op))
                    plain = component.newResult(c.config, c.op, {}, nullptr);
                // Copied inside the block, while the seeding is still in force, to record how far
                // the plain run has moved the engine.
                afterPlain = sharedEngine();
            }
            SeededEngine seeded(seed);
            bool refused = false;
            const ExerciseResult checked = component.newResultIfConfigurationValid(c.config, c.op, {}, refused);
            EXPECT_EQ(refused, !component.isConfigurationValid(c.config, c.op));
            EXPECT_EQ(checked, plain);
            // Equal engine states show more than equal terms: both ways used up the same random
            // numbers. For limits that need repair, the plain way makes no draw, so the checked
            // way must not make one either.
            EXPECT_TRUE(sharedEngine() == afterPlain);
        }
    }
}

// Converting to a value result set and back must lose neither the operation nor the order of the
// values. An empty set turns into the invalid result, so stored data without content is recognised
// by values.isValid().
TEST(GraphBasedGeneratorComponentTests, ExerciseResultRecord)
{
    const ExerciseResult sum(values(3, 4, 7), Add);
    const auto set = sum.toValueResultSet();
    EXPECT_EQ(ExerciseResult::fromValueResultSet(set), sum);
    const ExerciseResult quotient(values(12, 3, 4), Div);
    EXPECT_EQ(ExerciseResult::fromValueResultSet(quotient.toValueResultSet()), quotient);
    // Equality needs the same operation, the same values and the same number of values; these
    // three lines break one condition each.
    EXPECT_NE(sum, ExerciseResult(values(3, 4, 7), Sub));
    EXPECT_NE(sum, ExerciseResult(values(3, 4, 8), Add));
    EXPECT_NE(sum, ExerciseResult({VariantValue::fromInt(3)}, Add));
    EXPECT_EQ(ExerciseResult::fromValueResultSet({}), ExerciseResult::invalid());
    EXPECT_FALSE(ExerciseResult::invalid().values.isValid());
}

} // namespace
} // namespace JXV::generator::test

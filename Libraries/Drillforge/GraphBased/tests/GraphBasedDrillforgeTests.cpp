/*
 * Runs the term generator as a whole: what its constructor does to the limits, how it repairs
 * contradictory limits, and which terms it then draws or accepts. The constructor adjusts the
 * limits, ensureConfigurationValid makes repair calls until one finds nothing to change or
 * kRepairCalls is reached, and execute draws a term or gives an empty list. Tables of cases pair a
 * setup function with the expected outcome, and their rows start from default limits, whose node
 * minima are 1. Division is tested against a graph that internally multiplies.
 */
#include "GraphTestSupport.h"

#include <Drillforge/GraphBased/GraphBasedDrillforge.h>

#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <map>

namespace JXV::generator::test {
namespace {

using exercise::ArithmeticOperation;
using exercise::DecadicOverrunLevel;
using exercise::DecadicOverrunStatus;
using exercise::VariantValue;
using exercise::VariantValueList;
using Formulas = std::array<std::string, 3>;
using Minima = std::map<int, int>;


// Expects a term of three values, so tests that may get an empty result have to sort it out first.
std::array<int, 3> ints(const VariantValueList& term)
{
    return {term.at(0).toInt(), term.at(1).toInt(), term.at(2).toInt()};
}

TEST(GraphBasedDrillforgeTests, DivisionTermsNeverDivideByZero)
{
    SeededEngine seed(1);
    LimitConfig limits = limitsOver(0, 100);
    // Zero values set all three minima to 0; the constructor must still raise the divisor, index
    // 1, to 1.
    limits.setZeroValuesValid(true);
    GraphBasedDrillforge graph(Div, limits);
    EXPECT_EQ(graph.generatorOperation(), Mul);
    EXPECT_EQ(graph.limitConfig().minimumValueOfNode(1), 1);
    int terms = 0;
    for (int i = 0; i < 300; ++i) {
        const VariantValueList term = graph.execute();
        // An empty list means that no valid term was found. Such rounds are skipped here and
        // limited by the final count, which wants more than 250 of the 300.
        if (term.empty())
            continue;
        ++terms;
        const auto [dividend, divisor, quotient] = ints(term);
        ASSERT_GE(divisor, 1);
        ASSERT_EQ(dividend, std::int64_t(divisor) * quotient);
    }
    EXPECT_GT(terms, 250);
}

TEST(GraphBasedDrillforgeTests, DivisionHandsTheLimitsBackInCallerOrder)
{
    LimitConfig limits = limitsOver(1, 1000);
    limits.limitingFormulas = {"xx0", "", "x"};
    // Only the divisor minimum may differ on the way back: 0 turns into 1, while 30 and 2 return
    // to the dividend and the quotient.
    limits.minimumValuesOfNodes = {{0, 30}, {1, 0}, {2, 2}};
    const GraphBasedDrillforge graph(Div, limits);
    const LimitConfig back = graph.limitConfig();
    EXPECT_EQ(back.limitingFormulas, limits.limitingFormulas);
    EXPECT_EQ(back.minimumValuesOfNodes, Minima({{0, 30}, {1, 1}, {2, 2}}));
    // The graph itself draws quotient x divisor = dividend.
    EXPECT_EQ(graph.nodes()[0]->formulaText(), "x");
    EXPECT_EQ(graph.nodes()[2]->formulaText(), "xx0");
}

TEST(GraphBasedDrillforgeTests, ZeroProductsShowOneFactorOtherThanZero)
{
    SeededEngine seed(2);
    LimitConfig limits = limitsOver(0, 5);
    limits.setZeroValuesValid(true);
    GraphBasedDrillforge graph(Mul, limits);
    std::set<std::string> shapes;
    for (int i = 0; i < 600; ++i) {
        const VariantValueList term = graph.execute();
        ASSERT_FALSE(term.empty());
        const auto [a, b, c] = ints(term);
        if (c != 0)
            continue;
        ASSERT_FALSE(a == 0 && b == 0);
        ASSERT_LE(std::max(a, b), 5);
        shapes.insert(a == 0 ? "0 x n" : "n x 0");
    }
    EXPECT_EQ(shapes, std::set<std::string>({"0 x n", "n x 0"}));

    // A first factor fixed to 0 keeps its place; both fixed to 0 keep 0 x 0.
    limits.limitingFormulas = {"0", "", ""};
    GraphBasedDrillforge firstZero(Mul, limits);
    for (int i = 0; i < 50; ++i) {
        const auto [a, b, c] = ints(firstZero.execute());
        ASSERT_EQ(a, 0);
        ASSERT_EQ(c, 0);
        ASSERT_GE(b, 1);
    }
    limits.limitingFormulas = {"0", "0", ""};
    GraphBasedDrillforge bothZero(Mul, limits);
    EXPECT_EQ(ints(bothZero.execute()), (std::array<int, 3>{0, 0, 0}));
}

TEST(GraphBasedDrillforgeTests, ConstructionAdjustsTheLimits)
{
    struct Case
    {
        const char* name;
        ArithmeticOperation op;
        std::function<void(LimitConfig&)> setup;
        std::function<void(const LimitConfig&)> expect;
    };
    // The rows show where a level stops counting: a maximum of 11 drops the ten level and 12 keeps
    // it, and 1100 drops the thousand level. Required carries lift the operand minima to 10 or 100
    // but leave a larger one such as 400 alone, and with the formulas 5 and 7 the minima stay at
    // 1.
    const std::vector<Case> cases = {
        {"no ten level up to 11", Add,
         [](LimitConfig& l) { l.minMaxRange = {1, 11}, l.tenOverrunState = With; },
         [](const LimitConfig& l) { EXPECT_EQ(l.tenOverrunState, Random); }},
        {"ten level from 12", Add,
         [](LimitConfig& l) { l.minMaxRange = {1, 12}, l.tenOverrunState = With, l.hundredOverrunState = Without; },
         [](const LimitConfig& l) {
             EXPECT_EQ(l.tenOverrunState, With);
             EXPECT_EQ(l.hundredOverrunState, Random);
         }},
        {"thousand level from 1101", Sub,
         [](LimitConfig& l) { l.minMaxRange = {1, 1100}, l.thousandOverrunState = Without, l.hundredOverrunState = Without; },
         [](const LimitConfig& l) {
             EXPECT_EQ(l.thousandOverrunState, Random);
             EXPECT_EQ(l.hundredOverrunState, Without);
         }},
        {"hundred carry raises the operands", Add,
         [](LimitConfig& l) { l.minMaxRange = {1, 200}, l.hundredOverrunState = With; },
         [](const LimitConfig& l) { EXPECT_EQ(l.minimumValuesOfNodes, Minima({{0, 10}, {1, 10}, {2, 1}})); }},
        {"thousand carry raises the operands to 100", Sub,
         [](LimitConfig& l) { l.minMaxRange = {1, 5000}, l.thousandOverrunState = With, l.setMinimumValueOfNode(1, 400); },
         [](const LimitConfig& l) { EXPECT_EQ(l.minimumValuesOfNodes, Minima({{0, 100}, {1, 400}, {2, 1}})); }},
        {"short operand formula keeps the minima", Add,
         [](LimitConfig& l) { l.minMaxRange = {1, 500}, l.hundredOverrunState = With, l.limitingFormulas = {"5", "7", ""}; },
         [](const LimitConfig& l) { EXPECT_EQ(l.minimumValuesOfNodes, Minima({{0, 1}, {1, 1}, {2, 1}})); }},
        {"products know no overrun", Mul,
         [](LimitConfig& l) { l.tenOverrunState = With, l.hundredOverrunState = Without, l.thousandOverrunState = With; },
         [](const LimitConfig& l) {
             EXPECT_EQ(l.tenOverrunState, Random);
             EXPECT_EQ(l.hundredOverrunState, Random);
             EXPECT_EQ(l.thousandOverrunState, Random);
             EXPECT_EQ(l.minMaxRange.min, 1);
         }},
        {"zero values open the product range at 0", Mul,
         [](LimitConfig& l) { l.minMaxRange = {5, 50}, l.setZeroValuesValid(true); },
         [](const LimitConfig& l) { EXPECT_EQ(l.minMaxRange.min, 0); }},
        {"negative divisor minimum becomes 1", Div,
         [](LimitConfig& l) { l.setMinimumValueOfNode(1, -8); },
         [](const LimitConfig& l) { EXPECT_EQ(l.minimumValueOfNode(1), 1); }},
    };
    for (const auto& [name, op, setup, expect] : cases) {
        SCOPED_TRACE(name);
        LimitConfig limits;
        setup(limits);
        // The check sees the constructor's work alone, as no repair is run. The temporary graph
        // lives until expect returns.
        expect(GraphBasedDrillforge(op, limits).limitConfig());
    }
}

// Each row runs exactly one repair call, which must report a change by returning true. What is
// expected is the state after that first step, even where further calls might change more.
TEST(GraphBasedDrillforgeTests, FirstRepairCall)
{
    struct Case
    {
        const char* name;
        ArithmeticOperation op;
        std::function<void(LimitConfig&)> setup;
        std::function<void(const LimitConfig&)> expect;
    };
    const auto formulas = [](Formulas f) {
        return [f](const LimitConfig& l) { EXPECT_EQ(l.limitingFormulas, f); };
    };
    // Some reasons in numbers: 2xx starts at 200 beside a maximum of 100, 9x times 9x is at least
    // 90 * 90 = 8100, and a factor ending in 0 gives a product ending in 0 and not in 3. Not every
    // formula in a clash has to go: of 1x, 2x and xx only the last is dropped, and of the two 9x
    // factors only the first.
    const std::vector<Case> cases = {
        {"divisor fixed to 0", Div, [](LimitConfig& l) { l.limitingFormulas = {"", "0", ""}; }, formulas({"", "", ""})},
        {"three formulas", Add, [](LimitConfig& l) { l.limitingFormulas = {"1x", "2x", "xx"}; },
         formulas({"1x", "2x", ""})},
        {"formula without a value in the range", Add,
         [](LimitConfig& l) { l.minMaxRange = {1, 100}, l.limitingFormulas = {"2xx", "", ""}; }, formulas({"", "", ""})},
        {"small products", Mul,
         [](LimitConfig& l) { l.minMaxRange = {2, 9}, l.minimumValuesOfNodes = {{0, 3}, {1, 4}, {2, 1}}; },
         [](const LimitConfig& l) {
             // 3 * 4 = 12 cannot fit a maximum of 9, so both factor minima drop to 1 and the range
             // opens from 2 to 1.
             EXPECT_EQ(l.minimumValuesOfNodes, Minima({{0, 1}, {1, 1}, {2, 1}}));
             EXPECT_EQ(l.minMaxRange.min, 1);
         }},
        {"factors too large for the product", Mul,
         [](LimitConfig& l) { l.minMaxRange = {1, 100}, l.limitingFormulas = {"9x", "9x", ""}; },
         formulas({"", "9x", ""})},
        {"factor ending in 0 for a product ending in 3", Mul,
         [](LimitConfig& l) { l.minMaxRange = {1, 100}, l.limitingFormulas = {"x0", "", "x3"}; },
         formulas({"", "", "x3"})},
        {"required carry beside a formula ending in 0", Add,
         [](LimitConfig& l) { l.minMaxRange = {1, 100}, l.tenOverrunState = With, l.limitingFormulas = {"", "", "x0"}; },
         [](const LimitConfig& l) { EXPECT_EQ(l.tenOverrunState, Random); }},
        {"required borrow, minuend x0", Sub,
         [](LimitConfig& l) { l.minMaxRange = {1, 100}, l.tenOverrunState = With, l.limitingFormulas = {"X0", "", ""}; },
         [](const LimitConfig& l) {
             // A minuend digit of 0 does not count as a borrow, as with 20 - 5, so X0 and the
             // required borrow exclude each other. The borrow is given up and the formula stays;
             // in the next row, with X9, the formula goes instead.
             EXPECT_EQ(l.tenOverrunState, Random);
             EXPECT_EQ(l.limitingFormulas[0], "X0");
         }},
        {"required borrow, minuend x9", Sub,
         [](LimitConfig& l) { l.minMaxRange = {1, 100}, l.tenOverrunState = With, l.limitingFormulas = {"X9", "", ""}; },
         formulas({"", "", ""})},
        {"hundred carry with one-digit operands", Add,
         [](LimitConfig& l) { l.minMaxRange = {1, 500}, l.hundredOverrunState = With, l.limitingFormulas = {"5", "7", ""}; },
         formulas({"", "", ""})},
        {"no ten carry, hundred carry, three digits in all", Add,
         [](LimitConfig& l) {
             // The 5 has no tens digit and the units may not carry, so nothing can be added at the
             // tens to reach the hundred. Dropping the 5 is enough; x7 may stay.
             l.minMaxRange = {1, 1000}, l.tenOverrunState = Without, l.hundredOverrunState = With;
             l.limitingFormulas = {"5", "x7", ""};
         },
         formulas({"", "x7", ""})},
        {"no hundred carry, thousand carry, short operand", Add,
         [](LimitConfig& l) {
             l.minMaxRange = {1, 10000}, l.hundredOverrunState = Without, l.thousandOverrunState = With;
             l.limitingFormulas = {"xx", "", ""};
         },
         formulas({"", "", ""})},
        {"no ten borrow, hundred borrow, one-digit subtrahend", Sub,
         [](LimitConfig& l) {
             // Subtracting 7 touches the tens only through a borrow at the units, which is
             // forbidden here.
             l.minMaxRange = {1, 1000}, l.tenOverrunState = Without, l.hundredOverrunState = With;
             l.limitingFormulas = {"", "7", ""};
         },
         formulas({"", "", ""})},
        {"hundred borrow, no thousand borrow, subtrahend 9xx", Sub,
         [](LimitConfig& l) {
             // The borrow at the tens takes 1 from the hundreds, leaving at most 9 - 1 = 8 there.
             // That is less than the 9 of the subtrahend, so a thousand borrow would follow.
             l.minMaxRange = {1, 10000}, l.hundredOverrunState = With, l.thousandOverrunState = Without;
             l.limitingFormulas = {"", "9xx", ""};
         },
         formulas({"", "", ""})},
        {"no hundred borrow, thousand borrow, two-digit subtrahend", Sub,
         [](LimitConfig& l) {
             l.minMaxRange = {1, 10000}, l.hundredOverrunState = Without, l.thousandOverrunState = With;
             l.limitingFormulas = {"", "xx", ""};
         },
         formulas({"", "", ""})},
        {"ten borrow, no hundred borrow, subtrahend 9x", Sub,
         [](LimitConfig& l) {
             // As with 9xx, one level lower: the tens keep at most 8 after lending to the units
             // and cannot cover a 9.
             l.minMaxRange = {1, 1000}, l.tenOverrunState = With, l.hundredOverrunState = Without;
             l.limitingFormulas = {"", "9x", ""};
         },
         formulas({"", "", ""})},
        {"ten borrow from a one-digit minuend", Sub,
         [](LimitConfig& l) { l.minMaxRange = {1, 1000}, l.tenOverrunState = With, l.limitingFormulas = {"x", "", ""}; },
         formulas({"", "", ""})},
        {"sum out of reach of its operands", Add,
         [](LimitConfig& l) {
             // The operands make at least 50 + 50 = 100, but 9x ends at 99.
             l.minMaxRange = {1, 100}, l.minimumValuesOfNodes = {{0, 50}, {1, 50}, {2, 1}};
             l.limitingFormulas = {"", "", "9x"};
         },
         formulas({"", "", ""})},
        {"minuend below its parts", Sub,
         [](LimitConfig& l) {
             // Subtrahend and result need a minuend of at least 15 + 15 = 30, while 1x ends at 19.
             l.minMaxRange = {1, 100}, l.minimumValuesOfNodes = {{0, 1}, {1, 15}, {2, 15}};
             l.limitingFormulas = {"1x", "", ""};
         },
         formulas({"", "", ""})},
    };
    for (const auto& [name, op, setup, expect] : cases) {
        SCOPED_TRACE(name);
        LimitConfig limits;
        setup(limits);
        GraphBasedDrillforge graph(op, limits);
        EXPECT_TRUE(graph.fixConfigurationIfNeeded());
        expect(graph.limitConfig());
    }
}

TEST(GraphBasedDrillforgeTests, RepairRunsToTheEnd)
{
    {
        // Nothing to repair: true, and the limits stay as the constructor left them.
        LimitConfig limits = limitsOver(1, 100);
        limits.tenOverrunState = With;
        GraphBasedDrillforge graph(Add, limits);
        EXPECT_TRUE(graph.ensureConfigurationValid());
        EXPECT_EQ(graph.repairCallsMade(), 1);
        EXPECT_EQ(graph.limitConfig(), limits);
    }
    {
        LimitConfig limits = limitsOver(1, 9);
        limits.minimumValuesOfNodes = {{0, 3}, {1, 4}, {2, 1}};
        GraphBasedDrillforge graph(Mul, limits);
        // False means that the limits were changed, not that they are useless: both minima are
        // repaired to 1, and the run ends before kRepairCalls.
        EXPECT_FALSE(graph.ensureConfigurationValid());
        EXPECT_EQ(graph.limitConfig().minimumValueOfNode(0), 1);
        EXPECT_EQ(graph.limitConfig().minimumValueOfNode(1), 1);
        EXPECT_LT(graph.repairCallsMade(), GraphBasedDrillforge::kRepairCalls);
    }
    {
        LimitConfig limits = limitsOver(1, 500);
        limits.hundredOverrunState = With;
        limits.limitingFormulas = {"5", "7", ""};
        GraphBasedDrillforge graph(Add, limits);
        EXPECT_FALSE(graph.ensureConfigurationValid());
        EXPECT_EQ(graph.limitConfig().limitingFormulas, (Formulas{"", "", ""}));
    }
    {
        // A contradiction in the minima stays: every one of the 100 calls reports a change.
        LimitConfig limits = limitsOver(1, 100);
        // 60 + 60 = 120 is beyond the maximum of 100. The run must stop at the call limit instead
        // of looping forever, and execute then has to give up with an empty list.
        limits.minimumValuesOfNodes = {{0, 60}, {1, 60}, {2, 1}};
        GraphBasedDrillforge graph(Add, limits);
        EXPECT_FALSE(graph.ensureConfigurationValid());
        EXPECT_EQ(graph.repairCallsMade(), GraphBasedDrillforge::kRepairCalls);
        EXPECT_TRUE(graph.execute().empty());
    }
}

TEST(GraphBasedDrillforgeTests, DroppedFormulaIsClearedNotRedrawn)
{
    // The number widens "00" to a randomly drawn wildcard pattern; the repair keeps no such pattern.
    for (std::uint32_t s = 1; s <= 20; ++s) {
        // Several seeds are tried because a redrawn pattern would differ from seed to seed, and a
        // single one could miss it.
        SeededEngine seed(s);
        LimitConfig limits = limitsOver(1, 100);
        limits.limitingFormulas = {"00", "", ""};
        GraphBasedDrillforge graph(Add, limits);
        graph.ensureConfigurationValid();
        ASSERT_EQ(graph.limitConfig().limitingFormulas, (Formulas{"", "", ""})) << s;
    }
}

TEST(GraphBasedDrillforgeTests, OtherOperationsYieldNothing)
{
    for (const auto op : {ArithmeticOperation::AdditionAndSubtraction, ArithmeticOperation::Wildcard,
                          ArithmeticOperation::AddSubMulDiv, static_cast<ArithmeticOperation>(-3)}) {
        LimitConfig limits = limitsOver(1, 100);
        // The minima add up to 120 and would need a repair in an addition. Here the limits must
        // come back untouched, so ensureConfigurationValid returns true although no term can be
        // drawn.
        limits.minimumValuesOfNodes = {{0, 60}, {1, 60}};
        GraphBasedDrillforge graph(op, limits);
        EXPECT_FALSE(graph.isUsable());
        EXPECT_TRUE(graph.ensureConfigurationValid());
        EXPECT_EQ(graph.limitConfig(), limits);
        EXPECT_TRUE(graph.execute().empty());
        EXPECT_TRUE(graph.nodes().empty());
    }
}

TEST(GraphBasedDrillforgeTests, ValidityOfTerms)
{
    struct Case
    {
        const char* name;
        ArithmeticOperation op;
        VariantValueList term;
        std::function<void(LimitConfig&)> setup;
        bool valid;
    };
    const auto none = [](LimitConfig&) {};
    const auto range = [](int min, int max) { return [=](LimitConfig& l) { l.minMaxRange = {min, max}; }; };
    // The overflow rows hold what wrapping 32-bit arithmetic would give: 65536 * 65536 becomes 0
    // and 2147483647 + 1 the smallest int, so a check made in int could take them for right. One
    // value reaching the range minimum is enough: 3 + 7 = 10 passes for a minimum of 10, 3 + 4 = 7
    // does not. Division drops the remainder, so 13 / 4 = 3 holds.
    const std::vector<Case> cases = {
        {"sum", Add, values(3, 4, 7), none, true},
        {"wrong sum", Add, values(3, 4, 8), none, false},
        {"two values", Add, {VariantValue::fromInt(3), VariantValue::fromInt(4)}, none, false},
        {"all below min, above node minima", Add, values(3, 4, 7), range(10, 100), false},
        {"one value reaching min", Add, values(3, 7, 10), range(10, 100), true},
        {"below a node minimum", Sub, values(9, 4, 5), [](LimitConfig& l) { l.setMinimumValueOfNode(1, 5); }, false},
        {"above max", Mul, values(11, 11, 121), range(1, 100), false},
        {"product beyond int", Mul, values(65536, 65536, 0), range(0, 2147483647), false},
        {"sum beyond int", Add, values(2147483647, 1, -2147483647 - 1),
         [](LimitConfig& l) { l.minMaxRange = {-2147483647 - 1, 2147483647}, l.minimumValuesOfNodes.clear(); }, false},
        {"division truncates", Div, values(13, 4, 3), none, true},
        {"division by 0", Div, values(0, 0, 0), [](LimitConfig& l) { l.setZeroValuesValid(true); }, false},
        {"required carry met", Add, values(17, 5, 22), [](LimitConfig& l) { l.tenOverrunState = With; }, true},
        {"required carry missed", Add, values(12, 5, 17), [](LimitConfig& l) { l.tenOverrunState = With; }, false},
        {"forbidden carry kept, margin met", Add, values(12, 5, 17),
         [](LimitConfig& l) { l.tenOverrunState = Without, l.minMarginToOverrun = {{DecadicOverrunLevel::Ten, 3}}; }, true},
        {"forbidden carry kept, margin missed", Add, values(13, 5, 18),
         [](LimitConfig& l) { l.tenOverrunState = Without, l.minMarginToOverrun = {{DecadicOverrunLevel::Ten, 3}}; }, false},
        {"margin ignored without a digit", Add, values(13, 5, 18),
         [](LimitConfig& l) { l.hundredOverrunState = Without, l.minMarginToOverrun = {{DecadicOverrunLevel::Hundred, 9}}; },
         true},
        {"required borrow met", Sub, values(32, 5, 27), [](LimitConfig& l) { l.tenOverrunState = With; }, true},
        {"formula met", Add, values(25, 4, 29), [](LimitConfig& l) { l.limitingFormulas = {"x5", "", ""}; }, true},
        {"formula missed", Add, values(26, 4, 30), [](LimitConfig& l) { l.limitingFormulas = {"x5", "", ""}; }, false},
        {"no relation for other operations", ArithmeticOperation::Wildcard, values(1, 1, 1), none, true},
    };
    // The margin counts on top of the digits: with a margin of 3, 12 + 5 gives 2 + 5 + 3 = 10,
    // still no carry, while 13 + 5 gives 11, which breaks the ban. At the tens the 5 has no digit,
    // so even a margin of 9 changes nothing.
    for (const auto& [name, op, term, setup, valid] : cases) {
        SCOPED_TRACE(name);
        LimitConfig limits;
        setup(limits);
        EXPECT_EQ(GraphBasedDrillforge::isValidResult(term, op, limits), valid);
    }
}

TEST(GraphBasedDrillforgeTests, FullRangesAfterAHundredFailures)
{
    LimitConfig limits = limitsOver(1, 100);
    // A result of at least 150 cannot occur under a maximum of 100, so every attempt of execute
    // fails and the graph switches to whole ranges.
    limits.setMinimumValueOfNode(2, 150);
    GraphBasedDrillforge graph(Add, limits);
    // The stored value is a float widened to double, which differs from the double 0.9, so the
    // expected value has to be widened the same way.
    EXPECT_EQ(graph.nodes()[0]->valueRangeToUse().maxPercentage, double(0.9f));
    EXPECT_TRUE(graph.execute().empty());
    const auto relaxed = graph.nodes();
    EXPECT_EQ(relaxed[0]->valueRangeToUse().maxPercentage, 1.0);
    // Later calls keep the whole ranges; a repair change narrows them again.
    graph.execute();
    EXPECT_EQ(graph.nodes()[0]->valueRangeToUse().maxPercentage, 1.0);
    // False again stands for a change, and a change puts the narrowed ranges back.
    EXPECT_FALSE(graph.ensureConfigurationValid());
    EXPECT_EQ(graph.nodes()[0]->valueRangeToUse().maxPercentage, double(0.9f));
}

TEST(GraphBasedDrillforgeTests, MostLimitedNodeComesFirst)
{
    LimitConfig limits = limitsOver(1, 1000);
    limits.limitingFormulas = {"xx", "", "1x5"};
    GraphBasedDrillforge graph(Add, limits);
    const auto nodes = graph.nodes();
    // "1x5" admits 10 values, "xx" 90: the fewest possible values first.
    EXPECT_EQ(GraphBasedDrillforge::nodeWithMostLimitedValue(nodes), nodes[2]);
    // A node with a value goes behind the unset ones, so xx with its 90 values is next, ahead of
    // the node without a formula.
    nodes[2]->setValue(105);
    EXPECT_EQ(GraphBasedDrillforge::nodeWithMostLimitedValue(nodes), nodes[0]);
    // Equal counts: more fixed characters, then the lower index; set nodes come last.
    LimitConfig equal = limitsOver(1, 1000);
    // Zero has to be valid for the tie: x then has the 10 values 0 to 9, the same count as 10 to
    // 19 for 1x. With a minimum of 1 it would have 9 and win by count.
    equal.setZeroValuesValid(true);
    equal.limitingFormulas = {"x", "", "1x"};
    GraphBasedDrillforge tie(Add, equal);
    EXPECT_EQ(GraphBasedDrillforge::nodeWithMostLimitedValue(tie.nodes()), tie.nodes()[2]);
    for (const auto& node : tie.nodes())
        node->setValue(1);
    // With every node set there is still an answer, and the same order decides among them; an
    // empty list gives null.
    EXPECT_EQ(GraphBasedDrillforge::nodeWithMostLimitedValue(tie.nodes()), tie.nodes()[2]);
    EXPECT_EQ(GraphBasedDrillforge::nodeWithMostLimitedValue({}), nullptr);
}

} // namespace
} // namespace JXV::generator::test

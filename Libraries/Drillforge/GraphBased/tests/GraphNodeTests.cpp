/*
 * Tests the nodes from which terms are drawn, mostly as a chain of three: nodes 0 and 1 are the
 * operands and node 2 is the result, linked in that order by initialize. Setting a value on one
 * node narrows what its partners may draw, so a test fixes the partners first and then draws from
 * the node in question. A node combines its limits, its share of the range, digit rules for
 * carries and borrows, and formulas. Draws have a fixed budget, after which a value that breaks
 * the rules may be returned. Seeding the shared engine makes the sampled sets repeatable.
 */
#include "GraphTestSupport.h"

#include <Drillforge/GraphBased/GraphGeneratorNodeAddition.h>
#include <Drillforge/GraphBased/GraphGeneratorNodeMultiplication.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>

namespace JXV::generator::test {
namespace {

using exercise::ArithmeticOperation;
using exercise::DecadicOverrunLevel;
using exercise::DecadicOverrunStatus;
using GraphBasedGeneratorDataStructures::IRandomValueLimitation;
using GraphBasedGeneratorDataStructures::RandomValueLimitationList;
using Range = std::pair<int, int>;


// Rejects everything and counts how often it was asked.
struct CountingRejection : IRandomValueLimitation
{
    // Mutable because the interface asks through a const method.
    mutable int asked = 0;
    bool valuesPassesLimitation(int) const override { return ++asked, false; }
};

// Division, mixed operations, the wildcard and numbers outside the enumeration give a null pointer
// and no exception, so callers have to check the result before using it.
TEST(GraphNodeTests, FactoryMakesNodesForThreeOperationsOnly)
{
    EXPECT_NE(IGraphGeneratorNode::createInstance(Add), nullptr);
    EXPECT_NE(IGraphGeneratorNode::createInstance(Sub), nullptr);
    EXPECT_NE(IGraphGeneratorNode::createInstance(Mul), nullptr);
    for (const auto op : {ArithmeticOperation::Division, ArithmeticOperation::AdditionAndSubtraction,
                          ArithmeticOperation::Wildcard, static_cast<ArithmeticOperation>(77)})
        EXPECT_EQ(IGraphGeneratorNode::createInstance(op), nullptr);

    const auto fresh = IGraphGeneratorNode::createInstance(Add);
    // A value of -1 stands for not set, and a new node may use its full range, from share 0.0 to
    // 1.0.
    EXPECT_EQ(fresh->value(), -1);
    EXPECT_EQ(fresh->valueRangeToUse().minPercentage, 0.0);
    EXPECT_EQ(fresh->valueRangeToUse().maxPercentage, 1.0);
    EXPECT_TRUE(fresh->formulaText().empty());
}

TEST(GraphNodeTests, ChainLinksAndIndices)
{
    Chain chain(Add, limitsOver(1, 100));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(chain[i].nodeIndex(), i);
        EXPECT_EQ(chain[i].allNodes(), chain.nodes);
    }
    EXPECT_EQ(chain[0].previousNode(), nullptr);
    EXPECT_EQ(chain[1].previousNode(), chain.nodes[0]);
    EXPECT_EQ(chain[1].nextNode(), chain.nodes[2]);
    EXPECT_EQ(chain[2].nextNode(), nullptr);

    // A null predecessor makes a node the start of a chain, and alone it is the whole chain. Digit
    // positions and levels without a setting answer Random, which puts no demand on a carry.
    const auto lone = IGraphGeneratorNode::createInstance(Sub);
    lone->initialize(nullptr, limitsOver(1, 100), 0);
    EXPECT_EQ(lone->nodeIndex(), 0);
    EXPECT_EQ(lone->allNodes(), std::vector<NodePtr>{lone});
    EXPECT_EQ(lone->overrunStateForDigitPos(3), DecadicOverrunStatus::Random);
    EXPECT_EQ(lone->overrunStateForLevel(static_cast<DecadicOverrunLevel>(50)), DecadicOverrunStatus::Random);

    // Nodes hand out shared pointers to themselves, so one must be owned by a shared_ptr before
    // initialize is called. An object on the stack has no such owner and the call throws.
    GraphGeneratorNodeAddition unowned;
    EXPECT_THROW(unowned.initialize(nullptr, LimitConfig(), 0), std::bad_weak_ptr);
}

TEST(GraphNodeTests, DrawBudgets)
{
    SeededEngine seed(7);
    RandomValueLimitationList list;
    const auto counting = std::make_shared<CountingRejection>();
    list.append(counting);

    Chain plain(Add, limitsOver(1, 100));
    // As the list rejects everything, the number of questions equals the number of draws. The last
    // draw is returned although it was rejected, so a caller that needs the limitation to hold
    // must check the value again.
    const int last = plain[0].randomValue(1, 100, list);
    EXPECT_EQ(counting->asked, IGraphGeneratorNode::kDrawBudgetWithoutFormula);
    EXPECT_GE(last, 1);
    EXPECT_LE(last, 100);

    // One candidate needs no draw and is returned although it fails.
    counting->asked = 0;
    EXPECT_EQ(plain[0].randomValue(42, 42, list), 42);
    EXPECT_EQ(counting->asked, 0);
    // Reversed bounds are drawn from in either order.
    const int reversed = plain[0].randomValue(9, 3, RandomValueLimitationList());
    EXPECT_GE(reversed, 3);
    EXPECT_LE(reversed, 9);

    LimitConfig withFormula = limitsOver(1, 100);
    // A formula brings its own, separate budget. The value returned at its end still matches x5,
    // although the list has rejected it.
    withFormula.limitingFormulas = {"x5", "", ""};
    Chain formula(Add, withFormula);
    counting->asked = 0;
    const int drawn = formula[0].randomValue(1, 100, list);
    EXPECT_EQ(counting->asked, IGraphGeneratorNode::kDrawBudgetWithFormula);
    EXPECT_EQ(drawn % 10, 5);
}

// With 3 and 4 set, the third value follows from the other two, so computeValue does not draw it
// and returns -1. Working it out is left to the caller. Chains shorter than three nodes get the
// same answer.
TEST(GraphNodeTests, ComputeLeavesTheLastMissingValueAndShortChains)
{
    Chain chain(Add, limitsOver(1, 100));
    chain[0].setValue(3);
    chain[1].setValue(4);
    EXPECT_EQ(chain[2].computeValue(), -1);
    EXPECT_TRUE(chain[2].isLastNodeWithMissingValue());
    EXPECT_FALSE(chain[0].isLastNodeWithMissingValue());

    NodePtr first = IGraphGeneratorNode::createInstance(Add);
    NodePtr second = IGraphGeneratorNode::createInstance(Add);
    first->initialize(nullptr, limitsOver(1, 100), 0);
    second->initialize(first, limitsOver(1, 100), 1);
    EXPECT_EQ(first->computeValue(), -1);
    EXPECT_EQ(second->computeValue(), -1);
}

TEST(GraphNodeTests, BoundsOfUnsetAndSetNodes)
{
    LimitConfig limits = limitsOver(1, 100);
    // The node's own minimum moves the smallest available value to 40 but not the count:
    // numPossibleValues still gives 100 for the range 1 to 100, not 61.
    limits.setMinimumValueOfNode(2, 40);
    Chain add(Add, limits);
    EXPECT_EQ(add[0].numPossibleValues(), 100);
    EXPECT_EQ(add[2].numPossibleValues(), 100);
    EXPECT_EQ(add[2].smallestAvailableValue(), 40);
    EXPECT_EQ(add[2].largestAvailableValue(), 100);

    // A set product reports its value, without the raise the product's minimum gets otherwise.
    Chain mul(Mul, limitsOver(1, 100));
    EXPECT_EQ(mul[2].minimum(), 20);
    mul[2].setValue(3);
    EXPECT_EQ(mul[2].minimum(), 3);
    EXPECT_EQ(mul[2].maximum(), 3);
    // Setting the node pins minimum() and maximum() to 3, whereas smallestAvailableValue() still
    // tells the lower end of the configured range.
    EXPECT_EQ(mul[2].smallestAvailableValue(), 1);

    LimitConfig formulas = limitsOver(1, 1000);
    // 2x matches 20 to 29, ten values. 9xxx starts at 9000, beyond the maximum of 1000, and the
    // missing match is reported as -1, so the result must be tested before it is used as a bound.
    formulas.limitingFormulas = {"2x", "9xxx", ""};
    Chain withFormula(Add, formulas);
    EXPECT_EQ(withFormula[0].smallestAvailableValue(), 20);
    EXPECT_EQ(withFormula[0].largestAvailableValue(), 29);
    EXPECT_EQ(withFormula[0].numPossibleValues(), 10);
    EXPECT_EQ(withFormula[1].smallestAvailableValue(), -1);
    // The question covers the whole chain: node 2 has no formula itself but sees those of its
    // partners.
    EXPECT_TRUE(withFormula[2].anyNodeHasFormula());
    EXPECT_FALSE(add[0].anyNodeHasFormula());
    EXPECT_FALSE(withFormula[0].isFirstNodeBeingProcessedWithoutLimits());
    EXPECT_TRUE(withFormula[2].isFirstNodeBeingProcessedWithoutLimits());
}

// The share narrows the first node drawn so that its partners keep room. For a factor it comes
// from the square root of the maximum: 10 of 100 is 0.1, and for 99 the root 9.95 is cut to 9,
// giving 9/99. Relaxed chains use a wider share, and later nodes keep the full range.
TEST(GraphNodeTests, ShareOfTheRangeToDrawFrom)
{
    struct Case
    {
        const char* name;
        ArithmeticOperation op;
        LimitConfig limits;
        int node;
        bool relaxed;
        double lower;
        double upper;
    };
    // The comparison is exact, so the expected values must have the precision of the code under
    // test. The float 0.9f widened to double is slightly below 0.9, and a plain 0.9 here would
    // fail.
    const std::vector<Case> cases = {
        {"addition first operand", Add, limitsOver(1, 100), 0, false, 0.0, double(0.9f)},
        {"addition relaxed", Add, limitsOver(1, 100), 0, true, 0.0, 1.0},
        {"addition later nodes", Add, limitsOver(1, 100), 1, false, 0.0, 1.0},
        {"subtraction minuend", Sub, limitsOver(1, 100), 0, false, 0.5, 1.0},
        {"subtraction minuend up to 10", Sub, limitsOver(1, 10), 0, false, double(0.45f), 1.0},
        {"subtraction relaxed", Sub, limitsOver(1, 10), 0, true, 0.0, 1.0},
        {"subtraction difference", Sub, limitsOver(1, 100), 2, false, 0.0, 1.0},
        {"multiplication root", Mul, limitsOver(1, 100), 0, false, 0.0, 0.1},
        {"multiplication relaxed", Mul, limitsOver(1, 100), 0, true, 0.0, 0.5},
        {"multiplication root truncated", Mul, limitsOver(1, 99), 0, false, 0.0, 9.0 / 99.0},
        {"multiplication small space", Mul, limitsOver(1, 6), 0, false, 0.0, 1.0},
        {"multiplication second factor", Mul, limitsOver(1, 100), 1, false, 0.0, 1.0},
    };
    for (const auto& [name, op, limits, node, relaxed, lower, upper] : cases) {
        SCOPED_TRACE(name);
        Chain chain(op, limits, relaxed);
        EXPECT_EQ(chain[node].valueRangeToUse().minPercentage, lower);
        EXPECT_EQ(chain[node].valueRangeToUse().maxPercentage, upper);
    }
    // No root is taken of a maximum of 0 or below.
    Chain factors(Mul, limitsOver(1, 100));
    for (const int largest : {0, -7, -2147483647}) {
        // A set node reports its value as its maximum, which brings the maximum to 0 and below
        // without building special limits.
        factors[0].setValue(largest);
        const auto share = factors[0].percentageValueRangeToUse(false);
        EXPECT_EQ(share.minPercentage, 0.0);
        EXPECT_EQ(share.maxPercentage, 1.0);
    }
    // The single-precision share keeps 8 of a span of 10.
    int lo = 0;
    int hi = 10;
    // Ten times 0.9f is about 8.9999998, and cutting off the fraction leaves 8. With a double 0.9
    // the product would round to 9 and the drawn ranges would shift.
    Chain(Add, limitsOver(1, 100))[0].valueRangeToUse().applyTo(lo, hi);
    EXPECT_EQ(hi, 8);
}

// The values one node draws with its partners fixed.
struct BoundsRow
{
    const char* name;
    ArithmeticOperation op;
    LimitConfig limits;
    bool relaxed;
    // Values by node index, set before the draws; nodes not listed stay unset.
    std::map<int, int> fixed;
    int node;
    Range range; // every draw lies in it, and both ends are drawn
};

// For the first addend, 1 is kept back for the second, leaving 1 to 99. Nine tenths of that span
// of 98 is 88.2, cut to 88, so the upper end is 89. A minuend starts at 2, since 2 - 1 = 1 is the
// smallest difference, and half of the span added to it gives 51. After a first addend of 30, the
// second can reach 70.
TEST(GraphNodeTests, DrawnValuesStayInTheirBounds)
{
    LimitConfig zeroTen = limitsOver(1, 10);
    zeroTen.setZeroValuesValid(true);
    LimitConfig twelve = limitsOver(1, 100);
    const std::vector<BoundsRow> rows = {
        {"addition first operand, lower nine tenths", Add, limitsOver(1, 100), false, {}, 0, {1, 89}},
        {"addition first operand relaxed", Add, limitsOver(1, 100), true, {}, 0, {1, 99}},
        {"addition second operand after the first", Add, limitsOver(1, 100), false, {{0, 30}}, 1, {1, 70}},
        {"subtraction minuend, upper half", Sub, limitsOver(1, 100), false, {}, 0, {51, 100}},
        {"subtraction minuend up to 10", Sub, zeroTen, false, {}, 0, {5, 10}},
        {"multiplication first factor", Mul, limitsOver(1, 100), false, {}, 0, {1, 10}},
        {"multiplication first factor relaxed", Mul, limitsOver(1, 100), true, {}, 0, {1, 50}},
        {"multiplication small space uncut", Mul, limitsOver(1, 6), false, {}, 0, {1, 6}},
    };
    SeededEngine seed(11);
    for (const BoundsRow& row : rows) {
        SCOPED_TRACE(row.name);
        Chain chain(row.op, row.limits, row.relaxed);
        for (const auto& [node, value] : row.fixed)
            chain[node].setValue(value);
        // Both ends must turn up, so the sample is large: with about a hundred candidates, 3000
        // draws miss a given one with negligible chance.
        const auto values = chain.draws(row.node, 3000);
        EXPECT_EQ(*std::min_element(values.begin(), values.end()), row.range.first);
        EXPECT_EQ(*std::max_element(values.begin(), values.end()), row.range.second);
    }
}

// The digits one node draws at a position with its partners fixed.
struct DigitRow
{
    const char* name;
    ArithmeticOperation op;
    std::map<int, DecadicOverrunStatus> states; // by digit position
    int margin;                                 // at every level
    std::map<int, int> fixed;
    int node;
    int pos;
    std::set<int> digits; // exactly the digits drawn at pos by values that have one there
};

// A digit sum of exactly 10 counts as no carry. Next to b = 7, the digit 3 is therefore in the row
// without a carry and 4 is the first with one. A margin of 2 lowers the limit from 10 to 8,
// leaving 0 and 1. Subtraction follows the same rule through difference plus subtrahend: for b =
// 36, a difference ending in 4 counts as no borrow, one ending in 5 as a borrow.
TEST(GraphNodeTests, DigitRulesWithPartnersFixed)
{
    const std::vector<DigitRow> rows = {
        {"addition: b 7, ones carry", Add, {{0, With}}, 0, {{1, 7}}, 0, 0, {4, 5, 6, 7, 8, 9}},
        {"addition: b 7, no ones carry", Add, {{0, Without}}, 0, {{1, 7}}, 0, 0, {0, 1, 2, 3}},
        {"addition: b 7, no ones carry, margin 2", Add, {{0, Without}}, 2, {{1, 7}}, 0, 0, {0, 1}},
        {"addition: b 5 has no tens, tens carry", Add, {{1, With}}, 0, {{1, 5}}, 0, 1, {9}},
        {"addition: a 7 set, b with ones carry", Add, {{0, With}}, 0, {{0, 7}}, 1, 0, {4, 5, 6, 7, 8, 9}},
        {"addition: sum alone, ones carry", Add, {{0, With}}, 0, {}, 2, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"addition: sum alone, ones and tens carry", Add, {{0, With}, {1, With}}, 0, {}, 2, 1, {2, 3, 4, 5, 6, 7, 8}},
        {"addition: sum with a 43, no ones carry", Add, {{0, Without}}, 0, {{0, 43}}, 2, 0, {3, 4, 5, 6, 7, 8, 9}},
        {"addition: sum with a 43, ones carry", Add, {{0, With}}, 0, {{0, 43}}, 2, 0, {1, 2}},
        {"addition: a for sum 345, ones carry", Add, {{0, With}}, 0, {{2, 345}}, 0, 0, {6, 7, 8, 9}},
        {"subtraction: b 7, ones borrow", Sub, {{0, With}}, 0, {{1, 7}}, 0, 0, {1, 2, 3, 4, 5, 6}},
        {"subtraction: b 7, no ones borrow", Sub, {{0, Without}}, 0, {{1, 7}}, 0, 0, {7, 8, 9}},
        {"subtraction: b 4 has no tens, tens borrow", Sub, {{1, With}}, 0, {{1, 4}}, 0, 1, {0}},
        {"subtraction: a 53, b with ones borrow", Sub, {{0, With}}, 0, {{0, 53}}, 1, 0, {4, 5, 6, 7, 8, 9}},
        {"subtraction: a 53, b without ones borrow, margin 1", Sub, {{0, Without}}, 1, {{0, 53}}, 1, 0, {0, 1, 2}},
        {"subtraction: a 72, difference with ones borrow", Sub, {{0, With}}, 0, {{0, 72}}, 2, 0, {3, 4, 5, 6, 7, 8, 9}},
        {"subtraction: b alone, tens borrow", Sub, {{1, With}}, 0, {}, 1, 1, {2, 3, 4, 5, 6, 7, 8, 9}},
        {"subtraction: b 36, difference with ones borrow", Sub, {{0, With}}, 0, {{1, 36}}, 2, 0, {5, 6, 7, 8, 9}},
        {"subtraction: b 36, difference without ones borrow", Sub, {{0, Without}}, 0, {{1, 36}}, 2, 0, {0, 1, 2, 3, 4}},
    };
    SeededEngine seed(5);
    for (const DigitRow& row : rows) {
        SCOPED_TRACE(row.name);
        LimitConfig limits = limitsOver(1, 1000);
        for (const auto& [pos, state] : row.states) {
            // State and margin are stored per level, so both are set for the level belonging to
            // this digit position.
            limits.setOverrunAtLevel(DataStructures::overrunLevelForDigitPos(pos), state);
            limits.minMarginToOverrun[DataStructures::overrunLevelForDigitPos(pos)] = row.margin;
        }
        Chain chain(row.op, limits);
        for (const auto& [node, value] : row.fixed)
            chain[node].setValue(value);
        std::set<int> seen;
        // A value such as 5 has no tens digit, so it says nothing about position 1 and is left out
        // instead of counting as 0.
        for (const int value : chain.draws(row.node, 2000))
            if (GraphBasedGeneratorDataStructures::hasDigitAtPos(value, row.pos))
                seen.insert(digitAt(value, row.pos));
        // Set equality works in both directions: a forbidden digit fails the row, and so does an
        // allowed digit that is not drawn.
        EXPECT_EQ(seen, row.digits);
    }
}

// No minuend is set yet, so the subtrahend has to keep its distance from the top of the range by
// itself: it may reach 900 but not more.
TEST(GraphNodeTests, SubtrahendAloneLeavesRoomForATensBorrow)
{
    LimitConfig limits = limitsOver(1, 1000);
    limits.hundredOverrunState = With;
    Chain chain(Sub, limits);
    const auto values = chain.draws(1, 2000);
    EXPECT_LE(*std::max_element(values.begin(), values.end()), 1000 - 100);
}

TEST(GraphNodeTests, EmptyDigitRangeDrawsItsWholeBudget)
{
    LimitConfig limits = limitsOver(1, 1000);
    // The first addend 30 ends in 0, and no ones digit added to 0 gets past 10, so the demanded
    // carry leaves the sum without a valid digit.
    limits.tenOverrunState = With;
    Chain chain(Add, limits);
    chain[0].setValue(30);
    LogCapture log;
    SeededEngine seed(3);
    const auto before = sharedEngine();
    const int sum = chain[2].computeValue();
    // At least the budget, not exactly: a single draw may take more than one output from the
    // engine.
    EXPECT_GE(outputsBetween(before, sharedEngine(), 100000), IGraphGeneratorNode::kDrawBudgetWithoutFormula);
    // Even without a solution the sum stays above the first addend, at 31 or more.
    EXPECT_GE(sum, 31);
    EXPECT_THAT(log.texts(LogStream::Level::Debug),
                testing::Contains(testing::HasSubstr("MinValue is larger than MaxValue, thus not solvable")));
}

TEST(GraphNodeTests, MultiplicationDivisorsAndMultiples)
{
    SeededEngine seed(9);
    {
        Chain chain(Mul, limitsOver(1, 100));
        // Candidates go up to half the product, so 12 itself is not offered as a divisor.
        chain[2].setValue(12);
        EXPECT_EQ(asSet(chain.draws(0)), std::set<int>({1, 2, 3, 4, 6}));
    }
    {
        // No divisor of 7 in [2, 3]: a plain draw of the bounds.
        LimitConfig limits = limitsOver(1, 100);
        limits.setMinimumValueOfNode(0, 2);
        Chain chain(Mul, limits);
        // Half of 7 is 3, and neither 2 nor 3 divides it. The fallback can return 5, which fits no
        // whole second factor, so a drawn factor does not prove that the term can be completed.
        chain[2].setValue(7);
        EXPECT_EQ(asSet(chain.draws(0)), std::set<int>({2, 3, 4, 5, 6, 7}));
    }
    {
        LimitConfig limits = limitsOver(1, 50);
        limits.setZeroValuesValid(true);
        Chain chain(Mul, limits);
        chain[0].setValue(6);
        EXPECT_EQ(asSet(chain.draws(2)), std::set<int>({6, 12, 18, 24, 30, 36, 42, 48}));
        // A factor of 0 leaves 0 as the sole product, even though the configured range starts at
        // 1.
        chain[0].setValue(0);
        EXPECT_EQ(asSet(chain.draws(2, 20)), std::set<int>({0}));
    }
    {
        // A product of a large factor keeps to int; the multiples are never listed one by one.
        LimitConfig limits = limitsOver(1, 2147483647);
        // The maximum is the largest int, so stepping past the last multiple of 3, 2147483646,
        // would overflow. The formula asks for nine digits ending in 7, for example 100000017 = 3
        // * 33333339.
        limits.limitingFormulas = {"", "", "xxxxxxxx7"};
        Chain chain(Mul, limits);
        chain[1].setValue(3);
        for (const int product : chain.draws(2, 50))
            EXPECT_TRUE(product % 3 == 0 || GraphBasedGeneratorDataStructures::RandomValuePrimeNumberLimitation()
                                                 .valuesPassesLimitation(product)) << product;
    }
}

// A product drawn before its factors must not be prime, because a prime could be split only into 1
// and itself.
TEST(GraphNodeTests, ProductWithoutFactorsIsComposite)
{
    SeededEngine seed(4);
    {
        Chain chain(Mul, limitsOver(1, 1000));
        for (const int product : chain.draws(2, 300))
            EXPECT_TRUE(GraphBasedGeneratorDataStructures::RandomValuePrimeNumberLimitation().valuesPassesLimitation(product))
                << product;
    }
    {
        // Nothing in [2, 3] is composite: the last of the budgeted draws is used.
        LimitConfig limits = limitsOver(2, 3);
        Chain chain(Mul, limits);
        const auto before = sharedEngine();
        const int product = chain[2].computeValue();
        EXPECT_GE(outputsBetween(before, sharedEngine(), 100000), IGraphGeneratorNode::kDrawBudgetWithoutFormula);
        EXPECT_TRUE(product == 2 || product == 3) << product;
    }
}

// In a small space minimum() itself draws a random number, so two calls on the same node can give
// different answers. Code that needs one consistent bound has to read it once and keep it.
TEST(GraphNodeTests, SmallSpacesSometimesLiftAZeroMinimum)
{
    SeededEngine seed(21);
    LimitConfig limits = limitsOver(0, 20);
    limits.setZeroValuesValid(true);
    Chain chain(Mul, limits);
    int lifted = 0;
    const int calls = 4000;
    for (int i = 0; i < calls; ++i)
        lifted += chain[0].minimum();
    // About a quarter of the calls lift the minimum, some 1000 of 4000. The expected spread of the
    // share is near 0.007, so a tolerance of 0.04 leaves ample room for other seeds.
    EXPECT_NEAR(double(lifted) / calls, 0.25, 0.04);

    // In the larger space the minimum must stay at 0. If a quarter of the calls were lifted here
    // too, a hundred zeros in a row would be practically impossible.
    Chain wide(Mul, [] {
        LimitConfig l = limitsOver(0, 100);
        l.setZeroValuesValid(true);
        return l;
    }());
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(wide[0].minimum(), 0);
}

} // namespace
} // namespace JXV::generator::test

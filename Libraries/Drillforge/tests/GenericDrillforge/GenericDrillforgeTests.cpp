/*
 * Tests a generator that draws chains of numbers joined by arithmetic signs, from its settings to
 * the finished text. Some tests configure a GenericDrillforge, run Execute and look at m_result;
 * others build a ValueResultSet with chainOf and call one step directly, so that signs, ranges,
 * follower values, operands and validation can be checked apart from each other. Tests that depend
 * on what is drawn hold a SeededEngine while they draw, so that their runs repeat. The two tables
 * of settings give each row a fresh generator, which keeps one row's settings out of the next.
 */
#include "../TestSupport.h"
#include "ChainRules.h"

#include <gmock/gmock.h>

#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace JXV::generator::test {
namespace {

using exercise::DataStructures::OperandValue;
using Signs = std::vector<OperandSign>;

// A set of the given values and signs, with undefined operands.
ValueResultSet chainOf(std::vector<int> values, Signs signs)
{
    // The length is read before the move below empties the parameter; the other order would size
    // the set from a moved-from vector. Callers pass one sign fewer than values, since a sign
    // joins two neighbours: {1, 2} goes with a single sign. A test that needs operands computes
    // them with ComputeOperandValues or sets them itself.
    ValueResultSet set(static_cast<int>(values.size()));
    set.values = std::move(values);
    set.operandSigns = std::move(signs);
    return set;
}

// Pins the defaults that the other tests build on, and which settings a reset restores. Many rows
// further down change one or two fields only, so a changed default here shifts their meaning as
// well.
TEST(GenericDrillforgeTests, DefaultsAndReset)
{
    GenericDrillforge generator;
    EXPECT_EQ(generator.m_numValues, 3);
    EXPECT_EQ(generator.m_minValue, 0);
    EXPECT_EQ(generator.m_maxValue, 20);
    EXPECT_EQ(generator.m_operation, ArithmeticOperation::Addition);
    EXPECT_EQ(generator.m_maxAttempts, 20);
    EXPECT_TRUE(generator.m_tenOverrunAllowed);
    EXPECT_EQ(GenericDrillforge::MAX_TOTAL_ITERATIONS, 100000);
    EXPECT_EQ(GenericDrillforge::MINIMUM_ITERATIONS_PER_STEP, 5);

    // These two fields are changed to show that they survive the reset; the three set after them
    // are expected to go back.
    generator.m_tenOverrunAllowed = false;
    generator.m_blacklist.push_back(chainOf({1, 2}, {OperandSign::Add}));
    generator.m_numValues = 7;
    generator.m_startSpread = 0.5f;
    generator.m_result = chainOf({1, 2}, {OperandSign::Add});
    // The reset brings back the value count, the start spread and an empty result, but leaves the
    // ten-crossing switch and the blacklist as they were. Code that reuses a generator has to
    // restore those two on its own.
    generator.ResetConfiguration();
    EXPECT_EQ(generator.m_numValues, 3);
    // Only the sign is pinned: after a reset the spread is below zero, where no fraction such as
    // the 0.5 set above can lie.
    EXPECT_LT(generator.m_startSpread, 0.0f);
    EXPECT_TRUE(generator.m_result.values.empty());
    EXPECT_FALSE(generator.m_tenOverrunAllowed);
    EXPECT_EQ(generator.m_blacklist.size(), 1u);
}

TEST(GenericDrillforgeTests, DefaultChainClimbsByAdditions)
{
    // Created once, outside the loop, so the 200 rounds go on through one random sequence instead
    // of drawing the same chain again.
    const SeededEngine seeded(11);
    for (int i = 0; i < 200; ++i) {
        GenericDrillforge generator;
        ASSERT_TRUE(generator.Execute());
        const auto& chain = generator.m_result;
        EXPECT_EQ(brokenChainRule(generator, chain), "");
        // Three values have two signs between them, and with the default operation both are
        // additions. The strict comparisons below also rule out an added 0, which would repeat a
        // value.
        EXPECT_EQ(chain.operandSigns, (Signs{OperandSign::Add, OperandSign::Add}));
        EXPECT_LT(chain.values[0], chain.values[1]);
        EXPECT_LT(chain.values[1], chain.values[2]);
        // With three values, 46 is the largest count whose cube stays within MAX_TOTAL_ITERATIONS:
        // 46^3 = 97336, while 47^3 = 103823 is over 100000. A change of the total or of the
        // default length changes this number.
        EXPECT_EQ(generator.m_iterationsPerStep, 46);
    }
}

TEST(GenericDrillforgeTests, ConfigurationRules)
{
    // A row starts from the defaults, three values in [0, 20] joined by additions, and changes
    // only what its function sets. Its verdict therefore rests on the defaults too. Many rows come
    // in pairs on both sides of a limit, so when a rule moves, both rows of the pair need a look.
    struct Case
    {
        const char* name;
        std::function<void(GenericDrillforge&)> set;
        bool valid;
    };
    // The row with the whole int range needs a width of 2147483647 - (-2147483648) = 4294967295,
    // which does not fit in a 32-bit int. It passes only if the check computes the width in a
    // wider type.
    constexpr int kMax = std::numeric_limits<int>::max();
    // Multiples have to nest: with values of 10, an operand of 5 would lead from 10 to 15, which
    // is no allowed value, while operands of 20 stay on the tens. Length limits are strict. Six
    // values joined by products need at least 2^5 = 32, so a range of 32 steps is refused and one
    // of 33 accepted; additions pass with 19 values over 20 steps and fail with 20. A block has to
    // be wider than the operand step, since a step of 10 leaves any block of ten at once.
    const std::vector<Case> cases = {
        {"defaults", [](GenericDrillforge&) {}, true},
        {"one value", [](GenericDrillforge& g) { g.m_numValues = 1; }, false},
        {"empty range", [](GenericDrillforge& g) { g.m_minValue = g.m_maxValue = 20; }, false},
        {"reversed range", [](GenericDrillforge& g) { g.m_minValue = 30; }, false},
        {"whole int range", [](GenericDrillforge& g) { g.m_minValue = std::numeric_limits<int>::min(); g.m_maxValue = kMax; }, true},
        {"operand 5 with values of 10", [](GenericDrillforge& g) { g.m_maxValue = 1000; g.m_valueMultipleOf = 10; g.m_operandMultipleOf = 5; }, false},
        {"operand 20 with values of 10", [](GenericDrillforge& g) { g.m_maxValue = 1000; g.m_valueMultipleOf = 10; g.m_operandMultipleOf = 20; }, true},
        {"operand multiple 0", [](GenericDrillforge& g) { g.m_operandMultipleOf = 0; }, false},
        {"value multiple -2", [](GenericDrillforge& g) { g.m_valueMultipleOf = -2; }, false},
        {"first multiple 0", [](GenericDrillforge& g) { g.m_firstValueMultipleOf = 0; }, false},
        {"first multiple 3 with values of 2", [](GenericDrillforge& g) { g.m_valueMultipleOf = 2; g.m_operandMultipleOf = 2; g.m_firstValueMultipleOf = 3; }, false},
        {"first multiple 4 with values of 2", [](GenericDrillforge& g) { g.m_valueMultipleOf = 2; g.m_operandMultipleOf = 2; g.m_firstValueMultipleOf = 4; }, true},
        {"closed chain of additions", [](GenericDrillforge& g) { g.m_closedChain = true; }, false},
        {"closed chain of two", [](GenericDrillforge& g) { g.m_closedChain = true; g.m_numValues = 2; g.m_operation = ArithmeticOperation::AdditionAndSubtraction; }, false},
        {"closed chain with end spread", [](GenericDrillforge& g) { g.m_closedChain = true; g.m_endSpread = 0.5f; g.m_operation = ArithmeticOperation::AdditionAndSubtraction; }, false},
        {"closed mixed chain", [](GenericDrillforge& g) { g.m_closedChain = true; g.m_operation = ArithmeticOperation::AdditionAndSubtraction; }, true},
        {"additions as many as the range", [](GenericDrillforge& g) { g.m_numValues = 20; }, false},
        {"additions one fewer", [](GenericDrillforge& g) { g.m_numValues = 19; }, true},
        {"mixed over half the range", [](GenericDrillforge& g) { g.m_numValues = 11; g.m_operation = ArithmeticOperation::AdditionAndSubtraction; }, false},
        {"products 2^(n-1) >= steps", [](GenericDrillforge& g) { g.m_numValues = 6; g.m_operation = ArithmeticOperation::Multiplication; g.m_maxValue = 32; }, false},
        {"products 2^(n-1) < steps", [](GenericDrillforge& g) { g.m_numValues = 6; g.m_operation = ArithmeticOperation::Multiplication; g.m_maxValue = 33; }, true},
        {"division of 4 in [1, 19]", [](GenericDrillforge& g) { g.m_numValues = 4; g.m_minValue = 1; g.m_maxValue = 19; g.m_operation = ArithmeticOperation::Division; }, false},
        {"division of 3 in [1, 19]", [](GenericDrillforge& g) { g.m_minValue = 1; g.m_maxValue = 19; g.m_operation = ArithmeticOperation::Division; }, true},
        {"division of 4 over 50", [](GenericDrillforge& g) { g.m_numValues = 4; g.m_maxValue = 50; g.m_operation = ArithmeticOperation::Division; }, false},
        {"division of 2 over 50", [](GenericDrillforge& g) { g.m_numValues = 2; g.m_maxValue = 50; g.m_operation = ArithmeticOperation::Division; }, true},
        {"division of 3 over 50", [](GenericDrillforge& g) { g.m_maxValue = 50; g.m_operation = ArithmeticOperation::Division; }, true},
        {"both point operations in a short range", [](GenericDrillforge& g) { g.m_maxValue = 19; g.m_numValues = 3; g.m_operation = ArithmeticOperation::MultiplicationAndDivision; }, false},
        {"all four in a short range", [](GenericDrillforge& g) { g.m_maxValue = 18; g.m_numValues = 7; g.m_operation = ArithmeticOperation::AddSubMulDiv; }, false},
        {"all four, six in 100", [](GenericDrillforge& g) { g.m_maxValue = 100; g.m_numValues = 6; g.m_operation = ArithmeticOperation::AddSubMulDiv; }, true},
        {"wildcard", [](GenericDrillforge& g) { g.m_operation = ArithmeticOperation::Wildcard; }, false},
        {"operation 42", [](GenericDrillforge& g) { g.m_operation = static_cast<ArithmeticOperation>(42); }, false},
        // Powers that would wrap in 64 bits still compare as huge.
        {"64 products over int", [](GenericDrillforge& g) { g.m_numValues = 64; g.m_maxValue = kMax; g.m_operation = ArithmeticOperation::Multiplication; }, false},
        {"32 quotients over int", [](GenericDrillforge& g) { g.m_numValues = 32; g.m_minValue = 1; g.m_maxValue = kMax; g.m_operation = ArithmeticOperation::Division; }, false},
        {"33 mixed point operations over int", [](GenericDrillforge& g) { g.m_numValues = 33; g.m_maxValue = kMax; g.m_operation = ArithmeticOperation::MultiplicationAndDivision; }, false},
        {"first value 7 with values of 2", [](GenericDrillforge& g) { g.m_valueMultipleOf = 2; g.m_operandMultipleOf = 2; g.m_firstValueFixed = true; g.m_firstValue = 7; }, false},
        {"first value 8 with values of 2", [](GenericDrillforge& g) { g.m_valueMultipleOf = 2; g.m_operandMultipleOf = 2; g.m_firstValueFixed = true; g.m_firstValue = 8; }, true},
        {"first value 6 with first multiple 4", [](GenericDrillforge& g) { g.m_firstValueMultipleOf = 4; g.m_firstValueFixed = true; g.m_firstValue = 6; }, false},
        {"first value outside", [](GenericDrillforge& g) { g.m_firstValueFixed = true; g.m_firstValue = 21; }, false},
        {"first value with a mixed operation", [](GenericDrillforge& g) { g.m_firstValueFixed = true; g.m_operation = ArithmeticOperation::AdditionAndSubtraction; }, false},
        {"block with products", [](GenericDrillforge& g) { g.m_sameRangeLimit = 10; g.m_maxValue = 100; g.m_operation = ArithmeticOperation::Multiplication; }, false},
        {"block narrower than the operand step", [](GenericDrillforge& g) { g.m_sameRangeLimit = 10; g.m_maxValue = 100; g.m_operandMultipleOf = 10; }, false},
        {"block of ten", [](GenericDrillforge& g) { g.m_sameRangeLimit = 10; g.m_maxValue = 100; }, true},
    };
    for (const auto& [name, set, valid] : cases) {
        // The rows share one assertion, so the trace is what tells which of them failed.
        SCOPED_TRACE(name);
        GenericDrillforge generator;
        set(generator);
        // Only the check runs here, without Execute: a row marked valid says that the settings are
        // accepted, not that a chain was found. The test with a first value of 0 further down
        // shows settings that pass and still give no chain.
        EXPECT_EQ(generator.ValidateConfiguration(), valid);
    }
}

TEST(GenericDrillforgeTests, InvalidConfigurationsDrawNothing)
{
    const SeededEngine seeded(3);
    GenericDrillforge generator;
    // One value leaves no room for a sign, so the configuration is refused.
    generator.m_numValues = 1;
    // With a block limit set, Execute has a reason to work with narrower bounds; the last two
    // checks make sure that a refused run leaves the configured 0 and 20 in place.
    generator.m_sameRangeLimit = 10;
    // This is a copy of the engine, not a reference, because auto drops the reference. Comparing
    // it afterwards shows that not one number was drawn, so a refused call does not shift the
    // results of later ones.
    const auto before = sharedEngine();
    EXPECT_FALSE(generator.Execute());
    EXPECT_EQ(sharedEngine(), before);
    EXPECT_EQ(generator.m_minValue, 0);
    EXPECT_EQ(generator.m_maxValue, 20);
}

TEST(GenericDrillforgeTests, NothingFollowsZeroByAProductOrQuotient)
{
    const SeededEngine seeded(5);
    // Both operations fail for the same reason: 0 times or divided by anything stays 0, so no
    // operand leads from 0 to a different value.
    for (const ArithmeticOperation operation : {ArithmeticOperation::Multiplication, ArithmeticOperation::Division}) {
        SCOPED_TRACE(static_cast<int>(operation));
        GenericDrillforge generator;
        generator.m_operation = operation;
        generator.m_maxValue = 1000;
        generator.m_firstValueFixed = true;
        generator.m_firstValue = 0;
        // The settings themselves are accepted. The failure that follows comes from the drawing,
        // and callers have to check the result of Execute even after a successful validation.
        ASSERT_TRUE(generator.ValidateConfiguration());
        EXPECT_FALSE(generator.Execute());

        // The leading 0 is what matters here. The helpers are asked for the value at index 1,
        // which the first sign joins to that 0; the second sign is there because three values need
        // two.
        ValueResultSet set = chainOf({0, 0, 0}, {operation == ArithmeticOperation::Multiplication ? OperandSign::Multiply
                                                                                                 : OperandSign::Divide,
                                                 OperandSign::Multiply});
        int value = -1;
        // The last argument marks the final attempt, so even the fallback for that case may not
        // produce a value. The two helpers after it get the range {1, 100}, which has plenty of
        // numbers, so a lack of candidates in the range is not the cause.
        EXPECT_FALSE(generator.ComputeFollowerValue(1, set, value, true));
        EXPECT_FALSE(generator.GetRandomValueForNumber(1, set, {1, 100}, value));
        EXPECT_FALSE(generator.GetSafestValueForNumber(1, set, {1, 100}, value));
    }
    // Operands of a chain through 0 end where a divisor would be 0.
    GenericDrillforge generator;
    ValueResultSet set = chainOf({0, 5, 0, 3}, {OperandSign::Multiply, OperandSign::Divide, OperandSign::Add});
    generator.ComputeOperandValues(set);
    // The operand of 0 * ? = 5 would be 5 / 0, so it stays at the default OperandValue.
    EXPECT_EQ(set.operands[0], OperandValue());
    ValueResultSet quotient = chainOf({6, 3, 0}, {OperandSign::Divide, OperandSign::Divide});
    generator.ComputeOperandValues(quotient);
    // The steps before the zero are still worked out: 6 : 2 = 3 gives the operand 2. Only 3 : ? =
    // 0, which would need 3 / 0, stays undefined, and validation then refuses the chain as a
    // whole.
    EXPECT_EQ(quotient.operands[0], OperandValue(2, OperandSign::Divide));
    EXPECT_EQ(quotient.operands[1], OperandValue());
    EXPECT_FALSE(generator.ValidateValues(quotient));
}

TEST(GenericDrillforgeTests, AnExhaustedBlacklistIsNoResult)
{
    const SeededEngine seeded(8);
    // Two additions over [0, 3] start at 1 and end at 2 or 3.
    GenericDrillforge generator;
    generator.m_numValues = 2;
    generator.m_maxValue = 3;
    // A set keeps each chain once, so after 50 draws it holds the distinct outcomes, and the
    // comparison below shows both that the two expected chains appear and that no third one does.
    std::set<std::vector<int>> chains;
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(generator.Execute());
        chains.insert(generator.m_result.values);
    }
    ASSERT_EQ(chains, (std::set<std::vector<int>>{{1, 2}, {1, 3}}));

    // With one of them blacklisted the other always comes; with both there is no chain.
    ValueResultSet blacklisted = chainOf({1, 2}, {OperandSign::Add});
    // chainOf leaves the operands undefined, whereas a drawn chain carries them. Computing them
    // makes this entry equal to a drawn {1, 2} in its operands as well as in its values and signs.
    generator.ComputeOperandValues(blacklisted);
    generator.m_blacklist.push_back(blacklisted);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(generator.Execute());
        EXPECT_EQ(generator.m_result.values, (std::vector<int>{1, 3}));
    }
    // The last result is {1, 3}, the only chain that was left, so the next run has nothing to
    // return and reports failure.
    generator.m_blacklist.push_back(generator.m_result);
    EXPECT_FALSE(generator.Execute());
    // With the blacklist empty again both chains are possible, so this failure comes from the
    // attempt count alone: zero attempts means no try at all.
    generator.m_maxAttempts = 0;
    generator.m_blacklist.clear();
    EXPECT_FALSE(generator.Execute());
}

TEST(GenericDrillforgeTests, ChainsKeepTheirSettings)
{
    struct Case
    {
        const char* name;
        std::function<void(GenericDrillforge&)> set;
        // Looks only at what the row's own setting promises; the rules that hold for any chain are
        // left to brokenChainRule.
        std::function<void(const ValueResultSet&)> check;
    };
    // Worked limits for the rows: a start spread of 0.8 over [0, 20] allows first values up to 0.8
    // * 20 = 16. Without ten crossing, a first value of 27 gives 27 / 10 * 10 = 20 in integer
    // division, so the next one may climb to 30 or fall to 20. For the block of ten it is enough
    // to compare the ends, because additions only climb and the middle values lie between them.
    // The row on the first operand rules out doubles such as 3 (+3) 6.
    const std::vector<Case> cases = {
        {"operands of 20 with values of 10",
         [](GenericDrillforge& g) { g.m_maxValue = 1000; g.m_valueMultipleOf = 10; g.m_operandMultipleOf = 20; g.m_numValues = 4; },
         [](const ValueResultSet& c) {
             // Operands only have to be multiples of 20, while the values move in tens: 30 (+20)
             // 50 (+40) 90 is a fitting chain although none of its values divides by 20.
             for (const auto& operand : c.operands)
                 EXPECT_EQ(operand.absoluteValue % 20, 0);
         }},
        {"closed mixed chain of five",
         [](GenericDrillforge& g) { g.m_numValues = 5; g.m_maxValue = 100; g.m_closedChain = true; g.m_operation = ArithmeticOperation::AdditionAndSubtraction; },
         [](const ValueResultSet& c) { EXPECT_EQ(c.values.front(), c.values.back()); }},
        {"first value fixed at 8",
         [](GenericDrillforge& g) { g.m_valueMultipleOf = 2; g.m_operandMultipleOf = 2; g.m_firstValueFixed = true; g.m_firstValue = 8; },
         [](const ValueResultSet& c) { EXPECT_EQ(c.values.front(), 8); }},
        {"start spread 0.8 upward", [](GenericDrillforge& g) { g.m_startSpread = 0.8f; },
         [](const ValueResultSet& c) { EXPECT_LE(c.values.front(), 16); }},
        {"no ten crossing upward",
         [](GenericDrillforge& g) { g.m_maxValue = 100; g.m_numValues = 2; g.m_tenOverrunAllowed = false; },
         [](const ValueResultSet& c) { EXPECT_LE(c.values[1], c.values[0] / 10 * 10 + 10); }},
        {"no ten crossing downward",
         [](GenericDrillforge& g) { g.m_maxValue = 100; g.m_numValues = 2; g.m_tenOverrunAllowed = false; g.m_operation = ArithmeticOperation::Subtraction; },
         [](const ValueResultSet& c) { EXPECT_GE(c.values[1], c.values[0] / 10 * 10); }},
        {"one block of ten",
         [](GenericDrillforge& g) { g.m_maxValue = 100; g.m_numValues = 4; g.m_sameRangeLimit = 10; g.m_sameRangeUpperMargin = 1; },
         [](const ValueResultSet& c) { EXPECT_EQ(c.values.front() / 10, c.values.back() / 10); }},
        {"first operand differs",
         [](GenericDrillforge& g) { g.m_numValues = 2; g.m_maxValue = 8; g.m_firstOperandDiffers = true; },
         [](const ValueResultSet& c) { EXPECT_NE(c.operands.front().absoluteValue, c.values.front()); }},
    };
    for (const auto& [name, set, check] : cases) {
        SCOPED_TRACE(name);
        // A new engine is seeded for each round, so the seed printed on failure is enough to
        // repeat that chain without the rounds before it.
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            const SeededEngine seeded(seed);
            GenericDrillforge generator;
            set(generator);
            // A failed run has to stop the test here, since the row checks read front, back and
            // operands of the result and need a filled chain.
            ASSERT_TRUE(generator.Execute()) << seed;
            EXPECT_EQ(brokenChainRule(generator, generator.m_result), "") << seed;
            check(generator.m_result);
        }
    }
}

TEST(GenericDrillforgeTests, SignsFollowTheOperation)
{
    const SeededEngine seeded(21);
    GenericDrillforge generator;
    // A closed chain has to return to its start, which would restrict the signs further; this test
    // looks at open chains only.
    generator.m_closedChain = false;
    for (int round = 0; round < 300; ++round) {
        // All four: the last sign leads back against the one before it.
        generator.m_operation = ArithmeticOperation::AddSubMulDiv;
        // Five values give four signs, so index 3 is the last sign and index 2 the one before it.
        ValueResultSet set(5);
        generator.CalculateOperandSigns(set);
        ASSERT_EQ(set.operandSigns.size(), 4u);
        const OperandSign beforeLast = set.operandSigns[2];
        // Products count as upward like additions, and quotients as downward like subtractions. If
        // the third sign is Multiply, the last one has to be Subtract; after Divide it has to be
        // Add. The last sign is thus never a product or quotient.
        const bool up = beforeLast == OperandSign::Add || beforeLast == OperandSign::Multiply;
        EXPECT_EQ(set.operandSigns[3], up ? OperandSign::Subtract : OperandSign::Add);

        // The two mixed operations use both of their signs, each at least once, from three on.
        generator.m_operation = ArithmeticOperation::MultiplicationAndDivision;
        ValueResultSet mixed(6);
        generator.CalculateOperandSigns(mixed);
        // Six values give five signs. With one to four products, the remaining 5 - products are
        // divisions, so at least one of each kind is present and no other sign slips in.
        const auto products = std::count(mixed.operandSigns.begin(), mixed.operandSigns.end(), OperandSign::Multiply);
        EXPECT_GE(products, 1);
        EXPECT_LE(products, 4);
        EXPECT_EQ(std::count(mixed.operandSigns.begin(), mixed.operandSigns.end(), OperandSign::Divide), 5 - products);
    }
    // An operation outside the enumeration leaves the sign list empty, so code that reads the
    // signs must not assume one entry for each gap.
    generator.m_operation = static_cast<ArithmeticOperation>(42);
    ValueResultSet none(4);
    generator.CalculateOperandSigns(none);
    EXPECT_TRUE(none.operandSigns.empty());
}

TEST(GenericDrillforgeTests, RangeHelpers)
{
    GenericDrillforge generator;
    generator.m_minValue = 0;
    generator.m_maxValue = 20;

    // Drift: the run of one direction from an index; undefined signs continue it.
    const ValueResultSet drift = chainOf({0, 0, 0, 0, 0}, {OperandSign::Subtract, OperandSign::Undefined,
                                                           OperandSign::Divide, OperandSign::Add});
    // Subtract starts a downward run, Undefined continues it and Divide counts as downward too,
    // which makes -3; Add at index 3 ends the run. The sign of the weight is the direction, its
    // size the number of steps.
    EXPECT_EQ(generator.CalculateOperandDriftWeight(drift, 0), -3);
    EXPECT_EQ(generator.CalculateOperandDriftWeight(drift, 3), 1);
    // Index 4 is the last value, which has no sign after it. It and an index below 0 give 0
    // instead of reading past the list.
    EXPECT_EQ(generator.CalculateOperandDriftWeight(drift, 4), 0);
    EXPECT_EQ(generator.CalculateOperandDriftWeight(drift, -1), 0);

    // Room for the run that starts at the index, taken with the smallest steps.
    struct Room
    {
        Signs signs;
        int index;
        // The range is the candidates for the value at the index; the generator's own bounds of 0
        // and 20 are the limit for the steps that follow.
        ValueRange range;
        bool fits;
        ValueRange adjusted;
    };
    // Two additions need at least 1 each, so the upper end drops from 20 to 18. With Add then
    // Subtract only the first step counts, as the turn makes new room: 19. From index 1 a single
    // subtraction remains, and 5 - 1 = 4 is still above the minimum 0, so {5, 20} stays. Two
    // divisions by 2 that end at 1 need 4 at the start, which {0, 3} cannot offer; two doublings
    // within 20 allow 20 / 4 = 5. The last row has no sign at its index and fails.
    const std::vector<Room> rooms = {
        {{OperandSign::Add, OperandSign::Add}, 0, {0, 20}, true, {0, 18}},
        {{OperandSign::Add, OperandSign::Subtract}, 0, {0, 20}, true, {0, 19}},
        {{OperandSign::Subtract, OperandSign::Subtract, OperandSign::Add}, 1, {5, 20}, true, {5, 20}},
        {{OperandSign::Subtract, OperandSign::Subtract}, 0, {0, 20}, true, {2, 20}},
        {{OperandSign::Divide, OperandSign::Divide}, 0, {0, 20}, true, {4, 20}},
        {{OperandSign::Multiply, OperandSign::Multiply}, 0, {0, 20}, true, {0, 5}},
        {{OperandSign::Divide, OperandSign::Divide}, 0, {0, 3}, false, {}},
        {{OperandSign::Add}, 1, {0, 20}, false, {}},
    };
    for (const auto& [signs, index, range, fits, adjusted] : rooms) {
        SCOPED_TRACE(testing::Message() << signs.size() << " signs from " << index);
        const ValueResultSet set = chainOf(std::vector<int>(signs.size() + 1, 0), signs);
        // Starts with a value that no row expects, so a call that reports success without writing
        // the range is noticed. On failure the contents are not checked and must not be relied on.
        ValueRange result{-1, -1};
        EXPECT_EQ(generator.AdjustRangeToFulfillSucceedingOperands(index, set, range, result), fits);
        if (fits) {
            EXPECT_EQ(result, adjusted);
        }
    }

    struct Safest
    {
        OperandSign sign;
        ValueRange range;
        bool found;
        ValueRange safest;
    };
    // The safest end is the one that leaves the most room: the lowest value for additions, the
    // highest for subtractions. For a division the two highest are kept, because one of two
    // neighbours is even and can be halved: 8 in {8, 9}. A reversed range such as {9, 3} has no
    // safest part, and an undefined sign leaves the range whole.
    const std::vector<Safest> safest = {
        {OperandSign::Add, {3, 9}, true, {3, 3}},      {OperandSign::Multiply, {9, 3}, false, {}},
        {OperandSign::Subtract, {3, 9}, true, {9, 9}}, {OperandSign::Divide, {3, 9}, true, {8, 9}},
        {OperandSign::Divide, {9, 9}, false, {}},      {OperandSign::Undefined, {3, 9}, true, {3, 9}},
    };
    for (const auto& [sign, range, found, expected] : safest) {
        ValueRange result{-1, -1};
        EXPECT_EQ(generator.GetSafestRange(range, sign, result), found) << static_cast<int>(sign);
        if (found) {
            EXPECT_EQ(result, expected) << static_cast<int>(sign);
        }
    }

    // Each entry holds the value multiple, the first-value multiple and the expected result. The
    // first-value multiple counts only if it is itself a multiple of the value multiple: 4 with
    // values of 2 gives 4, but 3 with values of 2 falls back to 2.
    const std::vector<std::pair<std::pair<int, int>, int>> firstMultiples = {
        {{1, 1}, 1}, {{2, 1}, 2}, {{2, 4}, 4}, {{4, 2}, 4}, {{2, 3}, 2}, {{1, 3}, 3}};
    for (const auto& [setting, multiple] : firstMultiples) {
        generator.m_valueMultipleOf = setting.first;
        generator.m_firstValueMultipleOf = setting.second;
        EXPECT_EQ(generator.GetCurrentFirstMultipleOfSetting(), multiple) << setting.first << ", " << setting.second;
    }
}

TEST(GenericDrillforgeTests, FollowersWithoutTenCrossing)
{
    const SeededEngine seeded(9);
    GenericDrillforge generator;
    generator.m_numValues = 2;
    // The range reaches far past 30, so the limits checked below come from the ten and not from
    // the end of the range.
    generator.m_maxValue = 100;
    generator.m_tenOverrunAllowed = false;
    for (int i = 0; i < 100; ++i) {
        // The final attempt may choose its value in another way, so both settings have to keep the
        // ten.
        for (const bool lastAttempt : {false, true}) {
            // The 0 only fills the place of the second value; the result comes back through the
            // reference argument. From 27 the ten itself may be reached but not passed: 28 to 30
            // upward and 20 to 26 downward.
            ValueResultSet up = chainOf({27, 0}, {OperandSign::Add});
            int value = 0;
            ASSERT_TRUE(generator.ComputeFollowerValue(1, up, value, lastAttempt));
            EXPECT_GT(value, 27);
            EXPECT_LE(value, 30);
            ValueResultSet down = chainOf({27, 0}, {OperandSign::Subtract});
            ASSERT_TRUE(generator.ComputeFollowerValue(1, down, value, lastAttempt));
            EXPECT_LT(value, 27);
            EXPECT_GE(value, 20);
        }
    }
}

TEST(GenericDrillforgeTests, QuotientsComeOutExact)
{
    GenericDrillforge generator;
    generator.m_closedChain = true;
    generator.m_operation = ArithmeticOperation::MultiplicationAndDivision;
    // Closing 7 : ? = 3 would need 7 : 2, which leaves a remainder.
    ValueResultSet set = chainOf({3, 7, 0}, {OperandSign::Multiply, OperandSign::Divide});
    int value = 0;
    EXPECT_FALSE(generator.GetRandomValueForNumber(2, set, {1, 10}, value));
    // From 6 the closing step is 6 : 2 = 3 without remainder, so 3 is the one possible answer.
    set.values = {3, 6, 0};
    EXPECT_TRUE(generator.GetRandomValueForNumber(2, set, {1, 10}, value));
    EXPECT_EQ(value, 3);

    ValueResultSet inexact = chainOf({7, 3}, {OperandSign::Divide});
    // Integer division would hide the fault in this chain, as 7 / 2 is 3 in int. Validation has to
    // look at the remainder of 1 as well.
    inexact.operands = {OperandValue(2, OperandSign::Divide)};
    // The chain {7, 3} does not return to its start. Opening it makes sure that it is refused for
    // the inexact quotient and not for missing closure.
    generator.m_closedChain = false;
    generator.m_operation = ArithmeticOperation::Division;
    EXPECT_FALSE(generator.ValidateValues(inexact));

    // Divisors of large values are found without walking them all.
    generator.m_valueMultipleOf = 1;
    ValueResultSet large = chainOf({2147483646, 0, 0}, {OperandSign::Divide, OperandSign::Divide});
    std::set<int> quotients;
    const SeededEngine seeded(2);
    for (int i = 0; i < 50; ++i) {
        // The upper bound is one below the dividend, which leaves out the quotient 2147483646 and
        // with it a division by 1.
        ASSERT_TRUE(generator.GetRandomValueForNumber(1, large, {1, 2147483645}, value));
        EXPECT_EQ(2147483646 % value, 0);
        quotients.insert(value);
    }
    EXPECT_GT(quotients.size(), 5u);
    // A second division follows, so the value has to stay divisible by 2, and an odd quotient
    // would be a poor choice however large it is.
    ASSERT_TRUE(generator.GetSafestValueForNumber(1, large, {1, 2147483645}, value));
    // The largest even quotient (2147483646 / 2 is odd).
    EXPECT_EQ(value, 2147483646 / 3);
}

TEST(GenericDrillforgeTests, TextOfTheChain)
{
    GenericDrillforge generator;
    generator.m_result = chainOf({3, 5, 10}, {OperandSign::Add, OperandSign::Multiply});
    // The text shows the operands, which chainOf leaves undefined, so they have to be computed
    // first: 5 - 3 = 2 and 10 / 5 = 2.
    generator.ComputeOperandValues(generator.m_result);
    EXPECT_EQ(generator.ToString(), "3 (+2) 5 (*2) 10");
    generator.m_result = ValueResultSet();
    EXPECT_EQ(generator.ToString(), "");
}

} // namespace
} // namespace JXV::generator::test

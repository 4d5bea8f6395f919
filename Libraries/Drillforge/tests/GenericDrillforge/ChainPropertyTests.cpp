#include "../TestSupport.h"
#include "ChainRules.h"

#include <gmock/gmock.h>

#include <array>
#include <map>
#include <random>

namespace JXV::generator::test {
namespace {

constexpr std::array<ArithmeticOperation, 7> kOperations = {
    ArithmeticOperation::Addition,       ArithmeticOperation::Subtraction,
    ArithmeticOperation::AdditionAndSubtraction, ArithmeticOperation::Multiplication,
    ArithmeticOperation::Division,       ArithmeticOperation::MultiplicationAndDivision,
    ArithmeticOperation::AddSubMulDiv};

template <class T, std::size_t N>
T pick(std::mt19937& choice, const std::array<T, N>& options)
{
    return options[std::uniform_int_distribution<std::size_t>(0, N - 1)(choice)];
}

bool chance(std::mt19937& choice, int percent)
{
    return std::uniform_int_distribution<int>(1, 100)(choice) <= percent;
}

// A configuration of the matrix, chosen from the seed alone (not from the generator's engine).
void configure(GenericDrillforge& g, std::uint32_t seed)
{
    std::mt19937 choice(seed);
    g.ResetConfiguration();
    g.m_tenOverrunAllowed = !chance(choice, 20);
    g.m_numValues = std::uniform_int_distribution<int>(2, 10)(choice);
    g.m_operation = kOperations[seed % kOperations.size()];
    g.m_minValue = pick(choice, std::array<int, 5>{0, 0, 1, 10, 100});
    g.m_maxValue = g.m_minValue + pick(choice, std::array<int, 7>{20, 50, 100, 1000, 10000, 100000, 1000000});
    g.m_valueMultipleOf = pick(choice, std::array<int, 6>{1, 1, 1, 2, 5, 10});
    g.m_operandMultipleOf = g.m_valueMultipleOf * pick(choice, std::array<int, 3>{1, 1, 2});
    g.m_firstValueMultipleOf = pick(choice, std::array<int, 5>{1, 1, 2, 3, 10});
    g.m_closedChain = chance(choice, 20);
    if (chance(choice, 15)) {
        g.m_firstValueFixed = true;
        const int drawn = std::uniform_int_distribution<int>(g.m_minValue, g.m_maxValue)(choice);
        g.m_firstValue = drawn - drawn % (g.m_valueMultipleOf * g.m_firstValueMultipleOf);
    }
    if (chance(choice, 12)) {
        g.m_sameRangeLimit = pick(choice, std::array<int, 2>{10, 100});
        g.m_sameRangeLowerMargin = std::uniform_int_distribution<int>(0, 2)(choice);
        g.m_sameRangeUpperMargin = std::uniform_int_distribution<int>(0, 2)(choice);
    }
    if (chance(choice, 15))
        g.m_startSpread = pick(choice, std::array<float, 3>{0.2f, 0.5f, 0.8f});
    if (chance(choice, 10))
        g.m_endSpread = pick(choice, std::array<float, 3>{0.2f, 0.5f, 0.8f});
    g.m_firstOperandDiffers = chance(choice, 15);
}

// Every chain that Execute() hands out keeps the rules, over 10,000 seeds of the matrix; a
// configuration the generator refuses is refused before any draw.
TEST(ChainPropertyTests, EveryChainKeepsTheRules)
{
    const SeededEngine restore(1);
    std::map<ArithmeticOperation, int> produced;
    int refused = 0;
    int closed = 0;
    int blocks = 0;
    int spreads = 0;
    for (std::uint32_t seed = 1; seed <= 10000; ++seed) {
        GenericDrillforge generator;
        configure(generator, seed);
        const GenericDrillforge settings = generator;
        sharedEngine().seed(seed);
        const auto engineBefore = sharedEngine();
        const bool valid = generator.ValidateConfiguration();
        ASSERT_EQ(sharedEngine(), engineBefore) << seed;
        const bool produced_ = generator.Execute();
        ASSERT_EQ(generator.m_minValue, settings.m_minValue) << seed;
        ASSERT_EQ(generator.m_maxValue, settings.m_maxValue) << seed;
        if (!valid) {
            ++refused;
            ASSERT_FALSE(produced_) << seed;
            ASSERT_EQ(sharedEngine(), engineBefore) << seed;
            continue;
        }
        if (!produced_)
            continue;
        ASSERT_EQ(brokenChainRule(generator, generator.m_result), "")
            << "seed " << seed << ": " << generator.ToString();
        ++produced[generator.m_operation];
        closed += generator.m_closedChain;
        blocks += generator.m_sameRangeLimit != 0;
        spreads += generator.m_startSpread > 0 || generator.m_endSpread > 0;
    }
    // The loop is no empty promise: every mode and every special setting produced chains.
    for (const ArithmeticOperation operation : kOperations)
        EXPECT_GT(produced[operation], 200) << static_cast<int>(operation);
    EXPECT_GT(refused, 500);
    EXPECT_GT(closed, 100);
    EXPECT_GT(blocks, 100);
    EXPECT_GT(spreads, 100);
}

// The same seed and settings make the same chain with the same draws: 3,000 seeds of the matrix, each
// folded with its result, its candidates, its values and operands and the engine's next output, are
// pinned by one digest. A faster search that draws in another order, or tries other candidates,
// changes it.
TEST(ChainPropertyTests, SeededChainsReplayAPinnedDigest)
{
    const SeededEngine restore(1);
    std::uint64_t digest = 14695981039346656037u;
    const auto fold = [&digest](std::int64_t value) {
        digest = (digest ^ static_cast<std::uint64_t>(value)) * 1099511628211u;
    };
    for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
        GenericDrillforge generator;
        configure(generator, seed);
        sharedEngine().seed(seed);
        fold(generator.Execute());
        fold(generator.candidatesTried());
        for (const int value : generator.m_result.values)
            fold(value);
        for (const auto& operand : generator.m_result.operands)
            fold(operand.absoluteValue * 4 + static_cast<int>(operand.sign));
        fold(sharedEngine()());
    }
    EXPECT_EQ(digest, 0x3cc2a12acda1a943u);
}

} // namespace
} // namespace JXV::generator::test

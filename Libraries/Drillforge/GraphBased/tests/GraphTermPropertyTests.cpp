/*
 * Draws random limit configurations from consecutive seeds and checks that generated terms keep
 * the limits in force after repair. For each seed the term comes once from a graph used directly
 * and once from the component, and both are judged by the limits the graph ended up with. That
 * comparison works only because the random engine is started again from the same seed before the
 * component runs. The seeds are split into shards, each a separate parameterised test.
 */
#include "GraphTestSupport.h"

#include <Drillforge/GraphBased/GraphBasedDrillforge.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <cstdint>
#include <random>
#include <sstream>

namespace JXV::generator::test {
namespace {

using exercise::ArithmeticOperation;
using exercise::DecadicOverrunLevel;
using exercise::DecadicOverrunStatus;
using exercise::GraphBasedExerciseConfig;
using exercise::VariantValueList;
using ExerciseResult = GraphBasedGeneratorComponent::ExerciseResult;
using Int64 = std::int64_t;

// One configuration of the matrix, drawn from the seed.
struct Draw
{
    ArithmeticOperation op;
    LimitConfig limits;
};

// The same seed gives the same draw. Each pick consumes one number from the generator, so adding,
// removing or reordering picks changes the configuration behind every seed.
Draw drawConfiguration(std::uint32_t seed)
{
    std::mt19937 rng(seed);
    // Gives 0 to n - 1. Taking the remainder of the raw output keeps draws equal across standard
    // libraries, which the standard distributions don't promise.
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    static const ArithmeticOperation operations[] = {ArithmeticOperation::Addition, ArithmeticOperation::Subtraction,
                                                     ArithmeticOperation::Multiplication, ArithmeticOperation::Division};
    static const int maxima[] = {10, 11, 12, 20, 50, 100, 110, 111, 200, 1000, 1100, 1101, 5000, 10000, 100000, 1000000};
    static const DecadicOverrunStatus states[] = {DecadicOverrunStatus::Random, DecadicOverrunStatus::OnlyWithOverrun,
                                                  DecadicOverrunStatus::OnlyWithoutOverrun};
    // The count must match pick(18) below, as the 16 maxima must match pick(16). "00" fits no
    // number, because a number's text has no leading zero.
    static const char* const formulas[] = {"x",  "xx",  "xxx", "1x",  "x5",   "x0",   "2xx", "xx9", "5",
                                           "0",  "00",  "1x5", "X7",  "9x",   "xxxx", "3xxx", "x1", "4x0"};
    Draw draw{operations[pick(4)], LimitConfig()};
    LimitConfig& limits = draw.limits;
    // The minimum can be as high as 19 while the maximum can be as low as 10, so contradictory
    // ranges are among the draws.
    limits.minMaxRange = {pick(3) == 0 ? pick(20) : 1, maxima[pick(16)]};
    limits.setZeroValuesValid(pick(2) == 0);
    limits.tenOverrunState = states[pick(3)];
    limits.hundredOverrunState = states[pick(3)];
    limits.thousandOverrunState = states[pick(3)];
    for (const auto level : {DecadicOverrunLevel::Ten, DecadicOverrunLevel::Hundred, DecadicOverrunLevel::Thousand})
        if (pick(3) == 0)
            limits.minMarginToOverrun[level] = pick(4);
    for (auto& formula : limits.limitingFormulas)
        if (pick(4) == 0)
            formula = formulas[pick(18)];
    if (pick(5) == 0)
        limits.setMinimumValueOfNode(pick(3), pick(30));
    return draw;
}

// The parameter is the shard's index, from which the test derives its seeds.
class GraphTermPropertyTests : public testing::TestWithParam<int>
{
};

constexpr int kShards = 10;
constexpr int kSeedsPerShard = 1000;

TEST_P(GraphTermPropertyTests, TermsKeepEveryLimit)
{
    const GraphBasedGeneratorComponent component;
    for (int i = 0; i < kSeedsPerShard; ++i) {
        // Shards don't overlap: shard 0 covers seeds 1 to 1000, shard 3 covers 3001 to 4000, and
        // the last one ends at 10000.
        const auto seed = static_cast<std::uint32_t>(GetParam() * kSeedsPerShard + i + 1);
        // Held in an optional so that emplace can destroy this engine before it constructs the
        // next one.
        std::optional<SeededEngine> engine(std::in_place, seed);
        const Draw draw = drawConfiguration(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", operation " + std::to_string(int(draw.op)) + ": " +
                     draw.limits.toString());

        GraphBasedDrillforge graph(draw.op, draw.limits);
        // Taken after construction but before the repair, so the check below shows that a
        // configuration reported as valid was left untouched.
        const LimitConfig built = graph.limitConfig();
        const bool valid = graph.ensureConfigurationValid();
        ASSERT_LE(graph.repairCallsMade(), GraphBasedDrillforge::kRepairCalls);
        if (valid) {
            ASSERT_EQ(graph.limitConfig(), built);
        }
        const LimitConfig repaired = graph.limitConfig();

        const VariantValueList term = graph.execute();
        if (!term.empty()) {
            ASSERT_EQ(whyInvalid(term, draw.op, repaired), "") << text(term);
            if (draw.op == ArithmeticOperation::Division) {
                // whyInvalid accepts a truncated quotient, so 7, 2, 3 would pass there. Here the
                // dividend must equal divisor times quotient, and 3 * 2 is not 7. The product is
                // formed in 64 bits.
                ASSERT_NE(term[1].toInt(), 0) << text(term);
                ASSERT_EQ(Int64(term[0].toInt()), Int64(term[1].toInt()) * term[2].toInt()) << text(term);
            }
        }

        GraphBasedExerciseConfig config;
        config.genSetup().activeArOps = {draw.op};
        config.configForArOp(draw.op) = draw.limits;
        // Some repairs draw (a small product's minimum): the component repairs from the same state.
        engine.emplace(seed);
        bool repairedFlag = false;
        const ExerciseResult result = component.newResult(config, draw.op, {}, &repairedFlag);
        // The component must report a repair exactly when the graph found the same limits invalid.
        ASSERT_EQ(repairedFlag, !valid);
        if (result.values.isValid()) {
            ASSERT_EQ(result.operation, draw.op);
            ASSERT_EQ(whyInvalid(result.values, draw.op, repaired), "") << text(result.values);
        } else {
            ASSERT_EQ(result, ExerciseResult::invalid());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GraphTermPropertyTests, testing::Range(0, kShards));

} // namespace
} // namespace JXV::generator::test

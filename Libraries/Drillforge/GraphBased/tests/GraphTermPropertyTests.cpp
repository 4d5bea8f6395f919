#include "GraphTestSupport.h"

#include <Drillforge/DataStructures.h>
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

// The validity of a term, step by step as the generator's rules state it, written apart from the
// generator's own test.
bool matches(Int64 value, const std::string& formula)
{
    const std::string text = std::to_string(value);
    if (text.size() != formula.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (formula[i] != 'x' && formula[i] != 'X' && formula[i] != text[i])
            return false;
    return true;
}

Int64 digitOf(Int64 value, int pos)
{
    for (int i = 0; i < pos; ++i)
        value /= 10;
    return value % 10;
}

Int64 power10(int exponent)
{
    Int64 result = 1;
    while (exponent-- > 0)
        result *= 10;
    return result;
}

std::string whyInvalid(const VariantValueList& term, ArithmeticOperation op, const LimitConfig& limits)
{
    // 1. three values
    if (term.size() != 3)
        return "not three values";
    const Int64 v[3] = {term[0].toInt(), term[1].toInt(), term[2].toInt()};
    const auto [a, b, c] = v;
    // 2. the relation
    const bool related = op == ArithmeticOperation::Addition         ? a + b == c
                         : op == ArithmeticOperation::Subtraction    ? a - b == c
                         : op == ArithmeticOperation::Multiplication ? a * b == c
                                                                     : b != 0 && a / b == c;
    if (!related)
        return "relation";
    // 3. node minima and the maximum
    for (int i = 0; i < 3; ++i)
        if (v[i] < limits.minimumValueOfNode(i) || v[i] > limits.minMaxRange.max)
            return "bounds of node " + std::to_string(i);
    // 4. one value at least min
    if (std::max({a, b, c}) < limits.minMaxRange.min)
        return "all below min";
    // 5. carries and borrows, with margins
    if (op == ArithmeticOperation::Addition || op == ArithmeticOperation::Subtraction) {
        for (int d = 0; d < 3; ++d) {
            const auto status = limits.overrunAtDigitPos(d);
            if (!DataStructures::validateExerciseValueAgainstOverrunStatus(
                    int(a), int(b), op, static_cast<DecadicOverrunLevel>(power10(d + 1)), status))
                return "overrun status at " + std::to_string(d);
            const bool digits = (d == 0 || a >= power10(d)) && (d == 0 || b >= power10(d));
            if (status != DecadicOverrunStatus::OnlyWithoutOverrun || !digits)
                continue;
            const Int64 m = limits.minMarginToOverrunForDigitPos(d);
            const Int64 da = digitOf(a, d);
            const Int64 db = digitOf(b, d);
            const bool close = op == ArithmeticOperation::Addition ? da + db > 10 - m : (da == 0 ? 10 : da) - db < m;
            if (close)
                return "margin at " + std::to_string(d);
        }
    }
    // 6. formulas
    for (std::size_t i = 0; i < 3; ++i)
        if (!limits.limitingFormulas[i].empty() && !matches(v[i], limits.limitingFormulas[i]))
            return "formula of node " + std::to_string(i);
    // 7. valid
    return {};
}

std::string text(const VariantValueList& term)
{
    std::ostringstream out;
    for (const auto& value : term)
        out << value.text << ' ';
    return out.str();
}

// One configuration of the matrix, drawn from the seed.
struct Draw
{
    ArithmeticOperation op;
    LimitConfig limits;
};

Draw drawConfiguration(std::uint32_t seed)
{
    std::mt19937 rng(seed);
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    static const ArithmeticOperation operations[] = {ArithmeticOperation::Addition, ArithmeticOperation::Subtraction,
                                                     ArithmeticOperation::Multiplication, ArithmeticOperation::Division};
    static const int maxima[] = {10, 11, 12, 20, 50, 100, 110, 111, 200, 1000, 1100, 1101, 5000, 10000, 100000, 1000000};
    static const DecadicOverrunStatus states[] = {DecadicOverrunStatus::Random, DecadicOverrunStatus::OnlyWithOverrun,
                                                  DecadicOverrunStatus::OnlyWithoutOverrun};
    static const char* const formulas[] = {"x",  "xx",  "xxx", "1x",  "x5",   "x0",   "2xx", "xx9", "5",
                                           "0",  "00",  "1x5", "X7",  "9x",   "xxxx", "3xxx", "x1", "4x0"};
    Draw draw{operations[pick(4)], LimitConfig()};
    LimitConfig& limits = draw.limits;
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

class GraphTermPropertyTests : public testing::TestWithParam<int>
{
};

constexpr int kShards = 10;
constexpr int kSeedsPerShard = 1000;

TEST_P(GraphTermPropertyTests, TermsKeepEveryLimit)
{
    const GraphBasedGeneratorComponent component;
    for (int i = 0; i < kSeedsPerShard; ++i) {
        const auto seed = static_cast<std::uint32_t>(GetParam() * kSeedsPerShard + i + 1);
        std::optional<SeededEngine> engine(std::in_place, seed);
        const Draw draw = drawConfiguration(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", operation " + std::to_string(int(draw.op)) + ": " +
                     draw.limits.toString());

        GraphBasedDrillforge graph(draw.op, draw.limits);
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

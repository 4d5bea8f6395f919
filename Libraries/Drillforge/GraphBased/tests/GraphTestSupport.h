/*
 * Shared tools for testing graph nodes and terms. Chain builds three linked nodes, and its draws
 * method samples one of them while the others stay as they are. whyInvalid checks a finished term
 * against a limit configuration and names the first broken rule, using the small digit, power and
 * formula helpers above it. An empty string from it means the term is valid, so tests compare with
 * "" and a failure prints the reason.
 */
#pragma once

// Helpers of the graph-based term tests: chains of nodes built as the generator builds them, and
// repeated draws of one node with its partners fixed.

#include "../../tests/TestSupport.h"

#include <Drillforge/DataStructures.h>
#include <Drillforge/GraphBased/IGraphGeneratorNode.h>
#include <Drillforge/GraphBased/LimitConfig.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace JXV::generator::test {

using NodePtr = std::shared_ptr<IGraphGeneratorNode>;
using GraphBasedGeneratorTypes::LimitConfig;

inline constexpr auto Add = exercise::ArithmeticOperation::Addition;
inline constexpr auto Sub = exercise::ArithmeticOperation::Subtraction;
inline constexpr auto Mul = exercise::ArithmeticOperation::Multiplication;
inline constexpr auto Div = exercise::ArithmeticOperation::Division;
inline constexpr auto Random = exercise::DecadicOverrunStatus::Random;
inline constexpr auto With = exercise::DecadicOverrunStatus::OnlyWithOverrun;
inline constexpr auto Without = exercise::DecadicOverrunStatus::OnlyWithoutOverrun;

inline exercise::VariantValueList values(int a, int b, int c)
{
    return {exercise::VariantValue::fromInt(a), exercise::VariantValue::fromInt(b), exercise::VariantValue::fromInt(c)};
}

inline LimitConfig limitsOver(int min, int max)
{
    LimitConfig limits;
    limits.minMaxRange = {min, max};
    return limits;
}

// Three linked nodes of one operation, finalised with the given flag.
struct Chain
{
    // Nodes are linked in order, each given its predecessor and the first a null one. Finalising
    // waits for a second loop, so no node is finalised before all three are initialised.
    Chain(exercise::ArithmeticOperation operation, const LimitConfig& limits, bool relaxed = false)
    {
        for (int i = 0; i < 3; ++i) {
            NodePtr node = IGraphGeneratorNode::createInstance(operation);
            node->initialize(nodes.empty() ? nullptr : nodes.back(), limits, i);
            nodes.push_back(node);
        }
        for (const NodePtr& node : nodes)
            node->finalize(relaxed);
    }

    // The index is not checked; it must be 0, 1 or 2.
    IGraphGeneratorNode& operator[](int i) { return *nodes[static_cast<std::size_t>(i)]; }

    // The values node i draws in count computations, the other nodes keeping what they hold.
    std::vector<int> draws(int i, int count = 400)
    {
        // The node is unset before each computation, so a value left from the previous round
        // doesn't stand in for a new draw.
        std::vector<int> values;
        for (int n = 0; n < count; ++n) {
            (*this)[i].setValue(IGraphGeneratorNode::kUnset);
            values.push_back((*this)[i].computeValue());
        }
        return values;
    }

    std::vector<NodePtr> nodes;
};

// Position 0 is the units digit: for 472, position 1 gives 7. Positions beyond the number's length
// give 0.
inline int digitAt(int value, int pos)
{
    for (int i = 0; i < pos; ++i)
        value /= 10;
    return value % 10;
}

// Drops order and repeats, for tests that ask which values occur and not how often.
inline std::set<int> asSet(const std::vector<int>& values)
{
    return {values.begin(), values.end()};
}

using Int64 = std::int64_t;

// The validity of a term, step by step as the generator's rules state it, written apart from the
// generator's own test.
inline bool matches(Int64 value, const std::string& formula)
{
    // The lengths must agree, so "1x" fits 10 to 19 but neither 1 nor 100. An empty formula would
    // fit nothing, which is why whyInvalid skips empty ones.
    const std::string text = std::to_string(value);
    if (text.size() != formula.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (formula[i] != 'x' && formula[i] != 'X' && formula[i] != text[i])
            return false;
    return true;
}

inline Int64 digitOf(Int64 value, int pos)
{
    for (int i = 0; i < pos; ++i)
        value /= 10;
    return value % 10;
}

// An exponent of 0 gives 1.
inline Int64 power10(int exponent)
{
    Int64 result = 1;
    while (exponent-- > 0)
        result *= 10;
    return result;
}

// "" for a valid term, else the first rule it breaks.
inline std::string whyInvalid(const exercise::VariantValueList& term, exercise::ArithmeticOperation op, const LimitConfig& limits)
{
    // 1. three values
    if (term.size() != 3)
        return "not three values";
    // Widened to 64 bits so that the sums and products below can't overflow int.
    const Int64 v[3] = {term[0].toInt(), term[1].toInt(), term[2].toInt()};
    const auto [a, b, c] = v;
    // 2. the relation
    const bool related = op == exercise::ArithmeticOperation::Addition         ? a + b == c
                         : op == exercise::ArithmeticOperation::Subtraction    ? a - b == c
                         : op == exercise::ArithmeticOperation::Multiplication ? a * b == c
                                                                     : b != 0 && a / b == c;
    // An operation other than the first three is tested as a division, and the b != 0 test comes
    // first to keep a zero divisor from being divided by.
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
    if (op == exercise::ArithmeticOperation::Addition || op == exercise::ArithmeticOperation::Subtraction) {
        // Positions 0, 1 and 2 stand for the levels 10, 100 and 1000, which power10(d + 1)
        // supplies to the cast.
        for (int d = 0; d < 3; ++d) {
            const auto status = limits.overrunAtDigitPos(d);
            if (!DataStructures::validateExerciseValueAgainstOverrunStatus(
                    int(a), int(b), op, static_cast<exercise::DecadicOverrunLevel>(power10(d + 1)), status))
                return "overrun status at " + std::to_string(d);
            // Above the units, the margin applies only if both operands reach that position: in 45
            // + 7 the tens are skipped because 7 is below 10.
            const bool digits = (d == 0 || a >= power10(d)) && (d == 0 || b >= power10(d));
            if (status != exercise::DecadicOverrunStatus::OnlyWithoutOverrun || !digits)
                continue;
            const Int64 m = limits.minMarginToOverrunForDigitPos(d);
            const Int64 da = digitOf(a, d);
            const Int64 db = digitOf(b, d);
            // With a margin of 2, an addition may have digits 4 and 4 (sum 8) but not 4 and 5 (sum
            // 9). In a subtraction a leading operand's digit 0 counts as 10, so 0 and 8 leave 2
            // and pass, while 0 and 9 leave 1 and fail.
            const bool close = op == exercise::ArithmeticOperation::Addition ? da + db > 10 - m : (da == 0 ? 10 : da) - db < m;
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

// Joins the values' texts, each followed by a space, for failure messages.
inline std::string text(const exercise::VariantValueList& term)
{
    std::ostringstream out;
    for (const auto& value : term)
        out << value.text << ' ';
    return out.str();
}

} // namespace JXV::generator::test

/*
 * Recomputes a finished operand chain from its values, operands and settings and returns a text
 * naming the first broken rule. The shape is checked first, since the later steps index the lists
 * by it. Each operand is then tested on its own, followed by the range and multiples of the
 * values, and last by the settings that concern the whole chain, such as closing, blocks and
 * spreads. The functions keep no state and change neither the settings nor the chain.
 */
#pragma once

// The rules every chain of the operand-chain generator obeys, written out here on their own so that
// the tests do not take the generator's word for them.

#include <Drillforge/GenericDrillforge.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace JXV::generator::test {

using exercise::ArithmeticOperation;
using exercise::OperandSign;
using exercise::DataStructures::ValueResultSet;

// C++ division rounds toward zero, but a block start must round down: for -1 and 10 the quotient
// is 0 with a remainder, so the result is -1. The divisor must not be 0.
inline std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The first-value multiple: the value multiple, or the larger of the two when one divides the other.
inline std::int64_t firstMultipleOf(const GenericDrillforge& g)
{
    // With multiples 2 and 10 the result is 10. With 5 and 2 neither divides the other, so the
    // first-value setting is ignored and 5 remains.
    const std::int64_t m = g.m_valueMultipleOf;
    const std::int64_t f = g.m_firstValueMultipleOf;
    if (f == 1 || (m != 1 && m % f != 0 && f % m != 0))
        return m;
    return std::max(m, f);
}

inline bool signFits(ArithmeticOperation operation, OperandSign sign)
{
    switch (operation) {
    case ArithmeticOperation::Addition:
        return sign == OperandSign::Add;
    case ArithmeticOperation::Subtraction:
        return sign == OperandSign::Subtract;
    case ArithmeticOperation::AdditionAndSubtraction:
        return sign == OperandSign::Add || sign == OperandSign::Subtract;
    case ArithmeticOperation::Multiplication:
        return sign == OperandSign::Multiply;
    case ArithmeticOperation::Division:
        return sign == OperandSign::Divide;
    case ArithmeticOperation::MultiplicationAndDivision:
        return sign == OperandSign::Multiply || sign == OperandSign::Divide;
    // Reached by AddSubMulDiv, which allows each of the four signs.
    default:
        return sign != OperandSign::Undefined;
    }
}

// The first rule the chain breaks, "" when it keeps all of them. g holds the configuration the
// chain was made for (with the caller's bounds).
inline std::string brokenChainRule(const GenericDrillforge& g, const ValueResultSet& chain)
{
    const auto& values = chain.values;
    const auto& operands = chain.operands;
    // Guards the indexing below. m_numValues must be at least 2, because the first and last
    // operand are read later.
    if (static_cast<int>(values.size()) != g.m_numValues || operands.size() + 1 != values.size() ||
        chain.operandSigns.size() != operands.size())
        return "shape";
    for (std::size_t i = 0; i < operands.size(); ++i) {
        // Widened to 64 bits so that a product cannot wrap around and match the next value by
        // accident.
        const std::int64_t a = values[i];
        const std::int64_t b = values[i + 1];
        const std::int64_t x = operands[i].absoluteValue;
        bool applies = false;
        switch (operands[i].sign) {
        case OperandSign::Add:
            applies = a + x == b;
            break;
        case OperandSign::Subtract:
            applies = a - x == b;
            break;
        case OperandSign::Multiply:
            applies = a * x == b;
            break;
        case OperandSign::Divide:
            // The test for zero must precede the remainder. Without the remainder test, 7 : 2 = 3
            // would pass.
            applies = x != 0 && a % x == 0 && a / x == b;
            break;
        default:
            break;
        }
        if (!applies)
            return "1: value " + std::to_string(i + 1) + " does not follow";
        // A zero operand needs a rule of its own, since 3 + 0 = 3 passes the arithmetic above.
        if (x == 0 || operands[i].sign == OperandSign::Undefined)
            return "3: operand " + std::to_string(i);
        if (chain.operandSigns[i] != operands[i].sign)
            return "signs";
        if (!signFits(g.m_operation, operands[i].sign))
            return "6: sign " + std::to_string(i);
        // Factors and divisors are exempt: with an operand multiple of 10, 20 * 3 is allowed but
        // 20 + 3 is not.
        const bool addSub = operands[i].sign == OperandSign::Add || operands[i].sign == OperandSign::Subtract;
        if (addSub && x % g.m_operandMultipleOf != 0)
            return "4: operand multiple";
    }
    std::int64_t lowest = values.front();
    std::int64_t highest = values.front();
    for (const int value : values) {
        if (value < g.m_minValue || value > g.m_maxValue)
            return "2: " + std::to_string(value) + " outside the range";
        if (value % g.m_valueMultipleOf != 0)
            return "4: value multiple";
        lowest = std::min<std::int64_t>(lowest, value);
        highest = std::max<std::int64_t>(highest, value);
    }
    if (values.front() % firstMultipleOf(g) != 0)
        return "4: first multiple";
    if (g.m_closedChain && values.front() != values.back())
        return "5: not closed";
    if (g.m_firstValueFixed && values.front() != g.m_firstValue)
        return "7: first value";
    if (const std::int64_t block = g.m_sameRangeLimit; block != 0) {
        // Inside one block of the width, its margins kept; or the whole range is one block.
        const std::int64_t start = floorDiv(lowest - g.m_sameRangeLowerMargin, block) * block;
        const bool inBlock = highest <= start + block - g.m_sameRangeUpperMargin;
        // One is taken off the maximum so that a range of 0 to 10 still counts as one block of
        // width 10.
        const bool rangeIsOneBlock = g.m_minValue / block == (std::int64_t(g.m_maxValue) - 1) / block;
        if (!inBlock && !rangeIsOneBlock)
            return "8: not in one block";
    }
    const OperandSign firstSign = operands.front().sign;
    const OperandSign lastSign = operands.back().sign;
    // Applies to addition and subtraction: 5 + 5 is refused, 5 * 5 is not.
    if (g.m_firstOperandDiffers && (firstSign == OperandSign::Add || firstSign == OperandSign::Subtract) &&
        operands.front().absoluteValue == values.front())
        return "9: first operand repeats the first value";
    // The spreads are measured against the bounds the chain was drawn in, the caller's when there is
    // no block.
    if (g.m_sameRangeLimit == 0) {
        // The maximum must lie above the minimum, as place() divides by this width to map the
        // range to 0 through 1.
        const double width = static_cast<double>(std::int64_t(g.m_maxValue) - g.m_minValue);
        const auto place = [&](int value) { return (value - static_cast<double>(g.m_minValue)) / width; };
        const auto up = [](OperandSign sign) { return sign == OperandSign::Add || sign == OperandSign::Multiply; };
        if (g.m_startSpread > 0) {
            const double p = place(values.front());
            // A chain that begins upward must start low, one that begins downward high: in 0 to
            // 100 with spread 0.2, at most 20 or at least 80. The small tolerance absorbs rounding
            // between float settings and double positions.
            if ((up(firstSign) ? p : 1.0 - p) > g.m_startSpread + 0.0001)
                return "10: start spread";
        }
        if (g.m_endSpread > 0) {
            const double p = place(values.back());
            // Mirrors the start: a last step upward must end near the maximum, at 80 or more in
            // the same example.
            if ((up(lastSign) ? 1.0 - p : p) > g.m_endSpread + 0.0001)
                return "11: end spread";
        }
    }
    return {};
}

} // namespace JXV::generator::test

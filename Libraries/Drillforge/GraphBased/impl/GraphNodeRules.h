#pragma once

// What the value nodes share: bounds computed in 64 bits and the digit rows of their tables.

#include <Drillforge/GraphBased/GraphBasedGeneratorDataStructures.h>
#include <Drillforge/GraphBased/IGraphGeneratorNode.h>
#include <Drillforge/impl/Decimal.h>

#include <algorithm>
#include <functional>
#include <cstdint>
#include <limits>
#include <memory>

namespace JXV::generator::nodeRules {

using Int64 = std::int64_t;
using Limitation = GraphBasedGeneratorDataStructures::RandomValueDigitValueLimitation;

inline int toInt(Int64 value)
{
    return static_cast<int>(
        std::clamp<Int64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Digit bounds beyond -10 ... 10 mean the same as the nearest of them and keep the lists short.
inline int toDigitBound(Int64 value)
{
    return static_cast<int>(std::clamp<Int64>(value, -10, 10));
}

// "from k up to 9": a k above 9 admits no digit.
inline std::shared_ptr<Limitation> digitsFrom(int pos, Int64 k)
{
    return Limitation::allowSameOrLarger(pos, toDigitBound(k));
}

// "from 0 up to k": a k below 0 admits no digit.
inline std::shared_ptr<Limitation> digitsUpTo(int pos, Int64 k)
{
    return Limitation::allowSameOrSmaller(pos, toDigitBound(k));
}

// "from lo up to hi": hi below lo gives a limitation that nothing passes.
inline std::shared_ptr<Limitation> digitsBetween(int pos, Int64 lo, Int64 hi)
{
    if (lo > hi)
        return Limitation::allowRange(pos, 1, 0);
    return Limitation::allowRange(pos, toDigitBound(lo), toDigitBound(hi));
}

inline bool wantsOverrun(exercise::DecadicOverrunStatus status)
{
    return status == exercise::DecadicOverrunStatus::OnlyWithOverrun;
}

// The digit of a set node at pos, or nothing: the node is unset or its value has no digit there.
inline bool setDigit(const IGraphGeneratorNode& node, int pos, Int64& digit)
{
    if (!node.isSet() || !GraphBasedGeneratorDataStructures::hasDigitAtPos(node.value(), pos))
        return false;
    digit = GraphBasedGeneratorDataStructures::digitValueAtPos(node.value(), pos);
    return true;
}

inline void applyRange(const DataStructures::PercentageValueRangeToUse& range, Int64& lo, Int64& hi)
{
    int min = toInt(lo);
    int max = toInt(hi);
    range.applyTo(min, max);
    lo = min;
    hi = max;
}

using decimal::pow10;

// One restricted digit position: whether an overrun is wanted there, and its margin.
struct Position
{
    int p;
    bool over;
    Int64 m;
};

// One limitation per restricted position (state not Random), made by the node's row for it.
inline IGraphGeneratorNode::RandomValueLimitationList digitRules(
    const IGraphGeneratorNode& node, const std::function<std::shared_ptr<Limitation>(const Position&)>& row)
{
    IGraphGeneratorNode::RandomValueLimitationList list;
    for (const int p : GraphBasedGeneratorDataStructures::supportedDigitsForOverrunRestrictions()) {
        const exercise::DecadicOverrunStatus status = node.overrunStateForDigitPos(p);
        if (status != exercise::DecadicOverrunStatus::Random)
            list.append(row({p, wantsOverrun(status), node.limits().minMarginToOverrunForDigitPos(p)}));
    }
    return list;
}

} // namespace JXV::generator::nodeRules

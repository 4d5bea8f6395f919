#include <Drillforge/GraphBased/GraphGeneratorNodeAddition.h>
#include <Drillforge/GraphBased/impl/GraphNodeRules.h>

namespace JXV::generator {

using namespace nodeRules;
using exercise::DecadicOverrunStatus;
using GraphBasedGeneratorDataStructures::supportedDigitsForOverrunRestrictions;

namespace {

// The digits of an operand at each restricted position, from the other operand and the sum.
IGraphGeneratorNode::RandomValueLimitationList operandDigitRules(const IGraphGeneratorNode& self,
                                                                 const IGraphGeneratorNode& partner,
                                                                 const IGraphGeneratorNode& sum)
{
    IGraphGeneratorNode::RandomValueLimitationList list;
    const Int64 z = self.minValueZeroOrOne();
    for (const int p : supportedDigitsForOverrunRestrictions()) {
        const DecadicOverrunStatus status = self.overrunStateForDigitPos(p);
        if (status == DecadicOverrunStatus::Random)
            continue;
        const bool over = wantsOverrun(status);
        const Int64 m = self.limits().minMarginToOverrunForDigitPos(p);
        const std::string& partnerFormula = partner.formulaText();
        Int64 d = 0;
        if (setDigit(partner, p, d))
            list.append(over ? digitsFrom(p, 11 - d) : digitsUpTo(p, std::max<Int64>(0, 10 - m - d)));
        else if (over && partner.isSet())
            list.append(digitsFrom(p, 9));
        else if (over && !partnerFormula.empty() && partnerFormula.size() <= static_cast<std::size_t>(p))
            list.append(digitsFrom(p, 9));
        else if (setDigit(sum, p, d))
            list.append(over ? digitsFrom(p, d + 1) : digitsUpTo(p, std::max<Int64>(0, d - m - z)));
        else
            list.append(over ? digitsFrom(p, 2) : digitsUpTo(p, 9 - m));
    }
    return list;
}

} // namespace

GraphGeneratorNodeAddition::GraphGeneratorNodeAddition() = default;
GraphGeneratorNodeAddition::~GraphGeneratorNodeAddition() = default;

void GraphGeneratorNodeAddition::adjustMinimum(int& value) const
{
    if (!nextNode())
        value = std::max(value, rangeMin());
}

DataStructures::PercentageValueRangeToUse GraphGeneratorNodeAddition::percentageValueRangeToUse(bool relaxed) const
{
    // The single-precision 0.9: a span of 10 keeps 8, not 9.
    if (!previousNode() && !relaxed)
        return {0.0, static_cast<double>(0.9f)};
    return {0.0, 1.0};
}

int GraphGeneratorNodeAddition::computeFirstNodeValue()
{
    const auto b = nextNode();
    const auto c = lastNode();
    Int64 lo = minimum();
    Int64 hi = Int64(c->maximum()) - b->minimum();
    if (isFirstNodeBeingProcessedWithoutLimits())
        applyRange(valueRangeToUse(), lo, hi);
    return randomValue(toInt(lo), toInt(hi), operandDigitRules(*this, *b, *c));
}

int GraphGeneratorNodeAddition::computeMiddleNodeValue()
{
    const auto a = previousNode();
    const auto c = lastNode();
    Int64 hi = Int64(c->maximum()) - a->minimum();
    Int64 lo = std::max<Int64>(Int64(c->minimum()) - a->maximum(), minValueZeroOrOne());
    if (isFirstNodeBeingProcessedWithoutLimits())
        applyRange(valueRangeToUse(), lo, hi);
    return randomValue(toInt(lo), toInt(hi), operandDigitRules(*this, *a, *c));
}

int GraphGeneratorNodeAddition::computeLastNodeValue()
{
    const auto a = firstNode();
    const auto b = previousNode();
    const Int64 ownMaximum = maximum();
    Int64 lo = std::max<Int64>(Int64(a->minimum()) + b->minimum(), minimum());
    Int64 hi = std::min<Int64>(Int64(a->maximum()) + b->maximum(), ownMaximum);
    lo = std::min(lo, ownMaximum);
    if (isFirstNodeBeingProcessedWithoutLimits())
        applyRange(valueRangeToUse(), lo, hi);

    RandomValueLimitationList list;
    for (const int p : supportedDigitsForOverrunRestrictions()) {
        const DecadicOverrunStatus status = overrunStateForDigitPos(p);
        if (status == DecadicOverrunStatus::Random)
            continue;
        const bool over = wantsOverrun(status);
        const Int64 m = marginAt(p);
        Int64 d = 0;
        if (setDigit(*a, p, d) || setDigit(*b, p, d)) {
            list.append(over ? digitsBetween(p, 1, d - 1) : digitsBetween(p, d, std::max<Int64>(d, 9 - m)));
        } else if (over) {
            // Two carries in a row leave at least 2 in the sum's digit.
            const Int64 k = p > 0 && wantsOverrun(overrunStateForDigitPos(p - 1)) ? 2 : 1;
            list.append(digitsBetween(p, k, 8));
        } else {
            list.append(digitsUpTo(p, 9 - m));
        }
    }
    return randomValue(toInt(lo), toInt(hi), list);
}

} // namespace JXV::generator

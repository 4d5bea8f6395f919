/*
 * Draws the three values of an addition, two operands and their sum, whichever of them comes
 * first. Each compute method derives its bounds from the minimum and maximum of the other two
 * nodes, narrows them to a share of the range if it is processed first without limits, and passes
 * them to randomValue. Digit rules go along with the bounds so that the restricted positions
 * overrun, or do not, as configured.
 */
#include <Drillforge/GraphBased/GraphGeneratorNodeAddition.h>
#include <Drillforge/GraphBased/impl/GraphNodeRules.h>

namespace JXV::generator {

using namespace nodeRules;

namespace {

// The digits of an operand at each restricted position, from the other operand and the sum.
IGraphGeneratorNode::RandomValueLimitationList operandDigitRules(const IGraphGeneratorNode& self,
                                                                 const IGraphGeneratorNode& partner,
                                                                 const IGraphGeneratorNode& sum)
{
    const Int64 z = self.minValueZeroOrOne();
    const std::string& partnerFormula = partner.formulaText();
    return digitRules(self, [&](const Position& at) {
        Int64 d = 0;
        // The partner's digit is known. With 7 and an overrun wanted, digits from 4 up are
        // allowed, as 7 + 4 = 11. Without one, the limit never drops below 0, so the digit 0 stays
        // possible.
        if (setDigit(partner, at.p, d))
            return at.over ? digitsFrom(at.p, 11 - d) : digitsUpTo(at.p, std::max<Int64>(0, 10 - at.m - d));
        // The partner is set but has no digit here, so at most a carry from below arrives and only
        // a 9 can overrun.
        if (at.over && partner.isSet())
            return digitsFrom(at.p, 9);
        if (at.over && !partnerFormula.empty() && partnerFormula.size() <= static_cast<std::size_t>(at.p))
            return digitsFrom(at.p, 9);
        // After an overrun each operand digit is larger than the digit of the sum: 3 in the sum
        // needs 4 to 9 here.
        if (setDigit(sum, at.p, d))
            return at.over ? digitsFrom(at.p, d + 1) : digitsUpTo(at.p, std::max<Int64>(0, d - at.m - z));
        // Nothing is known yet. An overrun needs at least 2, since the largest partner digit gives
        // 9 + 2 = 11.
        return at.over ? digitsFrom(at.p, 2) : digitsUpTo(at.p, 9 - at.m);
    });
}

} // namespace

GraphGeneratorNodeAddition::GraphGeneratorNodeAddition() = default;
GraphGeneratorNodeAddition::~GraphGeneratorNodeAddition() = default;

void GraphGeneratorNodeAddition::adjustMinimum(int& value) const
{
    // Only the sum has to reach the minimum of the range; an operand may lie below it.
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
    // Leaves room for the smallest partner: with a sum of at most 100 and a partner of at least 1,
    // this is 99.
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
    // A smaller value could not lift the sum to its minimum: a sum from 50 with a first operand up
    // to 30 needs at least 20.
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
    // Keeps the range from turning over when the operands' minimums add up to more than the sum
    // may be; only ownMaximum is left then.
    lo = std::min(lo, ownMaximum);
    if (isFirstNodeBeingProcessedWithoutLimits())
        applyRange(valueRangeToUse(), lo, hi);

    const auto list = digitRules(*this, [&](const Position& at) {
        Int64 d = 0;
        // With an operand digit 7, an overrun leaves 1 to 6 in the sum, from 7 + 4 = 11 to 7 + 9 =
        // 16. Without one, the sum's digit is at least 7.
        if (setDigit(*a, at.p, d) || setDigit(*b, at.p, d))
            return at.over ? digitsBetween(at.p, 1, d - 1) : digitsBetween(at.p, d, std::max<Int64>(d, 9 - at.m));
        if (!at.over)
            return digitsUpTo(at.p, 9 - at.m);
        // Two carries in a row leave at least 2 in the sum's digit.
        const Int64 k = at.p > 0 && wantsOverrun(overrunStateForDigitPos(at.p - 1)) ? 2 : 1;
        return digitsBetween(at.p, k, 8);
    });
    return randomValue(toInt(lo), toInt(hi), list);
}

} // namespace JXV::generator

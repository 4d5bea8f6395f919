/*
 * Draws the values of a term a - b = c, with one class serving all three places in the chain. Each
 * drawing method takes 64-bit bounds from subtractionBounds, builds one digit limitation per
 * restricted position and hands both to randomValue, cut back to int. computeValue calls them only
 * while another node is unset, so at most one of the other two has a value, and the rows ask for
 * that one first.
 */
#include <Drillforge/GraphBased/GraphGeneratorNodeSubtraction.h>
#include <Drillforge/GraphBased/impl/GraphNodeRules.h>

namespace JXV::generator {

using namespace nodeRules;

GraphGeneratorNodeSubtraction::GraphGeneratorNodeSubtraction() = default;
GraphGeneratorNodeSubtraction::~GraphGeneratorNodeSubtraction() = default;

// Lifts the minuend alone: with a range starting at 1 and zero values barred it starts at 1 + 1 =
// 2, which leaves room for a subtrahend of 1.
void GraphGeneratorNodeSubtraction::adjustMinimum(int& value) const
{
    if (!previousNode())
        value = toInt(std::max<Int64>(value, Int64(rangeMin()) + minValueZeroOrOne()));
}

DataStructures::PercentageValueRangeToUse GraphGeneratorNodeSubtraction::percentageValueRangeToUse(bool relaxed) const
{
    // The single-precision 0.45: for [1, 10] the minuend starts at 5.
    if (!previousNode() && !relaxed)
        return {rangeMax() == 10 ? static_cast<double>(0.45f) : 0.5, 1.0};
    return {0.0, 1.0};
}

// The bounds every subtraction node starts from; narrow applies the other two nodes.
template <class Narrow>
static void subtractionBounds(const GraphGeneratorNodeSubtraction& node, Int64 rangeMax, Int64& lo, Int64& hi,
                              Narrow narrow)
{
    const Int64 ownMinimum = node.minimum();
    const Int64 ownMaximum = node.maximum();
    hi = rangeMax;
    lo = ownMinimum;
    // Percentages apply to the node's plain range when nothing else is drawn yet, and otherwise to
    // what narrow has left over. A node with a formula gets neither.
    const bool rangeFirst = node.isFirstNodeBeingProcessedWithoutLimits();
    if (rangeFirst)
        applyRange(node.valueRangeToUse(), lo, hi);
    hi = std::min(hi, ownMaximum);
    lo = std::max(lo, ownMinimum);
    narrow(lo, hi);
    if (!rangeFirst && node.formulaText().empty())
        applyRange(node.valueRangeToUse(), lo, hi);
    lo = std::min(lo, ownMaximum);
}

int GraphGeneratorNodeSubtraction::computeFirstNodeValue()
{
    const auto b = nextNode();
    const auto c = lastNode();
    Int64 lo = 0;
    Int64 hi = 0;
    subtractionBounds(*this, rangeMax(), lo, hi,
                      [&](Int64& low, Int64&) { low = std::max<Int64>(low, Int64(b->minimum()) + c->minimum()); });
    const auto list = digitRules(*this, [&](const Position& at) {
        Int64 d = 0;
        if (setDigit(*b, at.p, d))
            return at.over ? digitsBetween(at.p, 1, d - 1) : digitsFrom(at.p, std::min<Int64>(d + at.m, 9));
        // b is set but has no digit here, so only a minuend digit of 0 can pass a borrow on, as in
        // 105 - 7 = 98 at the tens.
        if (at.over && b->isSet())
            return digitsUpTo(at.p, 0);
        if (setDigit(*c, at.p, d))
            return at.over ? digitsBetween(at.p, 1, d - 1) : digitsFrom(at.p, std::min<Int64>(d + at.m, 9));
        return at.over ? digitsBetween(at.p, 1, 8) : digitsFrom(at.p, at.m);
    });
    return randomValue(toInt(lo), toInt(hi), list);
}

int GraphGeneratorNodeSubtraction::computeMiddleNodeValue()
{
    const auto a = previousNode();
    const auto c = nextNode();
    const Int64 z = minValueZeroOrOne();
    Int64 lo = 0;
    Int64 hi = 0;
    subtractionBounds(*this, rangeMax(), lo, hi, [&](Int64& low, Int64& high) {
        high = std::min<Int64>(high, Int64(a->maximum()) - c->minimum());
        low = std::max<Int64>(low, Int64(a->minimum()) - c->maximum());
    });
    // The last row may lower hi through its capture, so this list has to exist before randomValue
    // reads the bounds. For a minuend of at most 100 and a borrow at the units, hi falls to 100 -
    // 10 = 90.
    const auto list = digitRules(*this, [&](const Position& at) {
        Int64 d = 0;
        if (setDigit(*a, at.p, d))
            return at.over ? digitsFrom(at.p, d + 1) : digitsUpTo(at.p, std::max<Int64>(0, d - at.m));
        // With a result digit of 4 a borrow needs a digit from 7 up, since 7 + 4 = 11 leaves a
        // minuend digit of 1, while a sum of 10 would leave a 0.
        if (setDigit(*c, at.p, d))
            return at.over ? digitsFrom(at.p, 11 - d) : digitsUpTo(at.p, std::max<Int64>(0, 10 - at.m - d) - z);
        if (at.over) {
            // Room below the minuend for a whole borrow at this level.
            hi = std::min(hi, std::max<Int64>(lo, Int64(a->maximum()) - pow10(at.p + 1)));
            return digitsFrom(at.p, 2);
        }
        return digitsUpTo(at.p, 9 - at.m);
    });
    return randomValue(toInt(lo), toInt(hi), list);
}

int GraphGeneratorNodeSubtraction::computeLastNodeValue()
{
    const auto a = firstNode();
    const auto b = previousNode();
    Int64 lo = 0;
    Int64 hi = 0;
    subtractionBounds(*this, rangeMax(), lo, hi, [&](Int64& low, Int64& high) {
        high = std::min<Int64>(high, Int64(a->maximum()) - b->minimum());
        low = std::max<Int64>(low, Int64(a->minimum()) - b->maximum());
    });
    const auto list = digitRules(*this, [&](const Position& at) {
        Int64 d = 0;
        if (setDigit(*a, at.p, d))
            return at.over ? digitsFrom(at.p, d + 1) : digitsUpTo(at.p, std::max<Int64>(0, d - at.m));
        if (setDigit(*b, at.p, d))
            return at.over ? digitsFrom(at.p, 11 - d) : digitsBetween(at.p, at.m, 10 - d);
        return at.over ? digitsFrom(at.p, 2) : digitsFrom(at.p, at.m);
    });
    return randomValue(toInt(lo), toInt(hi), list);
}

} // namespace JXV::generator

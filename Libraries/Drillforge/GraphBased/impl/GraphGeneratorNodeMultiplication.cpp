/*
 * Draws the two factors and the product of a multiplication, whichever of them comes first. Once
 * the product is set, a factor is picked among its divisors; once a factor is set, the product is
 * picked among its multiples; a product drawn before both factors has to be composite. If no
 * candidate fits the bounds and the formula, the draw falls back to a plain or composite random
 * value from the range, so a result need not fit the values already set.
 */
#include <Drillforge/GraphBased/GraphGeneratorNodeMultiplication.h>
#include <Drillforge/GraphBased/impl/GraphNodeRules.h>
#include <Drillforge/MathUtils.h>

#include <cmath>
#include <cstdlib>

namespace JXV::generator {

using namespace nodeRules;
using GraphBasedGeneratorDataStructures::RandomValuePrimeNumberLimitation;

namespace {

// Above this many multiples a formula-restricted product is found by sampling the multiples instead
// of listing them, so a product over a wide range costs the same as one over a narrow range.
constexpr Int64 kListedMultiplesLimit = 20000;
constexpr int kSampledMultiples = 4000;

int pickAtRandom(const std::vector<int>& candidates)
{
    // The list must not be empty. A single candidate uses up no random number.
    if (candidates.size() == 1)
        return candidates.front();
    return candidates[static_cast<std::size_t>(MathUtils::randomValue(0, static_cast<int>(candidates.size()) - 1))];
}

// Every divisor of value (positive and negative), found in O(sqrt |value|); value is not 0.
std::vector<Int64> divisorsOf(Int64 value)
{
    // Negating in 64 bits keeps the smallest int from overflowing.
    const Int64 magnitude = value < 0 ? -value : value;
    std::vector<Int64> divisors;
    for (Int64 d = 1; d * d <= magnitude; ++d) {
        if (magnitude % d != 0)
            continue;
        // Each d brings its counterpart: 12 yields 1 and 12, 2 and 6, 3 and 4, each with its
        // negative. A square such as 36 yields its root twice, so the list can hold duplicates.
        for (const Int64 divisor : {d, magnitude / d}) {
            divisors.push_back(divisor);
            divisors.push_back(-divisor);
        }
    }
    return divisors;
}

} // namespace

GraphGeneratorNodeMultiplication::GraphGeneratorNodeMultiplication() = default;
GraphGeneratorNodeMultiplication::~GraphGeneratorNodeMultiplication() = default;

// The random step at the end means that two calls starting from 0 can differ, one giving 0 and the
// other 1.
void GraphGeneratorNodeMultiplication::adjustMinimum(int& value) const
{
    if (!nextNode()) {
        value = std::max({value, rangeMin(), minValueZeroOrOne()});
        // Without zeros and formulas the product is kept out of the lowest fifth: a range up to
        // 100 gives products from 20.
        if (!limits().areZeroValuesValid() && !anyNodeHasFormula())
            value = std::max(value, rangeMax() / 5);
    }
    // Small number spaces give up a zero lower bound now and then: this draw is part of the rule.
    if (rangeMax() >= 7 && rangeMax() <= 50 && value == 0 && MathUtils::randomValue(0, 3) == 0)
        value = 1;
}

DataStructures::PercentageValueRangeToUse GraphGeneratorNodeMultiplication::percentageValueRangeToUse(bool relaxed) const
{
    if (rangeMax() <= 6 || previousNode())
        return {0.0, 1.0};
    const int largest = maximum();
    // No share of an empty or negative range: (0.0, 1.0) rather than a root of a negative number.
    if (largest <= 0)
        return {0.0, 1.0};
    // A first factor up to the root leaves its partner an equally large choice. For a maximum of
    // 100 the share is 10, or 0.1 of the range; relaxed or with a formula it is 50, or 0.5.
    const int share = relaxed || !formulaText().empty()
                          ? largest / 2
                          : static_cast<int>(std::sqrt(static_cast<float>(largest)));
    return {0.0, static_cast<double>(share) / static_cast<double>(largest)};
}

int GraphGeneratorNodeMultiplication::computeFactor(bool first)
{
    Int64 lo = rangeMin();
    Int64 hi = rangeMax();
    applyRange(valueRangeToUse(), lo, hi);
    hi = std::min<Int64>(hi, maximum());
    lo = std::max<Int64>(lo, minimum());

    const auto partner = first ? nextNode() : firstNode();
    const auto product = lastNode();
    // A product of at most 100 and a partner of at least 3 allow 33 here. The lower limit of 1 for
    // the divisor avoids a division by zero.
    const Int64 q1 = Int64(product->maximum()) / std::max(1, partner->minimum());
    const float quotient = static_cast<float>(product->minimum()) / static_cast<float>(std::max(1, partner->maximum()));
    // Rounded up, since a smaller factor could not reach the product's minimum: 20 with a partner
    // up to 12 needs at least 2.
    const Int64 q2 = static_cast<Int64>(std::ceil(quotient));
    Int64 lower = q2;
    // A partner of 0 raises the lower bound to at least 1, which keeps both factors from being 0.
    if (partner->isSet() && partner->value() == 0)
        lower = q2 >= 2 ? q2 : 1;
    hi = std::min(hi, q1);
    lo = std::max(lo, lower);
    // Only the first factor repairs an empty range, by settling on lo.
    if (first && lo > hi)
        hi = lo;
    if (product->isSet())
        return randomFactorOfProduct(toInt(lo), toInt(hi), product->value());
    return randomValue(toInt(lo), toInt(hi), {});
}

int GraphGeneratorNodeMultiplication::computeFirstNodeValue()
{
    return computeFactor(true);
}

int GraphGeneratorNodeMultiplication::computeMiddleNodeValue()
{
    return computeFactor(false);
}

int GraphGeneratorNodeMultiplication::randomFactorOfProduct(int lo, int hi, int product) const
{
    // Half of a positive product is the largest divisor apart from the product itself, so the
    // product is left out: 12 offers 1, 2, 3, 4 and 6 as positive candidates.
    const Int64 top = std::min<Int64>(hi, product / 2);
    if (top < lo)
        return randomValue(lo, hi, {});
    const bool withFormula = !formulaText().empty();
    const auto admitted = [&](Int64 v) {
        return v >= lo && v <= top && (!withFormula || FormulaBasedNumber::matchesFormula(int(v), formulaText()));
    };
    std::vector<int> candidates;
    if (product == 0) {
        // Every number divides 0; only 0 itself can match a formula among numbers up to 0.
        if (!withFormula) {
            const Int64 count = top - lo + 1;
            return count == 1 ? lo : lo + MathUtils::randomValue(0, toInt(count - 1));
        }
        if (admitted(0))
            candidates.push_back(0);
    } else {
        if (admitted(0))
            candidates.push_back(0);
        for (const Int64 divisor : divisorsOf(product))
            if (admitted(divisor))
                candidates.push_back(int(divisor));
        // Without removing duplicates, the root of a square product would be drawn twice as often
        // as the other divisors.
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    }
    if (candidates.empty())
        return randomValue(lo, hi, {});
    return pickAtRandom(candidates);
}

int GraphGeneratorNodeMultiplication::compositeValue(int lo, int hi) const
{
    RandomValueLimitationList list;
    // Despite its name this limitation rejects primes, so the product can be split into factors
    // other than 1 and itself.
    list.append(std::make_shared<RandomValuePrimeNumberLimitation>());
    return randomValue(lo, hi, list);
}

int GraphGeneratorNodeMultiplication::randomMultiple(int lo, int hi, int factor) const
{
    const Int64 f = factor;
    // Rounds lo up to a multiple of factor, which must be positive. For 20 to 50 and factor 6, 18
    // is too small, start becomes 24 and count is 5, ending at 48. Because start must be at least
    // 1, a product of 0 is skipped.
    Int64 start = Int64(lo) - Int64(lo) % f;
    if (start < std::max<Int64>(lo, 1))
        start += f;
    // No multiple lies in the range, so the fallback value need not be divisible by factor.
    if (start > hi)
        return compositeValue(lo, hi);
    const Int64 count = (Int64(hi) - start) / f + 1;
    const auto multiple = [&](Int64 index) { return toInt(start + index * f); };
    if (formulaText().empty())
        return count == 1 ? multiple(0) : multiple(MathUtils::randomValue(0, toInt(count - 1)));

    const auto matches = [&](Int64 index) { return FormulaBasedNumber::matchesFormula(multiple(index), formulaText()); };
    if (count > kListedMultiplesLimit) {
        // Sampling the multiples picks each matching one with the same chance as listing them would.
        for (int attempt = 0; attempt < kSampledMultiples; ++attempt) {
            const Int64 index = MathUtils::randomValue(0, toInt(count - 1));
            if (matches(index))
                return multiple(index);
        }
        // Running out of attempts does not prove that no multiple matches; it only bounds the cost
        // of the search.
        return compositeValue(lo, hi);
    }
    std::vector<int> candidates;
    for (Int64 index = 0; index < count; ++index)
        if (matches(index))
            candidates.push_back(multiple(index));
    if (candidates.empty())
        return compositeValue(lo, hi);
    return pickAtRandom(candidates);
}

int GraphGeneratorNodeMultiplication::computeLastNodeValue()
{
    Int64 lo = rangeMin();
    Int64 hi = rangeMax();
    applyRange(valueRangeToUse(), lo, hi);
    hi = std::min<Int64>(hi, maximum());
    lo = std::max<Int64>(lo, minimum());

    const auto a = firstNode();
    const auto b = a->nextNode();
    // The factors are multiplied in 64 bits, as two int bounds can exceed an int.
    const Int64 productMax = toInt(Int64(a->maximum()) * b->maximum());
    const Int64 productMin = toInt(Int64(a->minimum()) * b->minimum());
    hi = std::min(hi, productMax);
    lo = std::max(lo, productMin);
    // With both factors still open there is nothing to be a multiple of; the factors are later
    // chosen to divide this value.
    if (!a->isSet() && !b->isSet())
        return compositeValue(toInt(lo), toInt(hi));
    const int factor = a->isSet() ? a->value() : b->value();
    // A factor of 0 forces the product to 0, and returning here also keeps randomMultiple from
    // dividing by zero.
    if (factor <= 0)
        return 0;
    return randomMultiple(toInt(lo), toInt(hi), factor);
}

} // namespace JXV::generator

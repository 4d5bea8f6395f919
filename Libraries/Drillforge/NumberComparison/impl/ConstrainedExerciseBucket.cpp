/*
 * Draws number pairs by narrowing ranges down a tree of buckets and passing each candidate back up
 * it. updateTargetCounts has to run before generateExercises, since it hands the root's target
 * down to children whose counts start at 0. A bucket draws a left value, derives the right value's
 * range from it and offers the pair to itself and its ancestors. An accepted pair lands in each
 * bucket on that path, so a parent draws only what its children left short. The digit buckets read
 * the wanted relation from the range their ancestors have already narrowed.
 */
#include <Drillforge/NumberComparison/ConstrainedExerciseBucket.h>

#include <Drillforge/FormulaBasedNumber.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/impl/Decimal.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

namespace JXV::generator {

namespace {

using decimal::pow10;

// A 64-bit range brought back into int; a range empty in 64 bits stays empty.
ConstrainedExerciseBucket::Range toIntRange(std::int64_t low, std::int64_t high)
{
    constexpr std::int64_t lowest = std::numeric_limits<int>::min();
    constexpr std::int64_t highest = std::numeric_limits<int>::max();
    // Clamping alone could turn an empty range into one value: (2147483648, 2147483647) would
    // become 2147483647 at both ends. It is returned as (2147483647, 2147483646) instead, and the
    // case below the smallest int is mirrored.
    if (low > high) {
        if (low > highest)
            return {static_cast<int>(highest), static_cast<int>(highest - 1)};
        if (high < lowest)
            return {static_cast<int>(lowest + 1), static_cast<int>(lowest)};
    }
    return {static_cast<int>(std::clamp(low, lowest, highest)), static_cast<int>(std::clamp(high, lowest, highest))};
}

// Decimal digits of |value|; 1 for 0.
int digitCountOf(std::int64_t value)
{
    int count = 1;
    // Negating in unsigned arithmetic keeps the smallest 64-bit value from overflowing.
    for (std::uint64_t rest = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
         rest >= 10; rest /= 10)
        ++count;
    return count;
}

int lengthOf(const std::string& formula)
{
    return static_cast<int>(formula.size());
}

// One value of [low, high] that fits the formula; nothing when none was drawn.
std::optional<int> drawValue(const std::string& formula, int low, int high)
{
    const FormulaBasedNumber number(formula, low, high);
    if (!number.m_formulaValid)
        return std::nullopt;
    const int value = number.randomValue();
    // The result is checked again against range and formula, so a number that does not fit counts
    // as a failed draw.
    if (value < low || value > high || !FormulaBasedNumber::admits(value, formula))
        return std::nullopt;
    return value;
}

} // namespace

ConstrainedExerciseBucket::ConstrainedExerciseBucket(std::shared_ptr<Config> config) : config(std::move(config)) {}

ConstrainedExerciseBucket::~ConstrainedExerciseBucket()
{
    while (!children.empty())
        children.pop_back();
}

int ConstrainedExerciseBucket::minimumValue() const
{
    return config->minimumValue();
}

int ConstrainedExerciseBucket::numberSpace() const
{
    return config->numberSpace();
}

bool ConstrainedExerciseBucket::conflictsWithGeneratorSettings() const
{
    return false;
}

// Unlike ranges, formulas are not passed down the tree: attempt asks the drawing bucket alone. A
// plain child of an EqualsToBucket therefore uses the configuration's two formulas, not the merged
// one.
std::string ConstrainedExerciseBucket::formulaLeft() const
{
    return config->limitingFormulaLeft();
}

std::string ConstrainedExerciseBucket::formulaRight() const
{
    return config->limitingFormulaRight();
}

void ConstrainedExerciseBucket::restrictRangeLeft(Range&) const {}

void ConstrainedExerciseBucket::restrictRangeRight(Range&, int) const {}

// An override replaces this check instead of adding to it. The bounds and the ban on (0, 0) still
// apply below such a bucket because storeIfAcceptable climbs to the root, which keeps this
// version.
bool ConstrainedExerciseBucket::fulfillsOwnConstraints(const Values& values) const
{
    if (values.left < minimumValue() || values.right > numberSpace())
        return false;
    if (values.left == values.right && !config->allowEquality())
        return false;
    return values.left != 0 || values.right != 0;
}

void ConstrainedExerciseBucket::addChild(std::unique_ptr<ConstrainedExerciseBucket> child)
{
    child->parent = this;
    children.push_back(std::move(child));
}

// Asks this bucket first, then the ancestors, and stores only on the way back. A refusal at any
// level thus leaves all storedValues unchanged, and a bucket's list covers its whole subtree.
bool ConstrainedExerciseBucket::storeIfAcceptable(const Values& values)
{
    if (!fulfillsOwnConstraints(values))
        return false;
    if (parent && !parent->storeIfAcceptable(values))
        return false;
    storedValues.push_back(values);
    return true;
}

ConstrainedExerciseBucket::Range ConstrainedExerciseBucket::getRangeForLeftValue() const
{
    Range range = parent ? parent->getRangeForLeftValue() : Range(minimumValue(), numberSpace());
    restrictRangeLeft(range);
    return range;
}

// The root's full range is narrowed level by level, each override seeing what its ancestors left.
// With number space 100 and left 47, a less-than bucket turns (1, 100) into (48, 100), and a
// two-digit SameDigitCountBucket below it cuts that to (48, 99).
ConstrainedExerciseBucket::Range ConstrainedExerciseBucket::getRangeForRightValue(int left) const
{
    Range range = parent ? parent->getRangeForRightValue(left) : Range(minimumValue(), numberSpace());
    restrictRangeRight(range, left);
    return range;
}

void ConstrainedExerciseBucket::updateTargetCounts()
{
    const std::uint32_t n = targetCount;
    std::int64_t weights = 0;
    for (const auto& child : children)
        weights += child->weight;
    if (n == 0 || children.empty() || weights == 0)
        return;

    // Whole parts are handed out first: 10 pairs over three equal weights give shares of 3.33 and
    // targets of 3, which leaves rest at 1. Afterwards share holds only the fraction.
    std::int64_t rest = n;
    for (const auto& child : children) {
        child->share = static_cast<double>(static_cast<std::uint32_t>(child->weight)) / static_cast<double>(weights) *
                       static_cast<double>(n);
        child->targetCount = static_cast<std::uint32_t>(std::floor(child->share));
        child->share -= child->targetCount;
        rest -= child->targetCount;
    }

    // Ascending by remainder; children with equal remainders in random order.
    std::stable_sort(children.begin(), children.end(),
                     [](const auto& a, const auto& b) { return a->share < b->share; });
    // Shuffles each run of equal fractions in place. The order of children also becomes the order
    // in which generateExercises fills them; raw pointers to the buckets stay valid, as only the
    // owning pointers move.
    for (std::size_t begin = 0; begin < children.size();) {
        std::size_t end = begin + 1;
        while (end < children.size() && children[end]->share == children[begin]->share)
            ++end;
        for (std::size_t k = end - begin; k >= 2; --k) {
            const auto j = static_cast<std::size_t>(MathUtils::randomValue(0, static_cast<int>(k - 1)));
            std::swap(children[begin + k - 1], children[begin + j]);
        }
        begin = end;
    }

    // The units left over go to children drawn in proportion to their remainders.
    for (; rest > 0; --rest) {
        double total = 0.0;
        for (const auto& child : children)
            total += child->share;
        // Fractions are scaled to millionths for an integer draw, and the first child whose
        // running sum exceeds x gets the unit. Fractions are not reduced after a draw, so one
        // child can receive several units.
        const int c = static_cast<int>(total * 1e6 - 1);
        const int x = c == 0 ? 0 : MathUtils::randomValue(std::min(c, 0), std::max(c, 0));
        // The front child is the fallback when no running sum exceeds x, so the unit is not lost.
        ConstrainedExerciseBucket* picked = children.front().get();
        double running = 0.0;
        for (const auto& child : children) {
            running += child->share * 1e6;
            if (running > x) {
                picked = child.get();
                break;
            }
        }
        ++picked->targetCount;
    }

    for (const auto& child : children)
        child->updateTargetCounts();
}

bool ConstrainedExerciseBucket::attempt()
{
    const int m = minimumValue();
    const int ns = numberSpace();
    const auto [low, high] = getRangeForLeftValue();
    if (low > high || ns < low || high < m)
        return false;
    const std::optional<int> left = drawValue(formulaLeft(), low, high);
    if (!left)
        return false;
    // The right range depends on the drawn left value, hence the order. In number space 20, a
    // less-than bucket that drew 20 gets (21, 20), which is empty, and the attempt fails.
    const auto [rightLow, rightHigh] = getRangeForRightValue(*left);
    if (rightLow > rightHigh || ns < rightLow || rightHigh < m)
        return false;
    const std::optional<int> right = drawValue(formulaRight(), rightLow, rightHigh);
    return right && storeIfAcceptable({*left, *right});
}

void ConstrainedExerciseBucket::generateExercises()
{
    for (const auto& child : children)
        child->generateExercises();
    int failures = 0;
    // Pairs stored by the children already count here, so only the shortfall is drawn, without the
    // children's tighter limits. A success resets the counter; the 51st failure in a row ends the
    // loop, so an unreachable target cannot hang it.
    while (storedValues.size() < targetCount && failures <= kMaxFailures) {
        if (attempt())
            failures = 0;
        else
            ++failures;
    }
    targetReached = storedValues.size() == targetCount;
}

RootBucket::RootBucket(std::shared_ptr<Config> config, std::uint32_t count) : ConstrainedExerciseBucket(std::move(config))
{
    targetCount = count;
}

bool NoDuplicatesBucket::fulfillsOwnConstraints(const Values& values) const
{
    // Compares with the pairs of the whole subtree. Order matters: (3, 5) and (5, 3) are different
    // pairs.
    return std::find(storedValues.begin(), storedValues.end(), values) == storedValues.end();
}

namespace {

int leftLength(const ConstrainedExerciseBucket::Config& config)
{
    return lengthOf(config.limitingFormulaLeft());
}

int rightLength(const ConstrainedExerciseBucket::Config& config)
{
    return lengthOf(config.limitingFormulaRight());
}

} // namespace

bool LessThanBucket::conflictsWithGeneratorSettings() const
{
    const int l = leftLength(*config);
    const int r = rightLength(*config);
    // Length 0 means no formula and never conflicts. "x5" against "7" does, since a two-digit
    // number cannot be less than a one-digit one.
    return l > 0 && r > 0 && l > r;
}

void LessThanBucket::restrictRangeRight(Range& range, int left) const
{
    // Adding in 64 bits keeps a left value of the largest int from overflowing; the range then
    // comes out empty.
    range = toIntRange(static_cast<std::int64_t>(left) + 1, range.second);
}

bool LessThanBucket::fulfillsOwnConstraints(const Values& values) const
{
    return values.left < values.right;
}

bool GreaterThanBucket::conflictsWithGeneratorSettings() const
{
    const int l = leftLength(*config);
    const int r = rightLength(*config);
    return l > 0 && r > 0 && l < r;
}

void GreaterThanBucket::restrictRangeRight(Range& range, int left) const
{
    // When left is the smallest allowed value the range is empty: left 1 gives (1, 0).
    range = toIntRange(range.first, static_cast<std::int64_t>(left) - 1);
}

bool GreaterThanBucket::fulfillsOwnConstraints(const Values& values) const
{
    return values.left > values.right;
}

// Merges place by place: "x5" and "3x" give "35", while "x5" and "x6" give "invalid", the text
// conflictsWithGeneratorSettings compares with. An empty formula yields the other one unchanged.
std::string EqualsToBucket::mergedFormula(const std::string& left, const std::string& right)
{
    if (left.empty())
        return right;
    if (right.empty())
        return left;
    if (left.size() != right.size())
        return "invalid";
    const auto isFree = [](char c) { return c == 'x' || c == 'X'; };
    std::string merged(left.size(), 'x');
    for (std::size_t i = 0; i < left.size(); ++i) {
        const char l = left[i];
        const char r = right[i];
        if (isFree(l) && isFree(r))
            continue;
        if (isFree(l))
            merged[i] = r;
        else if (isFree(r) || l == r)
            merged[i] = l;
        else
            return "invalid";
    }
    return merged;
}

bool EqualsToBucket::conflictsWithGeneratorSettings() const
{
    const int l = leftLength(*config);
    const int r = rightLength(*config);
    if (l > 0 && r > 0 && l != r)
        return true;
    return formulaLeft() == "invalid";
}

std::string EqualsToBucket::formulaLeft() const
{
    return mergedFormula(config->limitingFormulaLeft(), config->limitingFormulaRight());
}

std::string EqualsToBucket::formulaRight() const
{
    return formulaLeft();
}

void EqualsToBucket::restrictRangeRight(Range& range, int left) const
{
    // One possible value remains, so the second draw can only repeat left or fail.
    range = {left, left};
}

bool EqualsToBucket::fulfillsOwnConstraints(const Values& values) const
{
    return values.left == values.right;
}

SameDigitCountBucket::SameDigitCountBucket(std::shared_ptr<Config> config, int digitCount)
    : ConstrainedExerciseBucket(std::move(config)), digitCount(digitCount)
{
}

bool SameDigitCountBucket::conflictsWithGeneratorSettings() const
{
    const int l = leftLength(*config);
    const int r = rightLength(*config);
    return (l > 0 && l != digitCount) || (r > 0 && r != digitCount) || (l > 0 && r > 0 && l != r);
}

void SameDigitCountBucket::restrictRangeLeft(Range& range) const
{
    // Two digits give 10 to 99, cut to the incoming range. The 64-bit bounds matter for ten
    // digits, whose upper end exceeds int.
    range = toIntRange(std::max<std::int64_t>(range.first, pow10(digitCount - 1)),
                       std::min<std::int64_t>(range.second, pow10(digitCount) - 1));
}

void SameDigitCountBucket::restrictRangeRight(Range& range, int) const
{
    restrictRangeLeft(range);
}

bool DifferentDigitCountBucket::conflictsWithGeneratorSettings() const
{
    const int l = leftLength(*config);
    const int r = rightLength(*config);
    // Below a number space of 10 all values have one digit, so no pair can differ in digit count.
    return (l > 0 && r > 0 && l == r) || numberSpace() < 10;
}

void DifferentDigitCountBucket::restrictRangeRight(Range& range, int left) const
{
    const std::int64_t low = range.first;
    const std::int64_t high = range.second;
    // The side with more room tells the relation. Left 7 with (8, 100) wants a larger value and
    // gets (10, 100); left 50 with (1, 49) wants a smaller one and gets (1, 9).
    if (left - low < high - left) {
        range = toIntRange(std::max<std::int64_t>(low, pow10(digitCountOf(low))), high);
        return;
    }
    const int k = digitCountOf(high);
    range = toIntRange(low, std::min<std::int64_t>(high, k > 1 ? pow10(k - 1) - 1 : 0));
}

OverlappingDigitsBucket::OverlappingDigitsBucket(std::shared_ptr<Config> config, int overlappingDigits)
    : ConstrainedExerciseBucket(std::move(config)), overlappingDigits(overlappingDigits)
{
}

void OverlappingDigitsBucket::restrictRangeRight(Range& range, int left) const
{
    const std::string digits = std::to_string(left);
    const int a = overlappingDigits;
    const auto emptied = [&range] { range = toIntRange(range.first, static_cast<std::int64_t>(range.first) - 1); };
    // Left needs at least one digit beyond the shared ones, otherwise there is no place where the
    // two numbers could differ.
    if (left < 0 || a < 0 || static_cast<int>(digits.size()) <= a) {
        emptied();
        return;
    }
    std::string low = digits;
    std::string high = digits;
    const auto at = static_cast<std::size_t>(a);
    const std::int64_t toLow = std::abs(static_cast<std::int64_t>(left) - range.first);
    const std::int64_t toHigh = std::abs(static_cast<std::int64_t>(left) - range.second);
    // Changes the first digit after the shared ones and opens the rest. For left 347 and one
    // shared digit, (100, 346) becomes (300, 339), while (348, 999) becomes (350, 399).
    if (toLow > toHigh) {
        // The right value is to be smaller.
        if (high[at] > '0')
            --high[at];
        std::fill(high.begin() + static_cast<std::ptrdiff_t>(at) + 1, high.end(), '9');
        std::fill(low.begin() + static_cast<std::ptrdiff_t>(at), low.end(), '0');
    } else {
        if (low[at] <= '8')
            ++low[at];
        std::fill(low.begin() + static_cast<std::ptrdiff_t>(at) + 1, low.end(), '0');
        std::fill(high.begin() + static_cast<std::ptrdiff_t>(at), high.end(), '9');
    }
    // Equal digits here mean there was no room to move: a 0 has no smaller digit and a 9 no larger
    // one. Going on would let the right value share more digits than wanted.
    if (low[at] == high[at]) {
        emptied();
        return;
    }
    range = toIntRange(std::max<std::int64_t>(range.first, std::stoll(low)),
                       std::min<std::int64_t>(range.second, std::stoll(high)));
}

} // namespace JXV::generator

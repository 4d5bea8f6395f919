// Multiplication and division tables: times-table rows, first factors and dividends.

#include <Drillforge/ArithmeticTable/ArithmeticTableGeneratorExerciseComponent.h>

#include <Drillforge/ArithmeticTable/impl/ArithmeticTableSupport.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <set>

namespace JXV::generator {

using namespace arithmetictable;
using MultiplicationFactor = ArithmeticTableExerciseConfig::MultiplicationFactor;
using RowOrder = ArithmeticTableExerciseConfig::RowOrder;

namespace {

// Fills the header values and cells of multiplication and division tables. A multiplication draws
// rows for X, builds first factors for Y and writes the products; a division draws rows for X,
// searches for dividends that many of them divide, and writes the quotients that come out even.
// Both begin with an empty table and return an empty one if an axis cannot be filled. The dividend
// search tries common multiples of all divisors first, then of ever smaller subsets, and finally
// reorders what it found so that cutting the list to size keeps the divisors covered. The quotient
// limit of 10 is shared by the search and the cell test, so the two must change together.
constexpr int kMaxQuotient = 10;
// Bounds the common multiples only: 7, 8 and 9 have 504 as their lowest one and so yield nothing.
// A dividend made for a single uncovered divisor is not held to it.
constexpr int kMaxCommonMultiple = 200;
// Tried in this order, which decides between chains of equal length in
// sortByTimesTableRelationships.
constexpr int kChainBases[] = {2, 3, 5, 7};

// Every mode other than Random, sums and differences is taken as king values only.
MultiplicationFactor effectiveMode(MultiplicationFactor mode)
{
    switch (mode) {
    case MultiplicationFactor::Random:
    case MultiplicationFactor::KingValuesAndSums:
    case MultiplicationFactor::KingValuesAndDifferences:
        return mode;
    default:
        return MultiplicationFactor::KingValues;
    }
}

// Removes one occurrence only, so a value that stands twice in the pool stays available for a
// later chain or the rest.
void eraseFirst(std::vector<int>& values, int value)
{
    const auto found = std::find(values.begin(), values.end(), value);
    if (found != values.end())
        values.erase(found);
}

// The lowest common multiple of the values' magnitudes, or nothing when a value is 0 or the multiple
// exceeds max.
std::optional<std::int64_t> lowestCommonMultiple(const std::vector<int>& values, int max)
{
    std::int64_t lcm = 1;
    for (const int value : values) {
        // Widened first, because the magnitude of the smallest int does not fit an int.
        const std::int64_t magnitude = std::abs(std::int64_t{value});
        // A 0 would make the multiple 0, and the callers' loops, which step by it, would never
        // end.
        if (magnitude == 0)
            return std::nullopt;
        // Dividing before multiplying keeps the number small: for 4 and 6 it is 4 / 2 * 6 = 12. As
        // lcm is at most max before each step, the product fits 64 bits.
        lcm = lcm / std::gcd(lcm, magnitude) * magnitude;
        if (lcm > max)
            return std::nullopt;
    }
    return lcm;
}

// The common multiples of lists[index] (at depth) with (target - index) more values left out: at the
// target the multiples every value divides into a quotient of at most 10, above it the same for
// each list without one of its values, a limited random few of them when the list is long.
void collectCommonMultiples(std::vector<std::vector<int>>& lists, std::size_t index, std::size_t target,
                            std::size_t depth, std::vector<int>& result)
{
    // The reference stays valid through the recursion because lists has its full length beforehand
    // and is never resized here.
    std::vector<int>& values = lists[index];
    if (index == target) {
        if (values.empty())
            return;
        const std::optional<std::int64_t> lcm = lowestCommonMultiple(values, kMaxCommonMultiple);
        if (!lcm)
            return;
        // For 4 and 6 the steps are 12, 24, 36, 48 and so on; 48 / 4 = 12 is over the limit, so
        // 12, 24 and 36 remain. No value is 0 here, since lowestCommonMultiple would have returned
        // nothing.
        for (std::int64_t multiple = *lcm; multiple <= kMaxCommonMultiple; multiple += *lcm)
            if (std::all_of(values.begin(), values.end(),
                            [multiple](int value) { return multiple / value <= kMaxQuotient; }))
                result.push_back(static_cast<int>(multiple));
        return;
    }
    // Keeps the number of branches small, as each level multiplies it by the list's length.
    // Starting at depth 0 with distinct values, a list cut to 6 shrinks to 5, 4, 3 by itself,
    // giving at most 6 * 5 * 4 = 120 branches after three levels. The target level is handled
    // above and is never cut, so level 0 sees all divisors.
    const std::size_t limit = depth == 0 ? 6 : depth == 1 ? 5 : depth <= 6 ? 4 : values.size();
    if (values.size() > limit) {
        // Shuffled before the cut so that the values kept are a random choice, not the smallest
        // ones.
        shuffle(values);
        values.resize(limit);
    }
    std::vector<int>& subList = lists[index + 1];
    for (std::size_t i = 0; i < values.size(); ++i) {
        subList.clear();
        // Compares by value, so every copy of a repeated value would go at once;
        // findDivisionYValues passes distinct ones.
        for (const int other : values)
            if (other != values[i])
                subList.push_back(other);
        if (!subList.empty())
            collectCommonMultiples(lists, index + 1, target, depth + 1, result);
    }
}

} // namespace

// Draws distinct values while the range has enough, then fills up with repeats, so the result has
// count entries in every case. Asking for 12 values of 0 to 10 gives a target of 11 and at least
// one repeat.
std::vector<int> uniqueRandomRangeValues(int from, int to, std::size_t count)
{
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    // Computed in 64 bits, since the width of the full int range overflows an int.
    const std::uint64_t span = static_cast<std::uint64_t>(std::int64_t{high} - low + 1);
    const std::size_t target = static_cast<std::size_t>(std::min<std::uint64_t>(count, span));
    std::vector<int> values;
    values.reserve(count);
    // Random draws can keep hitting known values, so the tries are bounded: 56 for a range of 11
    // values. Whatever is still missing then is filled below.
    for (std::uint64_t tries = 0; tries < 5 * span + 1 && values.size() < target; ++tries) {
        const int value = drawInt(low, high);
        if (!contains(values, value))
            values.push_back(value);
    }
    if (values.size() < count) {
        while (values.size() < count)
            values.push_back(drawInt(low, high));
        // Mixes the repeats in, which would otherwise all stand at the end.
        shuffle(values);
    }
    return values;
}

ArithmeticTableValues ArithmeticTableGeneratorExerciseComponent::computeSingleResultMultiplication(
    Exercise& exercise) const
{
    resetRuntimeConflicts(exercise);
    ArithmeticTableValues result = createEmptyResult(exercise);
    const ArithmeticTableExerciseConfig& config = configOf(exercise);
    const std::vector<int> rows = config.timesTableRows();
    // Without a selected row there is nothing to draw: the zero table, which validation rejects.
    if (rows.empty())
        return result;
    const std::size_t nx = result.valuesX.size();
    // At most as many distinct rows as are selected can be sorted; the sorted order is then
    // repeated. With the rows 2, 4 and 8 and five columns, X becomes 2, 4, 8, 2, 4.
    if (config.timesTableRowOrder() == RowOrder::ByRelationship) {
        result.valuesX = relatedRowsInTurn(*this, rows, std::min(nx, rows.size()), nx);
    } else {
        result.valuesX = randomSelection(rows, nx);
    }
    result.valuesY = buildFirstMultiplicationFactors(result.valuesY.size(), exercise);
    // The factor builder returns an empty list when it finds no first factor; the cell loop below
    // needs a full Y axis.
    if (result.valuesY.size() != config.numValuesY())
        return createEmptyResult(exercise);
    // Cells lie row by row, so column x of row y is at y * nx + x. The product is formed in 64
    // bits and clamped because two ints can exceed an int.
    for (std::size_t y = 0; y < result.valuesY.size(); ++y)
        for (std::size_t x = 0; x < nx; ++x)
            result.valuesInner[y * nx + x] = clampToInt(std::int64_t{result.valuesY[y]} * result.valuesX[x]);
    return result;
}

ArithmeticTableValues ArithmeticTableGeneratorExerciseComponent::computeSingleResultDivision(Exercise& exercise) const
{
    resetRuntimeConflicts(exercise);
    ArithmeticTableValues result = createEmptyResult(exercise);
    const std::vector<int> rows = configOf(exercise).timesTableRows();
    if (rows.empty())
        return result;
    const std::size_t nx = result.valuesX.size();
    const std::size_t ny = result.valuesY.size();
    result.valuesX = randomSelection(rows, nx);
    std::vector<int> dividends = findDivisionYValues(result.valuesX, ny);
    // findDivisionYValues returns the covering dividends first and has already cut the list, so
    // mixing loses no coverage and only hides that order.
    shuffle(dividends);
    if (dividends.size() != ny)
        return createEmptyResult(exercise);
    result.valuesY = std::move(dividends);
    for (std::size_t y = 0; y < ny; ++y)
        for (std::size_t x = 0; x < nx; ++x)
            if (isValidDivisionResult(result.valuesY[y], result.valuesX[x]))
                result.valuesInner[y * nx + x] = result.valuesY[y] / result.valuesX[x];
    return result;
}

// Grows the list one factor at a time, each choice depending on those before it, until count is
// reached or findNextMultiplicationFactor has nothing new. The remaining places repeat factors
// already found.
std::vector<int> ArithmeticTableGeneratorExerciseComponent::buildFirstMultiplicationFactors(
    std::size_t count, const Exercise& exercise) const
{
    const MultiplicationFactor mode = effectiveMode(configOf(exercise).firstMultiplicationFactor());
    if (mode == MultiplicationFactor::Random)
        return uniqueRandomRangeValues(0, 10, count);
    std::vector<int> factors;
    int factor = 0;
    while (factors.size() < count && findNextMultiplicationFactor(factors, factor, exercise))
        factors.push_back(factor);
    const std::size_t found = factors.size();
    // Only the order of the first two changes, so the third still has the same values before it.
    // With 4 in third place a leading 2 moves next to it (2, 5, 4 becomes 5, 2, 4); otherwise the
    // larger one leads (2, 5, 7 becomes 5, 2, 7).
    if (found >= 3 && mode == MultiplicationFactor::KingValuesAndSums) {
        if (factors[2] == 4) {
            if (factors[0] == 2)
                std::swap(factors[0], factors[1]);
        } else if (factors[0] < factors[1]) {
            std::swap(factors[0], factors[1]);
        }
    }
    // The filling below reads factors.back() and factors[0], which an empty list does not have.
    if (found == 0)
        return factors;
    // Redraws a candidate equal to its neighbour, but not forever: with a single factor found
    // every draw is equal. For a count of 3 the budget of 60 falls to 1, then the repeat is
    // accepted, and at 0 every further one is too.
    std::size_t budget = 20 * count;
    while (factors.size() < count) {
        const int candidate = factors[drawIndex(found)];
        if (candidate == factors.back() && budget > 1) {
            --budget;
            continue;
        }
        if (budget > 0)
            --budget;
        factors.push_back(candidate);
    }
    return factors;
}

// Sets factor and returns true, or returns false and leaves it untouched. Derived values are
// preferred once two factors exist; king values are the start and the fallback.
bool ArithmeticTableGeneratorExerciseComponent::findNextMultiplicationFactor(const std::vector<int>& factors,
                                                                             int& factor,
                                                                             const Exercise& exercise) const
{
    const MultiplicationFactor mode = effectiveMode(configOf(exercise).firstMultiplicationFactor());
    // A set, so that a value reached through several pairs is not drawn more often than others.
    std::set<int> candidates;
    if (mode == MultiplicationFactor::KingValuesAndSums) {
        for (const int a : factors)
            for (const int b : factors)
                if (isKingValue(a) && isKingValue(b) && a + b >= 1 && a + b <= 10)
                    candidates.insert(a + b);
    } else if (mode == MultiplicationFactor::KingValuesAndDifferences) {
        // Only an earlier factor minus a later one counts, as in the acceptance test: 10 before 2
        // offers 8, while 2 before 10 offers nothing.
        for (std::size_t i = 0; i < factors.size(); ++i)
            for (std::size_t j = i; j < factors.size(); ++j)
                if (isKingValue(factors[i]) && isKingValue(factors[j]) && factors[i] - factors[j] >= 1 &&
                    factors[i] - factors[j] <= 10)
                    candidates.insert(factors[i] - factors[j]);
    }
    std::vector<int> picks;
    for (const int candidate : candidates)
        if (!contains(factors, candidate) && !isKingValue(candidate))
            picks.push_back(candidate);
    // With fewer than two factors the king values join any derived picks; later they are offered
    // only when no new derived value is left.
    if (picks.empty() || factors.size() < 2) {
        for (const int king : ArithmeticTableExerciseConfig::KING_VALUES) {
            if (contains(factors, king))
                continue;
            // The first king must leave room for a smaller one, and the second must give a
            // positive, new difference: after 10, a 5 is refused because 10 - 5 is 5 again.
            if (mode == MultiplicationFactor::KingValuesAndDifferences) {
                if (factors.empty() && king <= 2)
                    continue;
                if (factors.size() == 1 && (factors[0] <= king || factors[0] == 2 * king))
                    continue;
            }
            // Adding 1 or more to 10 passes the limit of 10, so as one of the first two it would
            // not lead to a new sum.
            if (mode == MultiplicationFactor::KingValuesAndSums && factors.size() < 2 && king == 10)
                continue;
            picks.push_back(king);
        }
    }
    if (picks.empty())
        return false;
    factor = picks[drawIndex(picks.size())];
    return true;
}

// Repeatedly takes the shortest chain out of the pool, so that short chains are not swallowed by
// long ones. From 2, 3, 4, 6, 8 the chains are 2, 4, 6, 8 and 3, 6; taking 3, 6 first leaves 2, 4,
// 8, and sorting the groups by first value gives 2, 4, 8, 3, 6. Rows in no chain follow at the
// end. The result holds the same values as the input, repeats included.
std::vector<int> ArithmeticTableGeneratorExerciseComponent::sortByTimesTableRelationships(
    const std::vector<int>& values) const
{
    std::vector<int> pool = values;
    // Chains are built in one upward pass, so the pool must be ascending.
    std::sort(pool.begin(), pool.end());
    std::vector<std::vector<int>> groups;
    std::vector<int> rest;
    while (!pool.empty()) {
        std::vector<std::vector<int>> chains;
        for (const int base : kChainBases) {
            std::vector<int> chain;
            for (const int u : pool) {
                // Both conditions are read before the value is added, so the one that starts a
                // chain is not also tested as its continuation.
                const bool starts = chain.empty() && u % base == 0;
                const bool continues = !chain.empty() && (std::int64_t{u} == std::int64_t{chain.back()} + base ||
                                                          std::int64_t{u} == 2 * std::int64_t{chain.back()});
                if (starts || continues)
                    chain.push_back(u);
            }
            if (chain.size() > 1)
                chains.push_back(std::move(chain));
        }
        // A chain inside another (different) chain adds nothing.
        std::vector<std::vector<int>> kept;
        // Equal chains must not exclude each other: 10, 20 arises for base 2 and for base 5, and
        // without the inequality test both would vanish. Only one is taken per round, the other is
        // rebuilt from what is left.
        for (const auto& chain : chains) {
            const bool inside = std::any_of(chains.begin(), chains.end(), [&chain](const std::vector<int>& other) {
                return other != chain && std::all_of(chain.begin(), chain.end(),
                                                     [&other](int value) { return contains(other, value); });
            });
            if (!inside)
                kept.push_back(chain);
        }
        // No chain of two is left; without this exit the pool would never become empty.
        if (kept.empty()) {
            rest.insert(rest.end(), pool.begin(), pool.end());
            pool.clear();
            break;
        }
        // Stable, so among chains of equal length the one of the smaller base wins.
        std::stable_sort(kept.begin(), kept.end(),
                         [](const std::vector<int>& a, const std::vector<int>& b) { return a.size() < b.size(); });
        for (const int value : kept.front())
            eraseFirst(pool, value);
        groups.push_back(std::move(kept.front()));
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const std::vector<int>& a, const std::vector<int>& b) { return a.front() < b.front(); });
    std::vector<int> ordered;
    ordered.reserve(values.size());
    for (const auto& group : groups)
        ordered.insert(ordered.end(), group.begin(), group.end());
    ordered.insert(ordered.end(), rest.begin(), rest.end());
    return ordered;
}

// Returns exactly count dividends, repeated if too few were found, or none without divisors. Takes
// the divisors by value because it sorts them and drops duplicates.
std::vector<int> ArithmeticTableGeneratorExerciseComponent::findDivisionYValues(std::vector<int> divisors,
                                                                               std::size_t count) const
{
    std::sort(divisors.begin(), divisors.end());
    divisors.erase(std::unique(divisors.begin(), divisors.end()), divisors.end());
    std::vector<int> dividends;
    if (divisors.empty())
        return dividends;

    // Common multiples, leaving out more divisors level by level.
    for (std::size_t level = 0; level < divisors.size(); ++level) {
        std::vector<int> multiples = commonMultiplesForReductionLevel(divisors, level, 0);
        shuffle(multiples);
        for (const int multiple : multiples)
            if (!contains(dividends, multiple))
                dividends.push_back(multiple);
        if (dividends.size() >= count)
            break;
    }

    // Every divisor gets a dividend of its own.
    for (const int divisor : divisors) {
        const bool covered = std::any_of(dividends.begin(), dividends.end(),
                                         [&](int y) { return isValidDivisionResult(y, divisor); });
        // Cannot repeat a dividend already listed: a multiple from 1 to 10 times the divisor would
        // have counted as covering it.
        if (!covered)
            dividends.insert(dividends.begin(), clampToInt(std::int64_t{divisor} * drawInt(1, 10)));
    }

    // The dividends that together cover every divisor come first.
    std::vector<int> open = divisors;
    std::size_t k = 0;
    // Greedy cover: the entries before k are settled, and each round moves the dividend that
    // serves the most open divisors to position k, the earlier one on a tie. The cut to count then
    // drops the least needed ones.
    while (!open.empty()) {
        std::size_t best = 0;
        std::size_t bestCoverage = 0;
        for (std::size_t i = k; i < dividends.size(); ++i) {
            const auto coverage = static_cast<std::size_t>(std::count_if(
                open.begin(), open.end(), [&](int d) { return isValidDivisionResult(dividends[i], d); }));
            if (coverage > bestCoverage) {
                best = i;
                bestCoverage = coverage;
            }
        }
        // A divisor of 0 can never be covered and would keep the loop running.
        if (bestCoverage == 0)
            break;
        // Copied, because the erase below shifts the entries.
        const int chosen = dividends[best];
        std::erase_if(open, [&](int d) { return isValidDivisionResult(chosen, d); });
        dividends.erase(dividends.begin() + static_cast<std::ptrdiff_t>(best));
        dividends.insert(dividends.begin() + static_cast<std::ptrdiff_t>(k), chosen);
        ++k;
    }

    if (!dividends.empty() && dividends.size() < count) {
        // Repeats are drawn from the first n entries only, so each found dividend keeps the same
        // chance.
        const std::size_t n = dividends.size();
        while (dividends.size() < count)
            dividends.push_back(dividends[drawIndex(n)]);
    }
    if (dividends.size() > count)
        dividends.resize(count);
    return dividends;
}

// Collects the multiples of every subset that leaves out level - depth values. The result can hold
// duplicates: of 2, 3 and 4, both 3 and 4 and 2 and 3 yield 12, so the caller filters them.
std::vector<int> ArithmeticTableGeneratorExerciseComponent::commonMultiplesForReductionLevel(std::vector<int> values,
                                                                                            std::size_t level,
                                                                                            std::size_t depth) const
{
    std::vector<int> result;
    // The unsigned difference below would wrap to a huge size.
    if (level < depth)
        return result;
    // One list per depth, reused by every branch (each branch refills its own before going down).
    std::vector<std::vector<int>> lists(level - depth + 1);
    lists.front() = std::move(values);
    collectCommonMultiples(lists, 0, level - depth, depth, result);
    return result;
}

// Lists all common multiples up to max without a limit on the quotient: 4 and 6 with a max of 30
// give 12 and 24.
std::vector<int> ArithmeticTableGeneratorExerciseComponent::commonMultiplesOf(std::vector<int> values, int max) const
{
    std::vector<int> multiples;
    // 0 has no multiples to offer, and a multiple beyond max ends the search.
    const std::optional<std::int64_t> lcm = values.empty() ? std::nullopt : lowestCommonMultiple(values, max);
    if (!lcm)
        return multiples;
    for (std::int64_t multiple = *lcm; multiple <= max; multiple += *lcm)
        multiples.push_back(static_cast<int>(multiple));
    return multiples;
}

// True when the division leaves no remainder and the quotient is at most 10; there is no lower
// limit, so a dividend of 0 passes. 64 bits are needed for the smallest int divided by -1.
bool ArithmeticTableGeneratorExerciseComponent::isValidDivisionResult(int dividend, int divisor) const
{
    if (divisor == 0)
        return false;
    const std::int64_t a = dividend;
    const std::int64_t b = divisor;
    return a % b == 0 && a / b <= kMaxQuotient;
}

// Tests only the size of the quotients, not the remainder: 25 passes for 4 with 25 / 4 = 6. An
// empty list passes.
bool ArithmeticTableGeneratorExerciseComponent::isMultipleValidForXValues(int multiple, std::vector<int> values) const
{
    return std::all_of(values.begin(), values.end(),
                       [multiple](int value) { return value != 0 && std::int64_t{multiple} / value <= kMaxQuotient; });
}

} // namespace JXV::generator

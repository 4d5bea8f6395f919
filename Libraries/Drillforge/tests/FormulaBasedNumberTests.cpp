/*
 * Checks how FormulaBasedNumber normalises a digit formula against its range, draws random values
 * from it and counts the values it admits. Two slow reference counters, enumerated and bruteForce,
 * work out the same FormulaStats by other routes, and the counting tests hold the library's
 * answers against them. Digit positions count from the ones place, so position 0 is the last
 * character of a formula. The tests share two pieces of state: the statistics cache, which the
 * cache tests clear before they start, and the random engine, which tests that depend on drawn
 * values seed first.
 */
#include "TestSupport.h"

#include <Drillforge/FormulaBasedNumber.h>

#include <Core/testing/CpuTime.h>

#include <gmock/gmock.h>

#include <atomic>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace JXV::generator::test {
namespace {

using Limitations = FormulaBasedNumber::DigitLimitations;

// Builds limitations from (position, lowest digit, highest digit) triples. {1, 3, 6} asks for a
// tens digit from 3 to 6. The bounds are passed on unchecked, so a reversed pair such as {0, 8, 2}
// can be built as well.
Limitations limitations(std::initializer_list<std::tuple<int, int, int>> ranges)
{
    Limitations result;
    for (const auto& [position, lo, hi] : ranges)
        result.add(position, lo, hi);
    return result;
}

// The statistics by enumerating every digit string, exactly as the number's rules describe them;
// the library counts instead.
FormulaStats enumerated(const FormulaBasedNumber& number, const std::string& suffix)
{
    // The suffix holds the digits chosen so far, from the right, and each call puts one more digit
    // in front. For "x5" over 0 ... 99 the first call can only choose 5; the next tries 05, 15 ...
    // 95, rejects 05 for its leading zero and so counts nine values.
    const std::string& formula = number.formula();
    const std::size_t length = formula.size();
    FormulaStats stats;
    // Ends the recursion: with as many digits as the formula has places, nothing is left to put in
    // front. The caller has already judged the full-length value itself, so empty statistics are
    // the right answer here.
    if (suffix.size() >= length)
        return stats;
    // A negative bound stands for "no value yet" and must not take part in the comparison, or an
    // empty branch would become the smallest value.
    const auto merge = [&stats](const FormulaStats& other) {
        if (other.smallest >= 0 && (stats.smallest < 0 || other.smallest < stats.smallest))
            stats.smallest = other.smallest;
        if (other.largest >= 0 && (stats.largest < 0 || other.largest > stats.largest))
            stats.largest = other.largest;
        stats.count += other.count;
    };
    const int position = static_cast<int>(suffix.size());
    const char c = formula[length - 1 - suffix.size()];
    int lo = 0;
    // An empty span by default: a character that is neither a digit nor 'x' leaves the loop below
    // without a turn, so a formula such as "a5" counts nothing.
    int hi = -1;
    if (c >= '0' && c <= '9') {
        lo = hi = c - '0';
    } else if (c == 'x') {
        lo = 0;
        hi = 9;
        // A limitation narrows only an 'x'; a fixed digit keeps its own value. If the limitation
        // is reversed, as 8 ... 2, lo ends above hi and the place admits no digit.
        if (const auto* range = number.digitLimitations().find(position)) {
            lo = std::max(range->first, 0);
            hi = std::min(range->second, 9);
        }
    }
    for (int d = lo; d <= hi; ++d) {
        const std::string t = std::to_string(d) + suffix;
        merge(enumerated(number, t));
        const int value = std::stoi(t);
        // Only a string of full length is a finished value. A leading zero would make a shorter
        // number, so "05" is refused, while the one-digit "0" is a value of its own.
        if (t.size() == length && value >= number.minValue() && value <= number.maxValue() &&
            (t.front() != '0' || t.size() == 1))
            merge({value, value, 1});
    }
    return stats;
}

// The statistics by testing every value of the range, digit by digit.
FormulaStats bruteForce(const FormulaBasedNumber& number)
{
    const std::string& formula = number.formula();
    const auto length = static_cast<int>(formula.size());
    FormulaStats stats;
    // Takes one pass over the whole range, so it suits ranges of modest size; the range test up to
    // 2000000000 states its expected counts as literals instead. Negative values are skipped by
    // starting at 0.
    for (int value = std::max(number.minValue(), 0); value <= number.maxValue(); ++value) {
        // The digit count must equal the formula's length, which also keeps out values that would
        // need a leading zero: 5 has one digit and cannot stand for "x5".
        if (FormulaBasedNumber::digitCount(value) != length)
            continue;
        bool admitted = true;
        for (int position = 0; position < length && admitted; ++position) {
            const int digit = FormulaBasedNumber::digit(position, value);
            const char c = number.formulaChar(position);
            // Any character but 'x' is compared as a fixed digit. One that is no digit gives a
            // difference outside 0 ... 9, which no digit of the value equals, so the value is
            // refused.
            if (c != 'x') {
                admitted = digit == c - '0';
            } else if (const auto* range = number.digitLimitations().find(position)) {
                admitted = digit >= std::max(range->first, 0) && digit <= std::min(range->second, 9);
            }
        }
        if (!admitted)
            continue;
        // Values come in ascending order, so the first admitted one is the smallest and the latest
        // one is the largest so far.
        if (stats.count++ == 0)
            stats.smallest = value;
        stats.largest = value;
    }
    return stats;
}

TEST(FormulaBasedNumberTests, NormalisesTheFormula)
{
    struct Case
    {
        const char* formula;
        int min, max;
        const char* expected;
        bool valid, adjusted, extended, dropped, wildcard;
        int expectedMin;
    };
    // "X5o" becomes "x50": the X is lowered and the o is read as 0. Under a maximum of 999,
    // "12345" keeps its last three digits, and with a minimum of 100 the formula "5" is filled up
    // on the left to "xx5". The last case passes its bounds in reverse and gets 10 as the minimum.
    const Case cases[] = {
        {"X5o", 0, 999, "x50", true, false, false, false, false, 0},
        {"007", 0, 999, "7", true, false, false, false, false, 0},
        {"a5", 0, 99, "a5", false, false, false, false, false, 0},
        {"0", 0, 9, "0", true, false, false, false, false, 0},
        {"00", 1, 99, "", true, false, false, true, true, 1},
        {"12345", 0, 999, "345", true, true, false, false, false, 0},
        {"5", 100, 999, "xx5", true, false, true, false, false, 100},
        {"10", 1, 9, "x", true, true, false, false, false, 1}, // cut to "0", which cannot be below 1
        // A fixed zero raises the minimum to its next multiple.
        {"x0", 15, 99, "x0", true, false, false, false, false, 20},
        {"x0x", 205, 999, "x0x", true, false, false, false, false, 300},
        {"x5", 99, 10, "x5", true, false, false, false, false, 10},
    };
    const SeededEngine seeded(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const FormulaBasedNumber number(c.formula, c.min, c.max);
        // A wildcard number draws a digit count of its own, so its formula text is not fixed and
        // the expected text of that case is not compared.
        if (!c.wildcard) {
            EXPECT_EQ(number.formula(), c.expected);
        }
        EXPECT_EQ(number.m_formulaValid, c.valid);
        EXPECT_EQ(number.m_formulaAdjusted, c.adjusted);
        EXPECT_EQ(number.m_formulaExtended, c.extended);
        EXPECT_EQ(number.m_zeroFormulaDropped, c.dropped);
        EXPECT_EQ(number.isWildcardFormula(), c.wildcard);
        EXPECT_EQ(number.minValue(), c.expectedMin);
    }
}

TEST(FormulaBasedNumberTests, DrawsFollowTheFormulaAndItsQuirks)
{
    const SeededEngine seeded(17);
    const auto valuesOf = [](const FormulaBasedNumber& number, int draws) {
        std::set<int> values;
        for (int i = 0; i < draws; ++i)
            values.insert(number.randomValue());
        return values;
    };
    // An invalid formula draws -1 each time instead of some value of the range.
    EXPECT_EQ(valuesOf(FormulaBasedNumber("a5", 0, 99), 5), std::set<int>{-1});
    EXPECT_EQ(valuesOf(FormulaBasedNumber("0", 0, 9), 5), std::set<int>{0});
    // A fixed digit does not end the minimum's hold on the next place: only 25 ... 29.
    EXPECT_EQ(valuesOf(FormulaBasedNumber("2x", 15, 99), 300), (std::set<int>{25, 26, 27, 28, 29}));

    // An empty formula reaches every value of its range, with a digit count drawn each time.
    const FormulaBasedNumber wildcard("", 1, 500);
    // The object is const, yet each draw can change its formula; the lengths gathered here show
    // that one-, two- and three-digit formulas all turn up for 1 ... 500.
    std::set<std::size_t> lengths;
    std::set<int> values;
    for (int i = 0; i < 100000; ++i) {
        values.insert(wildcard.randomValue());
        lengths.insert(wildcard.formula().size());
    }
    EXPECT_EQ(values.size(), 500u);
    EXPECT_EQ(*values.begin(), 1);
    EXPECT_EQ(*values.rbegin(), 500);
    EXPECT_EQ(lengths, (std::set<std::size_t>{1, 2, 3}));

    // The scaled tens draw: for "x5" below 99 the tens digit 9 comes from one value in 81.
    const FormulaBasedNumber x5("x5", 0, 99);
    int nines = 0;
    const int draws = 81000;
    for (int i = 0; i < draws; ++i)
        nines += x5.randomValue() == 95;
    // One in 81 of 81000 draws makes 1000 expected hits, and the tolerance of 300 is many times
    // the usual scatter of about 31. An even pick among 15, 25 ... 95 would give about 9000 and
    // fail.
    EXPECT_NEAR(nines, draws / 81, 300);
}

TEST(FormulaBasedNumberTests, RestrictionsKeepCarriesAndBorrowsAway)
{
    const SeededEngine seeded(5);
    FormulaBasedNumber addend("xxx", 100, 999);
    // Each digit may go up to 9 minus the reserve minus the partner's digit. For 254 with a
    // reserve of 1 that is 9-1-2, 9-1-5 and 9-1-4, hence 634, and no column sum exceeds 8.
    addend.disallowOverruns(254, 1);
    EXPECT_EQ(addend.maxDigitsToAvoidOverrunOrUndercut(), 634);
    for (int i = 0; i < 300; ++i) {
        const int value = addend.randomValue();
        for (int position = 0; position < 3; ++position)
            ASSERT_LE(FormulaBasedNumber::digit(position, value) + FormulaBasedNumber::digit(position, 254), 8) << value;
    }

    FormulaBasedNumber subtrahend("xxx", 100, 999);
    // Here the limit is the partner's digit minus the reserve: 7-2, 8-2 and 5-2 give 563, so each
    // column can be subtracted from 785 without a borrow.
    subtrahend.disallowUndercuts(785, 2);
    EXPECT_EQ(subtrahend.maxDigitsToAvoidOverrunOrUndercut(), 563);

    FormulaBasedNumber minuend("xx", 10, 99);
    // With 0 as the partner the restriction turns round: the number is the one subtracted from,
    // its digits must be at least the reserve, and the query for the largest digits answers -1.
    minuend.disallowUndercuts(0, 3);
    EXPECT_EQ(minuend.maxDigitsToAvoidOverrunOrUndercut(), -1);
    for (int i = 0; i < 200; ++i) {
        const int value = minuend.randomValue();
        ASSERT_GE(FormulaBasedNumber::digit(0, value), 3) << value;
        ASSERT_GE(FormulaBasedNumber::digit(1, value), 3) << value;
    }

    // The later restriction wins; the reserve is clamped to a digit.
    minuend.disallowOverruns(0, 15);
    // The reserve of 15 counts as 9, which leaves 9-9-0 = 0 for each place. The next line shows
    // that a number without a restriction answers 0 too, so this answer alone does not tell the
    // two apart.
    EXPECT_EQ(minuend.maxDigitsToAvoidOverrunOrUndercut(), 0);
    EXPECT_EQ(FormulaBasedNumber("xx", 10, 99).maxDigitsToAvoidOverrunOrUndercut(), 0);
}

// A restriction that leaves only 0 for the leading places, or a fixed digit after the range's
// edge digit, forces a value off the formula or out of the range: it must never pass as clean.
TEST(FormulaBasedNumberTests, ForcedDrawsOffTheFormulaOrRangeAreFlagged)
{
    using Restriction = FormulaBasedNumber::DigitRestriction;
    struct Case
    {
        const char* formula;
        int min;
        int max;
        Restriction restriction;
        int partner;
        int reserve;
        bool forced; // some draws cannot meet the formula and range
    };
    const Case cases[] = {
        {"xx", 0, 99, Restriction::NoOverrun, 0, 9, true},     // leading zero: 00
        {"xxx", 5, 999, Restriction::NoOverrun, 0, 9, true},   // 000 lies below the minimum
        {"xx", 0, 99, Restriction::NoUndercut, 9, 9, true},    // leading zero: 00
        {"x5", 47, 99, Restriction::None, 0, 0, true},         // 45 lies below the minimum
        {"x9", 10, 45, Restriction::None, 0, 0, true},         // 49 lies above the maximum
        {"xxx", 100, 999, Restriction::NoOverrun, 254, 1, false},
        {"xx", 10, 99, Restriction::NoUndercut, 0, 3, false},
    };
    const SeededEngine seeded(23);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " [" + std::to_string(c.min) + ", " + std::to_string(c.max) + "]");
        int flagged = 0;
        for (int draw = 0; draw < 300; ++draw) {
            // A new number for each draw, with its flags checked before the draw, so that a flag
            // seen afterwards comes from this draw and not from an earlier one or from normalising
            // the formula.
            FormulaBasedNumber number(c.formula, c.min, c.max);
            ASSERT_FALSE(number.m_formulaAdjusted || number.m_valueOutOfRange);
            if (c.restriction == Restriction::NoOverrun)
                number.disallowOverruns(c.partner, c.reserve);
            else if (c.restriction == Restriction::NoUndercut)
                number.disallowUndercuts(c.partner, c.reserve);
            const int value = number.randomValue();
            // A flagged draw is exempt from the checks below; an unflagged one must meet both the
            // formula and the range.
            if (number.m_formulaAdjusted || number.m_valueOutOfRange) {
                ++flagged;
                continue;
            }
            EXPECT_GE(value, number.minValue());
            EXPECT_LE(value, number.maxValue());
            EXPECT_TRUE(FormulaBasedNumber::matchesFormula(value, number.formula())) << value;
        }
        // Works in both directions: a case that can be forced must raise a flag at least once in
        // 300 draws, and a case that cannot must not raise one at all.
        EXPECT_EQ(flagged > 0, c.forced) << flagged;
    }
}

TEST(FormulaBasedNumberTests, LimitationsAreKeptOnlyWhereTheFormulaAndRangeAllowThem)
{
    const auto requested = limitations({{0, 2, 4}, {3, 1, 9}});
    const FormulaBasedNumber number("xx", 0, 99, &requested);
    // Position 3 lies beyond the two places of "xx", so its limitation is dropped and reported as
    // adjusted. Position 1 was never limited and therefore counts as not adjusted.
    EXPECT_FALSE(number.hasDigitLimitationBeenAdjusted(0));
    EXPECT_TRUE(number.hasDigitLimitationBeenAdjusted(3));
    EXPECT_FALSE(number.hasDigitLimitationBeenAdjusted(1));

    struct Case
    {
        const char* formula;
        int min, max;
        std::tuple<int, int, int> limitation;
        bool kept;
        int expectedMin, expectedMax;
    };
    // A kept limitation moves the bounds inward to the nearest values whose digit it allows; a
    // dropped one leaves them as they were. The formula's length plays no part in this: "xx" up to
    // 523 ends at 499, although two digits reach only 99.
    const Case cases[] = {
        {"x5", 0, 99, {0, 4, 6}, true, 4, 99},   // a fixed digit inside the range
        {"x5", 0, 99, {0, 6, 9}, false, 0, 99},  // a fixed digit outside it
        {"xx", 0, 99, {1, 3, 9}, true, 30, 99},  // the minimum rises to 30
        {"xx", 0, 523, {1, 3, 9}, true, 30, 499},  // 523 has the tens digit 2 < 3
        {"xxx", 0, 593, {1, 3, 9}, true, 30, 593},
        {"xxx", 0, 523, {2, 6, 9}, false, 0, 523}, // 600 lies above 523
        {"xxx", 0, 523, {0, 4, 9}, true, 4, 519},  // 523 loses its last ten
        {"", 0, 99, {5, 0, 9}, true, 0, 99},       // an empty formula tests only the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " " + std::to_string(std::get<0>(c.limitation)));
        Limitations wanted;
        wanted.add(std::get<0>(c.limitation), std::get<1>(c.limitation), std::get<2>(c.limitation));
        const FormulaBasedNumber number(c.formula, c.min, c.max, &wanted);
        EXPECT_EQ(!number.hasDigitLimitationBeenAdjusted(std::get<0>(c.limitation)), c.kept);
        EXPECT_EQ(number.minValue(), c.expectedMin);
        EXPECT_EQ(number.maxValue(), c.expectedMax);
    }
}

TEST(FormulaBasedNumberTests, CountsAndBoundsFollowTheFormula)
{
    struct Case
    {
        const char* formula;
        int min, max;
        int count, smallest, largest;
    };
    // The count covers values that meet both the range and the formula's length: "xx" over 1 ...
    // 100 leaves 10 ... 99, and "x0x" has 9 leading digits times 10 last ones. With nothing
    // admitted, as for "x5" up to 14, both bounds are -1.
    const Case cases[] = {
        {"xx", 1, 100, 90, 10, 99},
        {"xxx", 1, 500, 401, 100, 500},
        {"xx", 10, 10, 1, 10, 10},
        {"x5", 0, 99, 9, 15, 95},
        {"5x", 0, 99, 10, 50, 59},
        {"xx", 0, 57, 48, 10, 57},
        {"x0x", 0, 999, 90, 100, 909},
        {"a5", 0, 99, 0, -1, -1},
        {"x5", 0, 14, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const FormulaBasedNumber number(c.formula, c.min, c.max);
        EXPECT_EQ(number.numPossibleValues(), c.count);
        EXPECT_EQ(number.smallestAvailableValue(), c.smallest);
        EXPECT_EQ(number.largestAvailableValue(), c.largest);
    }
}

TEST(FormulaBasedNumberTests, CountShortcutsIgnoreLimitationsAsCallersExpect)
{
    // The count's shortcut for all-wildcard formulas does not look at limitations (the callers
    // that count pass none); the statistics do.
    const auto tensAtLeastFive = limitations({{1, 5, 9}});
    const FormulaBasedNumber number("xx", 1, 100, &tensAtLeastFive);
    EXPECT_EQ(number.minValue(), 50);
    // The shortcut still agrees with the statistics here, because a limit on the leading digit is
    // fully expressed by the raised minimum: both see 50 ... 99.
    EXPECT_EQ(number.numPossibleValues(), 50);
    const FormulaBasedNumber fromOne("xx", 1, 100);
    EXPECT_EQ(fromOne.numPossibleValues(), 90);
    EXPECT_EQ(number.formulaStats().count, 50);
    EXPECT_EQ(number.smallestAvailableValue(), 50);
    EXPECT_EQ(number.largestAvailableValue(), 99);
}

TEST(FormulaBasedNumberTests, StatisticsAreKeyedWithTheLimitationsInForce)
{
    const FormulaBasedNumber plain("xx", 10, 99);
    EXPECT_EQ(plain.formulaStats(), (FormulaStats{10, 99, 90}));
    const auto onesUpToTwo = limitations({{0, 0, 2}});
    const FormulaBasedNumber limited("xx", 10, 99, &onesUpToTwo);
    // Nine tens digits times the three ones digits 0, 1 and 2 make 27 values, from 10 to 92.
    EXPECT_EQ(limited.formulaStats(), (FormulaStats{10, 92, 27}));
    // Asked in the other order, the answers stay apart.
    const auto onesFromSeven = limitations({{0, 7, 9}});
    const FormulaBasedNumber other("xx", 10, 99, &onesFromSeven);
    EXPECT_EQ(other.formulaStats(), (FormulaStats{17, 99, 27}));
    // Asks the first question again after the limited numbers have stored theirs, so an entry
    // overwritten by one of them would show.
    EXPECT_EQ(plain.formulaStats(), (FormulaStats{10, 99, 90}));
}

using StatsCache = FormulaBasedNumber::StatsCache;

// The key under which a number's statistics are looked up. It takes the bounds and limitations as
// the number holds them after normalising, not as they were passed to the constructor, since these
// can differ.
FormulaBasedNumber::StatsKey keyOf(const FormulaBasedNumber& number)
{
    return {number.formula(), number.minValue(), number.maxValue(), number.digitLimitations()};
}

// The i-th of many numbers with statistics of their own: "x5x" over [i mod 500, 1000 + i].
FormulaBasedNumber rangeNumber(int i)
{
    // The maximum differs for each i and keeps the keys apart, although three digits never reach
    // it: i = 0 and i = 500 admit the same values under two keys. The minimum stays below 500, so
    // the formula needs no further places.
    return FormulaBasedNumber("x5x", i % 500, 1000 + i);
}

TEST(FormulaBasedNumberTests, TheStatisticsCacheDropsTheLeastRecentlyUsedBeyondItsCapacity)
{
    StatsCache& cache = FormulaBasedNumber::g_cachedStatsMap;
    // The cache is static and may hold entries from tests that ran earlier in the process.
    cache.clear();
    const auto tensUpToSix = limitations({{1, 0, 6}});
    const FormulaBasedNumber first("x5x", 100, 999, &tensUpToSix);
    const FormulaBasedNumber kept("xx5", 100, 999);
    const FormulaStats firstStats = first.formulaStats();
    const FormulaStats keptStats = kept.formulaStats();

    // More than twice the capacity in new keys, enough to push out an entry that is not asked for
    // again.
    const int ranges = static_cast<int>(2 * StatsCache::kCapacity) + 7;
    for (int i = 0; i < ranges; ++i) {
        const FormulaBasedNumber number = rangeNumber(i);
        ASSERT_EQ(number.formulaStats(), number.fetchFormulaValueStatsRecursively("")) << i;
        ASSERT_LE(cache.size(), StatsCache::kCapacity) << i;
        // Asked for now and then, it stays among the recently used.
        if (i % 1000 == 0) {
            // The lookup itself counts as a use and keeps the entry alive. The step of 1000 must
            // stay below the capacity, or the entry would be pushed out between two lookups.
            ASSERT_EQ(cache.find(keyOf(kept)), keptStats) << i;
        }
    }
    EXPECT_EQ(cache.size(), StatsCache::kCapacity);
    EXPECT_EQ(cache.find(keyOf(kept)), keptStats);
    // Must come before the next call of first.formulaStats(), which puts the entry back.
    EXPECT_EQ(cache.find(keyOf(first)), std::nullopt);
    // Dropped and counted again, the same answer.
    EXPECT_EQ(first.formulaStats(), firstStats);
    EXPECT_EQ(firstStats, bruteForce(first));
    EXPECT_EQ(cache.find(keyOf(first)), firstStats);
}

// What numbers answer and draw for a seed does not depend on whether their statistics were counted
// anew, cached, or dropped and counted again.
TEST(FormulaBasedNumberTests, AnswersAndDrawsForASeedDoNotDependOnTheCache)
{
    const auto onesFromThree = limitations({{0, 3, 9}});
    const auto run = [&onesFromThree] {
        // Seeding inside the run gives each run the same starting state, so a difference between
        // runs can come only from the cache.
        const SeededEngine seeded(77);
        std::vector<int> seen;
        for (int i = 0; i < 40; ++i) {
            const FormulaBasedNumber numbers[] = {FormulaBasedNumber("5x", 15, 57),
                                                  FormulaBasedNumber("x0x", 120 + i, 987, &onesFromThree),
                                                  FormulaBasedNumber("", 1, 500 + i), rangeNumber(i)};
            for (const FormulaBasedNumber& number : numbers) {
                seen.push_back(number.randomValue());
                seen.push_back(number.smallestAvailableValue());
                seen.push_back(number.largestAvailableValue());
                seen.push_back(number.numPossibleValues());
            }
        }
        return seen;
    };
    FormulaBasedNumber::g_cachedStatsMap.clear();
    const std::vector<int> counted = run();
    EXPECT_EQ(run(), counted);
    // Fills the cache with as many unrelated keys as it can hold, which pushes out those of the
    // earlier runs. Starting at 100000 keeps them clear of the ranges that run() uses. The run
    // after this has to count anew.
    for (int i = 0; i < static_cast<int>(StatsCache::kCapacity); ++i)
        rangeNumber(100000 + i).formulaStats();
    EXPECT_EQ(run(), counted);
}

// Numbers made on several threads at once share the cache; each still gets its own statistics.
TEST(FormulaBasedNumberTests, TheStatisticsCacheServesSeveralThreads)
{
    FormulaBasedNumber::g_cachedStatsMap.clear();
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread's number is copied because the loop goes on changing t; the shared counter is
        // atomic and outlives the threads, which are joined before it is read.
        threads.emplace_back([t, &wrong] {
            // Overlapping ranges, so that threads hit, insert and push out the same keys.
            for (int i = t * 500; i < t * 500 + static_cast<int>(StatsCache::kCapacity); ++i) {
                const FormulaBasedNumber number = rangeNumber(i);
                if (number.formulaStats() != number.fetchFormulaValueStatsRecursively(""))
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
    // The four threads together ask for 1500 more keys than the cache holds, so it must end
    // exactly full.
    EXPECT_EQ(FormulaBasedNumber::g_cachedStatsMap.size(), StatsCache::kCapacity);
}

TEST(FormulaBasedNumberTests, CountingMatchesEnumerationOnSmallFormulas)
{
    const char* formulas[] = {"x", "0", "7", "xx", "x5", "5x", "x0", "xxx", "x0x", "1x9", "xx5", "xxxx", "x9x0"};
    const std::pair<int, int> ranges[] = {{0, 9}, {0, 99}, {5, 57}, {1, 999}, {123, 876}, {0, 9999}, {2000, 9050}};
    // Besides no limits at all, the sets hold a single allowed digit, a reversed pair that admits
    // none, and limits on two places at once.
    const Limitations limitationSets[] = {limitations({}), limitations({{0, 2, 6}}), limitations({{1, 3, 3}}),
                                          limitations({{0, 8, 2}}), limitations({{2, 0, 4}, {0, 5, 9}})};
    const SeededEngine seeded(2);
    int compared = 0;
    for (const char* formula : formulas) {
        for (const auto& [min, max] : ranges) {
            for (const Limitations& limits : limitationSets) {
                const FormulaBasedNumber number(formula, min, max, &limits);
                SCOPED_TRACE(std::string(formula) + " [" + std::to_string(min) + ", " + std::to_string(max) + "]");
                // A suffix is taken as given, even where it does not fit the formula: "x0" with
                // the suffix "5" counts 15, 25 ... 95. One as long as the formula or longer gives
                // empty statistics.
                for (const std::string suffix : {"", "5", "05"})
                    ASSERT_EQ(number.fetchFormulaValueStatsRecursively(suffix), enumerated(number, suffix)) << suffix;
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 13 * 7 * 5);
}

// Random numbers over a matrix of formulas, ranges and limitations, one case per seed.
TEST(FormulaBasedNumberTests, PropertiesHoldForTenThousandSeeds)
{
    const char* formulas[] = {"", "x", "xx", "xxx", "xxxx", "x5", "5x", "x0x", "1xx", "xx0", "x7x9", "0", "00", "xX"};
    const std::pair<int, int> ranges[] = {{0, 9},       {1, 99},     {15, 57},     {0, 999},     {100, 523},
                                          {1, 1000},    {250, 9999}, {10, 100000}, {4321, 8765}, {0, 99999}};
    const Limitations limitationSets[] = {limitations({}), limitations({{0, 1, 8}}), limitations({{1, 2, 5}}),
                                          limitations({{0, 3, 3}, {2, 1, 9}}), limitations({{1, 0, 0}})};
    const std::size_t combinations = std::size(formulas) * std::size(ranges) * std::size(limitationSets);

    // Remembers the brute-force result for each key, as a pass may cover some 100000 values and
    // the same combinations come up many times.
    std::map<FormulaBasedNumber::StatsKey, FormulaStats> bruteForced;
    const SeededEngine seeded(1);
    for (std::uint32_t seed = 1; seed <= 10000; ++seed) {
        sharedEngine().seed(seed);
        // 7919 shares no factor with the 700 combinations, so any 700 seeds in a row visit each of
        // them once. Seed 1 gives index 219: formula 219 % 14 = 9 ("xx0"), range 15 % 10 = 5 ({1,
        // 1000}) and limitation set 219 / 140 = 1.
        const std::size_t index = (seed * 7919u) % combinations;
        const char* formula = formulas[index % std::size(formulas)];
        const auto [min, max] = ranges[index / std::size(formulas) % std::size(ranges)];
        const Limitations& limits = limitationSets[index / std::size(formulas) / std::size(ranges)];
        const FormulaBasedNumber number(formula, min, max, &limits);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": '" + formula + "' [" + std::to_string(min) + ", " +
                     std::to_string(max) + "]");

        // Normalising may already have set this flag, for example by cutting "xxxx" to fit 0 ...
        // 9. Cleared here, it tells about the draw alone.
        number.m_formulaAdjusted = false;
        const int value = number.randomValue();
        // Taken after the draw on purpose: a wildcard number's statistics are those of the formula
        // it drew last, and the key below is built from the same formula.
        const FormulaStats stats = number.formulaStats();
        if (stats.count > 0 && !number.m_formulaAdjusted && !number.m_valueOutOfRange) {
            ASSERT_TRUE(FormulaBasedNumber::matchesFormula(value, number.formula())) << value;
            ASSERT_GE(value, number.minValue());
            ASSERT_LE(value, number.maxValue());
            if (number.formula().find_first_not_of('x') == std::string::npos) {
                for (const auto& [position, range] : number.digitLimitations().ranges()) {
                    const int digit = FormulaBasedNumber::digit(position, value);
                    // digit() answers -1 for a place the value does not have, and a limitation
                    // there has nothing to check.
                    if (digit >= 0) {
                        ASSERT_TRUE(digit >= range.first && digit <= range.second) << value << " at " << position;
                    }
                }
            }
        }

        const FormulaBasedNumber::StatsKey key{number.formula(), number.minValue(), number.maxValue(),
                                              number.digitLimitations()};
        auto known = bruteForced.find(key);
        if (known == bruteForced.end())
            known = bruteForced.emplace(key, bruteForce(number)).first;
        const FormulaStats& expected = known->second;
        ASSERT_EQ(stats, expected);
        // Without limitations a wildcard number admits its whole range, whatever it drew last.
        const bool wholeRange = number.isWildcardFormula() && number.digitLimitations().empty();
        ASSERT_EQ(number.smallestAvailableValue(), wholeRange ? number.minValue() : expected.smallest);
        ASSERT_EQ(number.largestAvailableValue(), wholeRange ? number.maxValue() : expected.largest);
        // The count may take a shortcut that ignores limitations, so it is compared only without
        // them. For a wildcard it follows the last formula drawn: over 1 ... 99 after "xx" the
        // count is 90, though the bounds are 1 and 99.
        if (number.digitLimitations().empty()) {
            ASSERT_EQ(number.numPossibleValues(), expected.count);
        }
    }
}

TEST(FormulaBasedNumberTests, LongFormulasOverLargeRangesAnswerQuickly)
{
    // One time limit covers the whole test. It can be met only if values are counted by place and
    // not listed one by one, as the ranges hold up to two thousand million of them.
    const ThreadCpuTimer cpu;
    const auto everyTens = limitations({{1, 2, 7}});
    const FormulaBasedNumber number("xxxxxxxxx5", 1, 2000000000, &everyTens);
    EXPECT_TRUE(number.m_formulaValid);
    EXPECT_EQ(number.smallestAvailableValue(), 1000000025);
    EXPECT_EQ(number.largestAvailableValue(), 1999999975);
    // Leading 1, seven free places, six tens digits.
    EXPECT_EQ(number.formulaStats().count, 60000000);
    const FormulaBasedNumber wide("xxxxxxxxxx", 1, 2000000000);
    // Both ends are included, which gives the odd one: 1000000000 up to 2000000000.
    EXPECT_EQ(wide.formulaStats(), (FormulaStats{1000000000, 2000000000, 1000000001}));

    // Formulas of a megabyte, as a damaged document may hold them.
    const std::string huge(1 << 20, 'x');
    const FormulaBasedNumber cut(huge, 0, 99999);
    EXPECT_EQ(cut.formula(), "xxxxx");
    EXPECT_TRUE(cut.m_formulaAdjusted);
    // A single unreadable character makes the whole formula invalid, however long it is; the
    // queries then answer -1 or empty statistics.
    const FormulaBasedNumber invalid(huge + "?", 0, 99999);
    EXPECT_FALSE(invalid.m_formulaValid);
    EXPECT_EQ(invalid.randomValue(), -1);
    EXPECT_EQ(invalid.formulaStats(), FormulaStats{});
    EXPECT_EQ(invalid.smallestAvailableValue(), -1);
    EXPECT_EQ(invalid.largestAvailableValue(), -1);
    EXPECT_LT(cpu.milliseconds(), 500.0);
}

TEST(FormulaBasedNumberTests, SmallOperations)
{
    EXPECT_TRUE(FormulaBasedNumber::matchesFormula(105, "x05"));
    EXPECT_TRUE(FormulaBasedNumber::matchesFormula(15, "x5"));
    // The lengths must agree: 5 is not read as 05.
    EXPECT_FALSE(FormulaBasedNumber::matchesFormula(5, "x5"));
    EXPECT_FALSE(FormulaBasedNumber::matchesFormula(5, ""));
    EXPECT_TRUE(FormulaBasedNumber::matchesFormula(-5, "x5"));

    EXPECT_EQ(FormulaBasedNumber::digit(1, 523), 2);
    // A place beyond the value's digits gives -1, which differs from a real 0 digit.
    EXPECT_EQ(FormulaBasedNumber::digit(3, 523), -1);
    EXPECT_EQ(FormulaBasedNumber::digit(0, 7), 7);
    EXPECT_EQ(FormulaBasedNumber::digitCount(0), 1);
    EXPECT_EQ(FormulaBasedNumber::digitCount(-250), 1);
    EXPECT_EQ(FormulaBasedNumber::digitCount(2147483647), 10);

    EXPECT_EQ(FormulaBasedNumber::minimumValueForFormula("x"), 0);
    // Only the length matters, not the characters: n places give 10 to the power n-1, and a single
    // place gives 0. Twelve places would need 100000000000, so the result stops at the largest
    // int.
    EXPECT_EQ(FormulaBasedNumber::minimumValueForFormula("ab"), 10);
    EXPECT_EQ(FormulaBasedNumber::minimumValueForFormula("xxxx"), 1000);
    EXPECT_EQ(FormulaBasedNumber::minimumValueForFormula(std::string(12, 'x')), 2147483647);

    const FormulaBasedNumber number("x5x", 0, 999);
    EXPECT_EQ(number.formulaChar(0), 'x');
    EXPECT_EQ(number.formulaChar(1), '5');
    EXPECT_EQ(number.formulaChar(3), '\0');
    // One zero is kept when there is nothing else, so that "0" remains a usable formula and does
    // not turn into an empty one.
    EXPECT_EQ(number.initialZerosRemoved("000"), "0");
    EXPECT_EQ(number.initialZerosRemoved(""), "");
    EXPECT_EQ(number.initialZerosRemoved("0070"), "70");

    const auto tens = limitations({{1, 3, 6}});
    const FormulaBasedNumber limited("xx", 0, 99, &tens);
    int lo = 0;
    int hi = 9;
    // Narrows lo and hi in place, so both are set back before the second call. That call asks
    // about the ones place, which has no limitation, and leaves them untouched.
    limited.applyDigitValueLimitation(1, lo, hi);
    EXPECT_EQ(std::pair(lo, hi), std::pair(3, 6));
    lo = 0;
    hi = 9;
    limited.applyDigitValueLimitation(0, lo, hi);
    EXPECT_EQ(std::pair(lo, hi), std::pair(0, 9));
}

} // namespace
} // namespace JXV::generator::test

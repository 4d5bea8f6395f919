/*
 * Drives the written-methods generator at three levels: single draws of values, whole exercises,
 * and the checks that accept or repair a configuration. Expected results come from bounds worked
 * out by hand, from a plain exhaustive search, or from helpers that judge digits, carries and
 * formulas without the generator. A SeededEngine stands before the first draw of a random test, so
 * its place and the order of the draws decide which values appear. Tables of cases pair settings
 * just inside a limit with settings just past it, and a wide loop over setting combinations closes
 * the gaps between them.
 */
#include "WrittenMethodsTestSupport.h"

#include <Core/testing/CpuTime.h>
#include <Drillforge/DrillforgeManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace JXV::exercise::test {
namespace {

using Values = std::vector<int>;

// Bounds are checked on every draw, but the shares of swapped factors and of remainders are
// statistical and need a sample of about this size to stay clear of their thresholds.
constexpr int kDraws = 300;

// Hands back a copy by value, so a test can set formulas on it freely. The count of tasks is fixed
// at 1 because the single-draw methods make one task per call.
Config plain(Operation operation, int maxValue, std::size_t inputs = 2)
{
    return *makeConfig(operation, maxValue, 1, inputs);
}

// A generator whose widened bounds are in force: every attempt of a task whose following values
// need four digits below 100 fails, so the last ones run relaxed.
void relax(const WrittenMethodsDrillforge& generator)
{
    // The relaxed state stays in the generator after this exercise is computed, although the
    // reference is const. Callers therefore have to go on drawing from the same object.
    auto config = makeConfig(Operation::Subtraction, 100);
    config->setFollowingValuesFormula("xxxx");
    WrittenMethodsExercise exercise(config);
    exercise.ensureElements();
    generator.computeExerciseResults(exercise);
    // A fatal assertion in a helper leaves only the helper. The calling test runs on and would
    // then check relaxed bounds on a generator that is not relaxed.
    ASSERT_TRUE(generator.isRelaxed());
}

TEST(WrittenMethodsDrillforgeTests, AdditionAndSubtractionStayWithinTheirBounds)
{
    const SeededEngine seed(11);
    const WrittenMethodsDrillforge generator;
    for (int i = 0; i < kDraws; ++i) {
        int flags = 0;
        // The draw reports broken formulas through flags and returns the values in writing order,
        // the first summand at index 0.
        const Values pair = generator.computeAdditionExerciseResults(flags, plain(Operation::Addition, 100));
        ASSERT_EQ(flags, 0);
        EXPECT_TRUE(pair[0] >= 1 && pair[0] <= 90) << pair[0];
        // The lower limit keeps the sum at 10 or more, the upper one at 100 or less. After a first
        // summand of 3 the second lies in 7 to 97; after 40 only the floor of 1 counts, giving 1
        // to 60.
        EXPECT_TRUE(pair[1] >= std::max(1, 10 - pair[0]) && pair[1] <= 100 - pair[0]) << pair[0] << "+" << pair[1];

        const Values three = generator.computeAdditionExerciseResults(flags, plain(Operation::Addition, 1000, 3));
        EXPECT_TRUE(three[0] >= 1 && three[0] <= 660) << three[0];

        const Values difference = generator.computeSubtractionExerciseResults(flags, plain(Operation::Subtraction, 100));
        EXPECT_TRUE(difference[0] >= 19 && difference[0] <= 100) << difference[0];
        // Stopping one short of the minuend keeps the difference at 1 or more.
        EXPECT_TRUE(difference[1] >= 1 && difference[1] <= difference[0] - 1) << difference[1];
    }

    // Has to follow the first loop, whose wider range from 19 upwards holds only while the
    // generator is not relaxed.
    relax(generator);
    for (int i = 0; i < kDraws; ++i) {
        int flags = 0;
        const Values difference = generator.computeSubtractionExerciseResults(flags, plain(Operation::Subtraction, 100));
        // The same setting as above, yet the minuend now starts at 82 instead of 19.
        EXPECT_TRUE(difference[0] >= 82 && difference[0] <= 100) << difference[0];
        const Values four = generator.computeSubtractionExerciseResults(flags, plain(Operation::Subtraction, 1000, 4));
        // Before the last subtrahend: lo + trunc(0.3 (hi - lo)) of what is left.
        int rest = four[0];
        // Ends before the last subtrahend, which is not held to the 0.3 share.
        for (std::size_t k = 1; k + 1 < four.size(); ++k) {
            // A subtrahend runs from lo = 1 to hi = rest - 1, so hi - lo is rest - 2. With 500
            // left the limit is 1 + trunc(0.3 * 498) = 1 + 149 = 150. The cast truncates, which
            // for these positive values means rounding down.
            EXPECT_LE(four[k], 1 + static_cast<int>(0.3f * static_cast<float>(rest - 2))) << k;
            // The next limit is taken from what remains, so it shrinks with each subtrahend.
            rest -= four[k];
        }
    }
}

TEST(WrittenMethodsDrillforgeTests, FactorsStayWithinTheirBoundsAndSwapInAboutHalf)
{
    const SeededEngine seed(12);
    const WrittenMethodsDrillforge generator;
    int drawnOnly = 0;
    int swappedOnly = 0;
    for (int i = 0; i < kDraws; ++i) {
        int flags = 0;
        const Values factors = generator.computeMultiplicationExerciseResults(flags, plain(Operation::Multiplication, 100));
        // The other factor's lower limit is 10 divided by this factor, rounded up, so that the
        // product reaches 10. For a factor of 3 that is (10 + 2) / 3 = 4, and the upper limit is
        // 100 / 3 = 33. The floor of 2 takes over once the factor is 5 or more.
        ASSERT_EQ(flags, 0);
        // The factor bounded by the square root stands first unless swapped.
        const bool asDrawn = factors[0] <= 10 && factors[1] >= std::max(2, (10 + factors[0] - 1) / factors[0]) &&
                             factors[1] <= 100 / factors[0];
        const bool reversed = factors[1] <= 10 && factors[0] >= std::max(2, (10 + factors[1] - 1) / factors[1]) &&
                              factors[0] <= 100 / factors[1];
        EXPECT_TRUE(asDrawn || reversed) << factors[0] << "x" << factors[1];
        // A pair such as 7 x 8 fits both readings and tells nothing about swapping, so only pairs
        // that fit one reading are counted.
        if (asDrawn != reversed)
            ++(asDrawn ? drawnOnly : swappedOnly);
        EXPECT_GE(std::min(factors[0], factors[1]), 2);
    }
    // Each order needs more than a quarter of the telling pairs. That is far enough from one half
    // for chance not to fail the test, while a swap that is never or always made would.
    EXPECT_GT(swappedOnly, (drawnOnly + swappedOnly) / 4);
    EXPECT_GT(drawnOnly, (drawnOnly + swappedOnly) / 4);

    Config withFormula = plain(Operation::Multiplication, 1000);
    withFormula.setFirstValueFormula("1x");
    for (int i = 0; i < kDraws; ++i) {
        int flags = 0;
        const Values factors = generator.computeMultiplicationExerciseResults(flags, withFormula);
        // A first-value formula ties the number to its place: if the factors were still swapped, a
        // value outside 10 to 19 would turn up here.
        EXPECT_TRUE(factors[0] >= 10 && factors[0] <= 19) << factors[0];
        EXPECT_LE(factors[0] * factors[1], 1000);
    }
}

TEST(WrittenMethodsDrillforgeTests, DivisionsLeaveOrAvoidRemainders)
{
    const SeededEngine seed(13);
    const WrittenMethodsDrillforge generator;
    Config withRemainder = plain(Operation::Division, 100);
    withRemainder.setDivisionWithRemainder(true);
    int remainders = 0;
    for (int i = 0; i < kDraws; ++i) {
        int flags = 0;
        // Without remainder the divisor may not exceed 10, the square root of the bound, and the
        // dividend has to be a multiple of it.
        const Values exact = generator.computeDivisionExerciseResults(flags, plain(Operation::Division, 100), 0);
        EXPECT_TRUE(exact[1] >= 2 && exact[1] <= 10) << exact[1];
        EXPECT_EQ(exact[0] % exact[1], 0);
        EXPECT_LE(exact[0], 100);

        const Values left = generator.computeDivisionExerciseResults(flags, withRemainder, 0);
        // The dividend is at least twice the divisor, and that rule wins over the bound of 100: a
        // divisor of 60 may come with a dividend of 120. Keeping the bound is left to the value
        // check, which has the attempt drawn again.
        EXPECT_TRUE(left[0] >= 2 * left[1] && left[0] <= std::max(100, 2 * left[1])) << left[0] << ":" << left[1];
        if (left[0] % left[1] != 0)
            ++remainders;
    }
    // More than 270 of the 300 draws have to leave a remainder. A few exact ones are tolerated
    // because a single draw is not yet checked.
    EXPECT_GT(remainders, kDraws * 9 / 10);

    // "x5" under 1000: the dividend is a two-digit number ending in 5, so an even divisor fails.
    Config fives = plain(Operation::Division, 1000);
    fives.setFirstValueFormula("x5");
    for (int i = 0; i < kDraws; ++i) {
        int flags = 0;
        const Values v = generator.computeDivisionExerciseResults(flags, fives, 0);
        EXPECT_TRUE(v[1] >= 2 && v[1] <= 9) << v[1];
        // Multiples of an even divisor end in an even digit, so none can end in 5. The flags must
        // then be exactly 1: the first formula is reported and the following one, bit 2, is not.
        if (v[1] % 2 == 0) {
            EXPECT_EQ(flags, 1) << v[1];
        } else if (flags == 0) {
            // The smallest value of "x5" is 15, not 5, because the formula fixes the length at two
            // digits as well as the last digit.
            EXPECT_TRUE(v[0] >= 15 && v[0] <= 95 && v[0] % 10 == 5 && v[0] % v[1] == 0) << v[0] << ":" << v[1];
        }
    }
}

TEST(WrittenMethodsDrillforgeTests, AttemptsTheValueCheckRefusesAreDrawnAgain)
{
    // A dividend with remainder may fall below the minimum, and a fixed "5" may carry: such
    // attempts are drawn again, so these exercises fill.
    const SeededEngine seed(19);
    const WrittenMethodsDrillforge generator;
    auto remainders = makeConfig(Operation::Division, 1000, 20);
    remainders->setDivisionWithRemainder(true);
    auto fives = makeConfig(Operation::Addition, 100000, 20);
    fives->setAllowOverruns(false);
    fives->setFollowingValuesFormula("x5");
    for (const auto& config : {remainders, fives}) {
        for (int run = 0; run < 5; ++run) {
            // Repeated with one running engine, so the five runs see different draws and a single
            // lucky exercise does not pass the test.
            const auto exercise = generator.generate(*config);
            ASSERT_EQ(exercise->getElementCount(), 20u) << static_cast<int>(config->arithmeticOperation());
            // An exercise could also fill by giving up the formula and warning of it. The missing
            // warning shows that the summands kept their 5 and the carrying attempts were
            // replaced.
            EXPECT_FALSE(exercise->formulaNotPossibleFollowingValues());
        }
    }
}

TEST(WrittenMethodsDrillforgeTests, ATaskThatCannotBeMadeFailsUnlessAFormulaIsToBlame)
{
    // After every attempt only a formula that could not be met excuses a task, and it raises its
    // warning while the task keeps every other rule; without one the task, and the exercise, cannot
    // be made.
    struct Case
    {
        const char* name;
        Operation operation;
        int maxValue;
        const char* first;
        const char* following;
        // What computeValues returns for the whole exercise, and also whether generate yields any
        // tasks at all.
        bool computed;
        bool followingWarning;
    };
    const std::vector<Case> cases = {
        // Every dividend up to 2 divides by the divisor it can have.
        {"a remainder within a bound of 2", Operation::Division, 2, "", "", false, false},
        // The warning excuses the formula, not the bound: a "9x" and a summand that fits.
        {"two summands of \"9x\" in a bound of 100", Operation::Addition, 100, "9x", "9x", true, true},
        {"two summands in a bound of 100", Operation::Addition, 100, "", "", true, false},
    };
    const SeededEngine seed(7);
    const WrittenMethodsDrillforge generator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = makeConfig(c.operation, c.maxValue, 3);
        // Set for each case, though only the division reads it as a rule; the additions show that
        // it does not disturb them.
        config->setDivisionWithRemainder(true);
        config->setFirstValueFormula(c.first);
        config->setFollowingValuesFormula(c.following);
        auto exercise = std::make_shared<WrittenMethodsExercise>(config);
        // Works on an exercise built by hand, so the return value and the warnings can be looked
        // at directly. The generate call below makes its own exercise from the same configuration.
        EXPECT_EQ(generator.computeValues(*exercise), c.computed);
        EXPECT_EQ(exercise->formulaNotPossibleFollowingValues(), c.followingWarning);
        // Failure shows as an exercise without elements, not as a null pointer.
        EXPECT_EQ(generator.generate(*config)->getElementCount() != 0, c.computed);
        if (c.computed) {
            EXPECT_TRUE(generator.validate(*exercise));
        }
        // The condition on the warning sits in the loop head, so the body runs only for the warned
        // case. Two values of at least 90 would add up to 180, so the second formula is given up,
        // while the first stays as in 97 + 3.
        for (std::size_t i = 0; c.followingWarning && i < 3; ++i) {
            const Values v = exercise->getSingleExerciseElement(i)->inputValues();
            EXPECT_TRUE(keepsFormula(v[0], c.first)) << v[0];
        }
    }
}

TEST(WrittenMethodsDrillforgeTests, MatchingQuotientsAreThoseAPlainSearchFinds)
{
    struct Case
    {
        // The search looks for quotients q from low to qMax whose product with divisor, the
        // dividend, matches the formula.
        int low;
        int qMax;
        int divisor;
        const char* formula;
    };
    // The table mixes results of several sizes. For "x5" the divisor 2 has no match at all, while
    // 3 gives 5, 15 and 25 for the dividends 15, 45 and 75. The range 3 to 3 holds one candidate,
    // and 9 to 2 is empty and has to give an empty list.
    const std::vector<Case> cases = {
        {2, 49, 2, "x5"},   {2, 33, 3, "x5"},     {1, 5000, 7, "xx7"}, {2, 99999, 13, "xxxxx7"},
        {2, 500, 4, "1x"},  {1, 1000, 1, "x0x"},  {2, 20, 5, "5"},     {3, 3, 5, "15"},
        {2, 100, 9, "05"},  {2, 1000, 11, "xxX"}, {9, 2, 3, "x"},
    };
    for (const auto& [low, qMax, divisor, formula] : cases) {
        // Tries each quotient in turn using the generator's own matching, so this test covers how
        // the search finds candidates, not how a formula is read.
        std::vector<int> plainSearch;
        for (int q = low; q <= qMax; ++q)
            if (generator::FormulaBasedNumber::matchesFormula(q * divisor, formula))
                plainSearch.push_back(q);
        // Comparing vectors also fixes the order: the quotients have to come back ascending and
        // without repeats.
        EXPECT_EQ(WrittenMethodsDrillforge::matchingQuotients(low, qMax, divisor, formula), plainSearch)
            << formula << " / " << divisor;
    }
}

TEST(WrittenMethodsDrillforgeTests, TightBoundsRepeatTasksOnlyWhenNothingElseIsLeft)
{
    const SeededEngine seed(14);
    const WrittenMethodsDrillforge generator;
    // 1 + 1 is the only sum of two positive summands within 2, so the second task can only repeat
    // the first. Refusing repeats outright would leave this exercise unfilled.
    const auto exercise = generator.generate(*makeConfig(Operation::Addition, 2, 2));
    ASSERT_EQ(exercise->getElementCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(exercise->getSingleExerciseElement(i)->inputValues(), (Values{1, 1}));
    EXPECT_TRUE(generator.validate(*exercise));
}

// Where a task keeps both formulas, every exercise is made of such tasks and warns of nothing; where
// none does, the exercise warns of the formula that cannot be kept and its tasks keep every other
// rule; settings no task keeps the rules of, whatever the formulas, are refused and make nothing.
// The boundary on both sides.
TEST(WrittenMethodsDrillforgeTests, SettingsFillCleanlyWarnOrAreRefused)
{
    const WrittenMethodsDrillforge generator;
    // The two warning outcomes exclude each other: both warnings are compared for equality below,
    // so a case that names one also demands that the other stays off.
    enum Outcome { Clean, WarnsFirst, WarnsFollowing, Refused };
    struct Case
    {
        const char* name;
        Operation operation;
        int maxValue;
        // Counts the first value too, so 6 in a subtraction means a minuend and five subtrahends.
        std::size_t inputs;
        bool overruns;
        bool remainder;
        const char* first;
        const char* following;
        Outcome outcome;
    };
    // The limits can be checked by hand. Without borrowing, 15 - 10 - 1 - 1 - 1 - 1 leaves 1,
    // while 14 leaves 0 and is refused. Five subtrahends "x1x" take at least 5 * 110 = 550, which
    // a bound of 549 cannot hold but 659 can. The smallest "x05" is 105, so 104 is just too small.
    // "0x5xx" is read as "x5xx", whose smallest value is 1500.
    const std::vector<Case> cases = {
        {"summands past the bound", Operation::Addition, 10, 6, true, false, "5", "x5", WarnsFollowing},
        {"summands within it", Operation::Addition, 100, 3, true, false, "5", "x5", Clean},
        {"six summands in a bound of 2", Operation::Addition, 2, 6, true, false, "5", "", Refused},
        {"three ones at the least in two", Operation::Addition, 2, 3, true, false, "", "", Refused},
        {"fives that carry", Operation::Addition, 500, 6, false, false, "", "5", WarnsFollowing},
        {"one five that does not", Operation::Addition, 500, 2, false, false, "", "5", Clean},
        {"ones of four x5 that carry", Operation::Addition, 10000, 5, false, false, "x", "x5", WarnsFollowing},
        {"105 + 200 + 200 + 200 + 200 without carries", Operation::Addition, 9697458, 5, false, false, "xx5", "2xx", Clean},
        {"a minuend past the bound", Operation::Subtraction, 100, 2, true, false, "3xx", "", WarnsFirst},
        {"a subtrahend past the minuend", Operation::Subtraction, 20, 2, true, false, "05", "9", WarnsFollowing},
        {"hundreds that borrow", Operation::Subtraction, 10000, 5, false, false, "", "3xx", WarnsFollowing},
        {"five subtrahends from 12 without borrowing", Operation::Subtraction, 500, 6, false, false, "12", "", WarnsFirst},
        {"two subtrahends from 12 without borrowing", Operation::Subtraction, 500, 3, false, false, "12", "", Clean},
        {"one digit under a minuend ending in 0 without borrowing", Operation::Subtraction, 1000, 2, false, false, "xx0", "x",
         WarnsFollowing},
        {"factors past the bound", Operation::Multiplication, 1001, 2, true, false, "1x", "xxxx", WarnsFollowing},
        {"factors within it", Operation::Multiplication, 100000, 2, true, false, "1x", "xxxx", Clean},
        {"a dividend past the bound", Operation::Division, 100, 2, true, true, "3xx", "", WarnsFirst},
        // The dividend's draw is as wide as twice the divisor: 10 to 99.
        {"a remainder of a dividend \"x\" by 9", Operation::Division, 100000, 2, true, true, "x", "9", Clean},
        {"a one-digit dividend by 9 without remainder", Operation::Division, 100000, 2, true, false, "x", "9", Clean},
        {"5 : 1 and 5 : 5", Operation::Division, 1001, 2, true, false, "5", "", Clean},
        {"a dividend 5 widened beside three-digit divisors", Operation::Division, 1000, 2, true, true, "5", "xxx", Clean},
        // Bounds that leave tasks the draws never reach, or none.
        {"a remainder up to 2", Operation::Division, 2, 2, true, true, "", "", Refused},
        {"3 : 2 up to 3", Operation::Division, 3, 2, true, true, "", "", Clean},
        {"five subtrahends from 9 without borrowing", Operation::Subtraction, 10, 6, false, false, "", "", Clean},
        {"five subtrahends from 10 or 11 without borrowing", Operation::Subtraction, 11, 6, false, false, "", "", Refused},
        // 14 - 1 - 1 - 1 - 1 - 10 leaves nothing, which no drawn subtrahend does.
        {"five subtrahends from at most 14 without borrowing", Operation::Subtraction, 14, 6, false, false, "", "", Refused},
        {"five subtrahends from 15 without borrowing", Operation::Subtraction, 15, 6, false, false, "", "", Clean},
        {"89 and a summand without carries up to 98", Operation::Addition, 98, 2, false, false, "", "89", WarnsFollowing},
        {"10 + 89 up to 99", Operation::Addition, 99, 2, false, false, "", "89", Clean},
        {"a factor x05 up to 104", Operation::Multiplication, 104, 2, true, false, "", "x05", WarnsFollowing},
        {"1 x 105 up to 105", Operation::Multiplication, 105, 2, true, false, "", "x05", Clean},
        {"a minuend x5xx (leading zero) up to 1499", Operation::Subtraction, 1499, 2, true, false, "0x5xx", "", WarnsFirst},
        {"a minuend x5xx up to 1500", Operation::Subtraction, 1500, 2, true, false, "0x5xx", "", Clean},
        {"five subtrahends x1x without borrowing up to 659", Operation::Subtraction, 659, 6, false, false, "", "00x1x", Clean},
        {"five subtrahends x1x without borrowing up to 549", Operation::Subtraction, 549, 6, false, false, "", "00x1x",
         WarnsFollowing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config config = plain(c.operation, c.maxValue, c.inputs);
        config.setNumExercises(4);
        config.setAllowOverruns(c.overruns);
        config.setDivisionWithRemainder(c.remainder);
        config.setFirstValueFormula(c.first);
        config.setFollowingValuesFormula(c.following);
        // Settings that can only be met with a warning still count as valid; validation refuses
        // just those for which no task exists even with the formulas dropped.
        EXPECT_EQ(generator.validateConfiguration(config), c.outcome != Refused);
        // The outcome belongs to the setting, not to luck, so it has to be the same for each seed.
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            // Made anew in each round, so one seed's exercise does not depend on how many numbers
            // the round before it drew.
            const SeededEngine engine(seed);
            const auto exercise = generator.generate(config);
            if (c.outcome == Refused) {
                // A refused setting has nothing further to check, and the element accesses below
                // would have no tasks to read.
                EXPECT_EQ(exercise->getElementCount(), 0u);
                continue;
            }
            ASSERT_EQ(exercise->getElementCount(), 4u) << "seed " << seed;
            EXPECT_TRUE(generator.validate(*exercise));
            // Compared for equality, so a needless warning fails just as a missing one does.
            EXPECT_EQ(exercise->formulaNotPossibleFirstValue(), c.outcome == WarnsFirst) << "seed " << seed;
            EXPECT_EQ(exercise->formulaNotPossibleFollowingValues(), c.outcome == WarnsFollowing) << "seed " << seed;
            for (std::size_t i = 0; i < 4; ++i) {
                const Values v = exercise->getSingleExerciseElement(i)->inputValues();
                // Written as an implication: the first half is true for other outcomes and lets
                // them pass. For 505 : 496 the helper widens "5" to "xx5", since the smallest
                // dividend drawn for that divisor has three digits.
                EXPECT_TRUE(c.outcome != Clean || taskKeepsFormulas(v, config)) << "seed " << seed << ": " << v[0];
                // The formula not warned of is kept.
                EXPECT_TRUE(c.outcome != WarnsFollowing || keepsFormula(v[0], c.first)) << "seed " << seed << ": " << v[0];
                // Starts at 1 because index 0 holds the value whose formula was given up.
                for (std::size_t k = 1; c.outcome == WarnsFirst && k < v.size(); ++k)
                    EXPECT_TRUE(keepsFormula(v[k], c.following)) << "seed " << seed << ": " << v[k];
            }
        }
    }
}

TEST(WrittenMethodsDrillforgeTests, RepairAndCheckOfConfigurations)
{
    const WrittenMethodsDrillforge generator;
    Config broken = plain(Operation::Division, 1);
    broken.setNumExercises(0);
    // The values go through saved JSON so that a division can carry five input values, a state for
    // the repair to put right.
    Json json = savedJson(broken);
    json["numInputValues"] = 5;
    auto read = readThroughFactory<Config>(json);
    // Returns whether something was changed, and changes the object it is given.
    EXPECT_TRUE(generator.ensureValidConfiguration(*read));
    EXPECT_EQ(read->maxValue(), 2);
    EXPECT_EQ(read->numExercises(), 1u);
    EXPECT_EQ(read->numInputValues(), 2u);
    // A second pass finds nothing left to repair. Without this a caller that repairs until nothing
    // changes would not come to an end.
    EXPECT_FALSE(generator.ensureValidConfiguration(*read));

    struct Case
    {
        const char* name;
        // Applied to a fresh default configuration, so each case differs from a valid one only by
        // what its function sets.
        std::function<void(Config&)> change;
        bool valid;
    };
    // Limits come in pairs: 1000 tasks pass and 1001 fail, nine formula characters pass and ten
    // fail. Formulas take digits and "x" in either case, so the letter o in place of a zero is
    // refused. Cases with longer formulas raise maxValue too, since a value has to fit both.
    const std::vector<Case> cases = {
        {"default", [](Config&) {}, true},
        {"x5x and X0",
         [](Config& c) { c.setMaxValue(1000), c.setFirstValueFormula("x5x"), c.setFollowingValuesFormula("X0"); }, true},
        {"1a", [](Config& c) { c.setFirstValueFormula("1a"); }, false},
        {"o for zero", [](Config& c) { c.setFollowingValuesFormula("1o"); }, false},
        {"maxValue 1", [](Config& c) { c.setMaxValue(1); }, false},
        {"no task", [](Config& c) { c.setNumExercises(0); }, false},
        {"1000 tasks", [](Config& c) { c.setNumExercises(1000); }, true},
        {"1001 tasks", [](Config& c) { c.setNumExercises(1001); }, false},
        {"nine characters", [](Config& c) { c.setMaxValue(1000000000), c.setFirstValueFormula("xxxxxxxx5"); }, true},
        {"ten characters", [](Config& c) { c.setFirstValueFormula("xxxxxxxxx5"); }, false},
        {"mixed operation", [](Config& c) { c.setArithmeticOperation(Operation::AdditionAndSubtraction); }, false},
        {"wildcard operation", [](Config& c) { c.setArithmeticOperation(Operation::Wildcard); }, false},
    };
    for (const auto& [name, change, valid] : cases) {
        Config config;
        change(config);
        EXPECT_EQ(generator.validateConfiguration(config), valid) << name;
    }
    // Six input values are used elsewhere in these tests, so seven is the first count past the
    // limit. It goes in through JSON, as the five above do.
    Json seven = savedJson(Config());
    seven["numInputValues"] = 7;
    EXPECT_FALSE(generator.validateConfiguration(*readThroughFactory<Config>(seven)));
}

TEST(WrittenMethodsDrillforgeTests, ValueCheckTable)
{
    struct Case
    {
        Operation operation;
        bool allowOverruns;
        bool remainder;
        // Each inner list is one task in writing order: the first value, then the following ones.
        std::vector<Values> tasks;
        bool valid;
    };
    // The bound is 100 throughout. 45 + 37 carries because 5 + 7 = 12, while 45 + 32 gives 7 in
    // both columns. 60 + 41 = 101 and 11 x 10 = 110 are too large, and 3 + 4 = 7 is too small.
    // With remainder set, 12 : 4 is wrong because it divides evenly. A divisor of 0 has to be
    // refused before a remainder is taken.
    const std::vector<Case> cases = {
        {Operation::Addition, false, false, {{45, 37}}, false},
        {Operation::Addition, false, false, {{45, 32}}, true},
        {Operation::Addition, true, false, {{45, 37}}, true},
        {Operation::Addition, true, false, {{60, 41}}, false},     // above the bound
        {Operation::Addition, true, false, {{3, 4}}, false},       // below the minimum
        {Operation::Addition, true, false, {{-1, 50}}, false},     // a failed draw
        {Operation::Subtraction, false, false, {{52, 17}}, false},
        {Operation::Subtraction, true, false, {{52, 17}}, true},
        {Operation::Subtraction, true, false, {{52, 60}}, false},
        {Operation::Multiplication, true, false, {{7, 8}}, true},
        {Operation::Multiplication, true, false, {{0, 8}}, false},
        {Operation::Multiplication, true, false, {{11, 10}}, false},
        {Operation::Division, true, false, {{12, 5}}, false},
        {Operation::Division, true, true, {{12, 5}}, true},
        {Operation::Division, true, false, {{12, 4}}, true},
        {Operation::Division, true, true, {{12, 4}}, false},
        {Operation::Division, true, false, {{4, 12}}, false},
        {Operation::Division, true, false, {{12, 0}}, false},
        {Operation::Addition, true, false, {{45, 32}, {12, 30}, {50, 51}}, false}, // the third task
    };
    const WrittenMethodsDrillforge generator;
    for (const auto& [operation, overruns, remainder, tasks, valid] : cases) {
        auto config = makeConfig(operation, 100);
        config->setAllowOverruns(overruns);
        config->setDivisionWithRemainder(remainder);
        const auto exercise = makeExercise(config, tasks);
        EXPECT_EQ(generator.validateValues(*exercise), valid)
            << static_cast<int>(operation) << " " << tasks.back()[0] << ", " << tasks.back()[1];
    }

    // A warning lifts the division's order and remainder rules, nothing else.
    auto division = makeConfig(Operation::Division, 100);
    division->setFirstValueFormula("x5");
    // 4 : 12 breaks the order of a division, leaves a remainder and misses "x5", but stays within
    // the bound. The warning therefore decides alone whether it passes.
    const auto warned = makeExercise(division, {{4, 12}});
    EXPECT_FALSE(generator.validateValues(*warned));
    warned->setFormulaNotPossibleFirstValue(true);
    EXPECT_TRUE(generator.validateValues(*warned));

    // Fewer tasks than configured are an invalid exercise, not a crash.
    auto config = makeConfig(Operation::Addition, 100);
    const auto shortOne = makeExercise(config, {{45, 32}});
    // Raised only after the exercise was made, which leaves one task where two are asked for. The
    // check has to compare the counts before it reads a second element.
    config->setNumExercises(2);
    EXPECT_FALSE(generator.validate(*shortOne));
}

TEST(WrittenMethodsDrillforgeTests, DrawsBelowOneFailBeforeAnyDivision)
{
    const SeededEngine seed(15);
    const WrittenMethodsDrillforge generator;
    Config factors = plain(Operation::Multiplication, 100);
    // The letter is neither a digit nor a wildcard, so the formula yields no number and the draw
    // gives -1.
    factors.setFirstValueFormula("a");
    int flags = 0;
    // The bound is divided by the first factor to limit the second, so a failed first draw has to
    // end the method before that step.
    EXPECT_EQ(generator.computeMultiplicationExerciseResults(flags, factors)[0], -1);
    EXPECT_EQ(flags & 1, 1);

    Config divisions = plain(Operation::Division, 100);
    divisions.setFollowingValuesFormula("a");
    // Cleared so that bit 2 can only come from the division's draw and not from the call before.
    flags = 0;
    // Here the divisor at index 1 fails, and the dividend depends on it.
    EXPECT_EQ(generator.computeDivisionExerciseResults(flags, divisions, 0)[1], -1);
    EXPECT_EQ(flags & 2, 2);

    // Such exercises are failures, not tasks holding -1.
    for (const Config& config : {factors, divisions}) {
        // Goes through the whole generation: -1 must not reach a finished task, even though a
        // formula that cannot be met may otherwise be excused by a warning.
        const auto exercise = generator.generate(config);
        EXPECT_EQ(exercise->getElementCount(), 0u);
    }
}

TEST(WrittenMethodsDrillforgeTests, AdjustingKeepsValuesOrDrawsNewOnes)
{
    const SeededEngine seed(16);
    const WrittenMethodsDrillforge generator;
    const auto config = makeConfig(Operation::Addition, 100, 3);
    const auto exercise = generator.generate(*config);
    ASSERT_EQ(exercise->getElementCount(), 3u);
    // A snapshot of the source exercise, compared at the end to show that neither adjustment wrote
    // to it.
    const Json before = savedJson(*exercise);

    Config counted(*config);
    // The variant count plays no part in the values, so this change must not cost the exercise its
    // numbers.
    counted.setVariantCountForZapt(4);
    const auto kept = generator.generateAdjustedExercise(counted, *exercise);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->hasEqualValues(*exercise));
    EXPECT_EQ(kept->actualConfig()->effectiveVariantCountForZapt(), 4u);
    // The new count belongs to the adjusted exercise alone; the source still reports 1, so the two
    // do not share a configuration.
    EXPECT_EQ(exercise->actualConfig()->effectiveVariantCountForZapt(), 1u);

    Config larger(*config);
    // The old values would still fit the larger bound. That they are replaced shows that a change
    // of a value setting leads to a new draw, even where the old tasks would pass.
    larger.setMaxValue(1000);
    const auto redrawn = generator.generateAdjustedExercise(larger, *exercise);
    ASSERT_NE(redrawn, nullptr);
    EXPECT_EQ(redrawn->actualConfig()->maxValue(), 1000);
    EXPECT_TRUE(generator.validate(*redrawn));
    EXPECT_FALSE(redrawn->hasEqualValues(*exercise));
    // The elements have to refer to the configuration of the new exercise; one left with the old
    // would go on reporting a bound of 100.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(redrawn->getSingleExerciseElement(i)->actualConfig(), redrawn->actualConfig());
    EXPECT_EQ(savedJson(*exercise).dump(), before.dump());

    Config mixed(*config);
    mixed.setArithmeticOperation(Operation::AdditionAndSubtraction);
    // Adjusting to a setting that cannot be generated gives a null pointer, whereas generate
    // answers the same setting with an empty exercise. Callers have to test for each in its own
    // way.
    EXPECT_EQ(generator.generateAdjustedExercise(mixed, *exercise), nullptr);
    EXPECT_EQ(generator.generate(mixed)->getElementCount(), 0u);
}

TEST(WrittenMethodsDrillforgeTests, StressDivisionStaysFast)
{
    const SeededEngine seed(17);
    const WrittenMethodsDrillforge generator;
    auto config = makeConfig(Operation::Division, 999999, 20);
    // A number ending in 7 has no even divisor and none ending in 5 or 0, so only 36 of the 90
    // two-digit divisors can work. Many draws therefore fail, and finding the dividend by trying
    // each candidate would be slow.
    config->setFirstValueFormula("xxxxx7");
    config->setFollowingValuesFormula("xx");
    // Started after the set-up, so it covers generation alone. The thread's processor time is
    // measured instead of elapsed time, which keeps other load on the machine from failing the
    // test. The limit allows 10 ms per task on average.
    const ThreadCpuTimer cpu;
    const auto exercise = generator.generate(*config);
    EXPECT_LT(cpu.milliseconds(), 200.0);
    ASSERT_EQ(exercise->getElementCount(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        const Values v = exercise->getSingleExerciseElement(i)->inputValues();
        EXPECT_TRUE(generator::FormulaBasedNumber::matchesFormula(v[0], "xxxxx7")) << v[0];
        EXPECT_EQ(v[0] % v[1], 0);
    }
}

// Place 0 is the ones digit. Places beyond the number give 0, so values of different lengths line
// up: digitAt(507, 1) is 0 and so is digitAt(507, 5). Negative values would give negative digits
// and are not meant to be passed.
int digitAt(int value, int place)
{
    for (int i = 0; i < place; ++i)
        value /= 10;
    return value % 10;
}

// Adds or subtracts the digits of each column on its own and passes nothing on to the next. That
// is enough, because the lowest column that carries or borrows receives nothing from its right and
// already gives the answer.
bool hasColumnCarryOrBorrow(Operation operation, const Values& v)
{
    // Ten places cover the largest 32-bit int, 2147483647.
    for (int place = 0; place < 10; ++place) {
        // A subtraction starts from the minuend's digit, which is why index 0 is left out of the
        // loop below; an addition starts from 0 and takes in all values.
        int column = operation == Operation::Subtraction ? digitAt(v[0], place) : 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (operation == Operation::Addition)
                column += digitAt(v[i], place);
            else if (i > 0)
                column -= digitAt(v[i], place);
        }
        // One test serves both operations: a sum of digits is never negative, and a difference
        // starting from one digit never reaches 10. In 52 - 17 the ones give 2 - 7 = -5, a borrow.
        if (column >= 10 || column < 0)
            return true;
    }
    return false;
}

TEST(WrittenMethodsDrillforgeTests, SeededPropertyLoop)
{
    // One engine runs through the whole loop, so each exercise depends on the ones before it.
    // Adding or reordering settings changes the values of those that follow.
    const SeededEngine seed(18);
    const WrittenMethodsDrillforge generator;
    const std::vector<std::string> formulas = {"x5", "xx0", "1x"};
    // Grows to ten pairs: none, then for each of the three formulas on the first value, on the
    // following values and on both.
    std::vector<std::pair<std::string, std::string>> formulaPairs = {{"", ""}};
    for (const std::string& f : formulas)
        formulaPairs.insert(formulaPairs.end(), {{f, ""}, {"", f}, {f, f}});
    int filled = 0;
    int failed = 0;
    for (const Operation operation :
         {Operation::Addition, Operation::Subtraction, Operation::Multiplication, Operation::Division}) {
        const bool additive = operation == Operation::Addition || operation == Operation::Subtraction;
        for (const int maxValue : {10, 100, 1000, 100000}) {
            // Sums and differences run with 2, 4 and 6 values. Products and quotients take exactly
            // two, so their limit and step let the loop run once. Together with the other settings
            // this makes 2160 exercises.
            for (std::size_t inputs = 2; inputs <= (additive ? 6u : 2u); inputs += additive ? 2 : 1) {
                for (const bool overruns : {true, false}) {
                    for (const bool remainder : {false, true}) {
                        if (remainder && operation != Operation::Division)
                            continue;
                        for (const auto& [first, following] : formulaPairs) {
                            for (const std::size_t tasks : {1u, 5u, 20u}) {
                                auto config = makeConfig(operation, maxValue, tasks, inputs);
                                config->setAllowOverruns(overruns);
                                config->setDivisionWithRemainder(remainder);
                                config->setFirstValueFormula(first);
                                config->setFollowingValuesFormula(following);
                                const auto exercise = generator.generate(*config);
                                const std::string name = std::to_string(static_cast<int>(operation)) + " max " +
                                                         std::to_string(maxValue) + " n " + std::to_string(inputs) +
                                                         " overruns " + std::to_string(overruns) + " remainder " +
                                                         std::to_string(remainder) + " [" + first + "|" + following +
                                                         "] tasks " + std::to_string(tasks);
                                // An empty exercise is counted and not reported as an error,
                                // because some of these combinations leave no possible task, such
                                // as tight bounds with many values.
                                if (exercise->getElementCount() == 0) {
                                    if (std::getenv("VELMORA_SHOW_FAILED"))
                                        std::printf("failed: %s\n", name.c_str());
                                    ++failed;
                                    continue;
                                }
                                ++filled;
                                // Fatal, since the checks below read the values and would only
                                // repeat the same failure many times.
                                ASSERT_TRUE(generator.validateValues(*exercise)) << name;
                                const bool warned = exercise->formulaNotPossibleFirstValue() ||
                                                    exercise->formulaNotPossibleFollowingValues();
                                // Holds the values in order, so 3 x 4 and 4 x 3 count as two
                                // different tasks.
                                std::set<Values> distinct;
                                for (std::size_t i = 0; i < tasks; ++i) {
                                    const Values v = exercise->getSingleExerciseElement(i)->inputValues();
                                    distinct.insert(v);
                                    // Stands outside the check for warnings on purpose: a warning
                                    // excuses a formula but not a carry or borrow that the setting
                                    // forbids.
                                    if (!overruns && additive) {
                                        EXPECT_FALSE(hasColumnCarryOrBorrow(operation, v)) << name;
                                    }
                                    if (!warned) {
                                        EXPECT_TRUE(taskKeepsFormulas(v, *config)) << name << " " << v[0];
                                    }
                                }
                                // Two-digit formulas leave only a dozen products or quotients, and a
                                // few dozen sums of four or six such values; a two-digit minuend
                                // leaves a dozen differences (75 - 15 - 15 - 15 - 15 - 15 among them).
                                const bool noFormula = first.empty() && following.empty();
                                // A formula on the minuend keeps it small or fixes a digit, which
                                // leaves little to share among several subtrahends.
                                const bool boundMinuend = operation == Operation::Subtraction && !first.empty();
                                // Settings with clearly more than 20 possible tasks, where a
                                // repeat would be a fault. Bounds under 1000 do not count, nor
                                // does a formula on the minuend with more than one subtrahend.
                                // Beyond that it takes no formula, or just two values in a sum or
                                // difference, or a bound of 100000 in anything but a division.
                                const bool roomy = maxValue >= 1000 && !(boundMinuend && inputs > 2) &&
                                                   ((additive && (inputs == 2 || noFormula)) || noFormula ||
                                                    (maxValue >= 100000 && operation != Operation::Division));
                                // Warned exercises are left out, since their tasks come from what
                                // remains once a formula has been given up.
                                if (!warned && roomy) {
                                    EXPECT_EQ(distinct.size(), tasks) << name;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    // Guards the loop itself: were most settings to come back empty, the checks above would pass
    // while testing almost nothing.
    EXPECT_GT(filled, failed);
    std::printf("written property loop: %d filled, %d failed\n", filled, failed);
}

// Stored settings, laid over the defaults as a configuration file is.
std::shared_ptr<Config> configFromFile(const Json& stored)
{
    // Starting from a saved default gives a complete set of keys, so a stored file may name only
    // the settings that matter to its case.
    Json json = savedJson(Config());
    json.update(stored);
    return readThroughFactory<Config>(json);
}

// Settings whose tasks once missed their formulas without a warning, or were refused or never made
// though tasks keep them: every exercise keeps both formulas, or keeps one and warns of the other.
TEST(WrittenMethodsDrillforgeTests, StoredSettingsKeepTheirFormulasOrWarn)
{
    // No case expects a warning for the first value, and the loop below demands its absence for
    // each of them.
    enum Outcome { Clean, WarnsFollowing };
    struct Case
    {
        Json stored;
        const char* name;
        // The values drawn differ from seed to seed, so each case lists the ones it has to hold
        // for.
        std::vector<std::uint32_t> seeds;
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        // Subtrahends of "xxx" under a minuend of 1001 without borrows.
        {readGolden("subtrahends-three-digits.json"), "subtrahends of three digits", {736}, Clean},
        // A minuend ending in 0 leaves no one-digit subtrahend without a borrow.
        {readSettings("written-methods-one-digit-under-xx0-without-borrows.json"), "one digit under xx0", {44, 1, 2, 3},
         WarnsFollowing},
        // 5 : 1 and 5 : 5, not 315 : 63.
        {readSettings("written-methods-dividend-5.json"), "dividend 5", {2, 3, 368}, Clean},
        // The dividend "5" widened beside three-digit divisors: 505 : 496.
        {readSettings("written-methods-dividend-5-by-three-digits.json"), "dividend 5 by xxx", {44, 1, 2}, Clean},
        // 105 + 200 + 200 + 200 + 200 and its like, without carries.
        {readSettings("written-methods-five-summands-without-carries.json"), "five summands", {1, 2, 3, 4, 5, 6}, Clean},
    };
    // The generator comes from the manager by its type here, where the other tests construct it
    // directly, so the lookup is covered as well.
    drillforge::DrillforgeManager manager(nullptr);
    const auto generator = manager.generator<WrittenMethodsDrillforge>();
    ASSERT_NE(generator, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto config = configFromFile(c.stored);
        EXPECT_TRUE(generator->validateConfiguration(*config));
        for (const std::uint32_t seed : c.seeds) {
            const SeededEngine engine(seed);
            const auto exercise = generator->generate(*config);
            // Fatal because the loop below reads as many elements as the configuration asks for.
            ASSERT_EQ(exercise->getElementCount(), config->numExercises()) << "seed " << seed;
            EXPECT_TRUE(generator->validate(*exercise)) << "seed " << seed;
            EXPECT_FALSE(exercise->formulaNotPossibleFirstValue()) << "seed " << seed;
            EXPECT_EQ(exercise->formulaNotPossibleFollowingValues(), c.outcome == WarnsFollowing) << "seed " << seed;
            for (std::size_t i = 0; i < config->numExercises(); ++i) {
                const Values v = exercise->getSingleExerciseElement(i)->inputValues();
                // The branches go without braces, which is sound because GoogleTest's macros are
                // built to keep an outer else from binding to the if inside them. With a warning
                // only the first formula can still be demanded.
                if (c.outcome == Clean)
                    EXPECT_TRUE(taskKeepsFormulas(v, *config)) << "seed " << seed << " task " << i << ": " << v[0];
                else
                    EXPECT_TRUE(keepsFormula(v[0], config->firstValueFormula())) << "seed " << seed << ": " << v[0];
            }
        }
    }
}

} // namespace
} // namespace JXV::exercise::test

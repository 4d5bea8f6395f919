/*
 * Checks NumberComparisonDrillforge along its whole path: a configuration is accepted or refused,
 * a tree of buckets divides the tasks among the comparisons, pairs are drawn, and the finished
 * exercise is validated or adjusted. The configurations come mostly from configOf, whose arguments
 * run number space, count, zero allowed, equality allowed, left formula, right formula. Drawn
 * pairs are read back with pairsOf. The larger generation tests put a SeededEngine in place before
 * the first generate call, since their expectations depend on what is drawn.
 */
#include "ComparisonTestSupport.h"

#include <Drillforge/DrillforgeManager.h>

#include <gtest/gtest.h>

#include <set>

namespace JXV::generator {
namespace {

using exercise::test::configOf;
using exercise::test::pairsOf;
using exercise::test::save;
using test::SeededEngine;
using Config = exercise::NumberComparisonExerciseConfig;

TEST(NumberComparisonDrillforgeTests, ConfigurationsAreAcceptedWhenTheyCanBeGenerated)
{
    const NumberComparisonDrillforge generator;
    // Each row sits near a border of what can be drawn. "2x" starts at 20, so it fails in a number
    // space of 15 but works in 25, where 20 to 25 remain. "x0" in 10 still has the single value
    // 10. "7" against "7" leaves only the pair 7/7, which is refused because equality is off here.
    // The count is accepted from 1 to 1000.
    for (const auto& [numberSpace, count, left, right, valid] : {
             std::tuple{4, 1, "", "", false},
             std::tuple{5, 1, "", "", true},
             std::tuple{99, 1, "xxx", "", false},
             std::tuple{99, 1, "", "xxx", false},
             std::tuple{10, 1, "7", "7", false},
             std::tuple{10, 1, "7", "x", true},
             std::tuple{100, 1, "xx", "x", true},
             std::tuple{100, 1, "x?", "", false},
             std::tuple{100, 1, "00", "", false},
             std::tuple{10, 1, "12", "", false},
             std::tuple{10, 1, "", "12", false},
             std::tuple{15, 1, "2x", "", false},
             std::tuple{25, 1, "x", "2x", true},
             std::tuple{10, 1, "x0", "", true},
             std::tuple{100, 1000, "", "", true},
             std::tuple{100, 1001, "", "", false},
             std::tuple{100, 0, "", "", false},
             std::tuple{2147483647, 5, "", "", true},
         }) {
        SCOPED_TRACE(std::to_string(numberSpace) + " " + left + "/" + right + " " + std::to_string(count));
        EXPECT_EQ(generator.validateConfiguration(*configOf(numberSpace, static_cast<std::uint64_t>(count), false,
                                                            false, left, right)),
                  valid);
    }
    EXPECT_TRUE(generator.isNumberSpaceValid(*configOf(5, 1)));
    EXPECT_FALSE(generator.isNumberSpaceValid(*configOf(4, 1)));
}

// A stored configuration that validateConfiguration refuses never gives an exercise.
TEST(NumberComparisonDrillforgeTests, StoredConfigurationsGenerateExactlyWhenAccepted)
{
    const NumberComparisonDrillforge generator;
    for (const auto& [file, valid] : {
             std::pair{"config-default.json", true},
             std::pair{"config-empty-formula.json", false},
         }) {
        SCOPED_TRACE(file);
        const auto config = test::readThroughFactory<Config>(test::readGolden(file));
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(generator.validateConfiguration(*config), valid);
        const auto exercise = generator.generate(*config);
        // A refused configuration still yields an exercise object, not null, but one without
        // tasks, so callers have to look at the element count or call validate.
        EXPECT_EQ(exercise->getElementCount(), valid ? config->exerciseCount() : 0u);
        EXPECT_EQ(generator.validate(*exercise), valid);
    }
}

TEST(NumberComparisonDrillforgeTests, TheTreeSpreadsTheTasksOverTheComparisons)
{
    const NumberComparisonDrillforge generator;
    // Ten tasks split 4/4/2 when equality is allowed and 5/5/0 when it is not. The equal bucket
    // stays in the tree with a target of 0, so the positions in the list are the same in both
    // cases.
    for (const auto& [equality, less, greater, equal] :
         {std::tuple{true, 4u, 4u, 2u}, std::tuple{false, 5u, 5u, 0u}}) {
        // Raw pointers into the tree that root owns; they are valid only while root lives. The
        // last entry, root's first child, carries the full count of 10.
        std::vector<ConstrainedExerciseBucket*> buckets;
        const auto root = generator.createExerciseBuckets(configOf(100, 10, false, equality), buckets);
        ASSERT_EQ(buckets.size(), 4u);
        EXPECT_EQ(buckets[0]->targetCount, less);
        EXPECT_EQ(buckets[1]->targetCount, greater);
        EXPECT_EQ(buckets[2]->targetCount, equal);
        EXPECT_EQ(buckets[3]->targetCount, 10u);
        EXPECT_EQ(root->children.front().get(), buckets[3]);
    }

    // Left "xx", right "x": only greater-than pairs can be drawn.
    const SeededEngine seeded(11);
    // The left side lies in 10 to 99 and the right in 1 to 9, so the shares for less and equal
    // cannot be filled. The greater pairs make up the missing tasks: all 6 arrive, and only the
    // distribution flag drops.
    const auto config = configOf(100, 6, false, true, "xx", "x");
    const auto exercise = generator.generate(*config);
    EXPECT_FALSE(exercise->hasIdealDistribution());
    ASSERT_EQ(exercise->getElementCount(), 6u);
    for (const auto& [left, right] : pairsOf(*exercise)) {
        EXPECT_GT(left, right);
        EXPECT_GE(left, 10);
        EXPECT_LE(right, 9);
    }
}

TEST(NumberComparisonDrillforgeTests, DigitCountBucketsAreWeightedByWhatTheFormulasAdmit)
{
    struct Case
    {
        int numberSpace;
        const char* left;
        // Entry d belongs to numbers with d + 1 digits, and the length of the list is also the
        // expected number of same-digit buckets.
        std::vector<int> sameWeights;
        int differentWeight; // -1: no bucket for different digit counts
    };
    // Up to 100 there are 9 one-digit numbers, 90 two-digit numbers and one with three digits.
    // With "x5" on the left the expected weights equal the mean of both sides, rounded down: (0 +
    // 9) / 2 gives 4, (9 + 90) / 2 gives 49, (0 + 1) / 2 gives 0. The weight for different digit
    // counts is a tenth of the sum: 100 gives 10, 53 gives 5. Up to 9 there is just one digit
    // count, so that bucket is absent.
    for (const auto& [numberSpace, left, sameWeights, differentWeight] :
         {Case{100, "", {9, 90, 1}, 10}, Case{100, "x5", {4, 49, 0}, 5}, Case{9, "", {9}, -1}}) {
        SCOPED_TRACE(numberSpace);
        std::unique_ptr<ConstrainedExerciseBucket> bucket = std::make_unique<LessThanBucket>(configOf(numberSpace, 1));
        // Has to happen before fillBucket, which works out the weights from the formulas it finds
        // in the configuration.
        bucket->config->setLimitingFormulaLeft(left);
        fillBucket(bucket, bucket->config);
        const std::size_t digits = sameWeights.size();
        // Children are ordered by rising digit count, with the bucket for different digit counts
        // last; the index checks below rely on that.
        ASSERT_EQ(bucket->children.size(), digits + (differentWeight >= 0 ? 1 : 0));
        for (std::size_t d = 0; d < digits; ++d) {
            const auto* same = dynamic_cast<SameDigitCountBucket*>(bucket->children[d].get());
            ASSERT_NE(same, nullptr);
            EXPECT_EQ(same->digitCount, static_cast<int>(d + 1));
            EXPECT_EQ(same->weight, sameWeights[d]);
            ASSERT_EQ(same->children.size(), d + 1);
        }
        if (differentWeight >= 0) {
            EXPECT_NE(dynamic_cast<DifferentDigitCountBucket*>(bucket->children.back().get()), nullptr);
            EXPECT_EQ(bucket->children.back()->weight, differentWeight);
        }
    }
    // 99999 gives one same-digit bucket for each of the five rows below; a smaller number space
    // would leave rows without a child to compare with.
    std::unique_ptr<ConstrainedExerciseBucket> bucket = std::make_unique<GreaterThanBucket>(configOf(99999, 1));
    fillBucket(bucket, bucket->config);
    // Only the proportions within a row matter, so rows may have different sums. Two digits split
    // 80 to 20 and three digits 50 to 25 to 25, favouring the first child, while four and five
    // digits split evenly: 4 times 630 and 5 times 504 both make 2520.
    const std::vector<std::vector<int>> overlaps{{2520}, {80, 20}, {50, 25, 25}, {630, 630, 630, 630},
                                                 {504, 504, 504, 504, 504}};
    for (std::size_t d = 0; d < overlaps.size(); ++d)
        for (std::size_t a = 0; a <= d; ++a)
            EXPECT_EQ(bucket->children[d]->children[a]->weight, overlaps[d][a]);

    // A formula of the wrong length switches its digit-count bucket off.
    std::vector<ConstrainedExerciseBucket*> buckets;
    // fillBucket alone leaves weight 4 on the one-digit bucket for "x5", as the table above shows.
    // The complete tree must bring it to 0, because no one-digit number fits a two-digit formula.
    const auto root = NumberComparisonDrillforge().createExerciseBuckets(configOf(100, 10, false, false, "x5"), buckets);
    EXPECT_EQ(buckets[0]->children[0]->weight, 0);
}

TEST(NumberComparisonDrillforgeTests, TooFewDistinctPairsRepeatAndLowerTheFlag)
{
    const SeededEngine seeded(30);
    const NumberComparisonDrillforge generator;
    // The numbers 1 to 5 without equality give 5 * 4 = 20 ordered pairs, so 30 tasks must contain
    // at least 10 repeats.
    const auto config = configOf(5, 30);
    const auto exercise = generator.generate(*config);
    ASSERT_EQ(exercise->getElementCount(), 30u);
    EXPECT_TRUE(exercise->hasDuplicates());
    EXPECT_FALSE(exercise->hasIdealDistribution());
    std::set<std::pair<int, int>> distinct;
    for (const auto& pair : pairsOf(*exercise)) {
        EXPECT_NE(pair.first, pair.second);
        distinct.insert(pair);
    }
    EXPECT_LE(distinct.size(), 20u);
    // Repeats lower the flags but do not make the exercise invalid.
    EXPECT_TRUE(generator.validate(*exercise));
}

TEST(NumberComparisonDrillforgeTests, NumberSpacesUpToTheLargestIntGenerate)
{
    const SeededEngine seeded(64);
    const NumberComparisonDrillforge generator;
    // The largest nine-digit number, the smallest ten-digit number and the largest int. At the
    // top, one more would overflow, and a wrapped value would show up as a negative side below.
    for (const int numberSpace : {999999999, 1000000000, 2147483647}) {
        SCOPED_TRACE(numberSpace);
        const auto exercise = generator.generate(*configOf(numberSpace, 20, true, true));
        ASSERT_EQ(exercise->getElementCount(), 20u);
        EXPECT_TRUE(generator.validate(*exercise));
        for (const auto& [left, right] : pairsOf(*exercise)) {
            EXPECT_GE(left, 0);
            EXPECT_GE(right, 0);
        }
    }
}

TEST(NumberComparisonDrillforgeTests, ValuesAreCheckedAgainstTheConfiguration)
{
    const NumberComparisonDrillforge generator;
    exercise::NumberComparisonExercise exercise(configOf(10, 2));
    // 10/1 places a side exactly on the number space, which still counts as inside.
    exercise.setComparisonElements({exercise::test::task(3, 5), exercise::test::task(10, 1)});
    EXPECT_TRUE(generator.validate(exercise));
    // The first task stays good, so the result depends on the second one alone. 11 exceeds the
    // number space on either side, 4/4 needs equality, and 0/4 needs zero to be allowed.
    for (const auto& [left, right, valid] : {std::tuple{11, 1, false}, std::tuple{1, 11, false}, std::tuple{4, 4, false},
                                             std::tuple{0, 4, false}, std::tuple{-7, 4, true}}) {
        exercise.setComparisonElements({exercise::test::task(3, 5), exercise::test::task(left, right)});
        EXPECT_EQ(generator.validate(exercise), valid);
    }
    // One task under a count of 2: every pair is fine, yet the exercise is refused because the
    // number of tasks must match.
    exercise.setComparisonElements({exercise::test::task(3, 5)});
    EXPECT_FALSE(generator.validate(exercise));
}

TEST(NumberComparisonDrillforgeTests, AdjustingRegeneratesOnlyForChangedSettings)
{
    const SeededEngine seeded(41);
    const NumberComparisonDrillforge generator;
    const auto config = configOf(1000, 8);
    const auto original = generator.generate(*config);
    // Snapshot for the end of the test: adjusting works on the side and must leave the original as
    // it was, even when it fails.
    const serialization::Json before = save(*original);

    const auto same = generator.generateAdjustedExercise(*config, *original);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(pairsOf(*same), pairsOf(*original));

    Config counted(*config);
    // The variant count has no influence on which pairs fit, so the old pairs stay while the
    // result takes over the new setting.
    counted.setVariantCountForZapt(5);
    const auto recounted = generator.generateAdjustedExercise(counted, *original);
    ASSERT_NE(recounted, nullptr);
    EXPECT_EQ(pairsOf(*recounted), pairsOf(*original));
    EXPECT_EQ(recounted->actualConfig()->effectiveVariantCountForZapt(), 5u);

    Config wider(*config);
    // The old pairs would still fit into the wider space, but a changed number space draws again
    // instead of keeping them.
    wider.setNumberSpace(100000);
    const auto regenerated = generator.generateAdjustedExercise(wider, *original);
    ASSERT_NE(regenerated, nullptr);
    EXPECT_NE(pairsOf(*regenerated), pairsOf(*original));
    EXPECT_EQ(regenerated->actualConfig()->numberSpace(), 100000);
    EXPECT_TRUE(generator.validate(*regenerated));

    // New settings that cannot be generated give nothing, not old pairs under them.
    Config invalid(*config);
    invalid.setNumberSpace(3);
    EXPECT_EQ(generator.generateAdjustedExercise(invalid, *original), nullptr);
    EXPECT_EQ(save(*original), before);

    drillforge::DrillforgeManager manager(nullptr);
    EXPECT_NE(manager.generator<NumberComparisonDrillforge>(), nullptr);
}

} // namespace
} // namespace JXV::generator

/*
 * Tests the bucket tree that draws comparison pairs, one mechanism at a time. Small trees are
 * built by hand, so the tests can check how a pair rises to the root, how target counts are spread
 * by weight, how a bucket narrows the range of the right number, how two formulas merge for equal
 * pairs and when drawing stops. Raw pointers to buckets are taken before the buckets move into
 * their parent, which then owns them.
 */
#include "ComparisonTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace JXV::generator {
namespace {

using exercise::ComparisonValues;
using exercise::test::configOf;
using test::SeededEngine;
using Range = ConstrainedExerciseBucket::Range;

TEST(ConstrainedExerciseBucketTests, PairsRiseThroughEveryAncestorOrNowhere)
{
    const auto config = configOf(99, 10);
    RootBucket root(config, 10);
    auto noDuplicates = std::make_unique<NoDuplicatesBucket>(config);
    auto less = std::make_unique<LessThanBucket>(config);
    LessThanBucket* leaf = less.get();
    NoDuplicatesBucket* middle = noDuplicates.get();
    noDuplicates->addChild(std::move(less));
    root.addChild(std::move(noDuplicates));

    EXPECT_TRUE(leaf->storeIfAcceptable({3, 5}));
    EXPECT_FALSE(leaf->storeIfAcceptable({3, 5}));  // a duplicate
    EXPECT_FALSE(leaf->storeIfAcceptable({5, 3}));  // not less
    EXPECT_FALSE(leaf->storeIfAcceptable({3, 100})); // past the number space
    // The middle bucket has no rule about the order of the numbers, so the pair the leaf refused
    // passes here. It rises to the root but does not go down to the leaf, as the next two checks
    // show.
    EXPECT_TRUE(middle->storeIfAcceptable({5, 3}));
    EXPECT_EQ(leaf->storedValues, (std::vector<ComparisonValues>{{3, 5}}));
    EXPECT_EQ(root.storedValues, (std::vector<ComparisonValues>{{3, 5}, {5, 3}}));

    // The base test: never (0, 0); equal pairs only when allowed.
    for (const auto& [zero, equality, values, accepted] :
         {std::tuple{true, true, ComparisonValues{0, 0}, false}, std::tuple{true, false, ComparisonValues{0, 4}, true},
          std::tuple{false, false, ComparisonValues{0, 4}, false}, std::tuple{false, false, ComparisonValues{4, 4}, false},
          std::tuple{false, true, ComparisonValues{4, 4}, true}}) {
        // The tuple's first two values are passed on as the zero and equality settings.
        const RootBucket bucket(configOf(99, 1, zero, equality), 1);
        EXPECT_EQ(bucket.fulfillsOwnConstraints(values), accepted);
    }
}

TEST(ConstrainedExerciseBucketTests, TargetCountsAreRoundedAtRandomInProportion)
{
    // Each child gets a single child of its own, so the test can see whether a target is handed
    // down another level.
    const auto config = configOf(99, 10);
    const auto treeOf = [&](std::uint32_t n, std::vector<int> weights) {
        auto root = std::make_unique<RootBucket>(config, n);
        for (const int weight : weights) {
            auto child = std::make_unique<ConstrainedExerciseBucket>(config);
            child->weight = weight;
            child->addChild(std::make_unique<ConstrainedExerciseBucket>(config));
            root->addChild(std::move(child));
        }
        return root;
    };
    // Children of equal weight are added up, because the expected values are stated per weight and
    // not per child.
    const auto targetsByWeight = [](const ConstrainedExerciseBucket& root) {
        std::map<int, std::uint32_t> targets;
        for (const auto& child : root.children)
            targets[child->weight] += child->targetCount;
        return targets;
    };

    auto exact = treeOf(10, {40, 41, 20});
    // The weights are now 40, 40 and 20, so 10 pairs divide into 4, 4 and 2 with no remainder to
    // round. Summed per weight that is 8 and 2.
    exact->children[1]->weight = 40;
    exact->updateTargetCounts();
    EXPECT_EQ(targetsByWeight(*exact), (std::map<int, std::uint32_t>{{20, 2}, {40, 8}}));
    // An only child has to take over the whole target of its parent.
    for (const auto& child : exact->children)
        EXPECT_EQ(child->children.front()->targetCount, child->targetCount);

    // A fixed seed makes the random rounding repeatable, so the counts below do not vary between
    // runs.
    const SeededEngine seeded(3);
    std::map<int, int> wins;
    for (int run = 0; run < 2000; ++run) {
        auto single = treeOf(1, {40, 40, 20});
        single->updateTargetCounts();
        for (const auto& child : single->children)
            if (child->targetCount == 1)
                ++wins[child->weight];
    }
    // With one pair to hand out, the two children of weight 40 should win 80 of 100 runs together,
    // which is 1600 of 2000. The standard deviation is about 18, so the tolerance leaves ample
    // room.
    EXPECT_NEAR(wins[40], 1600, 90);
    EXPECT_NEAR(wins[20], 400, 70);

    // With nothing to distribute or no weight to distribute by, the update must leave the children
    // alone: the 7 set by hand survives and the other target stays 0.
    for (const auto& [n, weights] : {std::pair{std::uint32_t(0), std::vector<int>{40, 60}},
                                     std::pair{std::uint32_t(5), std::vector<int>{0, 0}}}) {
        auto idle = treeOf(n, weights);
        idle->children[0]->targetCount = 7;
        idle->updateTargetCounts();
        EXPECT_EQ(idle->children[0]->targetCount, 7u);
        EXPECT_EQ(idle->children[1]->targetCount, 0u);
    }
}

TEST(ConstrainedExerciseBucketTests, RestrictionsNarrowTheRightRange)
{
    const auto config = configOf(99, 1);
    struct Case
    {
        const char* what;
        std::unique_ptr<ConstrainedExerciseBucket> bucket;
        Range incoming;
        int left;
        Range expected;
    };
    std::vector<Case> cases;
    // One shared leading digit with 47 means 40 to 49; cut with the incoming 48 to 99, this leaves
    // 48 and 49.
    cases.push_back({"overlap 1 upward", std::make_unique<OverlappingDigitsBucket>(config, 1), {48, 99}, 47, {48, 49}});
    // No shared leading digit rules out the forties, so the range above 47 starts at 50.
    cases.push_back({"overlap 0 upward", std::make_unique<OverlappingDigitsBucket>(config, 0), {48, 99}, 47, {50, 99}});
    cases.push_back({"overlap 1 downward", std::make_unique<OverlappingDigitsBucket>(config, 1), {10, 46}, 47, {40, 46}});
    // Sharing the 4 of 40 needs at least 40, but the incoming range ends at 39. The expected {10,
    // 9} merely stands for an empty range.
    cases.push_back({"overlap 1 below 40", std::make_unique<OverlappingDigitsBucket>(config, 1), {10, 39}, 40, {10, 9}});
    cases.push_back({"overlap of all digits", std::make_unique<OverlappingDigitsBucket>(config, 2), {10, 99}, 47, {10, 9}});
    cases.push_back({"fewer digits under greater", std::make_unique<DifferentDigitCountBucket>(config), {0, 9}, 10, {0, 0}});
    cases.push_back({"more digits under less", std::make_unique<DifferentDigitCountBucket>(config), {8, 99}, 7, {10, 99}});
    cases.push_back({"same digits", std::make_unique<SameDigitCountBucket>(config, 2), {0, 99}, 5, {10, 99}});
    cases.push_back({"one digit never 0", std::make_unique<SameDigitCountBucket>(config, 1), {0, 99}, 5, {1, 9}});
    // The largest ten-digit number does not fit into an int, so the upper end has to stop at
    // INT_MAX.
    cases.push_back({"ten digits", std::make_unique<SameDigitCountBucket>(config, 10), {1, INT_MAX}, 5,
                     {1000000000, INT_MAX}});
    // No int lies above INT_MAX, so the result must be empty; computing left + 1 here would
    // overflow. The next case is the mirror image at INT_MIN.
    cases.push_back({"less at the top", std::make_unique<LessThanBucket>(config), {1, INT_MAX}, INT_MAX, {INT_MAX, INT_MAX - 1}});
    cases.push_back({"greater at the bottom", std::make_unique<GreaterThanBucket>(config), {INT_MIN, 5}, INT_MIN,
                     {INT_MIN + 1, INT_MIN}});
    cases.push_back({"equal", std::make_unique<EqualsToBucket>(config), {1, 99}, 42, {42, 42}});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Range range = c.incoming;
        c.bucket->restrictRangeRight(range, c.left);
        // For an empty range only the reversed order of its ends is checked, as the exact numbers
        // carry no meaning.
        if (c.expected.first > c.expected.second)
            EXPECT_GT(range.first, range.second);
        else
            EXPECT_EQ(range, c.expected);
    }
}

TEST(ConstrainedExerciseBucketTests, EqualPairsKeepTheFixedDigitsOfBothFormulas)
{
    // Position by position, a fixed digit wins over an x: "x0" and "5x" give "50". Different fixed
    // digits, as in "12" and "3x", or different lengths cannot be merged. An empty formula adopts
    // the other one unchanged, and x and X count as the same.
    for (const auto& [left, right, merged] :
         {std::tuple{"x0", "5x", "50"}, std::tuple{"12", "3x", "invalid"}, std::tuple{"xx", "xxx", "invalid"},
          std::tuple{"", "x7", "x7"}, std::tuple{"4X", "", "4X"}, std::tuple{"x0", "X0", "x0"}}) {
        SCOPED_TRACE(std::string(left) + "+" + right);
        EXPECT_EQ(EqualsToBucket::mergedFormula(left, right), merged);
        const EqualsToBucket bucket(configOf(99, 1, false, true, left, right));
        // If the formulas cannot be merged, no equal pair exists, and the bucket has to report the
        // conflict.
        EXPECT_EQ(bucket.conflictsWithGeneratorSettings(), std::string(merged) == "invalid");
    }
}

// Accepts its first `accepting` pairs, rejects every later one, and counts its attempts.
class CountingBucket : public ConstrainedExerciseBucket
{
public:
    using ConstrainedExerciseBucket::ConstrainedExerciseBucket;
    // Leaves the range as it is and serves only as a counter of draws. The method is const, hence
    // the mutable members.
    void restrictRangeLeft(Range&) const override { ++attempts; }
    // The counter rises on every call, also on rejected ones. With accepting = 2 the first two
    // calls see 0 and 1 and pass; the third sees 2 and fails, as do all later ones.
    bool fulfillsOwnConstraints(const ComparisonValues&) const override { return accepted++ < accepting; }

    int accepting = 0;
    mutable int accepted = 0;
    mutable int attempts = 0;
};

TEST(ConstrainedExerciseBucketTests, ABucketGivesUpAfterFiftyOneFailuresInARow)
{
    const auto config = configOf(99, 1);
    for (const int accepting : {0, 2}) {
        CountingBucket bucket(config);
        bucket.targetCount = 5;
        bucket.accepting = accepting;
        bucket.generateExercises();
        EXPECT_FALSE(bucket.targetReached);
        EXPECT_EQ(bucket.storedValues.size(), static_cast<std::size_t>(accepting));
        // Accepted pairs add to the draws: 0 + 51 = 51 in the first round and 2 + 51 = 53 in the
        // second, both short of the target of 5.
        EXPECT_EQ(bucket.attempts, accepting + 51);
    }

    // A parent fills the gap its stuck child leaves, with pairs of its own.
    auto greater = std::make_unique<GreaterThanBucket>(config);
    greater->targetCount = 3;
    auto less = std::make_unique<LessThanBucket>(config);
    less->targetCount = 3;
    LessThanBucket* stuck = less.get();
    // A pair stored by this child would have to be less and greater at once, so the child can
    // never store one.
    greater->addChild(std::move(less));
    greater->generateExercises();
    EXPECT_FALSE(stuck->targetReached);
    EXPECT_TRUE(greater->targetReached);
    EXPECT_EQ(greater->storedValues.size(), 3u);

    // A bucket with target 0 draws nothing and has reached it.
    CountingBucket idle(config);
    idle.generateExercises();
    EXPECT_TRUE(idle.targetReached);
    EXPECT_EQ(idle.attempts, 0);
}

} // namespace
} // namespace JXV::generator

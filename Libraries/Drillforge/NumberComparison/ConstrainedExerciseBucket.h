// The tree of constraint buckets that draws the pairs of a number comparison.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/NumberComparison/NumberComparisonExerciseConfig.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JXV::exercise {

// One drawn pair of a comparison.
struct ComparisonValues
{
    int left = 0;
    int right = 0;

    bool operator==(const ComparisonValues&) const = default;
};

} // namespace JXV::exercise

namespace JXV::generator {

// A node of the tree that draws the pairs of a number comparison: it wants targetCount pairs,
// narrows the ranges the left and the right value are drawn from, and accepts a pair only when its
// own constraint and those of all its ancestors hold. An accepted pair is stored in the bucket and
// every ancestor, so the root ends up with all of them. Bounds are worked out in 64 bits, so number
// spaces up to the largest int work.
class JXV_DRILLFORGE_EXPORT ConstrainedExerciseBucket
{
public:
    // Both ends included; empty when low > high.
    using Range = std::pair<int, int>;
    using Config = exercise::NumberComparisonExerciseConfig;
    using Values = exercise::ComparisonValues;

    // A bucket gives up after this many failed attempts in a row.
    static constexpr int kMaxFailures = 50;

    explicit ConstrainedExerciseBucket(std::shared_ptr<Config> config);
    virtual ~ConstrainedExerciseBucket();
    ConstrainedExerciseBucket(const ConstrainedExerciseBucket&) = delete;
    ConstrainedExerciseBucket& operator=(const ConstrainedExerciseBucket&) = delete;

    // The bucket's constraint cannot be met under the configuration's formulas.
    virtual bool conflictsWithGeneratorSettings() const;
    virtual std::string formulaLeft() const;
    virtual std::string formulaRight() const;
    virtual void restrictRangeLeft(Range& range) const;
    virtual void restrictRangeRight(Range& range, int left) const;
    // Within the bounds, not equal unless allowed, never (0, 0).
    virtual bool fulfillsOwnConstraints(const Values& values) const;

    void addChild(std::unique_ptr<ConstrainedExerciseBucket> child);
    // Spreads targetCount over the children by weight, rounding at random, and recurses.
    void updateTargetCounts();
    // Fills the subtree, children first, then this bucket up to its target.
    void generateExercises();
    bool storeIfAcceptable(const Values& values);
    Range getRangeForLeftValue() const;
    Range getRangeForRightValue(int left) const;

    // The smallest value a pair may hold (0 or 1) and the number space.
    int minimumValue() const;
    int numberSpace() const;

    std::shared_ptr<Config> config;
    ConstrainedExerciseBucket* parent = nullptr;
    std::vector<std::unique_ptr<ConstrainedExerciseBucket>> children;
    int weight = 100;
    double share = 0.0;
    std::uint32_t targetCount = 0;
    std::vector<Values> storedValues;
    bool targetReached = true;

protected:
    // One draw of a pair; false when a range is empty or a drawn value does not fit.
    bool attempt();
};

class JXV_DRILLFORGE_EXPORT RootBucket : public ConstrainedExerciseBucket
{
public:
    RootBucket(std::shared_ptr<Config> config, std::uint32_t count);
};

class JXV_DRILLFORGE_EXPORT NoDuplicatesBucket : public ConstrainedExerciseBucket
{
public:
    using ConstrainedExerciseBucket::ConstrainedExerciseBucket;
    bool fulfillsOwnConstraints(const Values& values) const override;
};

class JXV_DRILLFORGE_EXPORT LessThanBucket : public ConstrainedExerciseBucket
{
public:
    using ConstrainedExerciseBucket::ConstrainedExerciseBucket;
    bool conflictsWithGeneratorSettings() const override;
    void restrictRangeRight(Range& range, int left) const override;
    bool fulfillsOwnConstraints(const Values& values) const override;
};

class JXV_DRILLFORGE_EXPORT GreaterThanBucket : public ConstrainedExerciseBucket
{
public:
    using ConstrainedExerciseBucket::ConstrainedExerciseBucket;
    bool conflictsWithGeneratorSettings() const override;
    void restrictRangeRight(Range& range, int left) const override;
    bool fulfillsOwnConstraints(const Values& values) const override;
};

// Equal pairs draw both values from the merge of the two formulas: a digit fixed by either is kept,
// two different fixed digits at one place make the text "invalid" and the bucket conflicting.
class JXV_DRILLFORGE_EXPORT EqualsToBucket : public ConstrainedExerciseBucket
{
public:
    using ConstrainedExerciseBucket::ConstrainedExerciseBucket;
    static std::string mergedFormula(const std::string& left, const std::string& right);

    bool conflictsWithGeneratorSettings() const override;
    std::string formulaLeft() const override;
    std::string formulaRight() const override;
    void restrictRangeRight(Range& range, int left) const override;
    bool fulfillsOwnConstraints(const Values& values) const override;
};

// Both values have digitCount digits.
class JXV_DRILLFORGE_EXPORT SameDigitCountBucket : public ConstrainedExerciseBucket
{
public:
    SameDigitCountBucket(std::shared_ptr<Config> config, int digitCount);
    bool conflictsWithGeneratorSettings() const override;
    void restrictRangeLeft(Range& range) const override;
    void restrictRangeRight(Range& range, int left) const override;

    int digitCount;
};

// The right value has more digits (below a less-than bucket) or fewer (below a greater-than one).
class JXV_DRILLFORGE_EXPORT DifferentDigitCountBucket : public ConstrainedExerciseBucket
{
public:
    using ConstrainedExerciseBucket::ConstrainedExerciseBucket;
    bool conflictsWithGeneratorSettings() const override;
    void restrictRangeRight(Range& range, int left) const override;
};

// The right value shares exactly its first overlappingDigits digits with the left one.
class JXV_DRILLFORGE_EXPORT OverlappingDigitsBucket : public ConstrainedExerciseBucket
{
public:
    OverlappingDigitsBucket(std::shared_ptr<Config> config, int overlappingDigits);
    void restrictRangeRight(Range& range, int left) const override;

    int overlappingDigits;
};

} // namespace JXV::generator

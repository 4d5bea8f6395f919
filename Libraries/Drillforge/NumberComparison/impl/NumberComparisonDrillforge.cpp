/*
 * Generates pairs of numbers to compare and stores them in an exercise as its tasks. execute, and
 * generateAdjustedExercise when the settings differ, reach computeValues, which validates the
 * configuration, builds a weighted tree of constraint buckets, lets the tree draw the pairs and
 * shuffles them into tasks. The weights decide how the requested count is divided among smaller,
 * greater and equal pairs and, below the first two, among digit counts and shared leading digits.
 * The tree lives for one run; the exercise keeps the tasks and the flag for the ideal
 * distribution.
 */
#include <Drillforge/NumberComparison/NumberComparisonDrillforge.h>

#include <Drillforge/FormulaBasedNumber.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/NumberComparison/impl/SingleNumberComparisonExercise.h>

#include <Core/BaseException.h>

#include <exception>
#include <map>
#include <string>

namespace JXV::generator {

namespace {

using Config = exercise::NumberComparisonExerciseConfig;

// The number of values per digit count that a formula admits in [m, ns].
std::map<int, int> possibleValuesByDigitCount(const std::string& formula, const Config& config)
{
    const int m = config.minimumValue();
    const int ns = config.numberSpace();
    std::map<int, int> counts;
    if (!formula.empty()) {
        // The length of a formula fixes the digit count, so the map gets a single entry. A formula
        // of length 2 leaves 1 and 3 without an entry, which fillBucket reads as 0.
        counts[static_cast<int>(formula.size())] = FormulaBasedNumber(formula, m, ns).numPossibleValues();
        return counts;
    }
    // A side without a formula is counted as if it held X only, once per length: for a number
    // space of 99 that is "XX", then "X".
    for (int length = FormulaBasedNumber::digitCount(ns); length >= 1; --length)
        counts[length] = FormulaBasedNumber(std::string(static_cast<std::size_t>(length), 'X'), m, ns).numPossibleValues();
    return counts;
}

// The weight of an overlap bucket of a shared leading digits below a same-digit-count bucket d.
int overlapWeight(int d, int a)
{
    static const std::map<int, std::vector<int>> table{{2, {80, 20}}, {3, {50, 25, 25}}};
    if (const auto row = table.find(d); row != table.end() && a >= 0 && a < static_cast<int>(row->second.size()))
        return row->second[static_cast<std::size_t>(a)];
    // All other digit counts are split evenly. 2520 is divisible by every number from 1 to 10, so
    // nothing is lost in the division: d = 4 gives each of its four buckets 630. d must not be 0.
    return 2520 / d;
}

// The reference points into the configuration the exercise holds, so it must not be used after the
// exercise lets go of that configuration.
const Config& configOf(const exercise::INumberComparisonExercise& exercise)
{
    const auto config = exercise.actualConfig();
    if (!config)
        JXV_THROW(BaseException, "NumberComparisonExercise has no configuration");
    return *config;
}

} // namespace

// Adds one child per digit count, each split by the number of shared leading digits, and one child
// for pairs of different length. The caller keeps the ownership of bucket.
void fillBucket(std::unique_ptr<ConstrainedExerciseBucket>& bucket, std::shared_ptr<Config> config)
{
    const int digits = FormulaBasedNumber::digitCount(config->numberSpace());
    const std::map<int, int> left = possibleValuesByDigitCount(config->limitingFormulaLeft(), *config);
    const std::map<int, int> right = possibleValuesByDigitCount(config->limitingFormulaRight(), *config);
    const auto countOf = [](const std::map<int, int>& counts, int d) -> std::uint32_t {
        const auto found = counts.find(d);
        return found == counts.end() ? 0u : static_cast<std::uint32_t>(found->second);
    };
    std::int64_t total = 0;
    for (int d = 1; d <= digits; ++d) {
        auto same = std::make_unique<SameDigitCountBucket>(config, d);
        // The mean of both sides, rounded down. If the left formula admits 9 two-digit numbers and
        // the right side 90, the weight for d = 2 is 99 / 2 = 49; a digit count missing on both
        // sides gets 0.
        same->weight = static_cast<int>((countOf(left, d) + countOf(right, d)) / 2u);
        for (int a = 0; a < d; ++a) {
            auto overlap = std::make_unique<OverlappingDigitsBucket>(config, a);
            overlap->weight = overlapWeight(d, a);
            same->addChild(std::move(overlap));
        }
        total += same->weight;
        bucket->addChild(std::move(same));
    }
    if (digits > 1) {
        auto different = std::make_unique<DifferentDigitCountBucket>(config);
        // Pairs of different length get a tenth of the summed weights, cut to an integer: a total
        // of 99 gives 9, a total below 10 gives 0. With a one-digit number space there is no such
        // pair and no such bucket.
        different->weight = static_cast<int>(static_cast<double>(total) * 0.1);
        bucket->addChild(std::move(different));
    }
}

bool NumberComparisonDrillforge::isNumberSpaceValid(const Config& config) const
{
    return config.numberSpace() >= 5;
}

bool NumberComparisonDrillforge::isFormulaLeftValid(const Config& config) const
{
    const int m = config.minimumValue();
    const int ns = config.numberSpace();
    const FormulaBasedNumber left(config.limitingFormulaLeft(), m, ns);
    const FormulaBasedNumber right(config.limitingFormulaRight(), m, ns);
    if (!left.m_formulaValid || left.m_formulaAdjusted || left.m_zeroFormulaDropped)
        return false;
    const int smallest = left.smallestAvailableValue();
    const int largest = left.largestAvailableValue();
    // A formula that fits no value of the range (smallest -1) would fail every draw.
    if (smallest < 0 || largest > ns || largest < smallest)
        return false;
    // Rejects two sides pinned to one and the same number, such as 7 against 7, even if equality
    // is allowed. This is why the right formula is built here too.
    return !(smallest == largest && largest == right.smallestAvailableValue() &&
             largest == right.largestAvailableValue());
}

// Tests the right side on its own; the comparison of both sides is done in isFormulaLeftValid, so
// a configuration needs the consent of both methods.
bool NumberComparisonDrillforge::isFormulaRightValid(const Config& config) const
{
    const FormulaBasedNumber right(config.limitingFormulaRight(), config.minimumValue(), config.numberSpace());
    if (!right.m_formulaValid || right.m_formulaAdjusted || right.m_zeroFormulaDropped)
        return false;
    const int smallest = right.smallestAvailableValue();
    const int largest = right.largestAvailableValue();
    return smallest >= 0 && largest <= config.numberSpace() && largest >= smallest;
}

// The plain range checks stand first, so the formulas are examined only for a usable number space
// and count. An exception on the way counts as an invalid configuration.
bool NumberComparisonDrillforge::validateConfiguration(const Config& config) const
{
    try {
        // No task asked for leaves nothing to make.
        return config.numberSpace() > 4 && config.exerciseCount() >= 1 &&
               config.exerciseCount() <= Config::kMaxExerciseCount &&
               isFormulaLeftValid(config) && isFormulaRightValid(config);
    } catch (const std::exception&) {
        return false;
    }
}

bool NumberComparisonDrillforge::execute(const std::shared_ptr<IKindExercise>& exercise) const
{
    if (!validateConfiguration(configOf(*exercise)))
        return false;
    return computeValues(*exercise);
}

std::unique_ptr<RootBucket> NumberComparisonDrillforge::createExerciseBuckets(
    std::shared_ptr<Config> config, std::vector<ConstrainedExerciseBucket*>& buckets) const
{
    auto root = std::make_unique<RootBucket>(config, static_cast<std::uint32_t>(config->exerciseCount()));
    auto noDuplicates = std::make_unique<NoDuplicatesBucket>(config);
    // Declared with the base type because fillBucket takes a reference to exactly this unique_ptr
    // type, to which a unique_ptr of a derived class cannot bind.
    std::unique_ptr<ConstrainedExerciseBucket> lessThan = std::make_unique<LessThanBucket>(config);
    std::unique_ptr<ConstrainedExerciseBucket> greaterThan = std::make_unique<GreaterThanBucket>(config);
    auto equalsTo = std::make_unique<EqualsToBucket>(config);
    // With equality the weights are 40, 40 and 20, so 10 tasks split into 4, 4 and 2; without it
    // they split into 5 and 5.
    equalsTo->weight = config->allowEquality() ? 20 : 0;
    lessThan->weight = 40;
    greaterThan->weight = 40;
    fillBucket(lessThan, config);
    fillBucket(greaterThan, config);
    // The raw pointers are taken before the moves empty the unique_ptrs. They stay valid as long
    // as the returned root, which owns the buckets, is alive.
    buckets.push_back(lessThan.get());
    buckets.push_back(greaterThan.get());
    buckets.push_back(equalsTo.get());
    buckets.push_back(noDuplicates.get());
    noDuplicates->addChild(std::move(lessThan));
    noDuplicates->addChild(std::move(greaterThan));
    noDuplicates->addChild(std::move(equalsTo));
    root->addChild(std::move(noDuplicates));

    // A conflicting bucket is switched off with its subtree.
    std::vector<ConstrainedExerciseBucket*> pending{root.get()};
    while (!pending.empty()) {
        ConstrainedExerciseBucket* bucket = pending.back();
        pending.pop_back();
        if (bucket->conflictsWithGeneratorSettings()) {
            bucket->weight = 0;
            continue;
        }
        for (auto child = bucket->children.rbegin(); child != bucket->children.rend(); ++child)
            pending.push_back(child->get());
    }
    // Must follow the loop above, since the target counts are derived from the weights it may have
    // set to 0.
    root->updateTargetCounts();
    return root;
}

// Meaningful only after generateExercises has run. A bucket that conflicts with the settings
// spoils the result even though its weight of 0 asks for no pairs.
bool NumberComparisonDrillforge::hasIdealDistribution(const std::vector<ConstrainedExerciseBucket*>& buckets) const
{
    for (const ConstrainedExerciseBucket* bucket : buckets)
        if (!bucket->targetReached || bucket->conflictsWithGeneratorSettings())
            return false;
    return true;
}

std::vector<std::shared_ptr<exercise::ISingleNumberComparisonExercise>> NumberComparisonDrillforge::exercises(
    RootBucket& root) const
{
    std::vector<exercise::ComparisonValues> pairs = root.storedValues;
    // Shuffles a copy from the back: position k - 1 is swapped with one drawn from 0 to k - 1.
    // Otherwise the tasks would keep the order in which the buckets stored them. Zero or one pair
    // skips the loop.
    for (std::size_t k = pairs.size(); k >= 2; --k) {
        const auto j = static_cast<std::size_t>(MathUtils::randomValue(0, static_cast<int>(k - 1)));
        std::swap(pairs[k - 1], pairs[j]);
    }
    std::vector<std::shared_ptr<exercise::ISingleNumberComparisonExercise>> tasks;
    tasks.reserve(pairs.size());
    for (const exercise::ComparisonValues& pair : pairs) {
        auto task = std::make_shared<exercise::SingleNumberComparisonExercise>();
        task->setLeftValue(pair.left);
        task->setRightValue(pair.right);
        tasks.push_back(std::move(task));
    }
    return tasks;
}

// Validates again because generateAdjustedExercise comes here without passing through execute. An
// invalid configuration leaves the exercise untouched. True means that a run took place; whether
// the buckets met their targets is told by the flag set below.
bool NumberComparisonDrillforge::computeValues(IKindExercise& exercise) const
{
    const auto config = exercise.actualConfig();
    if (!config)
        JXV_THROW(BaseException, "NumberComparisonExercise has no configuration");
    if (!validateConfiguration(*config))
        return false;
    std::vector<ConstrainedExerciseBucket*> buckets;
    const std::unique_ptr<RootBucket> root = createExerciseBuckets(config, buckets);
    root->generateExercises();
    exercise.setHasIdealDistribution(hasIdealDistribution(buckets));
    exercise.setComparisonElements(exercises(*root));
    return true;
}

// Checks finished tasks against the configuration of their own exercise. A wrong count or value
// gives false, while a cell that is no task throws. With zero disallowed, 0 against 4 fails; with
// a number space of 99, 3 against 100 fails.
bool NumberComparisonDrillforge::validateValues(const IKindExercise& exercise) const
{
    const Config config(configOf(exercise));
    if (!validateConfiguration(config))
        return false;
    if (exercise.getElementCount() != config.exerciseCount())
        return false;
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i) {
        const auto task = exercise.getComparisonElement(i);
        if (!task)
            JXV_THROW(BaseException,
                      "NumberComparisonExercise: cell " + std::to_string(i) + " is no comparison task");
        const int left = task->getLeftValue();
        const int right = task->getRightValue();
        if (left > config.numberSpace() || right > config.numberSpace())
            return false;
        if (!config.allowEquality() && left == right)
            return false;
        if (!config.allowZero() && (left == 0 || right == 0))
            return false;
    }
    return true;
}

// Works on a clone, so the given exercise keeps its pairs and settings. Null means either a
// configuration that did not validate or an exception, which is logged.
std::shared_ptr<exercise::INumberComparisonExercise> NumberComparisonDrillforge::generateAdjustedExercise(
    const Config& config, const IKindExercise& exercise) const
{
    try {
        const Config& old = configOf(exercise);
        const bool changed = config.exerciseCount() != old.exerciseCount() ||
                             config.numberSpace() != old.numberSpace() || config.allowZero() != old.allowZero() ||
                             config.allowEquality() != old.allowEquality() ||
                             config.limitingFormulaLeft() != old.limitingFormulaLeft() ||
                             config.limitingFormulaRight() != old.limitingFormulaRight();
        std::shared_ptr<IKindExercise> result = exercise.clone();
        Config& resultConfig = *result->actualConfig();
        if (changed) {
            // Assigns into the object the clone already holds, because computeValues reads its
            // settings from there.
            resultConfig = config;
            // Old pairs under a new configuration would break it.
            if (!computeValues(*result))
                return nullptr;
        } else if (config.effectiveVariantCountForZapt() != old.effectiveVariantCountForZapt()) {
            resultConfig.setVariantCountForZapt(config.effectiveVariantCountForZapt());
        }
        return result;
    } catch (const std::exception& e) {
        JXV_WARN(std::string("A number comparison could not be adjusted: ") + e.what());
        return nullptr;
    }
}

} // namespace JXV::generator

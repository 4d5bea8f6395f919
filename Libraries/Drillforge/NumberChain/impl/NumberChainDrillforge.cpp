/*
 * Turns a configuration into a row of number rings, some given and the others hidden, and adapts
 * an existing chain to changed settings. execute works in place on the exercise's own
 * configuration: it draws the ring count, repairs the settings, computes the values, marks the
 * given rings and then checks the result. The order matters, since the start value depends on the
 * final ring count and step size, and marks need existing rings. generateAdjustedExercise applies
 * the same steps to a clone, redoing just the part that a changed setting touches.
 */
#include <Drillforge/NumberChain/NumberChainDrillforge.h>

#include <Drillforge/MathUtils.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>

namespace JXV::generator {

using exercise::ArithmeticOperation;
using exercise::Element;
using Scheme = exercise::NumberChainExerciseConfig::VisibilityScheme;
using Int64 = std::int64_t;

namespace {

// The local shared_ptr is gone when the reference is returned, so the reference stays valid only
// while the exercise itself still owns that configuration.
template <class Exercise>
auto& configOf(Exercise& exercise)
{
    const auto config = exercise.actualConfig();
    if (!config)
        JXV_THROW(BaseException, "NumberChainExercise has no configuration");
    return *config;
}

// Throws for a cell of another kind, so callers can use the reference without a null check; an
// index past the end already fails inside actualElement.
template <class Exercise>
auto& ringAt(Exercise& exercise, std::size_t index)
{
    auto* ring = exercise.actualElement(index);
    if (!ring)
        JXV_THROW(BaseException, "NumberChainExercise: the cell at index " + std::to_string(index) +
                                     " is no number cell");
    return *ring;
}

// Given: the ring holds a value (a cell compares equal in visibility to a given cell exactly then,
// or when both have a value and a correct value).
bool isGiven(const Element<int>& ring)
{
    static const Element<int> given(0);
    return given.equalsVisibility(ring);
}

void hide(Element<int>& ring)
{
    ring.markAsSolution();
}

void reveal(Element<int>& ring)
{
    ring.markAsFixedValue();
}

} // namespace

bool NumberChainDrillforge::ensureValidArithmeticOperation(const std::shared_ptr<Config>& config) const
{
    if (config->arithmOperation() != ArithmeticOperation::Multiplication || config->isMultiplicationAllowed())
        return false;
    config->setArithmOperation(ArithmeticOperation::Addition);
    return true;
}

// Only lowers the count. A stored count below 5 is left as it is, so validateConfiguration still
// has to run afterwards.
bool NumberChainDrillforge::ensureValidRingCount(const std::shared_ptr<Config>& config) const
{
    const int largest = config->getMaxRingCount();
    if (config->ringCount() <= largest)
        return false;
    config->setRingCount(largest);
    return true;
}

bool NumberChainDrillforge::ensureValidStepSize(const std::shared_ptr<Config>& config) const
{
    const int smallest = config->getMinStepSize();
    const int largest = config->getMaxStepSize();
    const int divider = config->getStepSizeBaseDivider();
    int step = config->stepSize();
    if (step >= smallest && step <= largest && step % divider == 0)
        return false;
    if (step > largest)
        step = largest;
    else if (step < smallest)
        step = smallest;
    // Rounding goes down so that the step stays within the upper bound. Adding in space 1000 with
    // multiples of ten only, the range is 10 to 200: 37 becomes 30, 250 becomes 200 and 7 becomes
    // 10.
    if (step % divider != 0)
        step -= step % divider;
    config->setStepSize(step);
    return true;
}

bool NumberChainDrillforge::ensureValidProperties(const std::shared_ptr<Config>& config) const
{
    // The largest ring count follows the step size, so the repairs run five times over.
    bool changed = false;
    // One pass is not always enough. Multiplication in space 100 with step 1 and 8 rings: the
    // first pass allows 10 rings and raises the step to 2, the second finds that step 2 allows 7
    // rings and lowers the count.
    for (int pass = 0; pass < 5; ++pass) {
        // Each repair stands left of the ||, so it runs even after an earlier one has reported a
        // change. The operation goes first because the bounds of the other two depend on it.
        changed = ensureValidArithmeticOperation(config) || changed;
        changed = ensureValidRingCount(config) || changed;
        changed = ensureValidStepSize(config) || changed;
    }
    return changed;
}

bool NumberChainDrillforge::execute(const std::shared_ptr<IKindExercise>& exercise) const
{
    const std::shared_ptr<Config> config = exercise->actualConfig();
    if (!config)
        JXV_THROW(BaseException, "NumberChainExercise has no configuration");
    // The draw overwrites the ring count in the exercise's own configuration. Its upper bound
    // comes from the step size before repair, so ensureValidProperties may still lower the count
    // afterwards.
    if (config->randomRingCount()) {
        const int largest = config->getMaxRingCount();
        config->setRingCount(largest == Config::kMinRingCount ? largest
                                                               : MathUtils::randomValue(Config::kMinRingCount, largest));
    }
    ensureValidProperties(config);
    // Settings no setter makes (a ring count below 5, a negative number space) are no chain.
    if (!validateConfiguration(*config))
        return false;
    exercise->setElements(computeValues(*config));
    computeVisibility(exercise);
    // Rings outside the space, or a scheme outside the table that gives nothing, are a failure.
    return validateValues(*exercise) && validateVisibility(*exercise);
}

NumberChainDrillforge::Elements NumberChainDrillforge::computeValues(const Config& config) const
{
    const int count = config.ringCount();
    // Only a document's ring count reaches past the setters' bound; it makes no list.
    if (count < 0 || count > Config::kMaxRingCount)
        JXV_THROW(BaseException, "NumberChainExerciseConfig: ringCount " + std::to_string(count) +
                                     " is outside 0 ... " + std::to_string(Config::kMaxRingCount));
    Elements rings;
    rings.reserve(static_cast<std::size_t>(count));
    int value = chooseFirstValue(config);
    for (int i = 0; i < count; ++i) {
        // Stepping before each ring but the first keeps getNextValue from computing, and perhaps
        // throwing for, a ring past the end. Adding 2 in space 20 with 5 rings, the largest start
        // is 12, which gives 12, 14, 16, 18, 20.
        if (i > 0)
            value = getNextValue(config, value);
        rings.push_back(std::make_shared<Element<int>>(value));
    }
    return rings;
}

int NumberChainDrillforge::chooseFirstValue(const Config& config) const
{
    int largest = config.getMaxStartValue();
    // In the tens case the start is chosen in tens and scaled back, so it is a multiple of ten.
    // Space 1000, 5 rings and factor 3: the largest start 12 becomes 1, no draw is needed, and the
    // chain is 10, 30, 90, 270, 810.
    if (config.isTensCase())
        largest /= 10;
    int start = largest == 1 ? 1 : MathUtils::randomValue(std::min(largest, 1), std::max(largest, 1));
    if (config.isTensCase())
        start *= 10;
    return start;
}

int NumberChainDrillforge::getNextValue(const Config& config, int value) const
{
    const Int64 step = config.stepSize();
    const Int64 next = config.isMultiplicative() ? value * step : value + step;
    if (next < std::numeric_limits<int>::min() || next > std::numeric_limits<int>::max())
        JXV_THROW(BaseException, "NumberChainExercise: the ring after " + std::to_string(value) + " leaves int");
    return static_cast<int>(next);
}

void NumberChainDrillforge::resetVisibility(const std::shared_ptr<IKindExercise>& exercise) const
{
    for (std::size_t i = 0; i < exercise->getElementCount(); ++i)
        hide(ringAt(*exercise, i));
}

void NumberChainDrillforge::computeVisibility(const std::shared_ptr<IKindExercise>& exercise) const
{
    int scheme = static_cast<int>(configOf(*exercise).visibilityScheme());
    // The drawn scheme is not written back, so the configuration keeps Random and a later call may
    // pick another one.
    if (scheme == static_cast<int>(Scheme::Random))
        scheme = MathUtils::randomValue(0, 4);
    // Hiding all rings first removes the marks of an earlier run; the code below only adds given
    // rings.
    resetVisibility(exercise);
    // Ring positions as signed numbers: a document's short chain may name one before the first,
    // which element() refuses.
    const Int64 n = static_cast<Int64>(exercise->getElementCount());
    std::vector<Int64> given;
    switch (scheme) {
    case 0:
        given = {0, 1, 2};
        break;
    case 1:
        given = {0, 1, 2, n - 1};
        break;
    case 2:
        given = {n - 1, n - 2, n - 3};
        break;
    case 3:
        given = {n - 1, n - 2, n - 3, 0};
        break;
    case 4: {
        // The block of three keeps clear of both ends. With 5 rings it has to start at index 1;
        // with 8 rings the bounds are 1 and 4, and a start of 4 gives rings 4, 5 and 6, leaving 0
        // and 7 hidden.
        const Int64 k = n == 5 ? 1
                               : MathUtils::randomValue(static_cast<std::int32_t>(std::min<Int64>(n - 4, 1)),
                                                        static_cast<std::int32_t>(std::max<Int64>(n - 4, 1)));
        given = {k, k + 1, k + 2};
        break;
    }
    default:
        break;
    }
    for (const Int64 position : given)
        reveal(ringAt(*exercise, static_cast<std::size_t>(position)));
}

void NumberChainDrillforge::matchVisibility(const std::shared_ptr<IKindExercise>& target,
                                            const IKindExercise& reference) const
{
    if (target->getElementCount() != reference.getElementCount())
        return;
    resetVisibility(target);
    for (std::size_t i = 0; i < target->getElementCount(); ++i)
        if (isGiven(ringAt(reference, i)))
            reveal(ringAt(*target, i));
}

bool NumberChainDrillforge::validateConfiguration(const Config& config) const
{
    try {
        const int rings = config.ringCount();
        if (rings != 0 && (rings > config.getMaxRingCount() || rings < Config::kMinRingCount))
            return false;
        // No ring count to draw from leaves no cell, and a scheme outside the table gives none.
        if (rings == 0 && !config.randomRingCount())
            return false;
        const auto scheme = static_cast<std::int32_t>(config.visibilityScheme());
        if (scheme < static_cast<std::int32_t>(Config::VisibilityScheme::FirstThree) ||
            scheme > static_cast<std::int32_t>(Config::VisibilityScheme::Random))
            return false;
        const int step = config.stepSize();
        if (step > config.getMaxStepSize() || step < config.getMinStepSize())
            return false;
        if (step % config.getStepSizeBaseDivider() != 0)
            return false;
        return !(config.arithmOperation() == ArithmeticOperation::Multiplication && !config.isMultiplicationAllowed());
    } catch (const std::exception& e) {
        JXV_WARN(std::string("A number chain configuration could not be checked: ") + e.what());
        return false;
    }
}

bool NumberChainDrillforge::validateValues(const IKindExercise& exercise) const
{
    const Config& config = configOf(exercise);
    const Int64 space = config.numberSpace();
    const Int64 step = config.stepSize();
    const std::size_t n = exercise.getElementCount();
    std::vector<Int64> values;
    values.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        values.push_back(ringAt(exercise, i).value());
    for (const Int64 value : values)
        if (value < 0 || value > space || (config.isTensCase() && value % 10 != 0))
            return false;
    // Written as i + 1 < n because n - 1 would wrap around for an empty chain; with fewer than two
    // rings there is no pair to check.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Int64 current = values[i];
        const Int64 next = values[i + 1];
        // For a factor the zero test must come first, as it guards the divisions. The quotient
        // alone is not enough: with factor 3, 10 followed by 35 gives 35 / 10 = 3, and the
        // remainder 5 is what rejects the pair.
        if (!config.isMultiplicative()) {
            if (next - current != step)
                return false;
        } else if (current == 0 || next / current != step || next % current != 0) {
            return false;
        }
    }
    return true;
}

// Three and four are the counts that the schemes produce; which positions are given is not checked
// here.
bool NumberChainDrillforge::validateVisibility(const IKindExercise& exercise) const
{
    std::size_t given = 0;
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i)
        if (isGiven(ringAt(exercise, i)))
            ++given;
    return given == 3 || given == 4;
}

std::shared_ptr<exercise::INumberChainExercise> NumberChainDrillforge::generateAdjustedExercise(
    const Config& config, const IKindExercise& exercise) const
{
    try {
        const std::shared_ptr<Config> wanted = cloneConfig(config);
        const bool repaired = ensureValidProperties(wanted);
        const Config& old = configOf(exercise);
        // A ring change sets both flags below, so it ends in regenerate; past that point the old
        // and wanted ring counts are equal.
        const bool ringChanged =
            wanted->ringCount() != old.ringCount() || wanted->randomRingCount() != old.randomRingCount();
        const bool visibilityChanged = ringChanged || wanted->visibilityScheme() != old.visibilityScheme();
        const bool valuesChanged = ringChanged || repaired || wanted->numberSpace() != old.numberSpace() ||
                                   wanted->stepSize() != old.stepSize() ||
                                   wanted->arithmOperation() != old.arithmOperation() ||
                                   wanted->allowedValuesInNS1000() != old.allowedValuesInNS1000();
        if (valuesChanged && visibilityChanged)
            return regenerate(*wanted, exercise);

        const std::shared_ptr<IKindExercise> result = exercise.clone();
        Config& resultConfig = configOf(*result);
        if (!valuesChanged && !visibilityChanged) {
            // A teacher's new variant count is kept; values and marks stay.
            if (wanted->effectiveVariantCountForZapt() != old.effectiveVariantCountForZapt())
                resultConfig.setVariantCountForZapt(wanted->effectiveVariantCountForZapt());
            return result;
        }
        // Has to precede computeVisibility, which reads the scheme from the exercise's own
        // configuration.
        resultConfig = *wanted;
        if (visibilityChanged) {
            computeVisibility(result);
        } else {
            // The new cells carry no marks of the old chain, so the given positions are taken from
            // the original exercise, which is unchanged because result is a clone.
            result->setElements(computeValues(*wanted));
            matchVisibility(result, exercise);
        }
        // A chain that breaks its rules under the new settings is no success.
        if (!validateConfiguration(resultConfig) || !validate(*result))
            return nullptr;
        return result;
    } catch (const std::exception& e) {
        JXV_WARN(std::string("A number chain could not be adjusted: ") + e.what());
        return nullptr;
    }
}

} // namespace JXV::generator

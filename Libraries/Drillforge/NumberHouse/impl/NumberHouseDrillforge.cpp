/*
 * Fills a number house with numbers and decides which of them the pupil sees. Both steps start
 * from the configured level count and do nothing when it lies outside 1 to 30. The values step
 * draws a roof, then a different left number for each level, and gets each right number by
 * subtraction. The visibility step leaves the numbers alone and only marks cells as given or as
 * solution. The two share no state beyond the exercise passed in, so either can run again without
 * the other.
 */
#include <Drillforge/NumberHouse/NumberHouseDrillforge.h>

#include <Drillforge/MathUtils.h>
#include <Drillforge/impl/NumberCells.h>

#include <Exercise/Element.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace JXV::generator {

namespace {

using exercise::Element;
using exercise::INumberHouseExercise;
using exercise::NumberHouseExerciseConfig;
using Scheme = NumberHouseExerciseConfig::VisibilityScheme;

// From this number space on, every number is a multiple of 10.
constexpr int kTensFrom = 1000;

// The configured levels when the house can be laid out with them (1 to 30), else 0.
std::size_t usableLevels(const INumberHouseExercise& exercise)
{
    const auto config = exercise.actualConfig();
    if (!config)
        return 0;
    const std::size_t levels = config->numLevels();
    return levels >= 1 && levels <= NumberHouseExerciseConfig::kMaxLevels ? levels : 0;
}

// Counts the values a left number can take from 0 to the roof, both included: a roof of 20 gives
// 21, and in tens a roof of 400 gives 41. The roof is widened before its absolute value is taken,
// so even the smallest int does not overflow.
std::int64_t differentLeftNumbers(int roof, bool tens)
{
    const std::int64_t span = std::llabs(static_cast<std::int64_t>(roof));
    return (tens ? span / 10 : span) + 1;
}

// A null cell is one that holds a text or an equation; it keeps its marking.
void show(Element<int>* cell)
{
    if (cell)
        cell->markAsFixedValue();
}

void hide(Element<int>* cell)
{
    if (cell)
        cell->markAsSolution();
}

// One side of a level hidden, by a coin: 1 hides the left, 0 the right.
void hideRandomSide(INumberHouseExercise& exercise, std::size_t level)
{
    if (MathUtils::randomValue(0, 1) == 1) {
        hide(exercise.leftElement(level));
        show(exercise.rightElement(level));
    } else {
        show(exercise.leftElement(level));
        hide(exercise.rightElement(level));
    }
}

} // namespace

NumberHouseDrillforge::~NumberHouseDrillforge() = default;

void NumberHouseDrillforge::updateValues(INumberHouseExercise& exercise) const
{
    computeValues(exercise);
}

void NumberHouseDrillforge::updateVisibility(INumberHouseExercise& exercise) const
{
    computeVisibility(exercise);
}

// Below 100 the least roof is half the number space plus 1, so 20 gives 11; from 100 on it is the
// space divided by 2.5, so 1000 gives 400. A negative space can wrap to a huge unsigned result,
// which is why computeValues turns negative spaces away before it asks.
std::uint64_t NumberHouseDrillforge::getMinPossibleRoof(const INumberHouseExercise& exercise) const
{
    const auto config = exercise.actualConfig();
    if (!config)
        return 0;
    const int numberSpace = config->numberSpace();
    std::uint64_t least = 0;
    if (numberSpace < 100)
        least = static_cast<std::uint64_t>(static_cast<std::int64_t>(numberSpace / 2 + 1));
    else
        least = static_cast<std::uint64_t>(static_cast<float>(numberSpace) / 2.5f);
    const std::size_t levels = config->numLevels();
    // Different left numbers from 0 up need a roof of at least levels - 1. Zero levels are handled
    // apart because the unsigned subtraction would wrap.
    return levels == 0 ? least : std::max<std::uint64_t>(least, levels - 1);
}

int NumberHouseDrillforge::getMaxPossibleRoof(const INumberHouseExercise& exercise) const
{
    const auto config = exercise.actualConfig();
    return config ? config->numberSpace() : 0;
}

void NumberHouseDrillforge::computeValues(INumberHouseExercise& exercise) const
{
    const std::size_t levels = usableLevels(exercise);
    if (levels == 0)
        return;
    // A negative number space gives negative numbers, and a scheme outside the table nothing to find:
    // such a house is not filled.
    const auto scheme = static_cast<std::int32_t>(exercise.actualConfig()->visibilityScheme());
    if (getMaxPossibleRoof(exercise) < 0 || scheme < 0 ||
        scheme > static_cast<std::int32_t>(Scheme::RoofAndRandomSidesHidden)) {
        clearNumberCells(exercise);
        return;
    }
    // The code below uses the roof, left and right cells without a null check, so it relies on
    // this call leaving a number cell at every configured index.
    zeroNumberCells(exercise);

    const int numberSpace = getMaxPossibleRoof(exercise);
    const bool tens = numberSpace >= kTensFrom;
    const std::uint64_t leastRoof = getMinPossibleRoof(exercise);
    // Rounding down to a ten can fall below the least roof, and one step up repairs that. With
    // number space 1013 the least roof is 405: a draw of 407 becomes 400 and then 410.
    const auto drawRoof = [&](std::int32_t low, std::int32_t high) {
        int roof = MathUtils::randomValue(low, high);
        if (tens) {
            roof = roof / 10 * 10;
            if (static_cast<std::int64_t>(roof) < static_cast<std::int64_t>(leastRoof))
                roof += 10;
        }
        return roof;
    };
    const auto low = static_cast<std::int32_t>(leastRoof);
    int roof = drawRoof(low, numberSpace);

    // The left numbers must all differ: a roof with too few candidates would never finish. More levels
    // than the number space has numbers leave only the top of the roof's range, so the roof is drawn
    // again from there.
    if (differentLeftNumbers(roof, tens) < static_cast<std::int64_t>(levels)) {
        // The smallest roof with enough candidates. With 12 levels in a number space of 5, low and
        // enough are both 11, so lowest and highest meet at 11, and the numbers 0 to 11 just
        // suffice for 12 levels.
        const std::int64_t enough = static_cast<std::int64_t>(levels - 1) * (tens ? 10 : 1);
        const std::int64_t lowest = std::max<std::int64_t>(std::min(low, numberSpace), enough);
        const std::int32_t highest = std::max(low, numberSpace);
        if (lowest <= highest)
            roof = drawRoof(static_cast<std::int32_t>(lowest), highest);
    }
    // Past this check the roof has at least as many candidates as there are levels, which is what
    // lets the drawing loop below come to an end.
    if (differentLeftNumbers(roof, tens) < static_cast<std::int64_t>(levels)) {
        clearNumberCells(exercise);
        JXV_WARN("A number house of " + std::to_string(levels) + " levels cannot be filled below the roof " +
                 std::to_string(roof) + ": too few different numbers; its cells hold no number");
        return;
    }
    Element<int>* roofCell = exercise.roofElement();
    roofCell->setValue(roof);

    std::vector<int> lefts;
    lefts.reserve(levels);
    // Each left number is drawn again until it is new. Since every right number is the same roof
    // minus a different left, the right numbers all differ too.
    for (std::size_t level = 0; level < levels; ++level) {
        int left = 0;
        do {
            // A roof of 0 has a single candidate, so only a house of one level gets here with it.
            left = roof == 0 ? 0 : MathUtils::randomValue(0, roof);
            if (tens)
                left = left / 10 * 10;
        } while (std::find(lefts.begin(), lefts.end(), left) != lefts.end());
        lefts.push_back(left);
        Element<int>* leftCell = exercise.leftElement(level);
        leftCell->setValue(left);
        // The left lies between 0 and the roof, so the right does too. In tens, roof 410 with a
        // draw of 137 gives left 130 and right 280, again a multiple of 10.
        exercise.rightElement(level)->setValue(roof - leftCell->value());
    }
}

void NumberHouseDrillforge::computeVisibility(INumberHouseExercise& exercise) const
{
    const std::size_t levels = usableLevels(exercise);
    // The cell accessors throw past the end, so the cell count must match the configuration before
    // any cell is touched.
    if (levels == 0 || exercise.getElementCount() != exercise.elementCountBasedOnConfig())
        return;
    const Scheme scheme = exercise.actualConfig()->visibilityScheme();
    const auto number = static_cast<std::int32_t>(scheme);
    if (number < 0 || number > static_cast<std::int32_t>(Scheme::RoofAndRandomSidesHidden))
        return;

    // Relies on the order of the enumerators: the schemes from RoofAndRightsHidden on are those
    // that hide the roof. A new scheme must keep to this split and also move the upper bound
    // tested here and in computeValues.
    const bool roofHidden = number >= static_cast<std::int32_t>(Scheme::RoofAndRightsHidden);
    if (roofHidden)
        hide(exercise.roofElement());
    else
        show(exercise.roofElement());
    // With a hidden roof one complete level gives it.
    const std::size_t complete =
        roofHidden && levels > 1 ? static_cast<std::size_t>(MathUtils::randomValue(std::uint64_t(0), levels - 1)) : 0;

    // The complete level matters only to the schemes that hide the roof. If it shows 5 and 7, the
    // roof is 12, and a level showing only 4 then gives 8. A single level is itself the complete
    // one, which leaves just the roof to find.
    for (std::size_t level = 0; level < levels; ++level) {
        switch (scheme) {
        case Scheme::RightsHidden:
            show(exercise.leftElement(level));
            hide(exercise.rightElement(level));
            break;
        case Scheme::LeftsHidden:
            hide(exercise.leftElement(level));
            show(exercise.rightElement(level));
            break;
        // Each level tosses its own coin, so the hidden numbers may still all end up on one side.
        case Scheme::RandomSidesHidden:
            hideRandomSide(exercise, level);
            break;
        case Scheme::RoofAndRightsHidden:
            show(exercise.leftElement(level));
            if (level == complete)
                show(exercise.rightElement(level));
            else
                hide(exercise.rightElement(level));
            break;
        case Scheme::RoofAndLeftsHidden:
            if (level == complete)
                show(exercise.leftElement(level));
            else
                hide(exercise.leftElement(level));
            show(exercise.rightElement(level));
            break;
        case Scheme::RoofAndRandomSidesHidden:
            if (level == complete) {
                show(exercise.leftElement(level));
                show(exercise.rightElement(level));
            } else {
                hideRandomSide(exercise, level);
            }
            break;
        }
    }
}

} // namespace JXV::generator

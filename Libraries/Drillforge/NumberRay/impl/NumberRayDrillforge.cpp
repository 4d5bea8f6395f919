/*
 * Turns a number space and a step into a finished number ray in stages. The step is brought into
 * line with the number space, then the marks, the start and the sorted boxes are drawn, and last
 * two nearby boxes are turned from solutions into given ones. The chosen marks, start and box
 * count go into the exercise's configuration, where the later stages and the validators read them.
 * The order matters, because choosing the given boxes relies on ascending numbers and a stored
 * mark count.
 */
#include <Drillforge/NumberRay/NumberRayDrillforge.h>

#include <Drillforge/MathUtils.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <vector>

namespace JXV::generator {

using exercise::NumberRayExerciseConfig;

namespace {

// Each length is a multiple of ten plus one, so a ray that starts on ten steps also ends on ten
// steps: 31 marks of step 1 from 20 run to 50. The index range drawn in markCount must match the
// size of this array.
constexpr std::array<int, 8> kDrawnLengths{31, 41, 51, 61, 71, 81, 91, 101};

int stepOf(const NumberRayExerciseConfig& config)
{
    return static_cast<int>(config.stepSize());
}

int clampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The marks of the ray for (space, step), or nothing when the pair has no rule. A drawn length
// takes one draw.
std::optional<int> markCount(int space, int step)
{
    // The extra one counts the mark at the start itself: a space of 100 in tens has 100 / 10 + 1 =
    // 11 marks.
    const auto divided = [space](int divisor) { return space / divisor + 1; };
    const auto drawn = [] { return kDrawnLengths[static_cast<std::size_t>(MathUtils::randomValue(0, 7))]; };
    if (space <= 99)
        return step == 1 ? std::optional<int>(space + 1) : std::nullopt;
    if (space <= 999) {
        if (step == 1)
            return drawn();
        return step == 10 ? std::optional<int>(divided(10)) : std::nullopt;
    }
    if (space <= 9999) {
        if (step == 1 || step == 10)
            return drawn();
        return step == 100 ? std::optional<int>(divided(100)) : std::nullopt;
    }
    if (step == 1 || step == 10 || step == 100)
        return drawn();
    // This count can pass kMaxMarks: 1000000 in thousands gives 1001, which computeValues cuts to
    // 101.
    return step == 1000 ? std::optional<int>(divided(1000)) : std::nullopt;
}

} // namespace

bool NumberRayDrillforge::validateConfiguration(const Config& config) const
{
    // Beyond the band's step, what a ray can be made of: a step it has marks for, and room for four
    // boxes of distinct numbers.
    const int step = stepOf(config);
    // The band accepts a step of 5 in a space of 500, because 5 is at most 10, yet markCount has
    // no rule for it.
    const bool rayStep = step == 1 || step == 10 || step == 100 || step == 1000;
    return stepSuitsSpace(config) && rayStep && config.numberSpace() >= kSmallestNumberSpace;
}

bool NumberRayDrillforge::ensureValidConfiguration(Config& config) const
{
    if (validateConfiguration(config))
        return false;
    // The step already fits its band, so what is invalid is the number space or a step without
    // marks; neither is changed here.
    if (stepSuitsSpace(config))
        return true;
    const int space = config.numberSpace();
    if (space < 100)
        config.setStepSize(Config::StepSize::One);
    else if (space < 1000)
        config.setStepSize(Config::StepSize::Ten);
    else if (space <= 9999)
        config.setStepSize(Config::StepSize::Hundred);
    return true;
}

bool NumberRayDrillforge::stepSuitsSpace(const Config& config)
{
    const int space = config.numberSpace();
    const int step = stepOf(config);
    // Zero and negative steps would pass the upper bounds below, and a zero step would then reach
    // the remainder in validateValues.
    if (step <= 0)
        return false;
    if (space <= 99)
        return step == 1;
    if (space <= 999)
        return step <= 10;
    if (space <= 9999)
        return step <= 100;
    return step <= 1000;
}

bool NumberRayDrillforge::execute(const std::shared_ptr<Exercise>& exercise) const
{
    const auto config = exercise->actualConfig();
    if (!config)
        return false;
    // The result tells only that the configuration was invalid, not whether it is usable now;
    // computeValues turns away a pair without a rule.
    ensureValidConfiguration(*config);
    // A number space too small for four boxes makes a ray that breaks its own rules: no success.
    return computeValues(*exercise) && computeVisibility(*exercise) && validate(*exercise);
}

bool NumberRayDrillforge::computeValues(Exercise& exercise) const
{
    const auto config = exercise.actualConfig();
    const int space = config->numberSpace();
    const int step = stepOf(*config);
    if (space < 3 || step <= 0)
        return false;
    const std::optional<int> marks = markCount(space, step);
    if (!marks)
        return false;

    const int n = std::min(*marks, kMaxMarks);
    config->setNumSteps(n);
    // A ray of 31 or more marks starts on a multiple of ten steps, the rule validateValues checks.
    const std::int64_t unit = *marks < 31 ? step : 10LL * step;
    // The room is how many whole units the ray can be shifted before its last mark passes the
    // number space. With space 100, step 1 and 31 marks it is (100 - 30) / 10 = 7, so the start is
    // one of 0, 10 and so on up to 70.
    const std::int64_t room = (space - static_cast<std::int64_t>(n - 1) * step) / unit;
    const std::int64_t multiple =
        room == 0 ? 0 : MathUtils::randomValue(static_cast<std::int32_t>(std::min<std::int64_t>(0, room)),
                                                static_cast<std::int32_t>(std::max<std::int64_t>(0, room)));
    const int start = static_cast<int>(multiple * unit);
    config->setStartValue(start);

    // The cap matters in small spaces: space 5 has 6 marks and gets 4 boxes. It also keeps the
    // boxes fewer than the marks, so the redraws below can find distinct numbers.
    const int boxes = std::min(n <= 12 ? MathUtils::randomValue(4, 7) : MathUtils::randomValue(6, 9), space - 1);
    config->setNumberOfBoxes(boxes);
    exercise.initializeZeros();

    for (int i = 0; i < boxes; ++i) {
        const int number = start + (n == 1 ? 0 : MathUtils::randomValue(0, n - 1)) * step;
        // Insertion sort: the new number goes before the first box that is not smaller. With 3 and
        // 8 placed, 5 gets position 1 and 8 moves to box 2.
        int position = i;
        for (int box = 0; box < i; ++box) {
            if (exercise.numberValue(box) >= number) {
                position = box;
                break;
            }
        }
        if (position < i && exercise.numberValue(position) == number) {
            --i; // the same box draws again
            continue;
        }
        for (int box = i; box > position; --box) {
            exercise.setNumberValue(box, exercise.numberValue(box - 1));
            exercise.markNumberAsSolution(box, exercise.isNumberSolution(box - 1));
        }
        exercise.setNumberValue(position, number);
        exercise.markNumberAsSolution(position, true);
    }
    return true;
}

int NumberRayDrillforge::getValidDistance(const Exercise& exercise) const
{
    const auto config = exercise.actualConfig();
    const int space = config->numberSpace();
    const std::int64_t step = stepOf(*config);
    if (space == 10 || space == 20) {
        const float quarter = static_cast<float>(config->numSteps()) * 0.25f;
        return clampToInt(static_cast<std::int64_t>(std::round(quarter)) * step);
    }
    return clampToInt(static_cast<std::int64_t>(config->numSteps() / 2) * step);
}

bool NumberRayDrillforge::computeVisibility(Exercise& exercise) const
{
    const int boxes = exercise.actualConfig()->numberOfBoxes();
    if (boxes < 2)
        return false;
    const std::int64_t distance = getValidDistance(exercise);
    for (int attempt = 0; attempt < kVisibilityAttempts; ++attempt) {
        const int first = boxes == 2 ? 0 : MathUtils::randomValue(0, boxes - 2);
        const std::int64_t firstNumber = exercise.numberValue(static_cast<std::size_t>(first));
        // The numbers ascend, so limit ends as the last box within the distance, and the boxes
        // between first and it are close enough too.
        int limit = first;
        for (int box = first + 1; box < boxes; ++box)
            if (exercise.numberValue(static_cast<std::size_t>(box)) - firstNumber <= distance)
                limit = box;
        if (limit == first)
            continue;
        const int second = limit == first + 1 ? limit : MathUtils::randomValue(first + 1, limit);
        exercise.markNumberAsSolution(static_cast<std::size_t>(first), false);
        exercise.markNumberAsSolution(static_cast<std::size_t>(second), false);
        return true;
    }
    return false;
}

bool NumberRayDrillforge::validateValues(const Exercise& exercise) const
{
    const auto config = exercise.actualConfig();
    if (!validateConfiguration(*config))
        return false;
    const int step = stepOf(*config);
    const int marks = config->numSteps();
    const int start = config->startValue();
    const int boxes = config->numberOfBoxes();
    // validateConfiguration has already ruled out a step of 0, so the remainder is defined.
    if (marks < 4 || marks > kMaxMarks || start % step != 0)
        return false;
    if (marks >= 31 && start % (10 * step) != 0)
        return false;
    const bool boxesFit = marks <= 12 ? boxes >= 4 && boxes <= 7 : boxes >= 6 && boxes <= 9;
    if (!boxesFit)
        return false;
    for (int box = 0; box < boxes; ++box)
        if (exercise.numberValue(static_cast<std::size_t>(box)) > config->numberSpace())
            return false;
    return true;
}

bool NumberRayDrillforge::validateVisibility(const Exercise& exercise) const
{
    const int boxes = exercise.actualConfig()->numberOfBoxes();
    if (boxes <= 0)
        return false;
    std::vector<std::int64_t> given;
    for (int box = 0; box < boxes; ++box) {
        if (exercise.isNumberSolution(static_cast<std::size_t>(box)))
            continue;
        if (given.size() == 2)
            return false;
        given.push_back(exercise.numberValue(static_cast<std::size_t>(box)));
    }
    return given.size() == 2 && given[1] - given[0] <= getValidDistance(exercise);
}

std::shared_ptr<NumberRayDrillforge::Exercise> NumberRayDrillforge::generateAdjustedExercise(const Config& config,
                                                                                             const Exercise& exercise) const
{
    try {
        // Correcting a copy leaves the caller's configuration as it was.
        const auto corrected = cloneConfig(config);
        ensureValidConfiguration(*corrected);
        const auto own = exercise.actualConfig();
        if (own && *corrected == *own)
            return exercise.clone();
        return regenerate(*corrected, exercise);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace JXV::generator

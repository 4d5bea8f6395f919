/*
 * Draws a clock time within the configured restriction, marks the cells the pupil has to find by
 * the scheme, and checks finished clocks. In execute the configuration is corrected first, then
 * the time is set, then the marks, because the label marks find their cells through the stored
 * hour. All state lives in the exercise and its configuration. generateAdjustedExercise runs at
 * most one of the two steps on a clone, or draws a new clock when both kinds of setting changed.
 */
#include <Drillforge/Time/TimeDrillforge.h>

#include <Drillforge/MathUtils.h>

#include <Core/BaseException.h>

#include <cstdint>
#include <exception>
#include <string>

namespace JXV::generator {

using Scheme = exercise::TimeExerciseConfig::VisibilityScheme;
using Restriction = exercise::TimeExerciseConfig::TimeValueRestriction;

namespace {

// The reference outlives the local pointer, so it holds only while the exercise keeps that same
// configuration object; a missing configuration throws instead of being dereferenced.
const exercise::TimeExerciseConfig& configOf(const exercise::ITimeExercise& exercise)
{
    const auto config = exercise.actualConfig();
    if (!config)
        JXV_THROW(BaseException, "TimeExercise has no configuration");
    return *config;
}

// One label given and the other to be found, chosen with equal chance.
void splitLabels(exercise::ITimeExercise& exercise)
{
    exercise.markAsSolutionFirstLabel(MathUtils::randomValue(0, 1) == 0);
    // Reads back the mark just set instead of drawing again, so exactly one of the two labels ends
    // up to be found.
    exercise.markAsSolutionSecondLabel(!exercise.isSolutionFirstLabel());
}

// Expects a minute already checked to lie in 0 to 59; with QuarterHours 45 passes and 20 does not
// (20 % 15 is 5).
bool minuteFits(int minute, Restriction restriction)
{
    switch (restriction) {
    case Restriction::FullHours:
        return minute == 0;
    case Restriction::HalfHours:
        return minute == 0 || minute == 30;
    case Restriction::QuarterHours:
        return minute % 15 == 0;
    case Restriction::FiveMinutes:
        return minute % 5 == 0;
    default:
        return true;
    }
}

} // namespace

bool TimeDrillforge::ensureValidConfiguration(Config& config) const
{
    // The cast makes negative schemes large: -1 becomes 4294967295, so with one label it is
    // corrected like 2 or 3, while with two labels it is left alone.
    if (config.showTwoTimeLabels() || static_cast<std::uint32_t>(config.visibilityScheme()) < 2)
        return false;
    config.setVisibilityScheme(Scheme::ReadClock);
    return true;
}

bool TimeDrillforge::validateConfiguration(const Config& config) const
{
    try {
        Config copy(config);
        // A scheme outside the table marks nothing, so no clock can be made of it.
        return !ensureValidConfiguration(copy) && static_cast<std::uint32_t>(copy.visibilityScheme()) <= 3;
    } catch (const std::exception&) {
        return false;
    }
}

bool TimeDrillforge::execute(const std::shared_ptr<IKindExercise>& exercise) const
{
    const auto config = exercise->actualConfig();
    if (!config)
        JXV_THROW(BaseException, "TimeExercise has no configuration");
    ensureValidConfiguration(*config);
    computeValues(*exercise);
    computeVisibility(*exercise);
    // A scheme outside the table marks nothing: a clock with nothing to find is no success.
    return validateVisibility(*exercise);
}

void TimeDrillforge::computeValues(IKindExercise& exercise) const
{
    const Config& config = configOf(exercise);
    int hour = 0;
    // Night hours come up with 1/5 * 1/7 = 1/35 each, day hours with 4/5 * 1/17 = 4/85 each. A
    // night draw of 0 is 23, and 1 to 6 become 0 to 5.
    if (MathUtils::randomValue(1, 5) == 1) {
        const int night = MathUtils::randomValue(0, 6);
        hour = night == 0 ? 23 : night - 1;
    } else {
        hour = MathUtils::randomValue(6, 22);
    }
    int minute = 0;
    switch (config.timeValueRestrictions()) {
    case Restriction::AnyMinute:
        minute = MathUtils::randomValue(0, 59);
        break;
    case Restriction::HalfHours:
        minute = MathUtils::randomValue(0, 1) == 0 ? 30 : 0;
        break;
    case Restriction::QuarterHours:
        minute = MathUtils::randomValue(0, 3) * 15;
        break;
    case Restriction::FiveMinutes:
        minute = MathUtils::randomValue(0, 11) * 5;
        break;
    // FullHours has no case of its own: it lands here like a number outside the table and keeps
    // minute 0.
    default:
        break;
    }
    exercise.setTime({hour, minute});
}

void TimeDrillforge::computeVisibility(IKindExercise& exercise) const
{
    const Config& config = configOf(exercise);
    switch (config.visibilityScheme()) {
    case Scheme::DrawHands:
        exercise.markAsSolutionWatchHands(true);
        if (config.showTwoTimeLabels())
            splitLabels(exercise);
        else
            exercise.markAsSolutionTime(false);
        break;
    case Scheme::ReadClock:
        exercise.markAsSolutionWatchHands(false);
        exercise.markAsSolutionFirstLabel(true);
        exercise.markAsSolutionSecondLabel(true);
        break;
    case Scheme::DrawHandsFromLabels:
        exercise.markAsSolutionWatchHands(true);
        exercise.markAsSolutionFirstLabel(false);
        exercise.markAsSolutionSecondLabel(false);
        break;
    case Scheme::CompleteOtherLabel:
        exercise.markAsSolutionWatchHands(false);
        splitLabels(exercise);
        break;
    // Leaves the marks as they are; on fresh cells, which are given, validateVisibility then fails
    // and execute returns false.
    default:
        break;
    }
}

bool TimeDrillforge::validateValues(const IKindExercise& exercise) const
{
    const Config& config = configOf(exercise);
    // A clock read from a document may hold another number of cells.
    if (exercise.getElementCount() != exercise::TimeExercise::kCellCount)
        return false;
    const exercise::TimeValue time = exercise.time();
    if (time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59)
        return false;
    // The labels are read from their stored cells, not recomputed from the time: at 15:00 the
    // first label is cell 4, and a 13 there is refused.
    const int firstHour = exercise.firstTimeLabel().hour;
    if (firstHour < 1 || firstHour > 12)
        return false;
    const int secondHour = exercise.secondTimeLabel().hour;
    if (secondHour != 0 && (secondHour < 13 || secondHour > 23))
        return false;
    if (!config.showTwoTimeLabels() && static_cast<std::uint32_t>(config.visibilityScheme()) > 1)
        return false;
    return minuteFits(time.minute, config.timeValueRestrictions());
}

bool TimeDrillforge::validateVisibility(const IKindExercise& exercise) const
{
    const bool hands = exercise.isSolutionWatchHands();
    const bool first = exercise.isSolutionFirstLabel();
    const bool second = exercise.isSolutionSecondLabel();
    return !(hands && first && second) && (hands || first || second);
}

std::shared_ptr<TimeDrillforge::IKindExercise> TimeDrillforge::generateAdjustedExercise(const Config& config,
                                                                                      const IKindExercise& exercise) const
{
    try {
        const Config& old = configOf(exercise);
        const std::shared_ptr<Config> copy = cloneConfig(config);
        ensureValidConfiguration(*copy);
        // A scheme outside the table marks nothing: the old marks would stand for it.
        if (!validateConfiguration(*copy))
            return nullptr;
        const bool sameMarks =
            copy->showTwoTimeLabels() == old.showTwoTimeLabels() && copy->visibilityScheme() == old.visibilityScheme();
        const bool sameMinutes = copy->timeValueRestrictions() == old.timeValueRestrictions();
        if (!sameMarks && !sameMinutes)
            return generate(*copy);
        // The clone takes the change, so the exercise passed in stays as it was; its configuration
        // must be replaced before the steps below read it.
        std::shared_ptr<IKindExercise> clone = exercise.clone();
        // Even when nothing else changed, the teacher's new variant count is kept.
        *clone->actualConfig() = *copy;
        // setTime leaves marks on their cells, but a new hour can swap which pair is the first
        // label. With CompleteOtherLabel and cells 2 and 3 marked, going from 15:00 to 9:00 turns
        // the part to find from the second label into the first; still exactly one is missing.
        if (!sameMinutes)
            computeValues(*clone);
        else if (!sameMarks)
            computeVisibility(*clone);
        if (!validateVisibility(*clone))
            return nullptr;
        return clone;
    } catch (const std::exception& e) {
        JXV_WARN(std::string("A clock time could not be adjusted: ") + e.what());
        return nullptr;
    }
}

} // namespace JXV::generator

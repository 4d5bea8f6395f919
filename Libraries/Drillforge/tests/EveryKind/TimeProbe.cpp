#include "KindProbe.h"

#include <Drillforge/Time/TimeDrillforge.h>
#include <Drillforge/Time/TimeExercise.h>

#include <cmath>

namespace JXV::generator::test::everykind {

using exercise::ITimeExercise;
using exercise::TimeExerciseConfig;

namespace {

TimeExerciseConfig drawClock(std::mt19937& settings)
{
    TimeExerciseConfig config;
    config.setShowTwoTimeLabels(settings() % 2 == 0);
    // -1 and 4 lie outside the schemes, 5 outside the restrictions.
    config.setVisibilityScheme(static_cast<TimeExerciseConfig::VisibilityScheme>(drawBetween(settings, -1, 4)));
    config.setTimeValueRestrictions(static_cast<TimeExerciseConfig::TimeValueRestriction>(drawBetween(settings, 0, 5)));
    return config;
}

void changeClock(TimeExerciseConfig& config, std::mt19937& settings)
{
    switch (settings() % 3) {
    case 0:
        config.setShowTwoTimeLabels(!config.showTwoTimeLabels());
        break;
    case 1:
        config.setVisibilityScheme(static_cast<TimeExerciseConfig::VisibilityScheme>(drawBetween(settings, 0, 3)));
        break;
    default:
        config.setTimeValueRestrictions(static_cast<TimeExerciseConfig::TimeValueRestriction>(drawBetween(settings, 0, 4)));
        break;
    }
}

bool sameFace(int hourA, int minuteA, int hourB, int minuteB)
{
    return (hourA % 12 + 12) % 12 == (hourB % 12 + 12) % 12 && minuteA == minuteB;
}

// Hands and labels show one face: the labels are its two readings, each on its own half of the
// day, so any given part fixes the others. Something must be given, and the given parts must agree.
std::string clockAmbiguity(const ITimeExercise& clock)
{
    const exercise::TimeValue time = clock.time();
    const exercise::TimeValue first = clock.firstTimeLabel();
    const exercise::TimeValue second = clock.secondTimeLabel();
    if (clock.isSolutionWatchHands() && clock.isSolutionFirstLabel() && clock.isSolutionSecondLabel())
        return "no part of the clock is given";
    if (!sameFace(first.hour, first.minute, time.hour, time.minute) ||
        !sameFace(second.hour, second.minute, time.hour, time.minute))
        return "the labels read another face";
    const float hour = exercise::TimeExercise::hourHandAngleOf(time);
    const float minute = exercise::TimeExercise::minuteHandAngleOf(time);
    if (std::fabs(clock.hourHandAngle() - hour) > 0.01f || std::fabs(clock.minuteHandAngle() - minute) > 0.01f)
        return "the hands show another time";
    return "";
}

} // namespace

KindProbe timeProbe()
{
    return kindProbe<TimeExerciseConfig, ITimeExercise>("Time", [](drillforge::DrillforgeManager& manager) {
        auto rules = plainRules<TimeDrillforge, TimeExerciseConfig>(manager);
        rules.draw = drawClock;
        rules.change = changeClock;
        // With one label a two-label scheme is read as reading the clock before anything is drawn,
        // as its check says; that correction refuses nothing.
        rules.accepts = acceptsOnceCorrected<TimeDrillforge, TimeExerciseConfig>(manager);
        rules.ambiguity = clockAmbiguity;
        rules.fillsWhatItAccepts = true;
        return rules;
    });
}

} // namespace JXV::generator::test::everykind

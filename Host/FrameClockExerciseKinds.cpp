/*
 * Makes two kinds of the -exercise job, frames of points and clock times, and the text drawings
 * that go with them. Both kinds take their build and validation from plainExerciseKind and then
 * get a figure function. Each figure casts the exercise to the interface it needs and falls back
 * to exerciseText when the cast fails. What the pupil has to find is drawn as "?", so the figure
 * does not give the answer away.
 */
#include <Host/FrameClockExerciseKinds.h>

#include <Drillforge/TenTwentyFrame/TenTwentyFrameDrillforge.h>
#include <Drillforge/Time/TimeDrillforge.h>

#include <cstdio>
#include <string>

namespace JXV::Host {

namespace {

using namespace exercise;
using DataStructures::NumberValueVisPair;

// Any visibility other than Always gives "?", not just ResultOnly.
std::string numberText(const NumberValueVisPair& number)
{
    return number.visibility == ItemVisibility::Always ? std::to_string(number.value) : "?";
}

// One point: "?" when its colour is to be found, "." for a blank point, "x" for a shown cross,
// otherwise "o" for the first colour and "*" for any other.
char pointText(const generator::TenTwentyFrameDataStructures::PointData& point, const std::string& firstColour)
{
    // The order of the tests matters: a colour to be found comes first, so such a point shows "?"
    // even when it also has a visible cross.
    if (point.colorVisibility == ItemVisibility::ResultOnly)
        return '?';
    if (point.crossedOut && point.crossVisibility == ItemVisibility::Always)
        return 'x';
    // A cross to be found hides the colour too. A crossed-out point with any other cross
    // visibility falls through and is drawn by its colour.
    if (point.crossedOut && point.crossVisibility == ItemVisibility::ResultOnly)
        return '?';
    if (point.colorName == generator::TenTwentyFrameDataStructures::PointData::kBlankColorName)
        return '.';
    return point.colorName == firstColour ? 'o' : '*';
}

std::string frameFigure(const IExercise& exercise)
{
    const auto* frame = dynamic_cast<const ITenTwentyFrameExercise*>(&exercise);
    if (!frame)
        return exerciseText(exercise);
    const auto task = frame->exerciseResult();
    // The sign is printed on its own, so the operand follows as its absolute value: 8 less 3 with
    // the result to find reads "8 - 3 = ?".
    const char* sign = task.operand.value.sign == OperandSign::Add ? " + " : " - ";
    std::string figure = numberText(task.firstValue) + sign +
                         (task.operand.visibility == ItemVisibility::Always ? std::to_string(task.operand.value.absoluteValue)
                                                                            : std::string("?")) +
                         " = " + numberText(task.result);
    // The last four elements are not points, so a first point is looked up only when there are
    // more than four. Its colour becomes the one drawn as "o".
    const auto* first = frame->getElementCount() > 4 ? frame->pointDataElement(0) : nullptr;
    const std::string firstColour = first ? first->value().colorName : "";
    // Written as i + 4 < count because count - 4 would wrap round for fewer than four elements.
    // With 24 elements i runs from 0 to 19, two rows of ten.
    for (std::size_t i = 0; i + 4 < frame->getElementCount(); ++i) {
        // A new line starts at 0, 10, 20, a wider gap at 5, 15, 25, and a single blank stands
        // before the other points.
        figure += i % 10 == 0 ? "\n" : i % 5 == 0 ? "  " : " ";
        const auto* point = frame->pointDataElement(i);
        figure += point ? pointText(point->value(), firstColour) : '_';
    }
    return figure;
}

std::string timeText(const TimeValue& time)
{
    // Two ints of at most 11 characters, the colon and the end mark fit into 32. Minutes are
    // padded to two digits: 7 and 5 give "7:05".
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", time.hour, time.minute);
    return text;
}

std::string clockFigure(const IExercise& exercise)
{
    const auto* clock = dynamic_cast<const ITimeExercise*>(&exercise);
    if (!clock)
        return exerciseText(exercise);
    char hands[64];
    std::snprintf(hands, sizeof hands, "hour hand %.1f, minute hand %.1f", clock->hourHandAngle(),
                  clock->minuteHandAngle());
    // The angles are formatted above in either case, but printed only when the hands are not the
    // part to find.
    std::string figure = std::string("hands:        ") + (clock->isSolutionWatchHands() ? "?" : hands);
    figure += std::string("\nfirst label:  ") + (clock->isSolutionFirstLabel() ? "?" : timeText(clock->firstTimeLabel()));
    // The configuration may be null; then, as with a single label, the second line is left out.
    if (clock->actualConfig() && clock->actualConfig()->showTwoTimeLabels())
        figure += std::string("\nsecond label: ") +
                  (clock->isSolutionSecondLabel() ? "?" : timeText(clock->secondTimeLabel()));
    return figure;
}

} // namespace

ExerciseKind tenTwentyFrameExerciseKind()
{
    ExerciseKind kind = plainExerciseKind<generator::TenTwentyFrameDrillforge, TenTwentyFrameExerciseConfig>(
        "TenTwentyFrame", {{"-points", "numberOfPoints"}, {"-space", "numberSpace"}, {"-scheme", "visibilityScheme"}});
    // plainExerciseKind takes no figure, so it is set afterwards.
    kind.figure = frameFigure;
    return kind;
}

ExerciseKind clockExerciseKind()
{
    ExerciseKind kind = plainExerciseKind<generator::TimeDrillforge, TimeExerciseConfig>(
        "Clock", {{"-scheme", "visibilityScheme"}, {"-labels", "showTwoTimeLabels"}, {"-minutes", "timeValueRestrictions"}});
    kind.figure = clockFigure;
    return kind;
}

} // namespace JXV::Host

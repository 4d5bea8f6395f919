#include "KindProbe.h"

#include <Drillforge/TenTwentyFrame/TenTwentyFrameDrillforge.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace JXV::generator::test::everykind {

using exercise::ArithmeticOperation;
using exercise::ItemVisibility;
using exercise::TenTwentyFrameExerciseConfig;

namespace frameprobe {

using Scheme = TenTwentyFrameExerciseConfig::VisibilityScheme;
using Style = TenTwentyFrameExerciseConfig::PointColorStyle;

// Mostly real colours; now and then white (the colour of an unused point) or text that names none.
std::string drawColour(std::mt19937& settings)
{
    static const char* const colours[] = {"#FF72A0C6", "#FFE43C3C", "#FF010101", "#FFFFFFFF", "red", ""};
    return colours[drawBetween(settings, 0, 9) < 7 ? drawBetween(settings, 0, 2) : drawBetween(settings, 3, 5)];
}

TenTwentyFrameExerciseConfig drawFrame(std::mt19937& settings)
{
    TenTwentyFrameExerciseConfig config;
    const int points = drawBetween(settings, 0, 9);
    config.setNumberOfPoints(points < 7    ? (points % 2 ? 20 : 10)
                             : points == 7 ? drawBetween(settings, -5, 30)
                             : points == 8 ? 1001
                                           : 100);
    const int space = drawBetween(settings, 0, 9);
    config.setNumberSpace(space < 8    ? drawBetween(settings, 3, 20)
                          : space == 8 ? drawBetween(settings, -2, 2)
                                       : drawBetween(settings, 21, 100));
    const int operation = drawBetween(settings, 0, 9);
    config.setArithmeticOperation(operation < 8 ? static_cast<ArithmeticOperation>(operation % 2)
                                                : static_cast<ArithmeticOperation>(drawBetween(settings, 2, 5)));
    config.setDecadidOverrunAllowed(drawBetween(settings, 0, 1) == 1);
    const int scheme = drawBetween(settings, 0, 9);
    config.setVisibilityScheme(static_cast<Scheme>(scheme < 9 ? 1 + scheme / 3 : drawBetween(settings, 0, 1) * 5));
    config.setPointColorStyle(static_cast<Style>(drawBetween(settings, 0, 3)));
    config.setFirstCustomColorName(drawColour(settings));
    config.setSecondCustomColorName(drawColour(settings));
    return config;
}

// A teacher's change: the scheme, the colours, the numbers or the frame.
void changeFrame(TenTwentyFrameExerciseConfig& config, std::mt19937& settings)
{
    switch (drawBetween(settings, 0, 4)) {
    case 0:
        config.setVisibilityScheme(static_cast<Scheme>(drawBetween(settings, 1, 3)));
        break;
    case 1:
        config.setPointColorStyle(static_cast<Style>(drawBetween(settings, 0, 2)));
        config.setSecondCustomColorName(drawColour(settings));
        break;
    case 2:
        config.setNumberSpace(drawBetween(settings, 3, 20));
        break;
    case 3:
        config.setArithmeticOperation(config.arithmeticOperation() == ArithmeticOperation::Addition
                                          ? ArithmeticOperation::Subtraction
                                          : ArithmeticOperation::Addition);
        break;
    default:
        config.setNumberOfPoints(config.numberOfPoints() == 10 ? 20 : 10);
        break;
    }
}

// What a pupil reads off the shown points of scheme 1: the first number in the first colour, the
// points added in a second colour, or the crosses that take points away.
std::string readPoints(const exercise::ITenTwentyFrameExercise& frame, std::int64_t a, std::int64_t b, std::int64_t c,
                       bool add)
{
    // The points from max(a, c) on are not part of the task and not shown.
    const std::size_t used = static_cast<std::size_t>(std::max(a, c));
    std::vector<std::string> colours;
    std::int64_t crossed = 0;
    for (std::size_t i = 0; i < used; ++i) {
        const auto& point = frame.pointDataElement(i)->value();
        if (point.colorVisibility != ItemVisibility::Always || point.crossVisibility != ItemVisibility::Always)
            return "point " + std::to_string(i) + " is not shown";
        if (point.colorName == TenTwentyFrameDataStructures::PointData::kBlankColorName)
            return "a point of the task is white";
        colours.push_back(point.colorName);
        crossed += point.crossedOut;
    }
    if (crossed > 0 || !add) {
        if (!add && static_cast<std::int64_t>(colours.size()) == a && crossed == b && b > 0)
            return "";
        return "the crosses do not show the subtraction";
    }
    const auto firstRun = std::find_if(colours.begin(), colours.end(), [&](const std::string& colour) {
        return colour != colours.front();
    });
    const bool twoRuns = firstRun != colours.end() &&
                         std::all_of(firstRun, colours.end(), [&](const std::string& colour) { return colour == *firstRun; });
    if (!twoRuns)
        return "the first number and the points added cannot be told apart";
    if (firstRun - colours.begin() != a || static_cast<std::int64_t>(colours.size()) != c)
        return "the colours do not show the addition";
    return "";
}

// Each number to find follows from what is shown: the points (scheme 1), the first number and the
// operand (scheme 2), or the first number and the result (scheme 3). A scheme that shows nothing
// leaves the whole task to the pupil, by the teacher's choice.
std::string frameAmbiguity(const exercise::ITenTwentyFrameExercise& frame)
{
    const auto task = frame.exerciseResult();
    const std::int64_t a = task.firstValue.value;
    const std::int64_t b = task.operand.value.absoluteValue;
    const std::int64_t c = task.result.value;
    const bool add = task.operand.value.sign == exercise::OperandSign::Add;
    if (b < 1 || c != (add ? a + b : a - b))
        return "the task does not add up";
    switch (static_cast<int>(frame.actualConfig()->visibilityScheme())) {
    case 1:
        return readPoints(frame, a, b, c, add);
    case 2:
        return "";
    case 3:
        // The operand's sign is hidden with it: the result tells an addition from a subtraction.
        return a != c ? "" : "the result equals the first number";
    default:
        return "";
    }
}

} // namespace frameprobe

KindProbe tenTwentyFrameProbe()
{
    using namespace frameprobe;
    return kindProbe<TenTwentyFrameExerciseConfig, exercise::ITenTwentyFrameExercise>(
        "TenTwentyFrame", [](drillforge::DrillforgeManager& manager) {
            auto rules = plainRules<TenTwentyFrameDrillforge, TenTwentyFrameExerciseConfig>(manager);
            rules.draw = drawFrame;
            rules.change = changeFrame;
            rules.ambiguity = frameAmbiguity;
            rules.fillsWhatItAccepts = true;
            // validateConfiguration asks whether the operation needs the repair that generation makes
            // (an unsupported operation becomes Addition): a configuration is refused when its
            // repaired form still is.
            const auto generator = manager.generator<TenTwentyFrameDrillforge>();
            rules.accepts = [generator](const TenTwentyFrameExerciseConfig& config) {
                TenTwentyFrameExerciseConfig repaired(config);
                generator->ensureValidArithmeticOperation(repaired);
                return generator->validateConfiguration(repaired);
            };
            return rules;
        });
}

} // namespace JXV::generator::test::everykind

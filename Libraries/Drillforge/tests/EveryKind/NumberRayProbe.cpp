#include "KindProbe.h"

#include <Drillforge/NumberRay/NumberRayDrillforge.h>
#include <Drillforge/NumberRay/NumberRayExercise.h>

namespace JXV::generator::test::everykind {

using exercise::INumberRayExercise;
using exercise::NumberRayExerciseConfig;

namespace {

// The four steps, and numbers no band takes.
constexpr int kRaySteps[] = {1, 1, 10, 10, 100, 1000, 0, -10, 5, 2000};

NumberRayExerciseConfig drawRay(std::mt19937& settings)
{
    NumberRayExerciseConfig config;
    const unsigned band = settings() % 10;
    config.setNumberSpace(band == 0 ? drawBetween(settings, -5, 5)
                          : band < 4 ? drawBetween(settings, 6, 99)
                          : band < 7 ? drawBetween(settings, 100, 999)
                          : band < 9 ? drawBetween(settings, 1000, 9999)
                                     : drawBetween(settings, 10000, 2000000));
    config.setStepSize(static_cast<NumberRayExerciseConfig::StepSize>(kRaySteps[settings() % std::size(kRaySteps)]));
    // What the generator writes back, as a stored ray brings it.
    config.setNumSteps(drawBetween(settings, -1, 120));
    config.setStartValue(drawBetween(settings, -10, 500));
    config.setEndValue(drawBetween(settings, -10, 500));
    config.setNumberOfBoxes(drawBetween(settings, -1, 12));
    return config;
}

void changeRay(NumberRayExerciseConfig& config, std::mt19937& settings)
{
    if (settings() % 2 == 0)
        config.setNumberSpace(drawBetween(settings, 10, 20000));
    else
        config.setStepSize(static_cast<NumberRayExerciseConfig::StepSize>(kRaySteps[settings() % 6]));
}

// The boxes point at marks start, start + step, ...; two given numbers at two marks fix the
// distance between marks, so each other box has one number.
std::string rayAmbiguity(const INumberRayExercise& ray)
{
    const NumberRayExerciseConfig& config = *ray.actualConfig();
    const std::int64_t step = static_cast<std::int64_t>(config.stepSize());
    std::vector<int> given;
    for (std::size_t box = 0; box < ray.getElementCount(); ++box) {
        const std::int64_t offset = std::int64_t{ray.numberValue(box)} - config.startValue();
        if (step <= 0 || offset < 0 || offset % step != 0 || offset / step >= config.numSteps())
            return "box " + std::to_string(box) + " points at no mark";
        if (!ray.isNumberSolution(box))
            given.push_back(ray.numberValue(box));
    }
    if (given.size() != 2 || given[0] == given[1])
        return "the given boxes do not fix the distance between marks";
    return "";
}

} // namespace

KindProbe numberRayProbe()
{
    return kindProbe<NumberRayExerciseConfig, INumberRayExercise>(
        "NumberRay", [](drillforge::DrillforgeManager& manager) {
            auto rules = plainRules<NumberRayDrillforge, NumberRayExerciseConfig>(manager);
            rules.draw = drawRay;
            rules.change = changeRay;
            // Generation first sets the step of the number space's band, as its checks say; what
            // that leaves refused must make no ray.
            rules.accepts = acceptsOnceCorrected<NumberRayDrillforge, NumberRayExerciseConfig>(manager);
            rules.ambiguity = rayAmbiguity;
            rules.fillsWhatItAccepts = true;
            return rules;
        });
}

} // namespace JXV::generator::test::everykind

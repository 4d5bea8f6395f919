#include "KindProbe.h"

#include <Drillforge/NumberWheel/NumberWheelDrillforge.h>

#include <cstdint>
#include <optional>
#include <string>

namespace JXV::generator::test::everykind {

using exercise::AllowedValueInNumberSpace;
using exercise::ArithmeticOperation;
using exercise::NumberWheelExerciseConfig;

namespace wheelprobe {

using Scheme = NumberWheelExerciseConfig::VisibilityScheme;

int drawSpace(std::mt19937& settings)
{
    switch (drawBetween(settings, 0, 7)) {
    case 0:
        return drawBetween(settings, -3, 19);
    case 1:
        return drawBetween(settings, 100, 999);
    case 2:
        return drawBetween(settings, 1000, 9999);
    case 3:
        return drawBetween(settings, 10000, 100000);
    default:
        return drawBetween(settings, 20, 99);
    }
}

AllowedValueInNumberSpace drawAllowed(std::mt19937& settings)
{
    return static_cast<AllowedValueInNumberSpace>(drawBetween(settings, 0, 1) ? 0 : drawBetween(settings, 1, 5));
}

NumberWheelExerciseConfig drawWheel(std::mt19937& settings)
{
    NumberWheelExerciseConfig config;
    config.setRandomNumSegments(drawBetween(settings, 0, 2) != 0);
    const int rings = drawBetween(settings, 0, 11);
    config.setNumRings(rings < 9 ? 2 + rings / 3 : rings == 9 ? 5 : rings == 10 ? drawBetween(settings, -2, 1) : 9);
    const int segments = drawBetween(settings, 0, 9);
    config.setNumSegments(segments < 8 ? drawBetween(settings, 1, 15) : segments == 8 ? drawBetween(settings, -1, 0) : 65);
    const int operation = drawBetween(settings, 0, 5);
    config.setArithmeticOperation(operation < 3 ? ArithmeticOperation::Addition
                                                : static_cast<ArithmeticOperation>(drawBetween(settings, 1, 4)));
    config.setNumberSpace(drawSpace(settings));
    const int scheme = drawBetween(settings, 0, 9);
    config.setVisibilityScheme(static_cast<Scheme>(scheme < 9 ? 1 + scheme / 3 : drawBetween(settings, 0, 1) * 4));
    config.setAllowedValuesInNS100(drawAllowed(settings));
    config.setAllowedValuesInNS1000(drawAllowed(settings));
    config.setAllowedValuesInNS10000(drawAllowed(settings));
    return config;
}

// A teacher's change: the scheme, the number space, the operation or the shape.
void changeWheel(NumberWheelExerciseConfig& config, std::mt19937& settings)
{
    switch (drawBetween(settings, 0, 4)) {
    case 0:
        config.setVisibilityScheme(static_cast<Scheme>(drawBetween(settings, 1, 3)));
        break;
    case 1:
        config.setNumberSpace(drawSpace(settings));
        break;
    case 2:
        config.setArithmeticOperation(config.arithmeticOperation() == ArithmeticOperation::Addition
                                          ? ArithmeticOperation::Subtraction
                                          : ArithmeticOperation::Addition);
        break;
    case 3:
        config.setNumRings(drawBetween(settings, 1, 4));
        break;
    default:
        config.setRandomNumSegments(false);
        config.setNumSegments(drawBetween(settings, 1, 8));
        break;
    }
}

// A pupil finds the centre in a complete segment, then each hidden number from the rest of its
// segment: one answer each when no segment hides more than one number.
std::string wheelAmbiguity(const exercise::INumberWheelExercise& wheel)
{
    const auto config = wheel.actualConfig();
    const int rings = config->numRings();
    const bool addition = config->arithmeticOperation() == ArithmeticOperation::Addition;
    const auto at = [rings](int segment, int ring) { return static_cast<std::size_t>(segment * rings + ring + 1); };
    // The centre from segment: the sum of the rings, or the last ring less the others.
    const auto centreOf = [&](int segment) {
        std::int64_t others = 0;
        for (int ring = 0; ring + 1 < rings; ++ring)
            others += wheel.numberValue(at(segment, ring));
        const std::int64_t last = wheel.numberValue(at(segment, rings - 1));
        return addition ? others + last : last - others;
    };
    std::optional<std::int64_t> centre;
    if (!wheel.isNumberSolution(0))
        centre = wheel.numberValue(0);
    for (int segment = 0; segment < config->numSegments() && !centre; ++segment) {
        bool complete = true;
        for (int ring = 0; ring < rings; ++ring)
            complete = complete && !wheel.isNumberSolution(at(segment, ring));
        if (complete)
            centre = centreOf(segment);
    }
    if (!centre)
        return "the centre cannot be found";
    // A wheel of one segment hides nothing (its kind allows that); more segments hide a number.
    if (config->numSegments() > 1 && cellsToFind(wheel) == 0)
        return "nothing to find in " + std::to_string(config->numSegments()) + " segments";
    for (int segment = 0; segment < config->numSegments(); ++segment) {
        int hidden = 0;
        for (int ring = 0; ring < rings; ++ring)
            hidden += wheel.isNumberSolution(at(segment, ring));
        if (hidden > 1)
            return "segment " + std::to_string(segment) + " hides " + std::to_string(hidden) + " numbers";
        // The hidden number is the one its segment needs: the segment's sum meets the centre.
        if (centreOf(segment) != *centre)
            return "segment " + std::to_string(segment) + " does not meet the centre";
    }
    return "";
}

} // namespace wheelprobe

KindProbe numberWheelProbe()
{
    using namespace wheelprobe;
    return kindProbe<NumberWheelExerciseConfig, exercise::INumberWheelExercise>(
        "NumberWheel",
        [](drillforge::DrillforgeManager& manager) {
            auto rules = plainRules<NumberWheelDrillforge, NumberWheelExerciseConfig>(manager);
            rules.draw = drawWheel;
            rules.change = changeWheel;
            rules.ambiguity = wheelAmbiguity;
            rules.fillsWhatItAccepts = true;
            rules.mayShowNoCellToFind = true;
            rules.readStored =
                readStoredExercise<exercise::NumberWheelExercise, exercise::INumberWheelExercise, NumberWheelExerciseConfig>;
            return rules;
        },
        {
            // Stored wheels whose cells hold no number, adjusted to a new number space or scheme.
            {1011, "", "NumberWheel/tests/data/wheel-change-number-space.json",
             "NumberWheel/tests/data/wheel-bad-all-cells-empty.json"},
            {1012, "", "NumberWheel/tests/data/wheel-change-scheme.json",
             "NumberWheel/tests/data/wheel-bad-cell-without-value.json"},
            // A ring count the kind refuses, which the ring repair would lower.
            {1013, "NumberWheel/tests/data/wheel-config-negative-rings.json", ""},
        });
}

} // namespace JXV::generator::test::everykind

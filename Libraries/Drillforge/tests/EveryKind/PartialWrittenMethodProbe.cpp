/*
 * Draws and changes settings for exercises whose two terms are worked out in partial steps, and
 * hands them to the kind probe. Most settings sit in a nested configuration for the terms, which
 * carries an operation of its own beside the outer one. The probe wraps the make rule so that an
 * exception counts as a refusal only where the accepts rule refuses the settings as well.
 */
#include "KindProbe.h"

#include <Drillforge/PartialWrittenMethod/PartialWrittenMethodDrillforge.h>

#include <Core/BaseException.h>

#include <array>

namespace JXV::generator::test::everykind {

using exercise::PartialWrittenMethodExerciseConfig;

namespace partialwritten {

using Config = PartialWrittenMethodExerciseConfig;

int drawNumberSpace(std::mt19937& settings)
{
    // 100 is listed twice, which doubles its share of the draws.
    static constexpr std::array<int, 8> kSpaces = {-1, 10, 20, 50, 100, 100, 200, 1000};
    return drawOneOf(settings, kSpaces);
}

// A second term's formula: none mostly, some with too few digits other than 0.
std::string drawFormula(std::mt19937& settings)
{
    static constexpr std::array<const char*, 7> kFormulas = {"xx", "1x", "x1", "10", "x0", "xxx", "2"};
    return drawChance(settings, 75) ? "" : drawOneOf(settings, kFormulas);
}

Config drawConfig(std::mt19937& settings)
{
    Config config;
    // A count of 1001 can end in the exception that the make rule below catches.
    config.setExerciseCount(static_cast<std::uint64_t>(drawChance(settings, 3) ? 1001 : drawBetween(settings, 0, 5)));
    const auto operation = static_cast<exercise::ArithmeticOperation>(drawChance(settings, 5) ? 3 : drawBetween(settings, 0, 1));
    config.setArithmeticOperation(operation);
    // A reference into the nested configuration, so the setters below write to config itself.
    auto& terms = *config.graphBasedExerciseConfig();
    // One time in ten the terms get addition whatever the outer operation is, so the two can
    // disagree.
    terms.setArithmeticOperation(drawChance(settings, 90) ? operation : exercise::ArithmeticOperation::Addition);
    terms.setNumberSpace(drawNumberSpace(settings));
    terms.setZeroValuesAllowed(drawChance(settings, 10));
    // Node 1 is the second term, the same index the formula below uses.
    if (drawChance(settings, 15))
        terms.setMinimumValueOfNode(1, drawBetween(settings, 0, 20));
    terms.setLimitingFormula(1, drawFormula(settings));
    if (drawChance(settings, 20))
        terms.setOverrunState(exercise::DecadicOverrunLevel::Ten,
                              static_cast<exercise::DecadicOverrunStatus>(drawBetween(settings, 0, 2)));
    return config;
}

void changeConfig(Config& config, std::mt19937& settings)
{
    // No case touches the operation, so the outer one and that of the terms keep the relation they
    // were drawn with.
    switch (drawBetween(settings, 0, 2)) {
    case 0:
        config.setExerciseCount(static_cast<std::uint64_t>(drawBetween(settings, 1, 5)));
        break;
    case 1:
        config.graphBasedExerciseConfig()->setNumberSpace(drawNumberSpace(settings));
        break;
    // Mostly clears the formula, since drawFormula returns an empty one three times in four.
    default:
        config.graphBasedExerciseConfig()->setLimitingFormula(1, drawFormula(settings));
        break;
    }
}

} // namespace partialwritten

KindProbe partialWrittenMethodProbe()
{
    return kindProbe<PartialWrittenMethodExerciseConfig, exercise::IPartialWrittenMethodExercise>(
        "PartialWrittenMethod", [](drillforge::DrillforgeManager& manager) {
            auto rules = plainRules<PartialWrittenMethodDrillforge, PartialWrittenMethodExerciseConfig>(manager);
            rules.draw = partialwritten::drawConfig;
            rules.change = partialwritten::changeConfig;
            rules.fillsWhatItAccepts = true;
            // A count beyond the exercise's limit throws as the configuration is copied: refused
            // settings, and no exercise.
            const auto generate = rules.make;
            // Both rules are copied before make is replaced. A wrapper that called rules.make
            // itself would call itself without end.
            const auto accepts = rules.accepts;
            rules.make = [generate, accepts](const PartialWrittenMethodExerciseConfig& config) {
                try {
                    return generate(config);
                } catch (const BaseException&) {
                    // Settings that accepts takes must not throw, so the exception goes on to the
                    // caller unchanged.
                    if (accepts(config))
                        throw;
                    // An empty pointer stands for no exercise. Its type is spelled out because
                    // both returns of the lambda must deduce the same one.
                    return std::shared_ptr<exercise::IPartialWrittenMethodExercise>();
                }
            };
            // Both terms are shown; the pupil works out the partial steps, which no cell holds.
            rules.mayShowNoCellToFind = true;
            return rules;
        },
        {
            // A ten borrow in 20: 20 - 1x borrows nothing (a minuend digit of 0), so no task fits;
            // in 21 some do (21 - 12).
            {204, "PartialWrittenMethod/tests/data/subtraction-ten-borrow-in-20.json", ""},
            {205, "PartialWrittenMethod/tests/data/subtraction-ten-borrow-in-21.json", "", "", true},
        });
}

} // namespace JXV::generator::test::everykind

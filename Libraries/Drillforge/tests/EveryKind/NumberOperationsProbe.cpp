/*
 * Feeds random and slightly altered settings to the shared probe for arithmetic tasks. A
 * configuration is drawn from scratch through the setters, a second function alters one setting of
 * an existing one, and the probe at the end puts both into a rule set together with a check that
 * looks for tasks without a single answer. Two stored documents join the random draws as fixed
 * cases.
 */
#include "KindProbe.h"

#include "../../NumberOperations/tests/NumberOperationsAnswerTestSupport.h"

#include <Drillforge/NumberOperations/NumberOperationsDrillforge.h>
#include <Drillforge/NumberOperations/NumberOperationsExercise.h>

#include <array>

namespace JXV::generator::test::everykind {

using exercise::NumberOperationsExerciseConfig;

namespace numberoperations {

using Config = NumberOperationsExerciseConfig;

int drawNumberSpace(std::mt19937& settings)
{
    // The list holds -5 and 0 beside the positive spaces, so a configuration may also ask for a
    // range with nothing to count in.
    static constexpr std::array<int, 12> kSpaces = {-5, 0, 5, 10, 20, 50, 100, 110, 111, 500, 1000, 10000};
    return drawOneOf(settings, kSpaces);
}

exercise::DecadicOverrunStatus drawOverrun(std::mt19937& settings)
{
    // The status with value 0 takes about half the draws, and values 1 and 2 share the rest.
    return static_cast<exercise::DecadicOverrunStatus>(drawChance(settings, 50) ? 0 : drawBetween(settings, 1, 2));
}

void drawFormulas(Config& config, std::mt19937& settings)
{
    static constexpr std::array<const char*, 7> kFormulas = {"", "x", "xx", "1x", "x5", "12", "xxx"};
    const auto formula = [&] { return std::string(drawOneOf(settings, kFormulas)); };
    // C++ leaves the order of evaluating call arguments open. Drawing the first two formulas into
    // locals fixes which draw belongs to which position; the third can stay in the call as the
    // only draw left there.
    const std::string first = formula();
    const std::string operand = formula();
    config.setLimitingFormulasForAll(first, operand, formula());
}

Config drawConfig(std::mt19937& settings)
{
    Config config;
    // The lower bound is itself drawn: in about 3 of 100 cases it is 0, which lets an empty set of
    // operations through, otherwise it is 1. The upper bound 15 sets all four low bits.
    config.setArithmeticOperations(static_cast<Config::ArithmeticOperationFlags>(drawBetween(settings, drawChance(settings, 3) ? 0 : 1, 15)));
    config.setComputationalAdvantage(static_cast<Config::ComputationalAdvantage>(drawBetween(settings, 0, 4)));
    config.setDivWithRemainder(drawChance(settings, 50));
    config.setVisibilityScheme(static_cast<Config::VisibilityScheme>(drawBetween(settings, 1, 5)));
    config.setAvoidRemainderZero(drawChance(settings, 30));
    config.setRemainderAlwaysVisible(drawChance(settings, 30));
    config.setShowCompleteExercise(drawChance(settings, 40));
    // All three ranges start at 0, so layouts with a zero in them are drawn too.
    config.setLayoutConfiguration(static_cast<std::uint64_t>(drawBetween(settings, 0, 3)),
                                  static_cast<std::uint64_t>(drawBetween(settings, 0, 5)),
                                  static_cast<std::uint64_t>(drawBetween(settings, 0, 3)));
    if (drawChance(settings, 40))
        config.setMulDivNumberSpaceType(exercise::MulDivNumberSpaceType::TimesTable);
    config.setNumberSpace(drawNumberSpace(settings));
    // Each level gets its own chance, so a configuration may carry rules for none, some or all
    // three; a level passed over keeps what the configuration already holds.
    for (const auto level : {exercise::DecadicOverrunLevel::Ten, exercise::DecadicOverrunLevel::Hundred,
                             exercise::DecadicOverrunLevel::Thousand})
        if (drawChance(settings, 30))
            config.setOverrunStatus(level, drawOverrun(settings));
    config.setZeroValuesAllowed(drawChance(settings, 20));
    if (drawChance(settings, 15))
        drawFormulas(config, settings);
    return config;
}

void changeConfig(Config& config, std::mt19937& settings)
{
    // The toggles change their setting each time, while a redrawn scheme, space or operation set
    // can land on the old value. The operations start at 1 here, so a change does not empty the
    // set.
    switch (drawBetween(settings, 0, 5)) {
    case 0:
        config.setVisibilityScheme(static_cast<Config::VisibilityScheme>(drawBetween(settings, 1, 5)));
        break;
    case 1:
        config.setShowCompleteExercise(!config.showCompleteExercise());
        break;
    case 2:
        config.setRemainderAlwaysVisible(!config.remainderAlwaysVisible());
        break;
    case 3:
        config.setNumberSpace(drawNumberSpace(settings));
        break;
    case 4:
        config.setArithmeticOperations(static_cast<Config::ArithmeticOperationFlags>(drawBetween(settings, 1, 15)));
        break;
    default:
        config.setDivWithRemainder(!config.divWithRemainder());
        break;
    }
}

} // namespace numberoperations

KindProbe numberOperationsProbe()
{
    const std::string data = "NumberOperations/tests/data/";
    return kindProbe<NumberOperationsExerciseConfig, exercise::INumberOperationsExercise>(
        "NumberOperations",
        [](drillforge::DrillforgeManager& manager) {
            // What is not assigned below stays as plainRules filled it.
            auto rules = plainRules<NumberOperationsDrillforge, NumberOperationsExerciseConfig>(manager);
            rules.draw = numberoperations::drawConfig;
            rules.change = numberoperations::changeConfig;
            rules.fillsWhatItAccepts = true;
            rules.ambiguity = [](const exercise::INumberOperationsExercise& exercise) {
                return exercise::test::taskWithoutOneAnswer(exercise);
            };
            return rules;
        },
        {
            // A hundreds carry rule in a number space of 10, which generation does not reach.
            {22, data + "number-operations-level-100.json", "", "", true},
            // Divisions whose dividend is to find, then the remainder always shown.
            {2911, data + "number-operations-hidden-remainder-before.json",
             data + "number-operations-hidden-remainder-after.json", "", true},
        });
}

} // namespace JXV::generator::test::everykind

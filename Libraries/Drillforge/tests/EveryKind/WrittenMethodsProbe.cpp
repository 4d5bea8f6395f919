/*
 * Draws settings for written arithmetic tasks, changes one of them at a time, and checks that the
 * finished tasks keep the digit formulas asked for. The two formulas, for the first value and for
 * the following ones, are drawn independently, so either may be empty while the other is set. The
 * function at the end hands these pieces to the shared probe as rules, together with one pinned
 * case loaded from a data file.
 */
#include "KindProbe.h"

#include "../../WrittenMethods/tests/WrittenFormulaTestSupport.h"

#include <Drillforge/WrittenMethods/WrittenMethodsDrillforge.h>

#include <array>

namespace JXV::generator::test::everykind {

using exercise::WrittenMethodsExerciseConfig;

namespace writtenmethods {

using Config = WrittenMethodsExerciseConfig;

// 100 is listed twice and so comes up twice as often as any other bound.
int drawMaxValue(std::mt19937& settings)
{
    static constexpr std::array<int, 14> kBounds = {-3, 1, 2, 10, 20, 50, 100, 100, 500, 1000, 1001, 5000, 10000, 100000};
    return drawOneOf(settings, kBounds);
}

// Mostly none; digits, wildcards of both cases, leading zeros, a stray letter and one too long.
std::string drawFormula(std::mt19937& settings)
{
    static constexpr std::array<const char*, 16> kFormulas = {
        "x", "xx", "xxx", "x5", "5", "1x", "X0", "9", "12", "x0x", "0", "05", "3xx", "xxxx", "1a", "xxxxxxxxxx"};
    // Both formulas of a configuration are therefore empty in about three draws of ten (0.55 times
    // 0.55).
    if (drawChance(settings, 55))
        return "";
    return drawOneOf(settings, kFormulas);
}

// The operation comes from 0 to 4, but in about one draw of 20 the range reaches up to 6.
Config drawConfig(std::mt19937& settings)
{
    Config config;
    // The setters narrow the count of values to the operation's, so the count goes last.
    config.setArithmeticOperation(static_cast<exercise::ArithmeticOperation>(drawBetween(settings, 0, drawChance(settings, 5) ? 6 : 4)));
    config.setMaxValue(drawMaxValue(settings));
    // About three draws in a hundred ask for 1001 tasks; the rest ask for 0 to 10, so an empty
    // exercise is drawn too.
    config.setNumExercises(static_cast<std::size_t>(drawChance(settings, 3) ? 1001 : drawBetween(settings, 0, 10)));
    config.setNumInputValues(static_cast<std::size_t>(drawBetween(settings, 0, 7)));
    config.setDivisionWithRemainder(drawChance(settings, 50));
    config.setAllowOverruns(drawChance(settings, 50));
    config.setFirstValueFormula(drawFormula(settings));
    config.setFollowingValuesFormula(drawFormula(settings));
    return config;
}

// Changes one setting, each of the five with the same chance. The overrun switch always ends up
// different, while a redrawn bound, formula or count may repeat the old value.
void changeConfig(Config& config, std::mt19937& settings)
{
    switch (drawBetween(settings, 0, 4)) {
    case 0:
        config.setMaxValue(drawMaxValue(settings));
        break;
    case 1:
        config.setFirstValueFormula(drawFormula(settings));
        break;
    case 2:
        config.setFollowingValuesFormula(drawFormula(settings));
        break;
    case 3:
        config.setAllowOverruns(!config.allowOverruns());
        break;
    default:
        config.setNumExercises(static_cast<std::size_t>(drawBetween(settings, 1, 10)));
        break;
    }
}

// Without a warning every value keeps its formula.
std::string missedFormula(const exercise::IWrittenMethodsExercise& exercise)
{
    // A warning for either formula ends the check for both, so the tasks are compared only when
    // neither was given up.
    if (exercise.formulaNotPossibleFirstValue() || exercise.formulaNotPossibleFollowingValues())
        return "";
    const auto config = exercise.actualConfig();
    if (!config)
        return "no configuration";
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i) {
        const auto task = exercise.getSingleExerciseElement(i);
        // A task that is absent counts as one without values, and taskKeepsFormulas decides
        // whether that passes.
        const std::vector<int> values = task ? task->inputValues() : std::vector<int>();
        if (!exercise::test::taskKeepsFormulas(values, *config))
            return "task " + std::to_string(i) + " misses a formula without a warning";
    }
    return "";
}

} // namespace writtenmethods

KindProbe writtenMethodsProbe()
{
    return kindProbe<WrittenMethodsExerciseConfig, exercise::IWrittenMethodsExercise>(
        "WrittenMethods",
        [](drillforge::DrillforgeManager& manager) {
            // The fields set below replace what plainRules put there; those not named keep its
            // values.
            auto rules = plainRules<WrittenMethodsDrillforge, WrittenMethodsExerciseConfig>(manager);
            rules.draw = writtenmethods::drawConfig;
            rules.change = writtenmethods::changeConfig;
            rules.brokenRule = writtenmethods::missedFormula;
            // The pupil computes the result, which no cell holds.
            rules.mayShowNoCellToFind = true;
            rules.fillsWhatItAccepts = true;
            return rules;
        },
        {
            // Subtrahends of "xxx" under a minuend of 1001 without borrows.
            {736, "WrittenMethods/tests/data/subtrahends-three-digits.json", "", "", true},
        });
}

} // namespace JXV::generator::test::everykind

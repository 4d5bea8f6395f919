#include "KindProbe.h"

#include <Drillforge/FormulaBasedNumber.h>
#include <Drillforge/NumberComparison/NumberComparisonDrillforge.h>

namespace JXV::generator::test::everykind {

using exercise::INumberComparisonExercise;
using exercise::NumberComparisonExerciseConfig;

namespace {

// Mostly free digits, some fixed ones, and now and then a character no formula knows.
std::string drawFormula(std::mt19937& settings, int numberSpace)
{
    if (settings() % 2 == 0)
        return "";
    const int digits = static_cast<int>(std::to_string(std::max(numberSpace, 1)).size());
    const int length = drawBetween(settings, 1, digits + (settings() % 6 == 0 ? 1 : 0));
    std::string formula;
    for (int i = 0; i < length; ++i) {
        const unsigned kind = settings() % 20;
        formula += kind == 0 ? 'a' : kind < 12 ? 'x' : static_cast<char>('0' + settings() % 10);
    }
    return formula;
}

NumberComparisonExerciseConfig drawComparison(std::mt19937& settings)
{
    NumberComparisonExerciseConfig config;
    config.setExerciseCount(settings() % 20 == 0 ? 1001 : static_cast<std::uint64_t>(drawBetween(settings, 0, 12)));
    const unsigned band = settings() % 10;
    config.setNumberSpace(band == 0 ? drawBetween(settings, -3, 6)
                          : band < 6 ? drawBetween(settings, 5, 100)
                          : band < 9 ? drawBetween(settings, 100, 2000)
                                     : drawBetween(settings, 2000, 100000));
    config.setAllowZero(settings() % 2 == 0);
    config.setAllowEquality(settings() % 2 == 0);
    config.setLimitingFormulaLeft(drawFormula(settings, config.numberSpace()));
    config.setLimitingFormulaRight(drawFormula(settings, config.numberSpace()));
    return config;
}

void changeComparison(NumberComparisonExerciseConfig& config, std::mt19937& settings)
{
    switch (settings() % 4) {
    case 0:
        config.setNumberSpace(drawBetween(settings, 5, 1000));
        break;
    case 1:
        config.setLimitingFormulaLeft(drawFormula(settings, config.numberSpace()));
        break;
    case 2:
        config.setAllowEquality(!config.allowEquality());
        break;
    default:
        config.setExerciseCount(static_cast<std::uint64_t>(drawBetween(settings, 1, 12)));
        break;
    }
}

// Each task shows both numbers, so the sign between them is its one answer; a hidden number beside
// a printed sign would have many. The numbers keep the teacher's formulas.
std::string comparisonAmbiguity(const INumberComparisonExercise& exercise)
{
    const NumberComparisonExerciseConfig& config = *exercise.actualConfig();
    for (const auto& task : exercise.constComparisonElements()) {
        if (!task->isOperatorSolution())
            return "a task hides a number beside a printed sign";
        const int left = task->getLeftValue();
        const int right = task->getRightValue();
        if (left < config.minimumValue() || right < config.minimumValue())
            return "a number below the smallest allowed";
        if (!FormulaBasedNumber::admits(left, config.limitingFormulaLeft()))
            return "the left number " + std::to_string(left) + " misses its formula";
        if (!FormulaBasedNumber::admits(right, config.limitingFormulaRight()))
            return "the right number " + std::to_string(right) + " misses its formula";
    }
    return "";
}

} // namespace

KindProbe numberComparisonProbe()
{
    return kindProbe<NumberComparisonExerciseConfig, INumberComparisonExercise>(
        "NumberComparison",
        [](drillforge::DrillforgeManager& manager) {
            auto rules = plainRules<NumberComparisonDrillforge, NumberComparisonExerciseConfig>(manager);
            rules.draw = drawComparison;
            rules.change = changeComparison;
            rules.ambiguity = comparisonAmbiguity;
            rules.fillsWhatItAccepts = true;
            // A formula no value fits is refused, so an accepted configuration with tasks makes them.
            rules.mustMake = [accepts = rules.accepts](const NumberComparisonExerciseConfig& config) {
                return config.exerciseCount() > 0 && accepts(config);
            };
            // The sign to find is no cell of its own: the tasks' numbers are all shown.
            rules.mayShowNoCellToFind = true;
            return rules;
        },
        {{1, "NumberComparison/tests/data/config-empty-formula.json", ""}});
}

} // namespace JXV::generator::test::everykind

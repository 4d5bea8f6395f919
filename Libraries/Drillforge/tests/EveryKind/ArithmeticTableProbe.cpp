#include "KindProbe.h"

#include <Drillforge/ArithmeticTable/ArithmeticTableDrillforge.h>
#include <Drillforge/ArithmeticTable/ArithmeticTableExercise.h>

namespace JXV::generator::test::everykind {

using exercise::ArithmeticTableExerciseConfig;

namespace {

int pickBetween(std::mt19937& settings, int low, int high)
{
    return low + static_cast<int>(settings() % static_cast<unsigned>(high - low + 1));
}

ArithmeticTableExerciseConfig drawTable(std::mt19937& settings)
{
    ArithmeticTableExerciseConfig config;
    config.setArithmeticOperation(static_cast<exercise::ArithmeticOperation>(pickBetween(settings, 0, 4)));
    config.setNumValuesX(static_cast<std::uint64_t>(pickBetween(settings, 0, 12)));
    config.setNumValuesY(static_cast<std::uint64_t>(pickBetween(settings, 0, 12)));
    config.setNumberSpace(pickBetween(settings, -5, 1200));
    return config;
}

} // namespace

KindProbe arithmeticTableProbe()
{
    return kindProbe<ArithmeticTableExerciseConfig, exercise::IArithmeticTableExercise>(
        "ArithmeticTable", [](drillforge::DrillforgeManager& manager) {
            auto rules = plainRules<ArithmeticTableDrillforge, ArithmeticTableExerciseConfig>(manager);
            rules.draw = drawTable;
            rules.change = [](ArithmeticTableExerciseConfig& config, std::mt19937& settings) {
                config.setNumberSpace(pickBetween(settings, 5, 1000));
            };
            return rules;
        });
}

} // namespace JXV::generator::test::everykind

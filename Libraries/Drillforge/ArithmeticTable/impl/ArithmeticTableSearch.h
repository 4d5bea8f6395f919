#pragma once

// An exact search for an addition or subtraction table that meets every rule of the settings
// without giving one up: for settings whose tables the draws reach too rarely.
//
// A cell's carries or borrows depend on one digit of each header per level, so the rules of all
// pairs split into one rule per level between the X digits and the Y digits there: a box of digits
// each side may use. The sum bound (x + y within the number space) or the order of a subtraction
// (no subtrahend above a minuend) then only asks for the largest or smallest values of each side.
// The search walks every combination of the widest boxes of the levels and counts the values each
// side has in them, digit by digit, without listing them.

#include <Drillforge/ArithmeticTable/ArithmeticTableExerciseConfig.h>
#include <Drillforge/ArithmeticTable/ArithmeticTableGeneratorExerciseComponent.h>
#include <Drillforge/ArithmeticTable/ArithmeticTableResult.h>
#include <Drillforge/DrillforgeExport.h>

#include <cstdint>
#include <optional>

namespace JXV::generator::arithmetictable {

struct TableSearch
{
    enum class Outcome
    {
        Found,
        None,       // every combination was tried
        Unfinished, // the budget ran out first
    };

    // Combinations tried at most (each costs some hundred operations); the settings' rules leave far
    // fewer.
    static constexpr std::uint64_t kBudget = 20000;

    Outcome outcome = Outcome::None;
    // The table found, when asked to build one: every header and cell within the number space,
    // distinct headers wherever there are enough.
    ArithmeticTableValues table;
    std::uint64_t steps = 0;
};

// Whether an addition or subtraction table meets the settings (None for the other operations).
// With build, the table itself, from a random start and random picks of the shared engine so that
// tables vary; without, nothing is drawn.
JXV_DRILLFORGE_EXPORT TableSearch searchTable(const exercise::ArithmeticTableExerciseConfig& config, bool build);

// A times table in related order on fewer distinct rows than the draws take, for rows whose order
// leaves a lone row that would continue, double or halve another run (one row alone always passes):
// up to kTimesTableTries draws for each count of rows from the draws' count down to one, the first
// that the component's check accepts. Empty for other settings or when none passes.
inline constexpr int kTimesTableTries = 8;
JXV_DRILLFORGE_EXPORT std::optional<ArithmeticTableValues> timesTableOnFewerRows(const ArithmeticTableGeneratorExerciseComponent& component,
                                                                                 exercise::IArithmeticTableExercise& exercise);

} // namespace JXV::generator::arithmetictable

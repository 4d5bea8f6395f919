/*
 * Fills arithmetic tables in two stages: values come first, drawn at random or taken from a search
 * when the draws miss, and then the hidden headers and revealing cells are chosen to suit them.
 * Before the caller's exercise is touched, the settings are tried out on throwaway exercises from
 * fixed seeds, and the same seeds serve as the last resort of the real run. The stages work
 * directly on the exercise's own configuration and change it, relaxing unreachable overruns and
 * storing missing results, so a retry has to start from a saved copy. Adjusting an existing table
 * reuses these stages but keeps whatever the changed settings leave valid.
 */
#include <Drillforge/ArithmeticTable/ArithmeticTableDrillforge.h>

#include <Drillforge/ArithmeticTable/impl/ArithmeticTableSearch.h>
#include <Drillforge/ArithmeticTable/impl/ArithmeticTableSupport.h>
#include <Drillforge/FormulaBasedNumber.h>
#include <Drillforge/impl/TrialSeeds.h>

#include <algorithm>
#include <exception>
#include <optional>

namespace JXV::generator {

using namespace arithmetictable;
using exercise::ArithmeticOperation;
using exercise::DecadicOverrunStatus;

namespace {

// Compares the settings that table values depend on. Table sizes and hidden counts are left out
// because generateAdjustedExercise compares them itself, and missing result indices because they
// are produced by the generator. A new setting that influences values must be added here, or
// changing it alone would return the old table with the old setting.
bool valueSettingsDiffer(const ArithmeticTableExerciseConfig& a, const ArithmeticTableExerciseConfig& b)
{
    return a.arithmeticOperation() != b.arithmeticOperation() || a.numberSpace() != b.numberSpace() ||
           a.overrunTen() != b.overrunTen() || a.overrunHundred() != b.overrunHundred() ||
           a.overrunThousand() != b.overrunThousand() || a.limitingFormulaX() != b.limitingFormulaX() ||
           a.limitingFormulaY() != b.limitingFormulaY() || a.timesTableRowFlags() != b.timesTableRowFlags() ||
           a.timesTableRowOrder() != b.timesTableRowOrder() ||
           a.firstMultiplicationFactor() != b.firstMultiplicationFactor();
}

// Carries over the unset state as well: copying the effective count without asking would turn an
// unset count into a set one.
void takeVariantCount(ArithmeticTableExerciseConfig& target, const ArithmeticTableExerciseConfig& source)
{
    if (source.hasVariantCountForZapt())
        target.setVariantCountForZapt(source.effectiveVariantCountForZapt());
    else
        target.resetVariantCountForZapt();
}

trialSeeds::Verdicts<ArithmeticTableExerciseConfig>& verdicts()
{
    // Built on the first call and shared by all instances of the generator, so a verdict does not
    // belong to a single object.
    static trialSeeds::Verdicts<ArithmeticTableExerciseConfig> kept;
    return kept;
}

} // namespace

bool ArithmeticTableDrillforge::isOverrunPossible(const Config& config, int level)
{
    const ArithmeticOperation operation = config.arithmeticOperation();
    if (operation != ArithmeticOperation::Addition && operation != ArithmeticOperation::Subtraction)
        return false;
    const int ns = config.numberSpace();
    const auto largest = [ns](const std::string& formula) {
        return std::int64_t{FormulaBasedNumber(formula, 1, ns).largestAvailableValue()};
    };
    // Without a formula that narrows it, the number space is the reach. For addition both formulas
    // are needed to narrow it, since a free summand can still fill the number space.
    std::int64_t reach = ns;
    if (operation == ArithmeticOperation::Subtraction && !config.limitingFormulaY().empty())
        reach = largest(config.limitingFormulaY());
    // With largest values 40 and 30 the reach is 70, enough for level 10 but not for 100. The
    // 64-bit type keeps the sum of two ints from overflowing.
    if (operation == ArithmeticOperation::Addition && !config.limitingFormulaX().empty() &&
        !config.limitingFormulaY().empty())
        reach = largest(config.limitingFormulaY()) + largest(config.limitingFormulaX());
    // Formulas may add up to more than the table may show: 80 + 70 = 150 in a number space of 100
    // counts as 100, so level 100 stays out of reach.
    reach = std::min<std::int64_t>(reach, ns);
    // A level counts as reachable from one and a half times its size, so a number space of 100
    // allows level 10 but not level 100.
    switch (level) {
    case 10:
        return reach >= 15;
    case 100:
        return reach >= 150;
    case 1000:
        return reach >= 1500;
    default:
        return false;
    }
}

// Changes the configuration in place and touches only OnlyWithOverrun; the other statuses stay. A
// second call finds nothing more to change, so the nested calls in filled and valuesComputed do no
// harm. For multiplication and division no level is reachable, so such a requirement is dropped
// there too.
void ArithmeticTableDrillforge::dropUnreachableOverruns(Config& config) const
{
    constexpr int levels[3] = {10, 100, 1000};
    for (int position = 0; position < 3; ++position)
        if (config.overrunStatusForDigit(position) == DecadicOverrunStatus::OnlyWithOverrun &&
            !isOverrunPossible(config, levels[position]))
            config.setOverrunStatusForDigit(position, DecadicOverrunStatus::Random);
}

bool ArithmeticTableDrillforge::execute(const std::shared_ptr<Exercise>& exercise) const
{
    if (!exercise || !exercise->actualConfig())
        return false;
    Config& config = *exercise->actualConfig();
    if (!validateConfiguration(config))
        return false;
    // Saved before the first run, because filled may relax overruns and store missing result
    // indices in the configuration even when it fails.
    const Config given(config);
    if (filled(*exercise))
        return true;
    // The draws missed: the seeds the check filled from fill again, from the settings as given.
    return trialSeeds::fillsFromATrialSeed([&] {
        // Assigns into the exercise's own configuration object, so a seed does not inherit what
        // the previous run left behind.
        config = given;
        return filled(*exercise);
    });
}

bool ArithmeticTableDrillforge::filled(Exercise& exercise, bool searchWhenDrawsMiss) const
{
    Config& config = configOf(exercise);
    // Must come before the conflict check, which would otherwise judge a requirement that is about
    // to be dropped.
    dropUnreachableOverruns(config);
    // A conflicting configuration gets no table (and no cells sized from it).
    if (m_values.validateConfigurationInternal(config) != Config::None)
        return false;
    // Creates the cells for the configured sizes; the value setters need exactly as many entries
    // as an axis has.
    exercise.initializeZeros();
    if (!valuesComputed(exercise, searchWhenDrawsMiss))
        return false;
    return computeVisibility(exercise);
}

// Creates no cells, so the exercise must already have those of its configured sizes, as a clone
// does.
bool ArithmeticTableDrillforge::computeValues(Exercise& exercise) const
{
    return valuesComputed(exercise, true);
}

bool ArithmeticTableDrillforge::valuesComputed(Exercise& exercise, bool searchWhenDrawsMiss) const
{
    Config& config = configOf(exercise);
    dropUnreachableOverruns(config);
    bool ok = m_values.computeResult(exercise);
    if (!ok && searchWhenDrawsMiss)
        ok = tookSearchedTable(exercise);
    if (ok) {
        // For operations other than division this list is empty, which clears indices left from an
        // earlier division table.
        const std::vector<int> found = m_values.missingResultIndices(exercise);
        const std::vector<std::uint32_t> indices(found.begin(), found.end());
        if (indices != config.missingResultIndices()) {
            config.setMissingResultIndices(indices);
            // The marks were chosen for the old missing results, so they are renewed at once. The
            // outcome is not used here: filled chooses the marks again and
            // generateAdjustedExercise checks them.
            computeVisibility(exercise);
        }
    }
    return ok;
}

bool ArithmeticTableDrillforge::tookSearchedTable(Exercise& exercise) const
{
    const Config& config = configOf(exercise);
    // Needed although filled checks as well: computeValues can get here directly, after
    // computeResult has returned false because of this very conflict.
    if (m_values.validateConfigurationInternal(config) != Config::None)
        return false;
    std::optional<ArithmeticTableValues> table;
    if (isAdditive(config.arithmeticOperation())) {
        arithmetictable::TableSearch search = arithmetictable::searchTable(config, true);
        if (search.outcome == arithmetictable::TableSearch::Outcome::Found)
            table = std::move(search.table);
    } else {
        table = arithmetictable::timesTableOnFewerRows(m_values, exercise);
    }
    if (!table)
        return false;
    // The table meets every rule as given: no rule was given up for it.
    exercise.setLastRuntimeConflicts(Config::None);
    exercise.setNumberValuesX(table->valuesX);
    exercise.setNumberValuesY(table->valuesY);
    exercise.setNumberValuesInner(table->valuesInner);
    // Reads the table back from the cells and puts it through the check for drawn tables. If it
    // fails, the found values remain in the exercise and only the return value tells.
    return m_values.validateResult(m_values.lastResult(exercise), exercise);
}

bool ArithmeticTableDrillforge::computeVisibility(Exercise& exercise) const
{
    return m_visibility.computeResult(exercise);
}

bool ArithmeticTableDrillforge::areHiddenValuesFulfilled(const Exercise& exercise) const
{
    return m_visibility.areHiddenValuesFulfilled(m_visibility.lastResult(exercise), configOf(exercise));
}

// Judges the settings as given, so an overrun out of reach is not dropped first as it is in
// validateConfiguration.
bool ArithmeticTableDrillforge::validateExerciseConfig(const Config& config, Config::Conflicts* conflicts) const
{
    return m_values.validateConfiguration(config, conflicts);
}

bool ArithmeticTableDrillforge::validateConfiguration(const Config& config) const
{
    // Lives until the function returns and so spans the seeded trial runs on every way out.
    const trialSeeds::EngineKept kept;
    // What execute refuses: an operation without table values, and a conflict once the overruns
    // the number space cannot reach are dropped, as execute drops them.
    const ArithmeticOperation operation = config.arithmeticOperation();
    if (operation != ArithmeticOperation::Addition && operation != ArithmeticOperation::Subtraction &&
        operation != ArithmeticOperation::Multiplication && operation != ArithmeticOperation::Division)
        return false;
    // A times table or division table without a selected row has no values to draw.
    if ((operation == ArithmeticOperation::Multiplication || operation == ArithmeticOperation::Division) &&
        config.timesTableRowFlags() == 0)
        return false;
    // A copy, because the caller's settings must not change through a mere check.
    Config reachable(config);
    dropUnreachableOverruns(reachable);
    if (m_values.validateConfigurationInternal(reachable) != Config::None)
        return false;
    // Rows, king values, carries and formulas can leave tables too rare for the draws, or none.
    try {
        return verdicts().judge(config, [this, &reachable, operation](const Config& judged) {
            // Tables the draws reach too rarely are looked for (times tables on fewer rows are drawn
            // where the attempts miss); the attempts that give a formula or an overrun up may still
            // fill what the search finds no table for.
            const bool searched =
                isAdditive(operation) ? arithmetictable::searchTable(reachable, false).outcome ==
                                            arithmetictable::TableSearch::Outcome::Found
                                      : operation == ArithmeticOperation::Multiplication;
            return trialSeeds::fillsFromATrialSeed([&] {
                // A fresh exercise with its own configuration for each run, since filled changes
                // both.
                const auto exercise =
                    std::make_shared<exercise::ArithmeticTableExercise>(std::make_shared<Config>(judged));
                // The search is switched on only where it can help: repeating a search that found
                // nothing would cost time for each seed. Running filled puts the visibility to the
                // test too, not just the values.
                return filled(*exercise, searched);
            });
        });
    } catch (const std::exception&) {
        return false;
    }
}

bool ArithmeticTableDrillforge::validate(const Exercise& exercise) const
{
    try {
        const auto config = exercise.actualConfig();
        if (!config || !m_values.validateConfiguration(*config, nullptr))
            return false;
        // A stored list with cells beyond the table's is no table of this configuration.
        const std::uint64_t nx = config->numValuesX();
        const std::uint64_t ny = config->numValuesY();
        // A table of 3 by 3 needs 3 + 3 + 9 = 15 cells; a list with fewer is turned away as well.
        if (exercise.getElementCount() != nx + ny + nx * ny)
            return false;
        return m_values.validateResult(m_values.lastResult(exercise), exercise) &&
               m_visibility.validateResult(m_visibility.lastResult(exercise), exercise);
    } catch (const std::exception&) {
        // Reading a cell of the wrong class throws, and such an exercise counts as not valid.
        return false;
    }
}

std::shared_ptr<ArithmeticTableDrillforge::Exercise> ArithmeticTableDrillforge::generateAdjustedExercise(
    const Config& config, const Exercise& exercise) const
{
    try {
        const auto oldConfig = exercise.actualConfig();
        if (!oldConfig)
            return nullptr;
        const auto newConfig = cloneConfig(config);
        // Cell positions follow from the two counts, so after a change of size no old cell can be
        // kept in place.
        if (newConfig->numValuesX() != oldConfig->numValuesX() || newConfig->numValuesY() != oldConfig->numValuesY())
            return regenerate(*newConfig, exercise);
        const bool valuesChanged = valueSettingsDiffer(*newConfig, *oldConfig);
        const bool hiddenChanged = newConfig->numHiddenValuesX() != oldConfig->numHiddenValuesX() ||
                                   newConfig->numHiddenValuesY() != oldConfig->numHiddenValuesY();
        if (valuesChanged && hiddenChanged)
            return regenerate(*newConfig, exercise);

        // Works on a clone, so the caller's exercise stays as it was even when the adjustment
        // fails.
        std::shared_ptr<Exercise> adjusted = exercise.clone();
        Config& adjustedConfig = *adjusted->actualConfig();
        if (!valuesChanged && !hiddenChanged) {
            takeVariantCount(adjustedConfig, *newConfig);
            return adjusted;
        }
        // The missing results belong to the table's values, not to the caller's settings.
        const std::vector<std::uint32_t> missing = adjustedConfig.missingResultIndices();
        // Replaces the whole configuration, including the missing result indices, which is why
        // they were saved above and are put back next.
        adjustedConfig = *newConfig;
        adjustedConfig.setMissingResultIndices(missing);
        if (m_values.validateConfigurationInternal(adjustedConfig) != Config::None)
            return regenerate(*newConfig, exercise);
        bool ok = false;
        if (valuesChanged) {
            // New values may leave the kept hidden cells unsolvable: then they are chosen anew.
            ok = computeValues(*adjusted) &&
                 (m_visibility.validateResult(m_visibility.lastResult(*adjusted), *adjusted) ||
                  computeVisibility(*adjusted));
        } else {
            // Only the hidden counts changed, so the numbers stay and just the marks are chosen
            // again.
            ok = computeVisibility(*adjusted);
        }
        // A failed adjustment is not final: a completely new table may still suit the settings.
        return ok ? adjusted : regenerate(*newConfig, exercise);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace JXV::generator

// ArithmeticTableDrillforge, the arithmetic tables' generator.
#pragma once

#include <Drillforge/ArithmeticTable/ArithmeticTableExercise.h>
#include <Drillforge/ArithmeticTable/ArithmeticTableGeneratorExerciseComponent.h>
#include <Drillforge/ArithmeticTable/ArithmeticTableGeneratorVisibilityComponent.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/TypedDrillforge.h>

#include <memory>

namespace JXV::generator {

// Arithmetic tables: values within the teacher's rules, then the hidden headers and the cells that
// reveal them. One instance serves one generation at a time.
class JXV_DRILLFORGE_EXPORT ArithmeticTableDrillforge
    : public TypedDrillforge<exercise::ArithmeticTableExerciseConfig, exercise::ArithmeticTableExercise,
                             exercise::IArithmeticTableExercise>
{
public:
    using Config = exercise::ArithmeticTableExerciseConfig;
    using Exercise = exercise::IArithmeticTableExercise;

    // Recomputes only what the changed settings touch; empty when that failed with an exception.
    std::shared_ptr<Exercise> generateAdjustedExercise(const Config& config, const Exercise& exercise) const override;
    // False under a configuration conflict, else the values' and then the visibility's judgement.
    bool validate(const Exercise& exercise) const override;
    // False for an operation without table values and for a configuration that validateExerciseConfig
    // finds in conflict once the overruns out of reach are dropped, and for settings none of a few
    // fixed seeds fills: settings execute never fills. Addition and subtraction tables the draws
    // reach too rarely are searched for, and times tables in related order drawn on fewer rows, and
    // taken when the draws miss; execute replays those seeds when its own draws still miss.
    bool validateConfiguration(const Config& config) const override;
    // False under a configuration conflict or when no acceptable values or visibility were found.
    bool execute(const std::shared_ptr<Exercise>& exercise) const override;

    // The values of the drawn attempts; when none passes, an addition or subtraction table found by
    // search, or a times table in related order on fewer rows. False under a configuration conflict
    // or when neither gave a table.
    bool computeValues(Exercise& exercise) const;
    bool computeVisibility(Exercise& exercise) const;
    bool areHiddenValuesFulfilled(const Exercise& exercise) const;
    // Stores the configuration's first conflict into *conflicts (when given); true when there is none.
    bool validateExerciseConfig(const Config& config, Config::Conflicts* conflicts) const;
    // Whether the number space and formulas reach far enough for a carry or borrow at level (10, 100
    // or 1000).
    static bool isOverrunPossible(const Config& config, int level);

private:
    // An overrun that cannot be reached is no longer required.
    void dropUnreachableOverruns(Config& config) const;
    // Values and visibility of one run; where the draws miss, the search's table when asked.
    bool filled(Exercise& exercise, bool searchWhenDrawsMiss = true) const;
    bool valuesComputed(Exercise& exercise, bool searchWhenDrawsMiss) const;
    // A table found beyond the draws (searched, or on fewer rows), written with no rule given up.
    bool tookSearchedTable(Exercise& exercise) const;

    ArithmeticTableGeneratorExerciseComponent m_values;
    ArithmeticTableGeneratorVisibilityComponent m_visibility;
};

} // namespace JXV::generator

// Which header values of an arithmetic table are hidden and which inner cells reveal them.
#pragma once

#include <Drillforge/ArithmeticTable/ArithmeticTableResult.h>
#include <Drillforge/ArithmeticTable/IArithmeticTableExercise.h>
#include <Drillforge/DrillforgeExport.h>

#include <cstddef>
#include <vector>

namespace JXV::generator {

// Which header values of an arithmetic table are hidden and which inner cells reveal them. A set flag
// is a visible cell; in the exercise a visible cell is shown and a hidden one is a solution.
class JXV_DRILLFORGE_EXPORT ArithmeticTableGeneratorVisibilityComponent
{
public:
    using Config = exercise::ArithmeticTableExerciseConfig;
    using Exercise = exercise::IArithmeticTableExercise;

    enum class Axis
    {
        X = 0,
        Y = 1
    };

    // Up to 20 attempts; writes the last one into the exercise's solution marks. false when none passed
    // validateResult.
    bool computeResult(Exercise& exercise) const;
    // Bounds the counts and hidden counts and drops missing result indices outside the table.
    void ensureValidConfiguration(Config& config) const;
    ArithmeticTableFlags computeSingleResult(Exercise& exercise) const;
    bool validateResult(const ArithmeticTableFlags& record, const Exercise& exercise) const;
    // The flags of the exercise's present solution marks.
    ArithmeticTableFlags lastResult(const Exercise& exercise) const;
    // Every header visible, every inner cell hidden.
    ArithmeticTableFlags createEmptyResult(const Exercise& exercise) const;
    // The hidden inner positions (not missing results) that could reveal a header of the axis, ascending.
    std::vector<std::size_t> findHiddenResultValuesForAxis(const ArithmeticTableFlags& record, Axis axis, bool strict,
                                                           const Exercise& exercise) const;
    // Whether every cell follows from the visible ones.
    bool isSolvable(const ArithmeticTableFlags& record, const Exercise& exercise) const;
    std::vector<std::size_t> findIndicesForValue(const std::vector<bool>& flags, bool value) const;
    std::size_t countHiddenCells(const std::vector<bool>& flags) const;
    std::size_t countVisibleCells(const std::vector<bool>& flags) const;
    bool areHiddenValuesFulfilled(const ArithmeticTableFlags& record, const Config& config) const;
};

} // namespace JXV::generator

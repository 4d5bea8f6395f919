// WrittenMethodsDrillforge, the written calculations' generator.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/TypedDrillforge.h>
#include <Drillforge/WrittenMethods/IWrittenMethodsExercise.h>
#include <Drillforge/WrittenMethods/WrittenMethodsExerciseConfig.h>
#include <Drillforge/WrittenMethods/impl/WrittenMethodsExercise.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::generator {

namespace writtenTasks {
class TaskFinder;
}

// Fills written calculations: per task the input values of one addition, subtraction,
// multiplication or division within the result bound and the digit formulas, without carries or
// borrows when they are not allowed, with or without a remainder, and different from the other
// tasks as far as the bounds allow. A formula that cannot be met widens the bounds from the 17th
// attempt of a task on and at last raises the exercise's warning instead of failing. The widening
// is state of the generator, so one instance fills one exercise at a time.
class JXV_DRILLFORGE_EXPORT WrittenMethodsDrillforge
    : public TypedDrillforge<exercise::WrittenMethodsExerciseConfig, exercise::WrittenMethodsExercise,
                             exercise::IWrittenMethodsExercise>
{
public:
    using Config = exercise::WrittenMethodsExerciseConfig;
    using IKindExercise = exercise::IWrittenMethodsExercise;

    // Attempts per task; from kRelaxedAttempt on the bounds widen, from kAnyDuplicateAttempt on a
    // task may repeat another.
    static constexpr int kAttempts = 30;
    static constexpr int kRelaxedAttempt = 16;
    static constexpr int kAnyDuplicateAttempt = 23;
    // Redraws of a division that was meant to leave a remainder.
    static constexpr int kRemainderRedraws = 10;
    // Longer formulas cannot describe a 32-bit value.
    static constexpr std::size_t kMaxFormulaLength = 9;

    std::shared_ptr<IKindExercise> generateAdjustedExercise(const Config& config,
                                                            const IKindExercise& exercise) const override;
    // Also false for settings no task keeps the rules of: a formula no task keeps is warned of
    // instead, and the rules kept without it.
    bool validateConfiguration(const Config& config) const override;
    // Fills every task; false for settings validateConfiguration refuses (those that need repair),
    // for a task that cannot be made and when a task breaks the rules of validateValues.
    bool execute(const std::shared_ptr<IKindExercise>& exercise) const override;
    bool validateValues(const IKindExercise& exercise) const override;

    bool ensureValidConfiguration(Config& config) const;
    // False when a task cannot be made: its last attempt broke the rules with no formula to blame.
    bool computeValues(IKindExercise& exercise) const;
    std::vector<int> computeExerciseResults(IKindExercise& exercise) const;
    std::vector<int> computeAdditionExerciseResults(int& flags, const Config& config) const;
    std::vector<int> computeSubtractionExerciseResults(int& flags, const Config& config) const;
    std::vector<int> computeMultiplicationExerciseResults(int& flags, const Config& config) const;
    std::vector<int> computeDivisionExerciseResults(int& flags, const Config& config, int depth) const;
    // The share of the range still open that a value other than the last may take.
    float newValueRange(const Config& config) const;
    void setFormulaFlags(int flags, IKindExercise& exercise) const;
    void clearFormulaFlags(IKindExercise& exercise) const;
    bool isWarningState(const IKindExercise& exercise) const;
    bool isRelaxed() const { return m_relaxed; }

    // The quotients q of [low, qMax], in increasing order, whose product with divisor matches the
    // formula (same length, the formula's digits in place).
    static std::vector<int> matchingQuotients(int low, int qMax, int divisor, const std::string& formula);

private:
    // One attempt of the configured operation; empty for another operation.
    std::vector<int> drawAttempt(int& flags, const Config& config) const;
    // One task's values: drawn, else searched for (keeping both formulas, else breaking as few as
    // it can, with their warnings); refused when no task keeps the rules.
    std::vector<int> drawTask(IKindExercise& exercise, writtenTasks::TaskFinder& finder, bool& refused) const;

    mutable bool m_relaxed = false;
};

} // namespace JXV::generator

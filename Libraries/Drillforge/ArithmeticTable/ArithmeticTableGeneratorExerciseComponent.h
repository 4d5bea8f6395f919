// The values of an arithmetic table: candidate tables drawn and checked against the teacher's rules.
#pragma once

#include <Drillforge/ArithmeticTable/ArithmeticTableResult.h>
#include <Drillforge/ArithmeticTable/IArithmeticTableExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/FormulaBasedNumber.h>

#include <cstddef>
#include <list>
#include <string>
#include <vector>

namespace JXV::generator {

// count random values of [min(from, to), max(from, to)], distinct while the range allows; when
// count exceeds the range, repeats fill it up and the whole list is shuffled.
JXV_DRILLFORGE_EXPORT std::vector<int> uniqueRandomRangeValues(int from, int to, std::size_t count);

// The values of an arithmetic table: draws candidate tables for the four operations within the
// teacher's rules, checks them and writes the first acceptable one into the exercise. One instance
// serves one computation at a time (it keeps whether the rules are relaxed).
class JXV_DRILLFORGE_EXPORT ArithmeticTableGeneratorExerciseComponent
{
public:
    using Config = exercise::ArithmeticTableExerciseConfig;
    using Conflicts = Config::Conflicts;
    using Exercise = exercise::IArithmeticTableExercise;

    // Attempts, the last ones relaxed; false under a configuration conflict (every value then 0) or
    // when no attempt passed validateResult.
    bool computeResult(Exercise& exercise) const;
    ArithmeticTableValues computeSingleResult(Exercise& exercise) const;
    ArithmeticTableValues computeSingleResultAddition(Exercise& exercise) const;
    ArithmeticTableValues computeSingleResultSubtraction(Exercise& exercise) const;
    ArithmeticTableValues computeSingleResultMultiplication(Exercise& exercise) const;
    ArithmeticTableValues computeSingleResultDivision(Exercise& exercise) const;

    // Stores the conflict code into *conflicts (when given); true when there is none.
    bool validateConfiguration(const Config& config, Conflicts* conflicts) const;
    // The first obstacle the configuration puts in the way of any table, 0 when none.
    Conflicts validateConfigurationInternal(const Config& config) const;
    // Every bit of conflicts is among the exercise's last runtime conflicts.
    bool hasConflict(Conflicts conflicts, const Exercise& exercise) const;
    // Whether the cell of column x and row y meets the configured overrun statuses.
    bool isOverrunCriteriaFulfilledFor(std::size_t x, std::size_t y, const ArithmeticTableValues& table,
                                       const Exercise& exercise) const;
    // Whether the table may be shown under the exercise's configuration.
    bool validateResult(const ArithmeticTableValues& result, const Exercise& exercise) const;

    ArithmeticTableValues lastResult(const Exercise& exercise) const;
    ArithmeticTableValues createEmptyResult(const Exercise& exercise) const;
    // Division: the inner positions holding 0 (no result), ascending; empty for the other operations.
    std::vector<int> missingResultIndices(const Exercise& exercise) const;
    void resetRuntimeConflicts(Exercise& exercise) const;

    FormulaBasedNumber::DigitLimitations prepareFirstValueDigitLimitations(int maximum, std::string formula,
                                                                           const Exercise& exercise) const;
    FormulaBasedNumber::DigitLimitations prepareSecondValueDigitLimitations(const std::vector<int>& firstValues,
                                                                            const std::string& formula,
                                                                            const Exercise& exercise) const;
    // The smallest and largest ones, tens and hundreds digits of the values, -1 where none reaches.
    void extractMinMaxDigitsForValues(const std::vector<int>& values, std::vector<int>& minDigits,
                                      std::vector<int>& maxDigits) const;
    // count draws of the number, a repeat drawn again up to 21 times in a row.
    std::vector<int> uniqueRandomFormulaValues(const FormulaBasedNumber& number, std::size_t count) const;
    int adjustedMinuendMinValue(int minimum, int maximum, std::string minuendFormula, std::string subtrahendFormula,
                                const Exercise& exercise) const;
    void trackRuntimeConflicts(const FormulaBasedNumber& xNumber, const FormulaBasedNumber& yNumber,
                               Exercise& exercise) const;

    // count values of the list: without repetition while it lasts, then with repetition and shuffled.
    std::vector<int> randomSelection(const std::vector<int>& values, std::size_t count) const;
    int findTimesTableBaseValueFor(int value) const;
    std::list<std::vector<int>> splitIntoTimesTableSequences(std::vector<int> values) const;
    std::vector<exercise::DecadicOverrunLevel> allOverrunLevels() const;
    int overrunDigitIndexForLevel(exercise::DecadicOverrunLevel level) const;
    // The character index places from the formula's right end, NUL beyond it.
    char formulaChar(std::size_t index, std::string formula) const;

    std::vector<int> buildFirstMultiplicationFactors(std::size_t count, const Exercise& exercise) const;
    bool findNextMultiplicationFactor(const std::vector<int>& factors, int& factor, const Exercise& exercise) const;
    std::vector<int> sortByTimesTableRelationships(const std::vector<int>& values) const;
    std::vector<int> findDivisionYValues(std::vector<int> divisors, std::size_t count) const;
    std::vector<int> commonMultiplesForReductionLevel(std::vector<int> values, std::size_t level,
                                                      std::size_t depth) const;
    std::vector<int> commonMultiplesOf(std::vector<int> values, int max) const;
    bool isValidDivisionResult(int dividend, int divisor) const;
    bool isMultipleValidForXValues(int multiple, std::vector<int> values) const;

private:
    mutable bool m_relaxedLimits = false;
};

} // namespace JXV::generator

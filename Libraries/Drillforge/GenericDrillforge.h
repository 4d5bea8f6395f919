// GenericDrillforge, the chain generator: numbers joined by operations inside a range.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/ValueRange.h>

#include <Exercise/ArithmeticOperation.h>
#include <Exercise/OperandSign.h>
#include <Exercise/ValueResultSet.h>

#include <string>
#include <vector>

namespace JXV::generator {

// Draws one chain of numbers joined by operations (4, add 3, 7, add 5, 12) inside [m_minValue,
// m_maxValue]: every sign is one the operation allows, every operand obeys its multiple-of setting,
// and a closed chain returns to its first value. Callers reset it, set the fields, call Execute()
// and read m_result. The search is depth first with a bounded number of candidates per position
// (about MAX_TOTAL_ITERATIONS in all) and never more than kCandidateBudget candidates for one chain,
// which only long chains reach (at least five candidates per position); failures are false results,
// never exceptions.
class JXV_DRILLFORGE_EXPORT GenericDrillforge
{
public:
    using ValueResultSet = exercise::DataStructures::ValueResultSet;
    using OperandSign = exercise::OperandSign;

    static const int MAX_TOTAL_ITERATIONS;
    static const int MINIMUM_ITERATIONS_PER_STEP;
    // Twice MAX_TOTAL_ITERATIONS: above every search of up to seven values, whose candidates per
    // position keep the whole tree near MAX_TOTAL_ITERATIONS.
    static constexpr long kCandidateBudget = 200000;

    // The reset configuration, with ten crossing allowed.
    GenericDrillforge();
    virtual ~GenericDrillforge();

    // Every setting but m_tenOverrunAllowed and the blacklist back to its default; no result.
    void ResetConfiguration();
    // True when a valid chain is in m_result. An invalid configuration returns false before any
    // draw; the bounds narrowed for a same-range block are restored before returning.
    bool Execute();
    bool ValidateConfiguration();
    // Narrows [m_minValue, m_maxValue] to one block of m_sameRangeLimit (nothing when it is 0).
    void ApplyWithinSameRangeLimit();

    bool RecursiveComputeValues(int index, ValueResultSet& set) const;
    // Candidates the searches of the last Execute tried, over all its attempts.
    long candidatesTried() const { return m_candidatesTried; }
    // One step of the search: the signs and the first value at index 0, a follower elsewhere.
    bool ComputeValueAtIndex(int index, ValueResultSet& set, bool lastAttempt) const;
    void ComputeOperandValues(ValueResultSet& set) const;
    bool ValidateValues(const ValueResultSet& set) const;
    bool IsBlacklistedResult(const ValueResultSet& set) const;
    // "3 (+2) 5 (*2) 10" for m_result.
    std::string ToString();

    void CalculateOperandSigns(ValueResultSet& set) const;
    // Moves the signs in random order into set.operandSigns.
    void DistributeOperandSigns(ValueResultSet& set, std::vector<OperandSign> signs) const;
    // The sum of the sign codes of the run of equal direction starting at index; 0 outside.
    int CalculateOperandDriftWeight(const ValueResultSet& set, int index) const;
    int GetFirstValue(const ValueResultSet& set, bool lastAttempt) const;
    bool ComputeFollowerValue(int index, ValueResultSet& set, int& value, bool lastAttempt) const;
    // Every sign is multiply (true for none).
    bool IsMultiplicationOnly(const ValueResultSet& set) const;
    // The part of range from which the run of operations starting at index still fits.
    bool AdjustRangeToFulfillSucceedingOperands(int index, const ValueResultSet& set, const ValueRange& range,
                                                ValueRange& adjusted) const;
    bool GetSafestRange(const ValueRange& range, OperandSign sign, ValueRange& safest) const;
    int GetCurrentFirstMultipleOfSetting() const;
    // The candidate that leaves the most room for the operations that follow.
    bool GetSafestValueForNumber(int index, const ValueResultSet& set, const ValueRange& range, int& value) const;
    bool GetRandomValueForNumber(int index, const ValueResultSet& set, const ValueRange& range, int& value) const;
    bool IsNumberMultipleOfValid(int value) const;
    bool IsOperandMultipleOfValid(int a, int b) const;
    bool IsFirstMultipleOfConfigurationValid() const;

    int m_numValues = 3;
    int m_minValue = 0;
    int m_maxValue = 20;
    // The last value must equal the first.
    bool m_closedChain = false;
    // Addition and subtraction operands are multiples of it.
    int m_operandMultipleOf = 1;
    // Every value is a multiple of it.
    int m_valueMultipleOf = 1;
    // The first value is also a multiple of it (see GetCurrentFirstMultipleOfSetting).
    int m_firstValueMultipleOf = 1;
    exercise::ArithmeticOperation m_operation = exercise::ArithmeticOperation::Addition;
    bool m_firstValueFixed = false;
    int m_firstValue = 0;
    // When not 0, every value lies in one block of this width (one ten, one hundred ...).
    int m_sameRangeLimit = 0;
    int m_sameRangeLowerMargin = 0;
    int m_sameRangeUpperMargin = 0;
    // The first addition or subtraction operand differs from the first value.
    bool m_firstOperandDiffers = false;
    // Above 0: the first value lies within this fraction of the range at the end the first
    // operation moves away from.
    float m_startSpread = -1.0f;
    // Above 0: the last value lies within this fraction at the end the last operation moves toward.
    float m_endSpread = -1.0f;
    // When false, additions end at the next ten at most and subtractions at the ten below.
    bool m_tenOverrunAllowed = true;
    int m_iterationsPerStep = 5;
    // How many chains Execute computes while each comes out blacklisted.
    int m_maxAttempts = 20;
    std::vector<ValueResultSet> m_blacklist;
    ValueResultSet m_result;
    // Scratch copy of the search.
    mutable ValueResultSet m_workingSet;

private:
    // Candidates the current search from the first position may still try.
    mutable long m_candidatesLeft = kCandidateBudget;
    mutable long m_candidatesTried = 0;

    // The run of operations starting at one sign: its direction and the outermost value it may start
    // from (see AdjustRangeToFulfillSucceedingOperands).
    struct RunLimit
    {
        bool up = false;
        long long outermost = 0;
    };
    // What the search keeps of the signs of the chain it builds: they stay while the values after the
    // first are tried (a closed chain's last sign turns only for the last value).
    struct SignPlan
    {
        std::vector<RunLimit> runs;
        bool multiplicationOnly = false;
    };
    mutable SignPlan m_plan;

    // The divisors of the value before one position; every attempt there divides the same value.
    struct KnownDivisors
    {
        int of = 0;
        std::vector<int> ascending;
    };
    mutable std::vector<KnownDivisors> m_divisorsAt;

    static bool IsLastIndex(int index, const ValueResultSet& set)
    {
        return index == static_cast<int>(set.values.size()) - 1;
    }
    // The search from index on, over values there that are all 0; when it fails they are 0 again and
    // the signs are as they were (but for the ones drawn at the first position). m_plan holds their runs.
    bool SearchFrom(int index, ValueResultSet& set) const;
    // m_plan for the signs of set, in one pass over them.
    void PlanSigns(const ValueResultSet& set) const;
    // Fails for an index outside the signs.
    bool RunLimitAt(int index, const ValueResultSet& set, RunLimit& limit) const;
    // The limit at the run's last sign before its steps are walked back; breaker follows the run.
    RunLimit RunEnd(OperandSign lastOfRun, OperandSign breaker) const;
    // The outermost start one sign earlier in the run, with its smallest step.
    long long StepBack(OperandSign sign, long long outermost) const;
    // One step of the search; plan is m_plan during a search, null for a caller's set.
    bool ValueAtIndex(int index, ValueResultSet& set, bool lastAttempt, const SignPlan* plan) const;
    bool FollowerValue(int index, ValueResultSet& set, int& value, bool lastAttempt, const SignPlan* plan) const;
    bool FollowerRange(int index, ValueResultSet& set, bool lastAttempt, const SignPlan* plan, ValueRange& range) const;
    // Every divisor of value > 0, ascending, kept per position while the value there stays.
    const std::vector<int>& DivisorsAt(int index, int value) const;
    bool AllowsSign(OperandSign sign) const;
};

} // namespace JXV::generator

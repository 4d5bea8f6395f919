/*
 * Builds random chains of integers in which an arithmetic operation leads from each value to the
 * next. Execute checks the settings, may narrow the value range, and runs a depth-first search
 * that draws the signs together with the first value and then picks each follower from a range
 * that leaves room for the signs still to come. Operands are worked out from neighbouring values
 * afterwards, and the finished chain is checked as a whole and against the blacklist. The search
 * levels share a sign plan, a candidate budget and cached divisors, so signs must be drawn before
 * the plan is made, and the plan before followers are chosen.
 */
#include <Drillforge/GenericDrillforge.h>

#include <Drillforge/MathUtils.h>
#include <Drillforge/impl/Decimal.h>
#include <Drillforge/impl/Divisors.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

namespace JXV::generator {

using exercise::ArithmeticOperation;
using exercise::DataStructures::OperandValue;

// Execute takes the n-th root of this for a chain of n values, so that n nested loops stay within
// it: 3 values get 46 attempts per position, as 46^3 = 97336 and 47^3 = 103823.
const int GenericDrillforge::MAX_TOTAL_ITERATIONS = 100000;
// The floor for long chains: with 8 values the root would be 4, and 5 is used. The product then
// exceeds the total above, which is why the search has a candidate budget as well.
const int GenericDrillforge::MINIMUM_ITERATIONS_PER_STEP = 5;

namespace {

using Int64 = std::int64_t;
using OperandSign = exercise::OperandSign;
using divisors::DivisorsLeadingInto;
using divisors::divisorsOf;

// The callers read the direction from this number: positive means the value grows, negative that
// it shrinks. Products of two codes are compared with 0 to detect a turn, and their sum gives the
// drift of a run.
int code(OperandSign sign)
{
    return static_cast<int>(sign);
}

bool isAddOrSubtract(OperandSign sign)
{
    return sign == OperandSign::Add || sign == OperandSign::Subtract;
}

bool isMultiplyOrDivide(OperandSign sign)
{
    return sign == OperandSign::Multiply || sign == OperandSign::Divide;
}

// Two signs of one run: the same direction, or an undefined sign, which never ends a run.
bool sameDirection(OperandSign sign, OperandSign first)
{
    return sign == OperandSign::Undefined || (code(sign) > 0 && code(first) > 0) || (code(sign) < 0 && code(first) < 0);
}

// ceil(a / b) for b > 0.
Int64 ceilDiv(Int64 a, Int64 b)
{
    const Int64 quotient = a / b;
    // Integer division truncates toward zero, which already is the ceiling for a negative a; only
    // a positive remainder needs the extra 1. So 7 / 2 gives 4 and -7 / 2 gives -3.
    return (a % b != 0 && a > 0) ? quotient + 1 : quotient;
}

bool fitsInt(Int64 value)
{
    return std::in_range<int>(value);
}

// a is a positive divisor of b.
bool divides(Int64 a, Int64 b)
{
    // The test for a > 0 has to come first, as it keeps the remainder from dividing by zero.
    return a > 0 && b % a == 0;
}

bool isMultipleOf(Int64 value, Int64 multiple)
{
    // A multiple of 1 accepts every value without a division, and a zero or negative multiple
    // accepts none. The value 0 counts as a multiple of any positive number.
    return multiple == 1 || (multiple > 0 && value % multiple == 0);
}

Int64 roundedToEven(Int64 value)
{
    // Rounds toward zero: 7 becomes 6 and -7 becomes -6.
    return value - value % 2;
}

// The largest k with k^count <= total, for count >= 1.
int integerRoot(int total, int count)
{
    // The floating-point root can land just beside a whole number, such as 9.999 for the cube root
    // of 1000, and truncation would then lose one. The two loops correct the estimate with integer
    // powers in either direction.
    auto k = static_cast<Int64>(std::pow(static_cast<double>(total), 1.0 / count));
    while (generator::decimal::saturatingPower(k + 1, count) <= total)
        ++k;
    while (k > 1 && generator::decimal::saturatingPower(k, count) > total)
        --k;
    return static_cast<int>(k);
}

// The part of range from which a run going up or down from outermost still fits; fails when none
// is left.
bool fitRun(bool up, Int64 outermost, const ValueRange& range, ValueRange& adjusted)
{
    // A rising run is capped from above and a falling one lifted from below: outermost 17 turns
    // 5..20 into 5..17 going up. Both bounds are computed before adjusted is written, so a caller
    // may pass the same object as range and adjusted. On failure adjusted stays untouched.
    const Int64 lower = up ? range.min : std::max<Int64>(outermost, range.min);
    const Int64 upper = up ? std::min<Int64>(outermost, range.max) : range.max;
    if (upper < lower)
        return false;
    adjusted = {static_cast<int>(lower), static_cast<int>(upper)};
    return true;
}

// Whether the last step, of sign, can lead from previous back to the chain's first value within
// the multiples asked for.
bool closesChain(Int64 first, Int64 previous, OperandSign sign, Int64 operandStep, Int64 valueStep)
{
    // The first value is tested again because it is also the last one here and must meet the rule
    // for values.
    if (!isMultipleOf(first, valueStep))
        return false;
    if (isAddOrSubtract(sign) && !isMultipleOf(first - previous, operandStep))
        return false;
    // A product must reach the first value by a whole factor: from 6 back to 18 works with 3, from
    // 6 back to 20 does not.
    if (sign == OperandSign::Multiply && (previous == 0 || first % previous != 0))
        return false;
    // The quotient must be exact as well, so the last operand divides its dividend.
    return sign != OperandSign::Divide || (first != 0 && previous / first != 0 &&
                                           previous / (previous / first) == first && previous % first == 0);
}

} // namespace

GenericDrillforge::GenericDrillforge()
{
    ResetConfiguration();
}

GenericDrillforge::~GenericDrillforge() = default;

// Defaults to three values from 0 to 20 joined by addition. The multiples of 1 restrict nothing,
// and results of an earlier run are dropped.
void GenericDrillforge::ResetConfiguration()
{
    m_numValues = 3;
    m_minValue = 0;
    m_maxValue = 20;
    m_closedChain = false;
    m_operandMultipleOf = 1;
    m_valueMultipleOf = 1;
    m_firstValueMultipleOf = 1;
    m_operation = ArithmeticOperation::Addition;
    m_firstValueFixed = false;
    m_firstValue = 0;
    // A limit of 0 switches the same-range rule off, both when the range is narrowed and when a
    // chain is checked.
    m_sameRangeLimit = 0;
    m_sameRangeLowerMargin = 0;
    m_sameRangeUpperMargin = 0;
    m_firstOperandDiffers = false;
    // The spreads are applied only when they are greater than 0, so a negative value means that no
    // spread is asked for.
    m_startSpread = -1.0f;
    m_endSpread = -1.0f;
    m_iterationsPerStep = 5;
    m_maxAttempts = 20;
    m_result = ValueResultSet();
    m_workingSet = ValueResultSet();
}

// Returns true only with a chain in m_result that passed every check and is not blacklisted. After
// false, m_result may hold a partial or refused chain, so callers must go by the return value.
bool GenericDrillforge::Execute()
{
    if (!ValidateConfiguration())
        return false;
    m_iterationsPerStep = integerRoot(MAX_TOTAL_ITERATIONS, m_numValues);
    if (m_iterationsPerStep < 6)
        m_iterationsPerStep = MINIMUM_ITERATIONS_PER_STEP;

    // The same-range limit overwrites both bounds for this run. The loop below is left by break
    // rather than by return, so that the bounds are put back on each way out; otherwise every run
    // would narrow the range further.
    const int minValue = m_minValue;
    const int maxValue = m_maxValue;
    ApplyWithinSameRangeLimit();
    // A chain equal to a blacklisted one is computed again; when every attempt hit the blacklist
    // there is no chain to hand out.
    bool found = false;
    m_candidatesTried = 0;
    // Only a blacklisted chain leads to another round. A failed search or a chain that breaks a
    // rule ends the loop at once.
    for (int computed = 0; computed < m_maxAttempts; ++computed) {
        m_result = ValueResultSet(m_numValues);
        if (!RecursiveComputeValues(0, m_result))
            break;
        // The search fills values and signs only, and ValidateValues needs the operands, so they
        // have to be derived in between.
        ComputeOperandValues(m_result);
        if (!ValidateValues(m_result))
            break;
        if (!IsBlacklistedResult(m_result)) {
            found = true;
            break;
        }
    }
    m_minValue = minValue;
    m_maxValue = maxValue;
    return found;
}

bool GenericDrillforge::ValidateConfiguration()
{
    // The settings are widened to 64 bits before any arithmetic, since the distance between two
    // int bounds can exceed an int.
    const Int64 n = m_numValues;
    const Int64 range = Int64(m_maxValue) - m_minValue;
    const Int64 operandMultiple = m_operandMultipleOf;
    const Int64 valueMultiple = m_valueMultipleOf;
    const Int64 firstMultiple = m_firstValueMultipleOf;
    const ArithmeticOperation op = m_operation;

    if (n < 2 || range <= 0)
        return false;
    if (valueMultiple <= 0 || operandMultiple <= 0)
        return false;
    // Adding an operand must keep a value on its multiple: values in fives allow operands in tens,
    // but not operands in threes.
    if (valueMultiple != 1 && operandMultiple % valueMultiple != 0)
        return false;
    if (firstMultiple <= 0 || !IsFirstMultipleOfConfigurationValid())
        return false;
    const bool singleOperation = op == ArithmeticOperation::Addition || op == ArithmeticOperation::Subtraction ||
                                 op == ArithmeticOperation::Multiplication || op == ArithmeticOperation::Division;
    // A closed chain has to return to its start, so it needs at least three values and signs of
    // both directions. An end spread would compete with the first value for the position of the
    // last one.
    if (m_closedChain && (n == 2 || singleOperation || m_endSpread > 0))
        return false;

    // The number of steps of the value multiple that fit in the range. The limits below weigh the
    // chain length against it or against the plain range, so that chains too long for their range
    // are refused before any search.
    const Int64 steps = range / valueMultiple;
    switch (op) {
    case ArithmeticOperation::Addition:
    case ArithmeticOperation::Subtraction:
        if (n >= range)
            return false;
        break;
    case ArithmeticOperation::AdditionAndSubtraction:
        if (n > range / 2)
            return false;
        break;
    case ArithmeticOperation::Multiplication:
        // Every factor is at least 2, so n values span a ratio of at least 2^(n-1). With 20 steps,
        // 5 values pass (16) and 6 do not (32).
        if (decimal::saturatingPower(2, n - 1) >= steps)
            return false;
        break;
    case ArithmeticOperation::Division: {
        // Short chains are let through although 4^n reaches the number of steps: 3 values with 20
        // steps pass here, while 64 >= 20 would refuse them.
        const bool shortChain = (steps <= 19 && (n == 2 || n == 3)) || (steps >= 20 && steps <= 99 && n == 3);
        if (!shortChain && decimal::saturatingPower(4, n) >= steps)
            return false;
        break;
    }
    case ArithmeticOperation::MultiplicationAndDivision:
        // The length is tested only for a narrow range or at least six values; other combinations
        // go to the search as they are.
        if ((range < 20 || n >= 6) && decimal::saturatingPower(4, n) >= steps)
            return false;
        break;
    case ArithmeticOperation::AddSubMulDiv:
        if ((range < 20 || n >= 6) && n > steps / 3)
            return false;
        break;
    default:
        // Any other value would leave the chain without signs.
        return false;
    }

    // A fixed first value must itself lie in the range and on both multiples, and it is accepted
    // for single operations only.
    if (m_firstValueFixed) {
        const bool mixed = op == ArithmeticOperation::AdditionAndSubtraction ||
                           op == ArithmeticOperation::MultiplicationAndDivision ||
                           op == ArithmeticOperation::AddSubMulDiv;
        if (m_firstValue < m_minValue || m_firstValue > m_maxValue || !isMultipleOf(m_firstValue, valueMultiple) ||
            !isMultipleOf(m_firstValue, GetCurrentFirstMultipleOfSetting()) || mixed)
            return false;
    }
    // The comparison relies on the numeric order of the enumerators, so renumbering them changes
    // which operations accept a same-range limit. An operand multiple as large as the block is
    // refused too.
    if (m_sameRangeLimit != 0 &&
        (static_cast<int>(op) >= static_cast<int>(ArithmeticOperation::Multiplication) ||
         operandMultiple >= m_sameRangeLimit))
        return false;
    return true;
}

// Narrows the range to one block of m_sameRangeLimit numbers, the one holding the anchor, less the
// margins at both ends. With limit 10, anchor 37 and margins of 1, the range 0..100 becomes
// 31..39.
void GenericDrillforge::ApplyWithinSameRangeLimit()
{
    const Int64 limit = m_sameRangeLimit;
    if (limit == 0)
        return;
    Int64 anchor = m_firstValue;
    if (!m_firstValueFixed) {
        // The 1 taken off keeps a drawn anchor below the maximum: 100 in a range up to 100 would
        // open the block 100..110. The clamp is needed because large margins can push the 64-bit
        // result outside int.
        const Int64 top = Int64(m_maxValue) - m_sameRangeLowerMargin - m_sameRangeUpperMargin - 1;
        anchor = MathUtils::randomValue(m_minValue, static_cast<int>(std::clamp<Int64>(
                                                        top, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    }
    Int64 start = anchor - anchor % limit;
    Int64 end = start + limit;
    // A block that sticks out at the top is replaced by the one before: with maximum 35, anchor 31
    // gives 20..30 and not 30..40. A fixed first value has to stay in its own block, which is cut
    // at the maximum instead.
    if (end > m_maxValue && !m_firstValueFixed) {
        end = start;
        start -= limit;
    }
    const Int64 lower = std::max<Int64>(start, m_minValue) + m_sameRangeLowerMargin;
    const Int64 upper = std::min<Int64>(end, m_maxValue) - m_sameRangeUpperMargin;
    // When margins leave nothing usable the range stays as it was, and the block test in
    // ValidateValues then decides about the chain.
    if (lower >= m_minValue && upper <= m_maxValue && upper >= lower) {
        m_minValue = static_cast<int>(lower);
        m_maxValue = static_cast<int>(upper);
    }
}

// Index 0 starts a new chain, with a fresh budget and signs drawn during the search. A higher
// index continues from the values and signs the caller supplies, so the plan is made from those
// and the remaining budget goes on being used.
bool GenericDrillforge::RecursiveComputeValues(int index, ValueResultSet& set) const
{
    if (index < 0 || index >= static_cast<int>(set.values.size()))
        return false;
    m_workingSet.values = set.values;
    m_workingSet.operandSigns = set.operandSigns;
    if (index == 0)
        m_candidatesLeft = kCandidateBudget;
    else
        PlanSigns(set);
    // The search writes every value from index on before it succeeds and reads none of them before,
    // so it starts them at 0 and puts a caller's values back only when it fails.
    const auto tail = set.values.begin() + index;
    const std::vector<int> values(tail, set.values.end());
    const std::vector<OperandSign> signs = set.operandSigns;
    std::fill(tail, set.values.end(), 0);
    if (SearchFrom(index, set))
        return true;
    // The signs go back as a whole, since a search from index 0 redraws all of them and a closed
    // chain may turn the last one.
    std::copy(values.begin(), values.end(), set.values.begin() + index);
    set.operandSigns = signs;
    return false;
}

// Tries candidates for one position and descends to the next after each. On true, all values from
// index on are set; on false, the caller at the level before draws another value of its own.
bool GenericDrillforge::SearchFrom(int index, ValueResultSet& set) const
{
    const auto at = static_cast<std::size_t>(index);
    const bool last = IsLastIndex(index, set);
    // Only the last value may turn the sign leading to it.
    const bool turns = last && index > 0 && at - 1 < set.operandSigns.size();
    // FollowerValue may turn this sign to fit the current predecessor. It is restored on failure,
    // so that the next predecessor is judged with the sign that was drawn.
    const OperandSign leading = turns ? set.operandSigns[at - 1] : OperandSign::Undefined;
    for (int attempt = 0; attempt < m_iterationsPerStep; ++attempt) {
        // The last attempt tells the value choice to stop drawing freely and to take the value
        // that leaves most room for the steps after it.
        const bool lastAttempt = attempt == m_iterationsPerStep - 1;
        // Five candidates per position grow as 5^n: a long chain without a way through stops here.
        if (m_candidatesLeft-- <= 0)
            break;
        ++m_candidatesTried;
        // A follower that cannot be placed ends this position at once.
        if (!ValueAtIndex(index, set, lastAttempt, &m_plan)) {
            if (turns)
                set.operandSigns[at - 1] = leading;
            return false;
        }
        if (last)
            return true;
        // Every attempt at index 0 draws new signs, which makes the previous plan stale. Deeper
        // levels only read the plan, and a sign turned at the last position is no longer looked up
        // in it.
        if (index == 0)
            PlanSigns(set);
        m_workingSet.values = set.values;
        m_workingSet.operandSigns = set.operandSigns;
        if (SearchFrom(index + 1, set))
            return true;
        set.values[at] = 0;
    }
    return false;
}

// Entry i bounds the value at position i so that the run starting with sign i still fits. Two
// additions of at least 1 up to 20 give 18 for the first value and 19 for the second. The result
// has to match RunLimitAt, which works out a single entry.
void GenericDrillforge::PlanSigns(const ValueResultSet& set) const
{
    // Walked backward in one pass: a run from one sign goes on as the run from the next one, unless
    // that sign turns the direction.
    const auto& signs = set.operandSigns;
    auto& runs = m_plan.runs;
    runs.resize(signs.size());
    for (std::size_t i = signs.size(); i-- > 0;) {
        const bool goesOn = i + 1 < signs.size() && code(signs[i + 1]) * code(signs[i]) >= 0;
        RunLimit limit = goesOn ? runs[i + 1]
                                : RunEnd(signs[i], i + 1 < signs.size() ? signs[i + 1] : OperandSign::Undefined);
        limit.outermost = StepBack(signs[i], limit.outermost);
        runs[i] = limit;
    }
    m_plan.multiplicationOnly = IsMultiplicationOnly(set);
}

// Works without a plan, so the run limits are derived from the signs in the set for this one call.
bool GenericDrillforge::ComputeValueAtIndex(int index, ValueResultSet& set, bool lastAttempt) const
{
    return ValueAtIndex(index, set, lastAttempt, nullptr);
}

bool GenericDrillforge::ValueAtIndex(int index, ValueResultSet& set, bool lastAttempt, const SignPlan* plan) const
{
    if (index < 0 || index >= static_cast<int>(set.values.size()))
        return false;
    int candidate = 0;
    if (index == 0) {
        // The signs come first because GetFirstValue picks its part of the range by the direction
        // of the first run. They are drawn even when the first value is fixed, as the followers
        // need them.
        CalculateOperandSigns(set);
        candidate = m_firstValueFixed ? m_firstValue : GetFirstValue(set, lastAttempt);
    } else if (!FollowerValue(index, set, candidate, lastAttempt, plan)) {
        return false;
    }
    set.values[static_cast<std::size_t>(index)] = candidate;
    return true;
}

void GenericDrillforge::ComputeOperandValues(ValueResultSet& set) const
{
    // Takes the shortest of the three lists, with a separate case for no values, where subtracting
    // 1 from an unsigned size would wrap around.
    const std::size_t count = std::min({set.operands.size(), set.operandSigns.size(),
                                        set.values.empty() ? std::size_t(0) : set.values.size() - 1});
    for (std::size_t i = 0; i < count; ++i) {
        const Int64 a = set.values[i];
        const Int64 b = set.values[i + 1];
        const OperandSign sign = set.operandSigns[i];
        Int64 magnitude = 0;
        switch (sign) {
        case OperandSign::Add:
            magnitude = b - a;
            break;
        case OperandSign::Subtract:
            magnitude = a - b;
            break;
        case OperandSign::Multiply:
        case OperandSign::Divide: {
            // A zero divisor ends the filling, as does a magnitude outside int.
            const Int64 divisor = sign == OperandSign::Multiply ? a : b;
            if (divisor == 0)
                return;
            // The quotient is truncated, so 7 divided down to 2 gives an operand of 3;
            // ValidateValues applies the operand again and rejects such a chain.
            magnitude = sign == OperandSign::Multiply ? b / a : a / b;
            break;
        }
        // An undefined sign keeps the magnitude 0, which ValidateValues refuses.
        default:
            break;
        }
        if (!fitsInt(magnitude))
            return;
        set.operands[i] = OperandValue(static_cast<int>(magnitude), sign);
    }
}

// Judges the finished chain on its own, without relying on how the search found it. It reads the
// bounds as they are now, so Execute has to call it before it restores the wider range.
bool GenericDrillforge::ValidateValues(const ValueResultSet& set) const
{
    const auto& values = set.values;
    const auto& operands = set.operands;
    if (values.empty() || operands.size() + 1 != values.size())
        return false;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const OperandValue& operand = operands[i];
        // A division must come out exact: 7 : 2 = 3 is no task.
        if (!operand.canApplyOnValue(values[i]) || operand.applyOnValue(values[i], nullptr) != values[i + 1])
            return false;
        // An operand of 0 would repeat the value, and a sign turned to close a chain must still
        // belong to the chosen operation.
        if (operand.absoluteValue == 0 || operand.sign == OperandSign::Undefined || !AllowsSign(operand.sign))
            return false;
        if (isAddOrSubtract(operand.sign) && !isMultipleOf(operand.absoluteValue, m_operandMultipleOf))
            return false;
    }
    for (const int value : values)
        if (value < m_minValue || value > m_maxValue || !IsNumberMultipleOfValid(value))
            return false;
    const int first = values.front();
    const int last = values.back();
    if (!isMultipleOf(first, GetCurrentFirstMultipleOfSetting()))
        return false;
    if (m_closedChain && first != last)
        return false;
    if (m_firstValueFixed && first != m_firstValue)
        return false;
    // Both ends of the range must lie in one block. The 1 taken off lets the upper end touch the
    // next block: with block 10, 30..40 compares 3 with 3 and passes, while 0..20 compares 0 with
    // 1 and fails.
    if (const Int64 block = m_sameRangeLimit; block != 0 && m_minValue / block != (Int64(m_maxValue) - 1) / block)
        return false;
    // A single value has no operand, and the tests below read the first and last one.
    if (operands.empty())
        return true;
    const OperandValue& firstOperand = operands.front();
    // Refuses a start such as 5 + 5 or 5 - 5.
    if (m_firstOperandDiffers && isAddOrSubtract(firstOperand.sign) && firstOperand.absoluteValue == first)
        return false;

    // Positions are compared as fractions of the range, and the tolerance absorbs floating-point
    // rounding right at the limit.
    constexpr double tolerance = 0.0001;
    const double width = static_cast<double>(Int64(m_maxValue) - m_minValue);
    const auto place = [&](int value) { return width > 0 ? (value - static_cast<double>(m_minValue)) / width : 0.0; };
    const auto increasing = [](OperandSign sign) { return sign == OperandSign::Add || sign == OperandSign::Multiply; };
    if (m_startSpread > 0) {
        // A growing first step must start near the bottom and a shrinking one near the top: with
        // spread 0.3 on 0..100, at most 30 before an addition and at least 70 before a
        // subtraction.
        const double g = place(first);
        if ((increasing(firstOperand.sign) ? g : 1.0 - g) > m_startSpread + tolerance)
            return false;
    }
    if (m_endSpread > 0) {
        // The mirror image for the end: with spread 0.2 on 0..100, a chain ending in an addition
        // must reach at least 80, one ending in a subtraction at most 20.
        const double h = place(last);
        if ((increasing(operands.back().sign) ? 1.0 - h : h) > m_endSpread + tolerance)
            return false;
    }
    return true;
}

bool GenericDrillforge::IsBlacklistedResult(const ValueResultSet& set) const
{
    return std::find(m_blacklist.begin(), m_blacklist.end(), set) != m_blacklist.end();
}

std::string GenericDrillforge::ToString()
{
    const auto& values = m_result.values;
    std::string text;
    // Each value but the last is followed by its operand in parentheses. Both sizes are tested, so
    // a partly filled result can be printed too.
    for (std::size_t i = 0; i < m_result.operands.size() && i < values.size(); ++i)
        text += std::to_string(values[i]) + " (" + m_result.operands[i].toString() + ") ";
    if (!values.empty())
        text += std::to_string(values.back());
    return text;
}

// Draws how many signs of each kind the chain gets, then shuffles them. The number of signs is the
// size the list already has, so the caller must have sized the set, and that size is kept.
void GenericDrillforge::CalculateOperandSigns(ValueResultSet& set) const
{
    const int count = static_cast<int>(set.operandSigns.size());
    if (count == 0)
        return;
    // The split of a mixed operation: the extreme splits (one, or all but one, of the first sign)
    // come more often than the others.
    const auto firstSignCount = [count]() {
        if (count < 3)
            return 1;
        const int most = std::max(count - 1, 1);
        const int room = std::max((most - 1) / 2, 1);
        // The draw reaches beyond both ends, and what falls outside is folded onto the extremes.
        // For 5 signs it runs from 0 to 5: 0 and 1 give 1, 4 and 5 give 4, while 2 and 3 have one
        // number each.
        const int drawn = MathUtils::randomValue(1 - room, most + room);
        if (drawn <= 1)
            return 1;
        return drawn <= most ? drawn : count - 1;
    };

    int add = 0;
    int subtract = 0;
    int multiply = 0;
    int divide = 0;
    bool appendCounterSign = false;
    switch (m_operation) {
    case ArithmeticOperation::Addition:
        add = count;
        break;
    case ArithmeticOperation::Subtraction:
        subtract = count;
        break;
    case ArithmeticOperation::AdditionAndSubtraction:
        add = firstSignCount();
        subtract = count - add;
        break;
    case ArithmeticOperation::Multiplication:
        multiply = count;
        break;
    case ArithmeticOperation::Division:
        divide = count;
        break;
    case ArithmeticOperation::MultiplicationAndDivision:
        multiply = firstSignCount();
        divide = count - multiply;
        break;
    case ArithmeticOperation::AddSubMulDiv: {
        // Multiplications and divisions together take up at most half of the signs from four signs
        // on, and one sign in shorter chains.
        int pointOperations = count >= 4 ? MathUtils::randomValue(1, count / 2) : 1;
        bool splitFixed = false;
        if (m_closedChain && m_operandMultipleOf != 1) {
            // Makes the number even so that products and quotients come in equal numbers: with 6
            // signs a drawn 3 becomes 2, one of each. With 3 signs it becomes 0, and the chain
            // only adds and subtracts.
            pointOperations = std::max(pointOperations - pointOperations % 2, (count / 4) * 2);
            multiply = pointOperations / 2;
            divide = pointOperations - multiply;
            splitFixed = true;
        }
        // One place is held back for the counter sign appended at the end, so the pool has one
        // sign fewer than the chain. With a single sign this is negative, and the pool holds just
        // that sign.
        const int rest = count - 1 - pointOperations;
        if (rest > 0) {
            add = MathUtils::randomValue(0, rest);
            subtract = rest - add;
        }
        if (pointOperations > 0 && !splitFixed) {
            multiply = MathUtils::randomValue(0, pointOperations);
            divide = pointOperations - multiply;
        }
        appendCounterSign = count > 1;
        break;
    }
    default:
        break;
    }

    std::vector<OperandSign> pool;
    pool.insert(pool.end(), static_cast<std::size_t>(std::max(add, 0)), OperandSign::Add);
    pool.insert(pool.end(), static_cast<std::size_t>(std::max(subtract, 0)), OperandSign::Subtract);
    pool.insert(pool.end(), static_cast<std::size_t>(std::max(multiply, 0)), OperandSign::Multiply);
    pool.insert(pool.end(), static_cast<std::size_t>(std::max(divide, 0)), OperandSign::Divide);
    DistributeOperandSigns(set, std::move(pool));
    if (appendCounterSign && !set.operandSigns.empty()) {
        const OperandSign last = set.operandSigns.back();
        // The last sign runs against the one before it, so a chain of mixed operations with more
        // than one sign contains at least one turn.
        set.operandSigns.push_back(code(last) > 0 ? OperandSign::Subtract : OperandSign::Add);
    }
}

// Draws without replacement, so the order is random while the number of each kind stays as
// decided. The list is cleared first, which means its earlier signs are lost.
void GenericDrillforge::DistributeOperandSigns(ValueResultSet& set, std::vector<OperandSign> signs) const
{
    set.operandSigns.clear();
    while (!signs.empty()) {
        const int drawn = MathUtils::randomValue(0, static_cast<int>(signs.size()) - 1);
        set.operandSigns.push_back(signs[static_cast<std::size_t>(drawn)]);
        signs.erase(signs.begin() + drawn);
    }
}

// Sums the codes of the first unbroken run from index on. GetFirstValue uses only whether the sum
// is positive, negative or 0; no sign at index gives 0.
int GenericDrillforge::CalculateOperandDriftWeight(const ValueResultSet& set, int index) const
{
    const auto& signs = set.operandSigns;
    if (index < 0 || index >= static_cast<int>(signs.size()))
        return 0;
    const OperandSign first = signs[static_cast<std::size_t>(index)];
    int weight = 0;
    for (std::size_t i = static_cast<std::size_t>(index); i < signs.size() && sameDirection(signs[i], first); ++i)
        weight += code(signs[i]);
    return weight;
}

// Draws the first value from a share of the range that fits the first run, cuts that share to what
// the run can still use, and then adjusts the value to parity and multiple. Without a direction
// the middle of the range is used, from 30 to 70 percent.
int GenericDrillforge::GetFirstValue(const ValueResultSet& set, bool lastAttempt) const
{
    const Int64 range = Int64(m_maxValue) - m_minValue;
    const int drift = CalculateOperandDriftWeight(set, 0);

    // The part of the range the first value comes from: the end the first run moves away from.
    double low = 0.3;
    double high = 0.7;
    if (drift > 0) {
        low = 0.0;
        high = 0.5;
        if (range <= 20)
            high = 0.3;
        if (m_startSpread > 0)
            high = m_startSpread;
        // Pure multiplication grows fastest and therefore starts lowest, overriding a start
        // spread: on 0..100 the first value comes from 1..10.
        if (IsMultiplicationOnly(set))
            high = range >= 1000000 ? 0.01 : range >= 1000 ? 0.05 : range >= 100 ? 0.1 : 0.4;
    } else if (drift < 0) {
        low = 0.5;
        high = 1.0;
        if (range <= 20)
            low = 0.7;
        if (m_startSpread > 0)
            low = 1.0 - m_startSpread;
    }

    const auto r = static_cast<double>(range);
    Int64 lo = m_minValue + static_cast<Int64>(std::ceil(low * r));
    // The first value starts at 1 at the lowest, so that a product or quotient can follow it. A
    // share that ends below that shrinks to this single value.
    lo = std::max<Int64>(lo, 1);
    Int64 hi = m_minValue + static_cast<Int64>(drift > 0 ? std::trunc(r * high) : std::trunc((r + 0.5) * high));
    hi = std::max(hi, lo);

    const auto clampInt = [](Int64 value) {
        return static_cast<int>(std::clamp<Int64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    ValueRange adjusted{clampInt(lo), clampInt(hi)};
    // When the run does not fit at all, the uncut share is used again and the search finds out
    // whether a follower exists.
    if (!AdjustRangeToFulfillSucceedingOperands(0, set, adjusted, adjusted))
        adjusted = {clampInt(lo), clampInt(hi)};
    // From here on h is the lower end and l the upper one.
    const Int64 h = adjusted.min;
    const Int64 l = adjusted.max;

    Int64 value = 0;
    Int64 floor = h;
    bool chosen = false;
    const OperandSign firstSign = set.operandSigns.empty() ? OperandSign::Undefined : set.operandSigns.front();
    if (lastAttempt) {
        // The value that leaves the most room for the first operation.
        if ((firstSign == OperandSign::Add || firstSign == OperandSign::Multiply) && h <= l) {
            value = floor = h;
            chosen = true;
        } else if (firstSign == OperandSign::Subtract && l >= h) {
            value = floor = l;
            chosen = true;
        } else if (firstSign == OperandSign::Divide) {
            // An even dividend has at least the divisor 2. For an upper end of 15 the value is
            // drawn from 14..15, and floor is 14 so that the later adjustment can come down to it.
            const Int64 even = roundedToEven(l);
            if (even >= h) {
                value = even == l ? l : MathUtils::randomValue(static_cast<int>(even), static_cast<int>(l));
                floor = even;
                chosen = true;
            }
        }
    }
    if (!chosen) {
        value = MathUtils::randomValue(static_cast<int>(h), static_cast<int>(l));
        floor = h;
    }

    const OperandSign lastSign = set.operandSigns.empty() ? OperandSign::Undefined : set.operandSigns.back();
    // A closed chain that ends in a product or quotient starts on an even value. The value moves
    // down where the floor allows it and up otherwise: 7 becomes 6 with floor 5, and 8 with floor
    // 7.
    if (m_closedChain && isMultiplyOrDivide(lastSign) && value % 2 != 0)
        value = value > floor ? value - 1 : value + 1;
    const Int64 multiple = GetCurrentFirstMultipleOfSetting();
    if (multiple > 0) {
        // Rounds down to the multiple, then up by one step if that falls below the floor: 17 in
        // fives becomes 15, or 20 with floor 16. The upper end is not tested again here;
        // ValidateValues checks the range.
        value -= value % multiple;
        if (value < floor)
            value += multiple;
    }
    return clampInt(value);
}

bool GenericDrillforge::ComputeFollowerValue(int index, ValueResultSet& set, int& value, bool lastAttempt) const
{
    return FollowerValue(index, set, value, lastAttempt, nullptr);
}

// Settles the sign first, then the range, then the value, since each depends on the one before.
// value is written only on success.
bool GenericDrillforge::FollowerValue(int index, ValueResultSet& set, int& value, bool lastAttempt,
                                      const SignPlan* plan) const
{
    if (index < 1 || index >= static_cast<int>(set.values.size()) || index > static_cast<int>(set.operandSigns.size()))
        return false;
    const auto at = static_cast<std::size_t>(index);
    const Int64 previous = set.values[at - 1];
    // Held by reference, so that a sign turned below is stored in the set and later used for the
    // operand.
    OperandSign& sign = set.operandSigns[at - 1];

    // A closed chain's last step must lead back to the first value.
    if (m_closedChain && IsLastIndex(index, set) && (set.values.front() - previous) * code(sign) < 0) {
        const bool mulDiv = m_operation == ArithmeticOperation::MultiplicationAndDivision;
        if (code(sign) < 0)
            sign = mulDiv ? OperandSign::Multiply : OperandSign::Add;
        else
            sign = mulDiv ? OperandSign::Divide : OperandSign::Subtract;
    }
    // Nothing follows 0 by a product or a quotient.
    if (isMultiplyOrDivide(sign) && previous == 0)
        return false;

    ValueRange range;
    if (!FollowerRange(index, set, lastAttempt, plan, range))
        return false;
    int candidate = 0;
    // The last position has nothing after it to leave room for, so it is drawn at random even on
    // the last attempt.
    const bool found = lastAttempt && !IsLastIndex(index, set) ? GetSafestValueForNumber(index, set, range, candidate)
                                                               : GetRandomValueForNumber(index, set, range, candidate);
    // Equal neighbours would mean an operand of 0 or a factor of 1. The range is tested again
    // because the choosing methods align their candidates and can end up just outside it.
    if (!found || candidate == previous || candidate < range.min || candidate > range.max)
        return false;
    value = candidate;
    return true;
}

// Starts with everything on the right side of the previous value, then cuts for the ten, for the
// end spread or the following run, and for neighbouring products and quotients. Any cut that
// empties the range fails.
bool GenericDrillforge::FollowerRange(int index, ValueResultSet& set, bool lastAttempt, const SignPlan* plan,
                                      ValueRange& range) const
{
    const auto at = static_cast<std::size_t>(index);
    const Int64 previous = set.values[at - 1];
    const OperandSign sign = set.operandSigns[at - 1];
    const OperandSign next = at < set.operandSigns.size() ? set.operandSigns[at] : OperandSign::Undefined;
    const Int64 minValue = m_minValue;
    const Int64 maxValue = m_maxValue;

    Int64 lo = 0;
    Int64 hi = 0;
    if (code(sign) > 0) {
        lo = previous + 1;
        hi = maxValue;
        // Without overrun the step stops at the next ten: from 37 an addition reaches 40 at most,
        // and a subtraction goes down to 30 at the lowest.
        if (sign == OperandSign::Add && !m_tenOverrunAllowed)
            hi = std::min(maxValue, (previous / 10) * 10 + 10);
        if (previous + 1 < minValue)
            return false;
    } else {
        lo = minValue;
        if (sign == OperandSign::Subtract && !m_tenOverrunAllowed)
            lo = std::max(minValue, (previous / 10) * 10);
        hi = previous - 1;
        if (previous - 1 > maxValue)
            return false;
    }

    if (IsLastIndex(index, set)) {
        if (m_endSpread > 0) {
            // The width is the share of the range next to the end the chain moves toward: spread
            // 0.2 on 0..100 leaves 80..100 for a rising last step and 0..20 for a falling one.
            const auto width = static_cast<Int64>(std::trunc(m_endSpread * static_cast<double>(maxValue - minValue)));
            if (code(sign) > 0)
                lo = std::max(lo, maxValue - width);
            else
                hi = std::min(hi, minValue + width);
        }
        if (hi < lo)
            return false;
    } else {
        if (hi < lo)
            return false;
        ValueRange adjusted;
        RunLimit limit;
        // The entry at this index describes the signs that start from this value, not the one
        // leading to it. Without a plan the same limit is computed on the spot.
        if (plan ? at >= plan->runs.size() : !RunLimitAt(index, set, limit))
            return false;
        if (plan)
            limit = plan->runs[at];
        if (!fitRun(limit.up, limit.outermost, {static_cast<int>(lo), static_cast<int>(hi)}, adjusted))
            return false;
        lo = adjusted.min;
        hi = adjusted.max;
        // Small steps first; the last attempt takes the whole range.
        const bool multiplicationOnly = plan ? plan->multiplicationOnly : IsMultiplicationOnly(set);
        if (!lastAttempt && (isAddOrSubtract(sign) || (multiplicationOnly && maxValue - minValue >= 100))) {
            // Keeps the half next to the previous value: after 4, an addition with 5..19 left
            // draws from 5..12.
            if (code(sign) > 0)
                hi = lo + (hi - lo) / 2;
            else
                lo = hi - (hi - lo) / 2;
        }
    }
    // A value beside a product or quotient must be at least 1, because 0 cannot lead anywhere by
    // either. This may empty the range, hence the test that follows.
    if (isMultiplyOrDivide(sign) || isMultiplyOrDivide(next))
        lo = std::max<Int64>(lo, 1);
    if (hi < lo)
        return false;
    range = {static_cast<int>(lo), static_cast<int>(hi)};
    return true;
}

bool GenericDrillforge::IsMultiplicationOnly(const ValueResultSet& set) const
{
    // True for a set without signs as well, since all_of accepts an empty list.
    return std::all_of(set.operandSigns.begin(), set.operandSigns.end(),
                       [](OperandSign sign) { return sign == OperandSign::Multiply; });
}

// Fails when no sign starts at index or when nothing in range leaves room for the run; adjusted is
// unchanged then.
bool GenericDrillforge::AdjustRangeToFulfillSucceedingOperands(int index, const ValueResultSet& set,
                                                               const ValueRange& range, ValueRange& adjusted) const
{
    RunLimit limit;
    return RunLimitAt(index, set, limit) && fitRun(limit.up, limit.outermost, range, adjusted);
}

bool GenericDrillforge::RunLimitAt(int index, const ValueResultSet& set, RunLimit& limit) const
{
    const auto& signs = set.operandSigns;
    if (index < 0 || index >= static_cast<int>(signs.size()))
        return false;

    // The run: the signs from index on while each keeps the direction of the one before it.
    std::size_t end = static_cast<std::size_t>(index) + 1;
    while (end < signs.size() && code(signs[end]) * code(signs[end - 1]) >= 0)
        ++end;
    limit = RunEnd(signs[end - 1], end < signs.size() ? signs[end] : OperandSign::Undefined);
    // Starts from the bound at the end of the run and undoes one sign at a time, the last first,
    // because each step back depends on the bound after it.
    for (std::size_t i = end; i-- > static_cast<std::size_t>(index);)
        limit.outermost = StepBack(signs[i], limit.outermost);
    return true;
}

GenericDrillforge::RunLimit GenericDrillforge::RunEnd(OperandSign lastOfRun, OperandSign breaker) const
{
    // The run's direction is that of its last sign.
    const bool up = code(lastOfRun) > 0;
    Int64 outermost = up ? m_maxValue : m_minValue;
    // A falling run that ends in a quotient, or is followed by a product or quotient, must stop at
    // 1 or above. With a minimum of 0 the bound is therefore raised to 1.
    if (!up && (lastOfRun == OperandSign::Divide || isMultiplyOrDivide(breaker)) && outermost < 2)
        outermost = std::max<Int64>(outermost, 1);
    return {up, outermost};
}

// Gives the most extreme value before a step that can still reach outermost with the smallest
// possible operand: the operand multiple for sums, 2 for products and quotients. Up to 100, an
// addition followed by a multiplication gives 50 and then 49.
long long GenericDrillforge::StepBack(OperandSign sign, long long outermost) const
{
    // Halving and doubling stay far inside 64 bits only while the value does, so the doubling
    // saturates.
    constexpr Int64 kBound = Int64(1) << 40;
    switch (sign) {
    case OperandSign::Add:
        outermost -= m_operandMultipleOf;
        break;
    case OperandSign::Multiply:
        outermost /= 2;
        break;
    case OperandSign::Divide:
        outermost = std::clamp<Int64>(outermost * 2, -kBound, kBound);
        break;
    case OperandSign::Subtract:
        outermost += m_operandMultipleOf;
        break;
    default:
        break;
    }
    return std::clamp<Int64>(outermost, -kBound, kBound);
}

// Picks the end of the range that leaves the next operation most room: the smallest value before
// growth, the largest before a subtraction. For a division it runs from the largest even number
// up, so 4..15 gives 14..15.
bool GenericDrillforge::GetSafestRange(const ValueRange& range, OperandSign sign, ValueRange& safest) const
{
    switch (sign) {
    case OperandSign::Add:
    case OperandSign::Multiply:
        if (range.min > range.max)
            return false;
        safest = {range.min, range.min};
        return true;
    case OperandSign::Subtract:
        safest = {range.max, range.max};
        return true;
    case OperandSign::Divide: {
        const Int64 even = roundedToEven(range.max);
        if (even < range.min)
            return false;
        safest = {static_cast<int>(even), range.max};
        return true;
    }
    default:
        safest = range;
        return true;
    }
}

// When one multiple divides the other, the larger satisfies both: 5 and 10 give 10 in either
// order. With no such relation the value multiple alone applies.
int GenericDrillforge::GetCurrentFirstMultipleOfSetting() const
{
    const Int64 value = m_valueMultipleOf;
    const Int64 first = m_firstValueMultipleOf;
    if (first == 1 || (value != 1 && !divides(value, first) && !divides(first, value)))
        return m_valueMultipleOf;
    return static_cast<int>(std::max(value, first));
}

// Chooses the follower that keeps the chain's options widest: the smallest one when growing, the
// largest when shrinking. The result can still miss the range after alignment, which FollowerValue
// tests.
bool GenericDrillforge::GetSafestValueForNumber(int index, const ValueResultSet& set, const ValueRange& range,
                                                int& value) const
{
    if (index < 1 || index >= static_cast<int>(set.values.size()) || IsLastIndex(index, set) ||
        index > static_cast<int>(set.operandSigns.size()))
        return false;
    const Int64 previous = set.values[static_cast<std::size_t>(index) - 1];
    const OperandSign sign = set.operandSigns[static_cast<std::size_t>(index) - 1];

    std::array<Int64, 2> candidates{};
    switch (sign) {
    case OperandSign::Add:
    case OperandSign::Subtract:
        candidates = {range.min, range.max};
        break;
    case OperandSign::Multiply:
        if (previous <= 0)
            return false;
        // The first and last multiples of the previous value around the range: for 6 and 7..40
        // these are 12 and 36, of which the smaller is taken below.
        candidates = {previous * ceilDiv(range.min, previous), range.max - range.max % previous};
        break;
    case OperandSign::Divide: {
        if (previous <= 0 || range.min <= 0)
            return false;
        // The largest quotient, an even one when there is one: the smallest divisor giving it.
        const DivisorsLeadingInto divisors(DivisorsAt(index, static_cast<int>(previous)), previous, range,
                                           m_valueMultipleOf);
        // An even quotient can be halved again by a following division, so it is preferred; 0 from
        // the helper means that there is none.
        int divisor = divisors.firstWithQuotient(true);
        if (divisor == 0)
            divisor = divisors.firstWithQuotient(false);
        if (divisor == 0)
            return false;
        value = static_cast<int>(previous / divisor);
        return true;
    }
    default:
        return false;
    }

    if (isAddOrSubtract(sign) && (m_valueMultipleOf != 1 || m_operandMultipleOf != 1)) {
        // Rounds down and steps back inside if that leaves the range: in fives, 11 in 11..19 first
        // becomes 10 and then 15, and 19 becomes 15.
        const auto align = [&range](Int64& x, Int64 misalignment, Int64 step) {
            x -= misalignment;
            if (x < range.min)
                x += step;
            else if (x > range.max)
                x -= step;
        };
        for (Int64& x : candidates) {
            if (x % m_valueMultipleOf != 0)
                align(x, x % m_valueMultipleOf, m_valueMultipleOf);
            else if ((x - previous) % m_operandMultipleOf != 0)
                align(x, (x - previous) % m_operandMultipleOf, m_operandMultipleOf);
        }
    }
    const bool smallest = sign == OperandSign::Add || sign == OperandSign::Multiply;
    bool found = false;
    for (const Int64 x : candidates) {
        if (!fitsInt(x))
            continue;
        if (!found || (smallest ? x < value : x > value))
            value = static_cast<int>(x);
        found = true;
    }
    return found;
}

bool GenericDrillforge::GetRandomValueForNumber(int index, const ValueResultSet& set, const ValueRange& range,
                                                int& value) const
{
    if (index < 1 || index >= static_cast<int>(set.values.size()) || index > static_cast<int>(set.operandSigns.size()))
        return false;
    const Int64 first = set.values.front();
    const Int64 previous = set.values[static_cast<std::size_t>(index) - 1];
    const OperandSign sign = set.operandSigns[static_cast<std::size_t>(index) - 1];
    const Int64 operandStep = m_operandMultipleOf;
    const Int64 valueStep = m_valueMultipleOf;

    if (m_closedChain && IsLastIndex(index, set)) {
        // The last value is not drawn in a closed chain: either the first value can be reached by
        // this sign or the position fails.
        if (!closesChain(first, previous, sign, operandStep, valueStep))
            return false;
        value = static_cast<int>(first);
        return true;
    }

    switch (sign) {
    case OperandSign::Add:
    case OperandSign::Subtract: {
        if (operandStep <= 0 || valueStep <= 0)
            return false;
        Int64 v = MathUtils::randomValue(range.min, range.max);
        // Rounds the value to its multiple and then the operand to its own. From 15, with values
        // in fives and operands in tens, 42 becomes 40 and then 35, an operand of 20. The value
        // stays in fives because ValidateConfiguration requires the operand multiple to be a
        // multiple of the value multiple.
        v -= v % valueStep;
        if (operandStep != 1 && operandStep != valueStep)
            v -= (v - previous) % operandStep;
        if (v < range.min)
            v += operandStep;
        else if (v > range.max)
            v -= operandStep;
        // The first operand must not repeat the first value.
        if (index == 1 && m_firstOperandDiffers &&
            ((sign == OperandSign::Add && v == 2 * first) || (sign == OperandSign::Subtract && v == 0))) {
            // Moves one operand step away from the repeated number, down if the range allows it
            // and up otherwise. With first value 5 and range 6..12, a drawn 10 becomes 9, an
            // operand of 4.
            if (v >= range.min + operandStep) {
                v -= operandStep;
            } else {
                if (v + operandStep > range.max)
                    return false;
                v += operandStep;
            }
        }
        if (v < range.min || v > range.max)
            return false;
        value = static_cast<int>(v);
        return true;
    }
    case OperandSign::Multiply: {
        if (previous <= 0)
            return false;
        // Factors start at 2, so a previous value above half of the upper end fails here. Since
        // the previous value already is on the value multiple, each product is too.
        const Int64 most = range.max / previous;
        if (most < 2)
            return false;
        const Int64 least = std::max<Int64>(2, ceilDiv(range.min, previous));
        // When no factor fits, the largest one is used and the product falls below the range: 7
        // with 15..20 gives 14, which FollowerValue then rejects.
        const Int64 factor =
            least < most ? MathUtils::randomValue(static_cast<int>(least), static_cast<int>(most)) : most;
        value = static_cast<int>(factor * previous);
        return true;
    }
    case OperandSign::Divide: {
        if (previous <= 0 || range.min <= 0)
            return false;
        const DivisorsLeadingInto divisors(DivisorsAt(index, static_cast<int>(previous)), previous, range, valueStep);
        const int count = divisors.count();
        if (count == 0)
            return false;
        // Draws among the divisors and not among the values of the range, so every choice divides
        // without a remainder.
        value = static_cast<int>(previous / divisors.at(MathUtils::randomValue(0, count - 1)));
        return true;
    }
    default:
        value = 0;
        return true;
    }
}

bool GenericDrillforge::IsNumberMultipleOfValid(int value) const
{
    return isMultipleOf(value, m_valueMultipleOf);
}

bool GenericDrillforge::IsOperandMultipleOfValid(int a, int b) const
{
    // The order of a and b makes no difference, as a difference that divides evenly does so with
    // either sign.
    return isMultipleOf(Int64(a) - b, m_operandMultipleOf);
}

bool GenericDrillforge::IsFirstMultipleOfConfigurationValid() const
{
    const Int64 value = m_valueMultipleOf;
    const Int64 first = m_firstValueMultipleOf;
    // Two multiples fit together when one of them is 1 or one divides the other: 5 and 10 pass, 4
    // and 6 do not.
    return first == 1 || value == 1 || divides(value, first) || divides(first, value);
}

// Keeps the divisors of the last number asked for at each position. All attempts at one position
// share the same previous value, so the list is computed once for them. The returned reference
// holds until the same position asks for another number or a higher position enlarges the cache.
const std::vector<int>& GenericDrillforge::DivisorsAt(int index, int value) const
{
    const auto at = static_cast<std::size_t>(index);
    if (m_divisorsAt.size() <= at)
        m_divisorsAt.resize(at + 1);
    KnownDivisors& known = m_divisorsAt[at];
    if (known.of != value) {
        // The conversion to unsigned needs a positive number, which both callers test before they
        // ask.
        divisorsOf(static_cast<std::uint32_t>(value), known.ascending);
        known.of = value;
    }
    return known.ascending;
}

bool GenericDrillforge::AllowsSign(OperandSign sign) const
{
    switch (m_operation) {
    case ArithmeticOperation::Addition:
        return sign == OperandSign::Add;
    case ArithmeticOperation::Subtraction:
        return sign == OperandSign::Subtract;
    case ArithmeticOperation::AdditionAndSubtraction:
        return isAddOrSubtract(sign);
    case ArithmeticOperation::Multiplication:
        return sign == OperandSign::Multiply;
    case ArithmeticOperation::Division:
        return sign == OperandSign::Divide;
    case ArithmeticOperation::MultiplicationAndDivision:
        return isMultiplyOrDivide(sign);
    case ArithmeticOperation::AddSubMulDiv:
        // Every defined sign belongs to the mixed operation, so only an undefined one is refused.
        return sign != OperandSign::Undefined;
    default:
        return true;
    }
}

} // namespace JXV::generator

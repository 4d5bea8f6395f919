#include <Drillforge/WrittenMethods/WrittenMethodsDrillforge.h>

#include <Drillforge/FormulaBasedNumber.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/WrittenMethods/impl/SingleWrittenMethodsExercise.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <numeric>

namespace JXV::generator {

using exercise::ArithmeticOperation;

namespace {

constexpr int kFirstBit = exercise::WrittenMethodsExerciseConfig::kFirstValueFormula;
constexpr int kFollowingBit = exercise::WrittenMethodsExerciseConfig::kFollowingValuesFormula;

int clampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// lo + trunc((hi - lo) * ratio), in single precision.
int shareOf(int lo, int hi, float ratio)
{
    return clampToInt(static_cast<std::int64_t>(lo) +
                      static_cast<std::int64_t>(static_cast<float>(static_cast<std::int64_t>(hi) - lo) * ratio));
}

struct Draw
{
    int value;
    bool failed;
};

// One value of the formula within [lo, hi], after the optional digit restriction. A digit
// restriction can leave the formula's leading places at zero without the number noticing, so a
// value that misses the formula the bounds hold (widened with leading wildcards where the bounds
// ask for more digits) counts as failed too.
Draw drawValue(const std::string& formula, int lo, int hi,
               const std::function<void(FormulaBasedNumber&)>& restrict = {})
{
    FormulaBasedNumber number(formula, lo, hi);
    if (restrict)
        restrict(number);
    const int value = number.randomValue();
    const bool missed = !formula.empty() && !FormulaBasedNumber::matchesFormula(value, number.formula());
    return {value, !number.m_formulaValid || number.m_formulaAdjusted || number.m_zeroFormulaDropped || missed};
}

// The formula is shorter than the lower bound, so the number would add leading wildcards.
bool widensFormula(const std::string& formula, int lo, int hi)
{
    return !formula.empty() && FormulaBasedNumber(formula, lo, hi).m_formulaExtended;
}

bool isDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

// The decimal digit of value at place (0 = ones), -1 where the value has none.
int digitAt(std::int64_t value, int place)
{
    for (int i = 0; i < place; ++i) {
        value /= 10;
        if (value == 0)
            return -1;
    }
    return static_cast<int>(value % 10);
}

int digitCount(std::int64_t value)
{
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

// value has exactly the formula's length and the formula's digits where it fixes one.
bool productMatches(std::int64_t value, const std::string& formula)
{
    for (auto it = formula.rbegin(); it != formula.rend(); ++it) {
        if (isDigitChar(*it) && value % 10 != *it - '0')
            return false;
        value /= 10;
    }
    return value == 0;
}

std::int64_t pow10Saturated(std::size_t exponent)
{
    std::int64_t value = 1;
    for (std::size_t i = 0; i < exponent; ++i) {
        if (value > std::numeric_limits<std::int64_t>::max() / 10)
            return std::numeric_limits<std::int64_t>::max();
        value *= 10;
    }
    return value;
}

// The input values of one attempt; an unrepaired stored count never sizes a list beyond a task's.
int inputCount(const exercise::WrittenMethodsExerciseConfig& config)
{
    return static_cast<int>(std::min<std::size_t>(config.numInputValues(),
                                                   exercise::SingleWrittenMethodsExercise::kMaxInputValues));
}

bool isComputedOperation(ArithmeticOperation operation)
{
    return operation == ArithmeticOperation::Addition || operation == ArithmeticOperation::Subtraction ||
           operation == ArithmeticOperation::Multiplication || operation == ArithmeticOperation::Division;
}

bool hasOnlyFormulaChars(const std::string& formula)
{
    return std::all_of(formula.begin(), formula.end(), [](char c) { return isDigitChar(c) || c == 'x' || c == 'X'; });
}

bool sameSettings(const exercise::WrittenMethodsExerciseConfig& a, const exercise::WrittenMethodsExerciseConfig& b)
{
    return a.arithmeticOperation() == b.arithmeticOperation() && a.maxValue() == b.maxValue() &&
           a.numInputValues() == b.numInputValues() && a.numExercises() == b.numExercises() &&
           a.divisionWithRemainder() == b.divisionWithRemainder() && a.allowOverruns() == b.allowOverruns() &&
           a.firstValueFormula() == b.firstValueFormula() && a.followingValuesFormula() == b.followingValuesFormula();
}

// One task's values against the configuration and the exercise's warnings.
bool isTaskValid(const std::vector<int>& v, const exercise::WrittenMethodsExerciseConfig& config, bool warning)
{
    const ArithmeticOperation operation = config.arithmeticOperation();
    const bool pair = operation == ArithmeticOperation::Multiplication || operation == ArithmeticOperation::Division;
    if (v.empty() || (pair && v.size() < 2))
        return false;
    // A value below 0 (a failed draw) is never a task.
    if (std::any_of(v.begin(), v.end(), [](int value) { return value < 0; }))
        return false;
    std::int64_t result = 0;
    switch (operation) {
    case ArithmeticOperation::Addition:
        result = std::accumulate(v.begin(), v.end(), std::int64_t(0));
        break;
    case ArithmeticOperation::Subtraction:
    case ArithmeticOperation::Division:
        result = v[0];
        break;
    case ArithmeticOperation::Multiplication:
        result = static_cast<std::int64_t>(v[0]) * v[1];
        break;
    default:
        break;
    }
    if (result > config.maxValue())
        return false;
    const bool withoutFormulas = config.firstValueFormula().empty() && config.followingValuesFormula().empty();
    const bool exactDivision = operation == ArithmeticOperation::Division && !config.divisionWithRemainder();
    if (withoutFormulas && result < config.minimumValue() && !exactDivision)
        return false;
    const std::int64_t subtrahends = std::accumulate(v.begin() + 1, v.end(), std::int64_t(0));
    if (operation == ArithmeticOperation::Subtraction && subtrahends > v[0])
        return false;
    if (pair && (v[0] <= 0 || v[1] <= 0))
        return false;
    if (operation == ArithmeticOperation::Division && !warning) {
        if (v[0] < v[1])
            return false;
        if ((v[0] % v[1] == 0) == config.divisionWithRemainder())
            return false;
    }
    if (config.allowOverruns())
        return true;
    if (operation == ArithmeticOperation::Addition) {
        for (int place = 0; place < digitCount(result); ++place) {
            int sum = 0;
            for (const int value : v)
                sum += std::max(digitAt(value, place), 0);
            if (sum >= 10)
                return false;
        }
    }
    if (operation == ArithmeticOperation::Subtraction) {
        for (int place = 0; place < digitCount(v[0]); ++place) {
            int rest = digitAt(v[0], place);
            for (std::size_t i = 1; i < v.size(); ++i)
                rest -= std::max(digitAt(v[i], place), 0);
            if (rest < 0)
                return false;
        }
    }
    return true;
}


// What a digit formula allows at the least and at the most, read digit by digit (a free digit from
// 0 to 9, a free leading digit of a longer formula from 1); an empty formula allows every value
// from 1. Places count from the ones.
struct FormulaReach
{
    std::int64_t smallest = 1;
    std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    std::vector<int> smallestDigits; // per place
    std::vector<int> largestDigits;  // per place; empty: any digit
};

FormulaReach reachOf(const std::string& formula)
{
    FormulaReach reach;
    if (formula.empty())
        return reach;
    reach.smallest = 0;
    reach.largest = 0;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        const char c = formula[i];
        const bool free = c == 'x' || c == 'X';
        const int low = free ? (i == 0 && formula.size() >= 2 ? 1 : 0) : c - '0';
        const int high = free ? 9 : c - '0';
        reach.smallest = reach.smallest * 10 + low;
        reach.largest = reach.largest * 10 + high;
    }
    for (std::size_t i = formula.size(); i-- > 0;) {
        const char c = formula[i];
        const bool free = c == 'x' || c == 'X';
        reach.smallestDigits.push_back(free ? (i == 0 && formula.size() >= 2 ? 1 : 0) : c - '0');
        reach.largestDigits.push_back(free ? 9 : c - '0');
    }
    return reach;
}

int digitAt(const std::vector<int>& digits, std::size_t place, int beyond)
{
    return place < digits.size() ? digits[place] : beyond;
}

// Whether the formulas leave a task within the bound that the value check passes: the smallest
// values must fit, a minuend must hold its subtrahends and a dividend exceed its divisor, and
// without carries or borrows no place may be forced past 9 or below 0. Each test is one that every
// such task meets, so nothing a task could fill is refused.
bool formulasCanFill(const exercise::WrittenMethodsExerciseConfig& config)
{
    const std::int64_t bound = config.maxValue();
    const auto others = static_cast<std::int64_t>(config.numInputValues()) - 1;
    const FormulaReach first = reachOf(config.firstValueFormula());
    const FormulaReach following = reachOf(config.followingValuesFormula());
    const std::int64_t followingSmallest = std::max<std::int64_t>(following.smallest, 1);
    constexpr std::size_t kPlaces = 12;
    switch (config.arithmeticOperation()) {
    case ArithmeticOperation::Addition: {
        if (first.smallest + others * following.smallest > bound)
            return false;
        if (!config.allowOverruns()) {
            for (std::size_t place = 0; place < kPlaces; ++place)
                if (digitAt(first.smallestDigits, place, 0) + others * digitAt(following.smallestDigits, place, 0) >= 10)
                    return false;
        }
        return true;
    }
    case ArithmeticOperation::Subtraction: {
        if (first.smallest > bound)
            return false;
        const std::int64_t minuend = std::min(first.largest, bound);
        if (minuend < others * followingSmallest)
            return false;
        if (!config.allowOverruns()) {
            // Each subtrahend, being at least 1, takes at least one unit of some place's digit.
            const int boundDigits = static_cast<int>(std::to_string(bound).size());
            std::int64_t minuendDigits = 0;
            std::int64_t subtrahendDigits = 0;
            for (std::size_t place = 0; place < kPlaces; ++place) {
                const int beyond = config.firstValueFormula().empty() && static_cast<int>(place) < boundDigits ? 9 : 0;
                const int top = digitAt(first.largestDigits, place, beyond);
                const int taken = digitAt(following.smallestDigits, place, 0);
                if (others * taken > top)
                    return false;
                minuendDigits += top;
                subtrahendDigits += taken;
            }
            if (minuendDigits < others * std::max<std::int64_t>(subtrahendDigits, 1))
                return false;
        }
        return true;
    }
    case ArithmeticOperation::Multiplication:
        return std::max<std::int64_t>(first.smallest, 1) * followingSmallest <= bound;
    case ArithmeticOperation::Division: {
        if (first.smallest > bound)
            return false;
        const std::int64_t dividend = std::min(first.largest, bound);
        return config.divisionWithRemainder() ? dividend > followingSmallest : dividend >= followingSmallest;
    }
    default:
        return false;
    }
}

} // namespace

float WrittenMethodsDrillforge::newValueRange(const Config& config) const
{
    if (m_relaxed)
        return 0.8f;
    switch (config.numInputValues()) {
    case 1:
    case 2:
        return 0.9f;
    case 3:
        return 0.66f;
    case 4:
        return 0.5f;
    case 5:
        return 0.4f;
    default:
        return 0.3f;
    }
}

bool WrittenMethodsDrillforge::ensureValidConfiguration(Config& config) const
{
    bool changed = false;
    if (config.maxValue() < 2) {
        config.setMaxValue(2);
        changed = true;
    }
    if (config.numExercises() == 0) {
        config.setNumExercises(1);
        changed = true;
    }
    const std::size_t count = config.numInputValues();
    const ArithmeticOperation operation = config.arithmeticOperation();
    if (operation == ArithmeticOperation::Addition || operation == ArithmeticOperation::Subtraction) {
        if (count < 2 || count > 6) {
            config.setNumInputValues(count < 2 ? 2 : 6);
            changed = true;
        }
    } else if (count != 2) {
        config.setNumInputValues(2);
        changed = true;
    }
    return changed;
}

bool WrittenMethodsDrillforge::validateConfiguration(const Config& config) const
{
    try {
        Config copy(config);
        if (ensureValidConfiguration(copy))
            return false;
        if (!isComputedOperation(config.arithmeticOperation()) ||
            config.numExercises() > exercise::WrittenMethodsExercise::kMaxExercises)
            return false;
        for (const std::string& formula : {config.firstValueFormula(), config.followingValuesFormula()}) {
            if (formula.size() > kMaxFormulaLength || !hasOnlyFormulaChars(formula) ||
                !FormulaBasedNumber(formula, 1, 1000).m_formulaValid)
                return false;
        }
        return formulasCanFill(config);
    } catch (const std::exception&) {
        return false;
    }
}

bool WrittenMethodsDrillforge::execute(const std::shared_ptr<IKindExercise>& exercise) const
{
    const auto config = exercise->actualConfig();
    if (!config)
        JXV_THROW(BaseException, "WrittenMethodsExercise has no configuration");
    // Settings that need repair are refused settings, and those make no exercise.
    if (!validateConfiguration(*config))
        return false;
    return computeValues(*exercise) && validateValues(*exercise);
}

bool WrittenMethodsDrillforge::computeValues(IKindExercise& exercise) const
{
    exercise.ensureElements();
    clearFormulaFlags(exercise);
    const std::size_t count = exercise.actualConfig()->numExercises();
    for (std::size_t i = 0; i < count; ++i) {
        bool refused = false;
        const std::vector<int> values = drawTask(exercise, refused);
        if (refused)
            return false;
        const auto task = exercise.getSingleExerciseElement(i);
        if (!task)
            JXV_THROW(BaseException, "WrittenMethodsExercise: cell " + std::to_string(i) + " is no written task");
        task->setInputValues(values);
    }
    return true;
}

std::vector<int> WrittenMethodsDrillforge::computeExerciseResults(IKindExercise& exercise) const
{
    bool refused = false;
    return drawTask(exercise, refused);
}

std::vector<int> WrittenMethodsDrillforge::drawTask(IKindExercise& exercise, bool& refused) const
{
    const Config& config = *exercise.actualConfig();
    m_relaxed = false;
    std::vector<int> values;
    int flags = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt >= kRelaxedAttempt)
            m_relaxed = true;
        flags = 0;
        switch (config.arithmeticOperation()) {
        case ArithmeticOperation::Addition:
            values = computeAdditionExerciseResults(flags, config);
            break;
        case ArithmeticOperation::Subtraction:
            values = computeSubtractionExerciseResults(flags, config);
            break;
        case ArithmeticOperation::Multiplication:
            values = computeMultiplicationExerciseResults(flags, config);
            break;
        case ArithmeticOperation::Division:
            values = computeDivisionExerciseResults(flags, config, 0);
            break;
        default:
            values.clear();
            break;
        }
        if (flags != 0)
            continue;
        // A task the value check would refuse (a carry from a fixed digit, a result below the
        // minimum) is drawn again like a failed one, without a warning.
        if (!isTaskValid(values, config, false))
            continue;
        if (attempt < kAnyDuplicateAttempt) {
            bool duplicate = false;
            for (std::size_t i = 0; i < config.numExercises() && !duplicate; ++i) {
                const auto task = exercise.getSingleExerciseElement(i);
                duplicate = task && !task->isExerciseEmpty() && task->inputValues() == values;
            }
            if (duplicate)
                continue;
        }
        return values;
    }
    // Only a formula excuses a task that breaks the rules, and then the exercise says so. Without
    // one to blame (every draw kept its formula, yet the value check refused each attempt) the
    // task cannot be made.
    if (config.isFormulaSet(flags))
        setFormulaFlags(flags, exercise);
    else
        refused = true;
    return values;
}

std::vector<int> WrittenMethodsDrillforge::computeAdditionExerciseResults(int& flags, const Config& config) const
{
    const int count = inputCount(config);
    const float ratio = newValueRange(config);
    const int minimum = config.minimumValue();
    std::vector<int> values;
    std::int64_t sum = 0;
    for (int i = 0; i < count; ++i) {
        int hi = clampToInt(config.maxValue() - sum);
        int lo = hi <= 0 ? hi : 1;
        if (i < count - 1)
            hi = shareOf(lo, hi, ratio);
        if (i == count - 1 && sum < minimum)
            lo = clampToInt(minimum - sum);
        const std::string formula = i == 0 ? config.firstValueFormula() : config.followingValuesFormula();
        if (widensFormula(formula, lo, hi))
            lo = 1;
        const Draw draw = drawValue(formula, lo, hi, [&](FormulaBasedNumber& number) {
            if (!config.allowOverruns())
                number.disallowOverruns(clampToInt(sum), count - 1 - i);
        });
        if (draw.failed)
            flags |= i == 0 ? kFirstBit : kFollowingBit;
        values.push_back(draw.value);
        sum += draw.value;
    }
    return values;
}

std::vector<int> WrittenMethodsDrillforge::computeSubtractionExerciseResults(int& flags, const Config& config) const
{
    const int count = inputCount(config);
    const float first = m_relaxed ? 0.2f : newValueRange(config);
    const float following = m_relaxed ? 0.3f : newValueRange(config);
    const int maximum = config.maxValue();
    const std::int64_t span = static_cast<std::int64_t>(maximum) - config.minimumValue();
    int lo = clampToInt(maximum - static_cast<std::int64_t>(first * static_cast<float>(span)));
    if (widensFormula(config.firstValueFormula(), lo, maximum))
        lo = 1;
    const Draw minuend = drawValue(config.firstValueFormula(), lo, maximum, [&](FormulaBasedNumber& number) {
        if (!config.allowOverruns() && !m_relaxed)
            number.disallowUndercuts(0, count - 1);
    });
    // A minuend without a formula draws again only through the value check.
    if (minuend.failed && !config.firstValueFormula().empty())
        flags |= kFirstBit;
    std::vector<int> values{minuend.value};
    std::int64_t rest = minuend.value;
    for (int i = 1; i < count; ++i) {
        int hi = clampToInt(rest - 1);
        int low = hi <= 0 ? hi : 1;
        if (i < count - 1)
            hi = shareOf(low, hi, following);
        const Draw draw = drawValue(config.followingValuesFormula(), low, hi, [&](FormulaBasedNumber& number) {
            if (!config.allowOverruns())
                number.disallowUndercuts(clampToInt(rest), count - 1 - i);
        });
        if (draw.failed)
            flags |= kFollowingBit;
        rest -= draw.value;
        values.push_back(draw.value);
    }
    return values;
}

std::vector<int> WrittenMethodsDrillforge::computeMultiplicationExerciseResults(int& flags, const Config& config) const
{
    const int maximum = config.maxValue();
    const int low = m_relaxed ? 1 : 2;
    const std::string firstFormula = config.firstValueFormula();
    const std::string secondFormula = config.followingValuesFormula();
    int hi1 = static_cast<int>(std::sqrt(static_cast<double>(maximum)));
    if (!firstFormula.empty() || m_relaxed)
        hi1 = maximum / 2;
    const Draw first = drawValue(firstFormula, low, hi1);
    if (first.failed)
        flags |= kFirstBit;
    // Nothing divides by a factor below 1: the attempt fails instead.
    if (first.value < 1) {
        flags |= kFirstBit;
        return {first.value, 0};
    }
    int hi2 = maximum / first.value;
    int lo2 = std::max(static_cast<int>(std::ceil(static_cast<float>(config.minimumValue()) /
                                                  static_cast<float>(first.value))),
                       low);
    hi2 = std::max(hi2, lo2);
    if (widensFormula(secondFormula, lo2, hi2))
        lo2 = low;
    const Draw second = drawValue(secondFormula, lo2, hi2);
    if (second.failed)
        flags |= kFollowingBit;
    std::vector<int> values{first.value, second.value};
    if (firstFormula.empty() && secondFormula.empty() && MathUtils::randomValue(0, 1) == 0)
        std::swap(values[0], values[1]);
    return values;
}

std::vector<int> WrittenMethodsDrillforge::computeDivisionExerciseResults(int& flags, const Config& config,
                                                                          int depth) const
{
    const std::string dividendFormula = config.firstValueFormula();
    const std::string divisorFormula = config.followingValuesFormula();
    const int low = m_relaxed ? 1 : 2;
    for (;; ++depth) {
        flags = 0;
        int bound = config.maxValue();
        if (!dividendFormula.empty())
            bound = static_cast<int>(std::min<std::int64_t>(bound, pow10Saturated(dividendFormula.size()) - 1));
        int hiDivisor = static_cast<int>(std::sqrt(static_cast<double>(bound)));
        if (!divisorFormula.empty() || m_relaxed)
            hiDivisor = bound / 2;
        const Draw divisor = drawValue(divisorFormula, low, hiDivisor);
        if (divisor.failed)
            flags |= kFollowingBit;
        // Nothing divides by a divisor below 1: the attempt fails instead.
        if (divisor.value < 1) {
            flags |= kFollowingBit;
            return {0, divisor.value};
        }
        std::int64_t dividend = 0;
        if (config.divisionWithRemainder()) {
            const int factor = m_relaxed ? 1 : 2;
            std::int64_t lo = std::max(config.minimumValue(), divisor.value) * std::int64_t(factor);
            if (dividendFormula.size() < std::to_string(lo).size())
                lo = std::int64_t(divisor.value) * factor;
            const int from = clampToInt(lo);
            const Draw drawn = drawValue(dividendFormula, from, std::max(bound, from));
            if (drawn.failed)
                flags |= kFirstBit;
            dividend = drawn.value;
        } else {
            const int qMax = bound / divisor.value;
            int quotient = 0;
            if (dividendFormula.empty()) {
                const Draw drawn = drawValue(dividendFormula, low, qMax);
                if (drawn.failed)
                    flags |= kFirstBit;
                quotient = drawn.value;
            } else {
                const std::vector<int> candidates =
                    low <= qMax ? matchingQuotients(low, qMax, divisor.value, dividendFormula) : std::vector<int>{};
                if (candidates.size() == 1) {
                    quotient = candidates.front();
                } else if (!candidates.empty()) {
                    const auto last = static_cast<std::int32_t>(candidates.size() - 1);
                    quotient = candidates[static_cast<std::size_t>(MathUtils::randomValue(0, last))];
                } else {
                    quotient = low == qMax ? low : MathUtils::randomValue(low, qMax);
                    flags |= kFirstBit;
                }
            }
            dividend = static_cast<std::int64_t>(quotient) * divisor.value;
        }
        const int writtenDivisor = divisor.value < 2 ? 1 : divisor.value;
        if (config.divisionWithRemainder() && depth < kRemainderRedraws && dividend % writtenDivisor == 0)
            continue;
        return {clampToInt(dividend), writtenDivisor};
    }
}

std::vector<int> WrittenMethodsDrillforge::matchingQuotients(int low, int qMax, int divisor, const std::string& formula)
{
    std::vector<int> quotients;
    if (formula.empty() || divisor < 1 || low > qMax || formula.size() > 10)
        return quotients;
    // Only products of the formula's length can match.
    const std::int64_t smallest = formula.size() == 1 ? 0 : pow10Saturated(formula.size() - 1);
    const std::int64_t largest = pow10Saturated(formula.size()) - 1;
    const std::int64_t from = std::max<std::int64_t>(low, (smallest + divisor - 1) / divisor);
    const std::int64_t to = std::min<std::int64_t>(qMax, largest / divisor);
    if (from > to)
        return quotients;
    // The ones digit of q decides the product's ones digit.
    std::vector<int> ones;
    for (int r = 0; r < 10; ++r)
        if (!isDigitChar(formula.back()) || (static_cast<std::int64_t>(r) * divisor) % 10 == formula.back() - '0')
            ones.push_back(r);
    for (std::int64_t base = from - from % 10; base <= to; base += 10) {
        for (const int r : ones) {
            const std::int64_t q = base + r;
            if (q >= from && q <= to && productMatches(q * divisor, formula))
                quotients.push_back(static_cast<int>(q));
        }
    }
    return quotients;
}

bool WrittenMethodsDrillforge::validateValues(const IKindExercise& exercise) const
{
    const auto config = exercise.actualConfig();
    if (!config)
        return false;
    const bool warning = isWarningState(exercise);
    for (std::size_t i = 0; i < config->numExercises(); ++i) {
        const auto task = exercise.getSingleExerciseElement(i);
        if (!task || !isTaskValid(task->inputValues(), *config, warning))
            return false;
    }
    return true;
}

std::shared_ptr<WrittenMethodsDrillforge::IKindExercise>
WrittenMethodsDrillforge::generateAdjustedExercise(const Config& config, const IKindExercise& exercise) const
{
    try {
        if (!validateConfiguration(config))
            return nullptr;
        auto repaired = std::make_shared<Config>(config);
        ensureValidConfiguration(*repaired);
        const auto current = exercise.actualConfig();
        if (!current)
            return nullptr;
        auto clone = exercise.clone();
        if (sameSettings(*repaired, *current)) {
            // The values stay; the teacher's variant count is taken all the same.
            if (repaired->hasVariantCountForZapt())
                clone->actualConfig()->setVariantCountForZapt(repaired->effectiveVariantCountForZapt());
            else
                clone->actualConfig()->resetVariantCountForZapt();
            return clone;
        }
        *clone->actualConfig() = *repaired;
        if (!computeValues(*clone))
            return nullptr;
        return validateValues(*clone) ? clone : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void WrittenMethodsDrillforge::setFormulaFlags(int flags, IKindExercise& exercise) const
{
    if ((flags & kFirstBit) != 0)
        exercise.setFormulaNotPossibleFirstValue(true);
    if ((flags & kFollowingBit) != 0)
        exercise.setFormulaNotPossibleFollowingValues(true);
}

void WrittenMethodsDrillforge::clearFormulaFlags(IKindExercise& exercise) const
{
    exercise.setFormulaNotPossibleFirstValue(false);
    exercise.setFormulaNotPossibleFollowingValues(false);
}

bool WrittenMethodsDrillforge::isWarningState(const IKindExercise& exercise) const
{
    return exercise.formulaNotPossibleFirstValue() || exercise.formulaNotPossibleFollowingValues();
}

} // namespace JXV::generator

/*
 * Makes written additions, subtractions, multiplications and divisions from random input values
 * that respect the configured limits and optional digit formulas. execute() refuses unusable
 * settings, computeValues() fills the tasks one by one, and validateValues() checks what was
 * stored. For each task drawTask() first makes random attempts, then asks a TaskFinder, and at
 * last accepts a task that breaks a formula and records a warning on the exercise. Those warnings
 * are cleared once per run and add up over its tasks. m_relaxed is state shared by the drawing
 * methods: drawTask() resets it for each task and sets it in late attempts to change their ranges.
 */
#include <Drillforge/WrittenMethods/WrittenMethodsDrillforge.h>

#include <Drillforge/FormulaBasedNumber.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/WrittenMethods/impl/SingleWrittenMethodsExercise.h>
#include <Drillforge/WrittenMethods/impl/WrittenMethodsExercise.h>
#include <Drillforge/WrittenMethods/impl/WrittenTaskRules.h>
#include <Drillforge/WrittenMethods/impl/WrittenTaskSearch.h>
#include <Drillforge/impl/TrialSeeds.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>

namespace JXV::generator {

using exercise::ArithmeticOperation;

namespace {

// One bit for each formula. The same flags go to config.isFormulaSet() and setFormulaFlags(), so
// they have to stay the configuration's own constants.
constexpr int kFirstBit = exercise::WrittenMethodsExerciseConfig::kFirstValueFormula;
constexpr int kFollowingBit = exercise::WrittenMethodsExerciseConfig::kFollowingValuesFormula;

// Sums, differences and products are worked out in 64 bits and come back through here, stopping at
// the int limits instead of wrapping round.
int clampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// lo + trunc((hi - lo) * ratio), in single precision.
int shareOf(int lo, int hi, float ratio)
{
    // The difference is taken in 64 bits because hi - lo can overflow an int. For lo 1, hi 100 and
    // ratio 0.9 the share is 89.1, cut to 89, which gives 90.
    return clampToInt(static_cast<std::int64_t>(lo) +
                      static_cast<std::int64_t>(static_cast<float>(static_cast<std::int64_t>(hi) - lo) * ratio));
}

// A failed draw still carries a value: drawTask() may keep it with a warning when nothing better
// turns up.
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

// value has exactly the formula's length and the formula's digits where it fixes one.
bool productMatches(std::int64_t value, const std::string& formula)
{
    // Compares from the ones digit upwards: 126 fits "1x6", while 1126 leaves a 1 over and does
    // not. Leading wildcards also let a shorter value through, as 26 for "xx6", so
    // matchingQuotients() starts at the smallest number of the formula's length.
    for (auto it = formula.rbegin(); it != formula.rend(); ++it) {
        if (isDigitChar(*it) && value % 10 != *it - '0')
            return false;
        value /= 10;
    }
    return value == 0;
}

// Tests before multiplying, so the product cannot overflow: exponent 18 is still exact, and from
// 19 on the result is the largest 64-bit value.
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

bool isComputedOperation(ArithmeticOperation operation)
{
    return operation == ArithmeticOperation::Addition || operation == ArithmeticOperation::Subtraction ||
           operation == ArithmeticOperation::Multiplication || operation == ArithmeticOperation::Division;
}

// An empty formula passes, which is needed because it stands for no formula at all.
bool hasOnlyFormulaChars(const std::string& formula)
{
    return std::all_of(formula.begin(), formula.end(), [](char c) { return isDigitChar(c) || c == 'x' || c == 'X'; });
}

// Compares the settings that decide whether stored values can stay. The variant count is not among
// them, so generateAdjustedExercise() carries it over separately.
bool sameSettings(const exercise::WrittenMethodsExerciseConfig& a, const exercise::WrittenMethodsExerciseConfig& b)
{
    return a.arithmeticOperation() == b.arithmeticOperation() && a.maxValue() == b.maxValue() &&
           a.numInputValues() == b.numInputValues() && a.numExercises() == b.numExercises() &&
           a.divisionWithRemainder() == b.divisionWithRemainder() && a.allowOverruns() == b.allowOverruns() &&
           a.firstValueFormula() == b.firstValueFormula() && a.followingValuesFormula() == b.followingValuesFormula();
}

} // namespace

// The share of the open range that one value may use up. It shrinks as the number of values grows,
// so that early values leave room for later ones: with three addends and a maximum of 100, the
// first is at most 1 + trunc(99 * 0.66) = 66.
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

// Repairs the settings in place and tells whether anything had to change. Addition and subtraction
// take two to six values, every other operation exactly two. settingsHold() treats a needed repair
// as a refusal.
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

namespace {

// The settings' own rules, before any draw: repaired settings, the four operations, formulas of
// digits and wildcards that an int can hold.
bool settingsHold(const WrittenMethodsDrillforge& generator, const exercise::WrittenMethodsExerciseConfig& config)
{
    // The check repairs what it is given, so it works on a copy and the caller's settings stay as
    // they are.
    exercise::WrittenMethodsExerciseConfig copy(config);
    if (generator.ensureValidConfiguration(copy))
        return false;
    if (!isComputedOperation(config.arithmeticOperation()) ||
        config.numExercises() > exercise::WrittenMethodsExercise::kMaxExercises)
        return false;
    for (const std::string& formula : {config.firstValueFormula(), config.followingValuesFormula()})
        if (formula.size() > WrittenMethodsDrillforge::kMaxFormulaLength || !hasOnlyFormulaChars(formula))
            return false;
    return true;
}

// A function-local static, so all generator objects share one store, built on first use.
trialSeeds::Verdicts<exercise::WrittenMethodsExerciseConfig>& verdicts()
{
    static trialSeeds::Verdicts<exercise::WrittenMethodsExerciseConfig> kept;
    return kept;
}

std::minstd_rand& sharedEngine()
{
    return MathUtils::DefaultRandomEngineProvider::instance().engine();
}

// What a task falls back to when none keeps both formulas: the first kept, the following kept,
// neither; then the same with the rules of a division excused by the warning. Each breaks a set
// formula, whose warning the exercise then raises.
constexpr writtenTasks::Demand kFallbacks[] = {
    {true, false, false}, {false, true, false}, {false, false, false},
    {true, false, true},  {false, true, true},  {false, false, true},
};

} // namespace

bool WrittenMethodsDrillforge::validateConfiguration(const Config& config) const
{
    // An exception in any step counts as a refusal, so callers only have to handle false.
    try {
        if (!settingsHold(*this, config))
            return false;
        // A task the draws cannot reach, a search finds; where no task keeps a formula, the
        // generation warns of it and searches one that breaks it.
        return verdicts().judge(config, [](const Config& judged) { return writtenTasks::someTaskIsMade(judged); });
    } catch (const std::exception&) {
        return false;
    }
}

// A missing configuration throws, while unusable settings return false before any cell is touched.
// A false from the later steps can leave some tasks already overwritten, because computeValues()
// stores each task as soon as it is drawn.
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
    // The cells must exist before values go in, and the warnings must be cleared before the first
    // task, because drawTask() only raises them.
    exercise.ensureElements();
    clearFormulaFlags(exercise);
    const Config& config = *exercise.actualConfig();
    // One finder serves the whole run: once a task needed the search, searchAtOnce() spares the
    // later tasks their random attempts.
    writtenTasks::TaskFinder finder(config);
    const std::size_t count = config.numExercises();
    for (std::size_t i = 0; i < count; ++i) {
        bool refused = false;
        const std::vector<int> values = drawTask(exercise, finder, refused);
        if (refused)
            return false;
        const auto task = exercise.getSingleExerciseElement(i);
        if (!task)
            JXV_THROW(BaseException, "WrittenMethodsExercise: cell " + std::to_string(i) + " is no written task");
        task->setInputValues(values);
    }
    return true;
}

// Draws one task without storing it in a cell, though a broken formula still sets the exercise's
// warning. The refusal is not passed on; the caller then gets whatever the last attempt left.
std::vector<int> WrittenMethodsDrillforge::computeExerciseResults(IKindExercise& exercise) const
{
    writtenTasks::TaskFinder finder(*exercise.actualConfig());
    bool refused = false;
    return drawTask(exercise, finder, refused);
}

std::vector<int> WrittenMethodsDrillforge::drawAttempt(int& flags, const Config& config) const
{
    // Reset for each attempt, so that after the loop in drawTask() the flags describe the last
    // attempt alone.
    flags = 0;
    switch (config.arithmeticOperation()) {
    case ArithmeticOperation::Addition:
        return computeAdditionExerciseResults(flags, config);
    case ArithmeticOperation::Subtraction:
        return computeSubtractionExerciseResults(flags, config);
    case ArithmeticOperation::Multiplication:
        return computeMultiplicationExerciseResults(flags, config);
    case ArithmeticOperation::Division:
        return computeDivisionExerciseResults(flags, config, 0);
    default:
        return {};
    }
}

// Finds the values of one task in falling order of quality: a random draw that keeps everything, a
// searched task that does, the last draw with a warning, and a searched task that breaks a
// formula. refused is set only when all of these fail.
std::vector<int> WrittenMethodsDrillforge::drawTask(IKindExercise& exercise, writtenTasks::TaskFinder& finder,
                                                    bool& refused) const
{
    const Config& config = *exercise.actualConfig();
    m_relaxed = false;
    // Looks at all cells of the exercise, including later ones not yet refilled. When an exercise
    // is generated anew with the same number of cells, its old tasks therefore count as taken too.
    const auto isNew = [&](const std::vector<int>& values) {
        for (std::size_t i = 0; i < config.numExercises(); ++i) {
            const auto task = exercise.getSingleExerciseElement(i);
            if (task && !task->isExerciseEmpty() && task->inputValues() == values)
                return false;
        }
        return true;
    };
    std::vector<int> values;
    int flags = 0;
    // Without draws, values stays empty and flags stays 0, which is why drawn is asked again
    // before the last attempt is accepted.
    const bool drawn = !finder.searchesAtOnce();
    for (int attempt = 0; drawn && attempt < kAttempts; ++attempt) {
        if (attempt >= kRelaxedAttempt)
            m_relaxed = true;
        values = drawAttempt(flags, config);
        // A task the value check would refuse (a carry from a fixed digit, a result below the
        // minimum) is drawn again like a failed one, without a warning.
        if (flags != 0 || !writtenTasks::taskHolds(values, config, false))
            continue;
        // From kAnyDuplicateAttempt on a repeated task is good enough, since the settings may
        // allow fewer different tasks than the exercise has cells.
        if (attempt < kAnyDuplicateAttempt && !isNew(values))
            continue;
        return values;
    }
    // The draws missed: a search finds a task that keeps the rules and both formulas where there
    // is one, one the exercise does not hold yet where it can; later tasks search at once.
    if (std::optional<std::vector<int>> found = finder.find({}, isNew, sharedEngine())) {
        finder.searchAtOnce();
        return *found;
    }
    // No task keeps both formulas: the last attempt stands with its warnings, where it keeps the
    // rules; else a task that breaks as few formulas as a search finds, warned of.
    if (drawn && config.isFormulaSet(flags) && writtenTasks::taskHolds(values, config, true)) {
        setFormulaFlags(flags, exercise);
        return values;
    }
    const bool division = config.arithmeticOperation() == ArithmeticOperation::Division;
    std::vector<std::pair<int, bool>> tried;
    for (const writtenTasks::Demand& demand : kFallbacks) {
        // A warning excuses the rules of a division only; a demand that breaks what another broke
        // finds what that found.
        const int broken = writtenTasks::brokenBy(demand, config);
        const std::pair<int, bool> asked{broken, demand.warned};
        if (broken == 0 || (demand.warned && !division) || std::find(tried.begin(), tried.end(), asked) != tried.end())
            continue;
        tried.push_back(asked);
        // The first hit ends the loop, so the order of kFallbacks is an order of preference: the
        // first formula is kept rather than the following one, and division rules are excused only
        // after every demand without that excuse has failed.
        if (std::optional<std::vector<int>> found = finder.find(demand, isNew, sharedEngine())) {
            setFormulaFlags(broken, exercise);
            return *found;
        }
    }
    // Without a formula to blame the task cannot be made.
    refused = true;
    return values;
}

// Draws the addends from left to right, each within what the earlier ones leave below the maximum.
// Only the last one has to lift the sum to the minimum.
std::vector<int> WrittenMethodsDrillforge::computeAdditionExerciseResults(int& flags, const Config& config) const
{
    const int count = writtenTasks::inputCount(config);
    const float ratio = newValueRange(config);
    const int minimum = config.minimumValue();
    std::vector<int> values;
    std::int64_t sum = 0;
    for (int i = 0; i < count; ++i) {
        // With a maximum of 100, a minimum of 80 and a first addend of 60, the second is drawn
        // from 20 to 40.
        int hi = clampToInt(config.maxValue() - sum);
        // With no room left, lo follows hi down so that the range does not turn round.
        int lo = hi <= 0 ? hi : 1;
        if (i < count - 1)
            hi = shareOf(lo, hi, ratio);
        if (i == count - 1 && sum < minimum)
            lo = clampToInt(minimum - sum);
        const std::string formula = i == 0 ? config.firstValueFormula() : config.followingValuesFormula();
        // A lower bound with more digits than the formula would lengthen the formula. The bound
        // gives way instead, and taskHolds() later sorts out a sum that is too small.
        if (widensFormula(formula, lo, hi))
            lo = 1;
        // The restriction needs the sum so far and the number of addends still to come, because
        // together they decide which digits can be added without a carry.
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
    const int count = writtenTasks::inputCount(config);
    // Relaxed attempts use smaller shares here: the minuend stays near the maximum and each
    // subtrahend before the last takes less, which leaves more for those after it.
    const float first = m_relaxed ? 0.2f : newValueRange(config);
    const float following = m_relaxed ? 0.3f : newValueRange(config);
    const int maximum = config.maxValue();
    const std::int64_t span = static_cast<std::int64_t>(maximum) - config.minimumValue();
    // The minuend comes from the top part of the range. With three values, a maximum of 100 and a
    // minimum of 0, lo is 100 - 66 = 34.
    int lo = clampToInt(maximum - static_cast<std::int64_t>(first * static_cast<float>(span)));
    if (widensFormula(config.firstValueFormula(), lo, maximum))
        lo = 1;
    const Draw minuend = drawValue(config.firstValueFormula(), lo, maximum, [&](FormulaBasedNumber& number) {
        // Relaxed attempts lift the digit restriction from the minuend only; the subtrahends below
        // keep theirs.
        if (!config.allowOverruns() && !m_relaxed)
            number.disallowUndercuts(0, count - 1);
    });
    // A minuend without a formula draws again only through the value check.
    if (minuend.failed && !config.firstValueFormula().empty())
        flags |= kFirstBit;
    std::vector<int> values{minuend.value};
    std::int64_t rest = minuend.value;
    for (int i = 1; i < count; ++i) {
        // Stopping at rest - 1 leaves a difference of at least 1. For a minuend of 90 and three
        // values, the first subtrahend is at most 1 + trunc(88 * 0.66) = 59; if it is 40, the last
        // one is at most 49.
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

// Draws the first factor, then fits the second between minimum and maximum divided by it. A factor
// of 1 is let in only by relaxed attempts.
std::vector<int> WrittenMethodsDrillforge::computeMultiplicationExerciseResults(int& flags, const Config& config) const
{
    const int maximum = config.maxValue();
    const int low = m_relaxed ? 1 : 2;
    const std::string firstFormula = config.firstValueFormula();
    const std::string secondFormula = config.followingValuesFormula();
    // The square root leaves the second factor a range at least as wide: for 100 the first goes up
    // to 10, and a first factor of 5 allows a second up to 20. A formula or a relaxed attempt
    // needs more choice, so the bound rises to half the maximum.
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
    // Rounded up so that the product reaches the minimum: for 30 and a first factor of 7 this is
    // 5, giving 35 where 4 would give 28.
    int lo2 = std::max(static_cast<int>(std::ceil(static_cast<float>(config.minimumValue()) /
                                                  static_cast<float>(first.value))),
                       low);
    // Keeps the range in order when no factor fits. With limits 90 and 100 and a first factor of
    // 40, hi2 is 2 and lo2 is 3, so 3 is drawn and taskHolds() judges the product.
    hi2 = std::max(hi2, lo2);
    if (widensFormula(secondFormula, lo2, hi2))
        lo2 = low;
    const Draw second = drawValue(secondFormula, lo2, hi2);
    if (second.failed)
        flags |= kFollowingBit;
    std::vector<int> values{first.value, second.value};
    // The square root bound keeps the first factor small, so a coin toss decides which side it
    // ends up on. Formulas belong to a position, so one that is set rules out the swap.
    if (firstFormula.empty() && secondFormula.empty() && MathUtils::randomValue(0, 1) == 0)
        std::swap(values[0], values[1]);
    return values;
}

// Draws the divisor first and then a dividend to go with it. With remainder the dividend is drawn
// directly; without, it is built as quotient times divisor, so it always divides evenly. depth
// counts the redraws of divisions that came out even.
std::vector<int> WrittenMethodsDrillforge::computeDivisionExerciseResults(int& flags, const Config& config,
                                                                          int depth) const
{
    const std::string dividendFormula = config.firstValueFormula();
    const std::string divisorFormula = config.followingValuesFormula();
    const int low = m_relaxed ? 1 : 2;
    for (;; ++depth) {
        // Each redraw starts over with a new divisor, so flags from the discarded round must not
        // linger.
        flags = 0;
        const int bound = writtenTasks::divisionBound(config);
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
            const int from = clampToInt(writtenTasks::remainderDividendLow(config, divisor.value, m_relaxed));
            const Draw drawn = drawValue(dividendFormula, from, std::max(bound, from));
            if (drawn.failed)
                flags |= kFirstBit;
            dividend = drawn.value;
        } else {
            // For a bound of 100 and a divisor of 7 the quotient goes up to 14, which makes 98 the
            // largest dividend.
            const int qMax = bound / divisor.value;
            int quotient = 0;
            if (dividendFormula.empty()) {
                const Draw drawn = drawValue(dividendFormula, low, qMax);
                if (drawn.failed)
                    flags |= kFirstBit;
                quotient = drawn.value;
            } else {
                // The formula describes the dividend, not the quotient, so the choice is limited
                // to quotients whose product with the divisor fits it.
                const std::vector<int> candidates =
                    low <= qMax ? matchingQuotients(low, qMax, divisor.value, dividendFormula) : std::vector<int>{};
                if (candidates.size() == 1) {
                    quotient = candidates.front();
                } else if (!candidates.empty()) {
                    const auto last = static_cast<std::int32_t>(candidates.size() - 1);
                    quotient = candidates[static_cast<std::size_t>(MathUtils::randomValue(0, last))];
                } else {
                    // No product fits, so the quotient is free: the division still comes out even,
                    // and the flag reports the missed formula.
                    quotient = low == qMax ? low : MathUtils::randomValue(low, qMax);
                    flags |= kFirstBit;
                }
            }
            dividend = static_cast<std::int64_t>(quotient) * divisor.value;
        }
        const int writtenDivisor = divisor.value < 2 ? 1 : divisor.value;
        // A division with remainder should leave one: 84 by 7 is drawn again, 85 by 7 is taken.
        // After kRemainderRedraws rounds an even division is returned, so the loop ends.
        if (config.divisionWithRemainder() && depth < kRemainderRedraws && dividend % writtenDivisor == 0)
            continue;
        return {clampToInt(dividend), writtenDivisor};
    }
}

// Lists in rising order the quotients from low to qMax whose product with divisor fits the
// formula. For "1x6", divisor 7 and qMax 28 these are 18 and 28, with products 126 and 196.
std::vector<int> WrittenMethodsDrillforge::matchingQuotients(int low, int qMax, int divisor, const std::string& formula)
{
    std::vector<int> quotients;
    if (formula.empty() || divisor < 1 || low > qMax || formula.size() > 10)
        return quotients;
    // Only products of the formula's length can match.
    const std::int64_t smallest = formula.size() == 1 ? 0 : pow10Saturated(formula.size() - 1);
    const std::int64_t largest = pow10Saturated(formula.size()) - 1;
    // The lower end is rounded up and the upper end down, so that products keep the formula's
    // length: three digits and divisor 7 give 15 to 142 before low and qMax narrow it.
    const std::int64_t from = std::max<std::int64_t>(low, (smallest + divisor - 1) / divisor);
    const std::int64_t to = std::min<std::int64_t>(qMax, largest / divisor);
    if (from > to)
        return quotients;
    // The ones digit of q decides the product's ones digit.
    std::vector<int> ones;
    // A fixed last digit leaves few endings to try: for a product ending in 6 and divisor 7 only 8
    // remains, as 8 * 7 = 56. A wildcard keeps all ten.
    for (int r = 0; r < 10; ++r)
        if (!isDigitChar(formula.back()) || (static_cast<std::int64_t>(r) * divisor) % 10 == formula.back() - '0')
            ones.push_back(r);
    // Starts at a multiple of ten so that base + r really ends in r; the test against from and to
    // then trims the first and last ten.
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
    // Warnings belong to the exercise, not to a task, so one broken formula means that all tasks
    // are checked with the warning set.
    const bool warning = isWarningState(exercise);
    for (std::size_t i = 0; i < config->numExercises(); ++i) {
        const auto task = exercise.getSingleExerciseElement(i);
        if (!task || !writtenTasks::valuesPass(task->inputValues(), *config, warning))
            return false;
    }
    return true;
}

// Works on a clone, so the given exercise keeps its values and settings whatever happens. Refused
// settings, failed draws and exceptions all come back as nullptr.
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
        // The clone's tasks were given the configuration object just overwritten, so
        // computeValues() sizes tasks and cells by the new settings.
        if (!computeValues(*clone))
            return nullptr;
        return validateValues(*clone) ? clone : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Raises warnings but never lowers them, so a later task that keeps its formulas does not wipe out
// the warning of an earlier one.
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

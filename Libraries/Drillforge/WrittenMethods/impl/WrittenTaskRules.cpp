/*
 * Judges a list of input values against the configuration and tells which set formulas it breaks.
 * taskHolds adds stricter demands and passes on to valuesPass, which works out the result,
 * compares it with its limits and, where overruns are barred, goes through the decimal columns.
 * Formulas are checked apart from that, through readings that depend on the bounds of the draw; a
 * dividend with remainder has a reading of its own that also depends on the divisor. Nothing is
 * stored between calls.
 */
#include <Drillforge/WrittenMethods/impl/WrittenTaskRules.h>

#include <Drillforge/FormulaBasedNumber.h>
#include <Drillforge/WrittenMethods/impl/SingleWrittenMethodsExercise.h>
#include <Drillforge/impl/Decimal.h>

#include <algorithm>
#include <limits>
#include <numeric>

namespace JXV::generator::writtenTasks {

using exercise::ArithmeticOperation;

namespace {

// The decimal digit of value at place (0 = ones), -1 where the value has none.
int writtenDigitAt(std::int64_t value, int place)
{
    // 47 gives 7 at place 0, 4 at place 1 and -1 at place 2; a plain 0 still has the ones digit 0.
    for (int i = 0; i < place; ++i) {
        value /= 10;
        if (value == 0)
            return -1;
    }
    return static_cast<int>(value % 10);
}

int writtenDigitCount(std::int64_t value)
{
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

int clampedToInt(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool isPair(ArithmeticOperation operation)
{
    return operation == ArithmeticOperation::Multiplication || operation == ArithmeticOperation::Division;
}

std::int64_t resultOf(const std::vector<int>& v, ArithmeticOperation operation)
{
    switch (operation) {
    case ArithmeticOperation::Addition:
        return std::accumulate(v.begin(), v.end(), std::int64_t(0));
    // The minuend or dividend stands for the result here, so the limits apply to it and not to the
    // difference or quotient.
    case ArithmeticOperation::Subtraction:
    case ArithmeticOperation::Division:
        return v[0];
    case ArithmeticOperation::Multiplication:
        // Widened before multiplying, as the product of two ints can exceed an int.
        return static_cast<std::int64_t>(v[0]) * v[1];
    default:
        return 0;
    }
}

// No place of the sum gathers ten or more; no place of the minuend gives less than its subtrahends.
bool keepsColumns(const std::vector<int>& v, ArithmeticOperation operation, std::int64_t result)
{
    if (operation == ArithmeticOperation::Addition) {
        // No carry has to be tracked, since the first column to reach ten ends the check: 27 + 35
        // gathers 12 in the ones.
        for (int place = 0; place < writtenDigitCount(result); ++place) {
            int sum = 0;
            for (const int value : v)
                sum += std::max(writtenDigitAt(value, place), 0);
            if (sum >= 10)
                return false;
        }
    }
    if (operation == ArithmeticOperation::Subtraction) {
        for (int place = 0; place < writtenDigitCount(v[0]); ++place) {
            // All subtrahends are taken from the column together: 58 - 13 - 26 fails, as 8 - 3 - 6
            // is below 0.
            int rest = writtenDigitAt(v[0], place);
            for (std::size_t i = 1; i < v.size(); ++i)
                rest -= std::max(writtenDigitAt(v[i], place), 0);
            if (rest < 0)
                return false;
        }
    }
    return true;
}

bool keeps(int value, const Reading& reading)
{
    return reading && (reading->empty() || FormulaBasedNumber::matchesFormula(value, *reading));
}

} // namespace

int inputCount(const Config& config)
{
    return static_cast<int>(
        std::min<std::size_t>(config.numInputValues(), exercise::SingleWrittenMethodsExercise::kMaxInputValues));
}

bool valuesPass(const std::vector<int>& v, const Config& config, bool warned)
{
    const ArithmeticOperation operation = config.arithmeticOperation();
    const bool pair = isPair(operation);
    // Has to come first, as the steps below read v[0] and, for a pair, v[1].
    if (v.empty() || (pair && v.size() < 2))
        return false;
    // A value below 0 (a failed draw) is never a task.
    if (std::any_of(v.begin(), v.end(), [](int value) { return value < 0; }))
        return false;
    const std::int64_t result = resultOf(v, operation);
    if (result > config.maxValue() || result < leastResult(config))
        return false;
    const std::int64_t subtrahends = std::accumulate(v.begin() + 1, v.end(), std::int64_t(0));
    if (operation == ArithmeticOperation::Subtraction && subtrahends > v[0])
        return false;
    // Has to precede the remainder check, where a divisor of 0 would be undefined.
    if (pair && (v[0] <= 0 || v[1] <= 0))
        return false;
    if (operation == ArithmeticOperation::Division && !warned) {
        if (v[0] < v[1])
            return false;
        // Equal sides mean the wrong kind of division: 12 by 4 leaves nothing where a remainder is
        // asked, 13 by 4 leaves 1 where none is.
        if ((v[0] % v[1] == 0) == config.divisionWithRemainder())
            return false;
    }
    return config.allowOverruns() || keepsColumns(v, operation, result);
}

// 9 - 4 - 5 fails here, although the order check in valuesPass allows a difference of 0.
bool taskHolds(const std::vector<int>& values, const Config& config, bool warned)
{
    if (!std::all_of(values.begin(), values.end(), [](int value) { return value >= 1; }))
        return false;
    // Every drawn subtrahend leaves at least 1 of the minuend.
    if (config.arithmeticOperation() == ArithmeticOperation::Subtraction &&
        std::accumulate(values.begin() + 1, values.end(), std::int64_t(0)) >= values.front())
        return false;
    return valuesPass(values, config, warned);
}

std::int64_t leastResult(const Config& config)
{
    const bool withoutFormulas = config.firstValueFormula().empty() && config.followingValuesFormula().empty();
    const bool exactDivision =
        config.arithmeticOperation() == ArithmeticOperation::Division && !config.divisionWithRemainder();
    // A single set formula is enough to drop the minimum to 0.
    return withoutFormulas && !exactDivision ? config.minimumValue() : 0;
}

std::string formulaOf(const Config& config, std::size_t index)
{
    return index == 0 ? config.firstValueFormula() : config.followingValuesFormula();
}

Reading valueReading(const Config& config, std::size_t index)
{
    // The upper bound is raised to 1 where needed, so that it does not fall below the lower one.
    return FormulaBasedNumber::formulaAsDrawn(formulaOf(config, index), 1, std::max(config.maxValue(), 1));
}

std::int64_t remainderDividendLow(const Config& config, int divisor, bool relaxed)
{
    const std::int64_t factor = relaxed ? 1 : 2;
    const std::int64_t low = std::max<std::int64_t>(config.minimumValue(), divisor) * factor;
    // With a minimum value of 100, divisor 7 and a two-place formula, low is 200; its three digits
    // do not fit, so the bound becomes 14, or 7 while relaxed.
    if (config.firstValueFormula().size() < std::to_string(low).size())
        return std::int64_t(divisor) * factor;
    return low;
}

int divisionBound(const Config& config)
{
    const std::string& formula = config.firstValueFormula();
    if (formula.empty())
        return config.maxValue();
    // Three places give at most 999. The width is capped at 18 because larger powers of ten soon
    // leave 64 bits.
    return clampedToInt(std::min<std::int64_t>(config.maxValue(),
                                               decimal::pow10(static_cast<int>(std::min<std::size_t>(formula.size(), 18))) - 1));
}

Reading dividendReading(const Config& config, int divisor, bool relaxed)
{
    const int low = clampedToInt(remainderDividendLow(config, divisor, relaxed));
    // A short formula can put the upper bound below low: one place gives 9, but divisor 12 asks
    // for at least 24, so low then serves as both bounds.
    return FormulaBasedNumber::formulaAsDrawn(config.firstValueFormula(), low, std::max(divisionBound(config), low));
}

int formulasBroken(const std::vector<int>& values, const Config& config)
{
    const bool remainderDividend =
        config.arithmeticOperation() == ArithmeticOperation::Division && config.divisionWithRemainder();
    int broken = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (formulaOf(config, i).empty())
            continue;
        bool kept = keeps(values[i], valueReading(config, i));
        // Replaces the plain reading for the dividend, which needs the divisor from values[1];
        // keeping either the strict or the relaxed reading is enough.
        if (i == 0 && remainderDividend && values.size() >= 2)
            kept = keeps(values[0], dividendReading(config, values[1], false)) ||
                   keeps(values[0], dividendReading(config, values[1], true));
        // The following values share one bit, so the result does not tell which of them failed.
        if (!kept)
            broken |= i == 0 ? Config::kFirstValueFormula : Config::kFollowingValuesFormula;
    }
    return broken;
}

} // namespace JXV::generator::writtenTasks

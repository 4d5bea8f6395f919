// The attempt loop, addition and subtraction tables, and the operations the value steps share.

#include <Drillforge/ArithmeticTable/ArithmeticTableGeneratorExerciseComponent.h>

#include <Drillforge/ArithmeticTable/impl/ArithmeticTableSupport.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace JXV::generator {

using namespace arithmetictable;
using exercise::ArithmeticOperation;
using exercise::DecadicOverrunLevel;
using exercise::DecadicOverrunStatus;
using Conflicts = ArithmeticTableExerciseConfig::Conflicts;

namespace {

constexpr int kAttempts = 10;
// Attempts after this one run with relaxed limits.
constexpr int kLastStrictAttempt = 5;
// Repeats refused for one slot before a duplicate is accepted.
constexpr int kMaxRepeatedDraws = 21;

// True when the number had to depart from its formula in any of the reported ways;
// trackRuntimeConflicts turns this into a conflict bit.
bool formulaAltered(const FormulaBasedNumber& number)
{
    return !number.m_formulaValid || number.m_formulaAdjusted || number.m_valueOutOfRange || number.m_formulaExtended ||
           number.m_zeroFormulaDropped;
}

// Fills the inner cells of a record whose headers are drawn.
template <class Operation>
void fillInner(ArithmeticTableValues& result, Operation operation)
{
    // Cells are stored row by row, one row per Y value: with nx = 3, row 1 and column 2 is index
    // 5. The operation receives Y first, which matters for y - x.
    const std::size_t nx = result.valuesX.size();
    for (std::size_t r = 0; r < result.valuesY.size(); ++r)
        for (std::size_t c = 0; c < nx; ++c)
            result.valuesInner[r * nx + c] = operation(result.valuesY[r], result.valuesX[c]);
}

// The second half of an addition or subtraction attempt: the Y values from their range, the X
// values from the range they leave, the cells, and what the numbers had to give up.
template <class XRange, class Operation>
ArithmeticTableValues drawHeadersAndCells(const ArithmeticTableGeneratorExerciseComponent& component,
                                          exercise::IArithmeticTableExercise& exercise, int yMinimum, int yMaximum,
                                          XRange xRange, Operation operation)
{
    // The empty record already has the configured sizes, and these serve below as the number of
    // values to draw.
    ArithmeticTableValues result = component.createEmptyResult(exercise);
    const ArithmeticTableExerciseConfig& config = configOf(exercise);
    const std::string fx = config.limitingFormulaX();
    const std::string fy = config.limitingFormulaY();
    const auto firstLimits = component.prepareFirstValueDigitLimitations(yMaximum, fy, exercise);
    const FormulaBasedNumber yNumber(fy, yMinimum, yMaximum, &firstLimits);
    result.valuesY = component.uniqueRandomFormulaValues(yNumber, result.valuesY.size());

    // Y has to be drawn before this point: both the X range and the X digit limits are worked out
    // from the actual Y values, not from their range.
    const auto [xMinimum, xMaximum] = xRange(result.valuesY);
    const auto secondLimits = component.prepareSecondValueDigitLimitations(result.valuesY, fx, exercise);
    const FormulaBasedNumber xNumber(fx, xMinimum, xMaximum, &secondLimits);
    result.valuesX = component.uniqueRandomFormulaValues(xNumber, result.valuesX.size());

    fillInner(result, operation);
    component.trackRuntimeConflicts(xNumber, yNumber, exercise);
    return result;
}

// The largest Y value of an addition table without a Y formula: about half to four fifths of the
// number space, two below it at most.
int drawDefaultYMaximum(int ns)
{
    // For a number space of 100 the two marks are 50 and 80.
    const int a = truncatedProduct(0.5f, ns);
    const int b = truncatedProduct(0.8f, ns);
    int d = a;
    if (a != b) {
        const int low = std::min(a, b);
        const int high = std::max(a, b);
        // With 50 and 80 the step is 10, so the draw starts at 40, and whatever falls below 50 is
        // lifted to 50. The lower mark thus comes up more often than its neighbours.
        int step = std::abs(b - a) / 3;
        if (step < 2)
            step = 1;
        d = std::max(low, drawInt(low - step, high));
    }
    return clampToInt(std::min<std::int64_t>(std::int64_t{ns} - 2, d));
}

} // namespace

// Draws whole tables until one passes, then writes the last one drawn even if none did; the return
// value tells the two cases apart. An invalid configuration zeroes the table and returns false
// without drawing.
bool ArithmeticTableGeneratorExerciseComponent::computeResult(Exercise& exercise) const
{
    // The flag is member state that the drawing steps read, so it has to be cleared here or a run
    // would inherit relaxed limits from the one before.
    m_relaxedLimits = false;
    if (validateConfigurationInternal(configOf(exercise)) != Config::None) {
        exercise.setAllValuesZero();
        return false;
    }
    ArithmeticTableValues current;
    bool accepted = false;
    for (int attempt = 0; attempt < kAttempts && !accepted; ++attempt) {
        current = computeSingleResult(exercise);
        // Strict attempts must also be free of runtime conflicts. Once limits are relaxed,
        // conflicts are tolerated and remain recorded on the exercise, but the table itself must
        // still validate.
        accepted = (m_relaxedLimits || exercise.lastRuntimeConflicts() == Config::None) &&
                   validateResult(current, exercise);
        // Set after a failure, so it affects the next attempt: indexes 0 to 5 run strict and 6 to
        // 9 relaxed.
        if (!accepted && attempt >= kLastStrictAttempt)
            m_relaxedLimits = true;
    }
    // A table the exercise already shows gets one more chance to differ.
    if (current == lastResult(exercise)) {
        ArithmeticTableValues extra = computeSingleResult(exercise);
        // The extra table replaces the current one only if it differs and validates. It can turn a
        // failed run into an accepted one, since runtime conflicts are not consulted here.
        if (extra != current && validateResult(extra, exercise)) {
            current = std::move(extra);
            accepted = true;
        }
    }
    exercise.setNumberValuesX(current.valuesX);
    exercise.setNumberValuesY(current.valuesY);
    exercise.setNumberValuesInner(current.valuesInner);
    return accepted;
}

ArithmeticTableValues ArithmeticTableGeneratorExerciseComponent::computeSingleResult(Exercise& exercise) const
{
    switch (configOf(exercise).arithmeticOperation()) {
    case ArithmeticOperation::Addition:
        return computeSingleResultAddition(exercise);
    case ArithmeticOperation::Subtraction:
        return computeSingleResultSubtraction(exercise);
    case ArithmeticOperation::Multiplication:
        return computeSingleResultMultiplication(exercise);
    case ArithmeticOperation::Division:
        return computeSingleResultDivision(exercise);
    default:
        return {};
    }
}

// Fixes the range of the Y values step by step, then leaves X whatever the largest drawn Y allows,
// so that sums stay within the number space. Each step narrows or replaces the range set by the
// one before, so their order matters.
ArithmeticTableValues ArithmeticTableGeneratorExerciseComponent::computeSingleResultAddition(Exercise& exercise) const
{
    resetRuntimeConflicts(exercise);
    const Config& config = configOf(exercise);
    const int ns = config.numberSpace();
    const std::string fx = config.limitingFormulaX();
    const std::string fy = config.limitingFormulaY();
    const auto required = [&config](int position) {
        return config.overrunStatusForDigit(position) == DecadicOverrunStatus::OnlyWithOverrun;
    };

    // Drawn whether or not it is used.
    const int defaultMaximum = drawDefaultYMaximum(ns);

    // The Y range from the Y formula.
    int yMinimum = 1;
    int yMaximum = defaultMaximum;
    if (!fy.empty()) {
        const FormulaBasedNumber number(fy, 1, ns);
        const int s = number.smallestAvailableValue();
        // The maximum is drawn from the middle to four fifths of the formula's span. For values
        // from 10 to 90, w is 80 and the maximum falls between 50 and 74, which keeps room for X.
        const int w = clampToInt(std::int64_t{number.largestAvailableValue()} - s);
        const int a = truncatedProduct(0.5f, w, s);
        const int b = truncatedProduct(0.8f, w, s);
        yMaximum = a == b ? a : drawInt(std::min(a, b), std::max(a, b));
        yMinimum = s;
    }

    // Room left for the X values under their formula.
    if (!fx.empty()) {
        // The largest Y that still leaves space for the smallest X the formula permits: in a
        // number space of 100 with a smallest X of 10, room is 90.
        const int room = clampToInt(std::int64_t{ns} - FormulaBasedNumber(fx, 1, ns).smallestAvailableValue());
        if (room < yMinimum) {
            // An X formula that uses up the whole number space leaves only 0 for Y.
            if (yMinimum == 1 && room == 0)
                yMinimum = yMaximum = 0;
        } else if (m_relaxedLimits) {
            yMaximum = room;
        } else {
            // Strict attempts stay 30 to 70 percent of the gap below the room. With room 90 and
            // minimum 1 the gap is 89, so 26 to 62 is taken off and the maximum lands between 28
            // and 64. Relaxed attempts use the full room.
            const int gap = room - yMinimum;
            const int a = truncatedProduct(0.3f, gap);
            const int b = truncatedProduct(0.7f, gap);
            yMaximum = room - (a == b ? a : drawInt(std::min(a, b), std::max(a, b)));
        }
    }

    // A required overrun needs Y values below the level's boundary.
    if (fy.empty()) {
        // Each row holds the lower end, the upper end and the replacement for one level. With a
        // required ten overrun, a maximum of 15 becomes 9, unless the minimum is already 10 or
        // more and then serves as the maximum.
        constexpr int bounds[3][3] = {{10, 20, 9}, {100, 200, 99}, {1000, 2000, 999}};
        for (int position = 0; position < 3; ++position) {
            const auto& [low, high, below] = bounds[position];
            if (yMaximum >= low && yMaximum <= high && required(position))
                yMaximum = yMinimum >= low ? yMinimum : below;
        }
    }

    // ... and Y values close enough to the maximum that the X values can still carry.
    if (fx.empty()) {
        // When several levels are required, the highest one sets the margin, because later
        // assignments overwrite earlier ones. In a number space of 20 with a required ten overrun
        // the margin is 7, so a maximum of 9 raises the minimum to 2. The inner max keeps the
        // margin at 1, 10 or 100 at least.
        std::optional<int> margin;
        if (required(0))
            margin = std::max(ns, 14) - 13;
        if (required(1))
            margin = std::max(ns, 140) - 130;
        if (required(2))
            margin = std::max(ns, 1400) - 1300;
        if (margin)
            yMinimum = std::max(yMinimum, clampToInt(std::int64_t{yMaximum} - *margin));
    }

    const auto xRange = [&](const std::vector<int>& ys) {
        // The largest Y decides, because each X is combined with every Y: with 100 as number space
        // and 64 as largest Y, X may reach 36.
        const int largestY = ys.empty() ? 0 : *std::max_element(ys.begin(), ys.end());
        const int xRoom = clampToInt(std::int64_t{ns} - largestY);
        std::pair<int, int> range{1, xRoom};
        if (!fx.empty() && xRoom > 0) {
            const FormulaBasedNumber number(fx, 1, xRoom);
            range = {number.smallestAvailableValue(), number.largestAvailableValue()};
        }
        // Y then fills the whole number space and xRoom is 0, so the range must start at 0 instead
        // of 1 to contain a value.
        if (yMinimum == ns)
            range.first = 0;
        return range;
    };
    return drawHeadersAndCells(*this, exercise, yMinimum, yMaximum, xRange,
                               [](int y, int x) { return clampToInt(std::int64_t{y} + x); });
}

// Y values are the minuends and X values the subtrahends. Minuends come from the upper half of the
// number space, and the smallest one drawn caps X, which keeps differences from going negative.
ArithmeticTableValues ArithmeticTableGeneratorExerciseComponent::computeSingleResultSubtraction(Exercise& exercise) const
{
    resetRuntimeConflicts(exercise);
    const Config& config = configOf(exercise);
    const int ns = config.numberSpace();
    const std::string fy = config.limitingFormulaY();

    int maximum = ns;
    int minimum = ns / 2;
    if (!fy.empty()) {
        const FormulaBasedNumber number(fy, 1, ns);
        maximum = number.largestAvailableValue();
        // The lower bound can end up above the formula's largest value; the call to
        // adjustedMinuendMinValue brings it back.
        minimum = std::max(ns / 2, number.smallestAvailableValue());
    }
    minimum = adjustedMinuendMinValue(minimum, maximum, fy, config.limitingFormulaX(), exercise);

    // No subtrahend above the smallest minuend.
    const auto xRange = [](const std::vector<int>& ys) {
        return std::pair<int, int>{1, ys.empty() ? 0 : *std::min_element(ys.begin(), ys.end())};
    };
    return drawHeadersAndCells(*this, exercise, minimum, maximum, xRange,
                               [](int y, int x) { return clampToInt(std::int64_t{y} - x); });
}

// Raises the lower bound for minuends so that required overruns and the subtrahend formula have
// room, and lowers it where the minuend formula cannot reach it.
int ArithmeticTableGeneratorExerciseComponent::adjustedMinuendMinValue(int minimum, int maximum,
                                                                       std::string minuendFormula,
                                                                       std::string subtrahendFormula,
                                                                       const Exercise& exercise) const
{
    const Config& config = configOf(exercise);
    if (config.arithmeticOperation() != ArithmeticOperation::Subtraction)
        return minimum;
    int m = minimum;
    constexpr int levels[3] = {10, 100, 1000};
    // Crossing a ten needs a minuend of at least 10, a hundred at least 100, and so on, so the
    // highest required level wins.
    for (int position = 0; position < 3; ++position)
        if (config.overrunStatusForDigit(position) == DecadicOverrunStatus::OnlyWithOverrun)
            m = std::max(m, levels[position]);
    if (!minuendFormula.empty()) {
        const FormulaBasedNumber number(minuendFormula, 1, maximum);
        const int s = number.smallestAvailableValue();
        const int l = number.largestAvailableValue();
        // Falls back to the midpoint of what the formula offers: with values from 10 to 30 and a
        // bound of 50, the bound becomes 20.
        if (m > l)
            m = clampToInt((std::int64_t{s} + l) / 2);
    }
    if (!subtrahendFormula.empty()) {
        const int t = FormulaBasedNumber(subtrahendFormula, 0, config.numberSpace()).smallestAvailableValue();
        const int rest = clampToInt(std::max<std::int64_t>(0, std::int64_t{maximum} - t));
        // Puts the minuend two fifths of the way from the smallest subtrahend to the maximum. With
        // 20 and 100, rest is 80 and v is 52, so a bound of 50 rises to 52.
        const float v = static_cast<float>(t) + 0.4f * static_cast<float>(rest);
        if (v > static_cast<float>(m))
            m = truncatedProduct(0.4f, rest, t);
    }
    return m;
}

// Restricts the digits of the Y values, drawn first, so that a matching X digit can still be found
// for the overrun setting of each position.
FormulaBasedNumber::DigitLimitations ArithmeticTableGeneratorExerciseComponent::prepareFirstValueDigitLimitations(
    int maximum, std::string formula, const Exercise& exercise) const
{
    const Config& config = configOf(exercise);
    const ArithmeticOperation operation = config.arithmeticOperation();
    // Strict attempts split the digits at 5; relaxed ones widen this to 3 and 7. For addition with
    // overrun, Y digits thus run from 5 to 9, or from 3 to 9 when relaxed.
    const int low = m_relaxedLimits ? 3 : 5;
    const int high = m_relaxedLimits ? 7 : 5;
    FormulaBasedNumber::DigitLimitations limits;
    bool followsOverrun = false;
    for (int position = 0; position < 3; ++position) {
        const DecadicOverrunStatus status = config.overrunStatusForDigit(position);
        // Reads and clears the mark in one step, so it reaches only the next higher position, even
        // if this one is skipped by a continue.
        const bool afterOverrun = std::exchange(followsOverrun, false);
        // Without a formula character at this position no limit is set for a ruled-out overrun.
        if (!formula.empty() && status == DecadicOverrunStatus::OnlyWithoutOverrun &&
            formulaChar(static_cast<std::size_t>(position), formula) == '\0')
            continue;
        if (operation == ArithmeticOperation::Addition) {
            if (status == DecadicOverrunStatus::OnlyWithOverrun)
                limits.add(position, low, 9);
            else if (status == DecadicOverrunStatus::OnlyWithoutOverrun)
                limits.add(position, 0, high);
        } else if (operation == ArithmeticOperation::Subtraction) {
            // A borrow needs a small minuend digit, and the next position needs something to
            // borrow from, which the mark passes on.
            if (status == DecadicOverrunStatus::OnlyWithOverrun) {
                limits.add(position, 1, high);
                followsOverrun = true;
            } else if (status == DecadicOverrunStatus::OnlyWithoutOverrun) {
                // Digits are kept within five of the maximum's own digit and never below 2: a
                // digit of 9 gives 4 to 9, and a digit of 5 gives 2 to 5.
                const int m = maximum >= 0 ? digitAt(maximum, position) : -1;
                if (formulaChar(static_cast<std::size_t>(position), formula) == '0')
                    continue;
                // A digit of 1 leaves no digit from 2 up to it. Like a 0 it bounds nothing: below a
                // higher digit of the maximum every digit is free, and as the maximum's leading digit
                // the number drops either range.
                if (m <= 1)
                    limits.add(position, low, 9);
                else
                    limits.add(position, std::max(m, 7) - 5, m);
            } else if (afterOverrun) {
                // Position without a setting of its own, directly above a borrowing digit:
                // excluding 0 keeps a digit there to borrow from.
                limits.add(position, 1, 9);
            }
        }
    }
    return limits;
}

// Derives the X digit limits from the smallest and largest Y digit at each position, because each
// X value meets all Y values in the grid.
FormulaBasedNumber::DigitLimitations ArithmeticTableGeneratorExerciseComponent::prepareSecondValueDigitLimitations(
    const std::vector<int>& firstValues, const std::string& formula, const Exercise& exercise) const
{
    const Config& config = configOf(exercise);
    const ArithmeticOperation operation = config.arithmeticOperation();
    std::vector<int> smallest;
    std::vector<int> largest;
    extractMinMaxDigitsForValues(firstValues, smallest, largest);
    FormulaBasedNumber::DigitLimitations limits;
    for (int position = 0; position < 3; ++position) {
        const DecadicOverrunStatus status = config.overrunStatusForDigit(position);
        const int sd = smallest[static_cast<std::size_t>(position)];
        const int ld = largest[static_cast<std::size_t>(position)];
        if (!formula.empty() && status == DecadicOverrunStatus::OnlyWithoutOverrun &&
            formulaChar(static_cast<std::size_t>(position), formula) == '\0')
            continue;
        // A digit of -1 means no Y value reaches this position, so there is nothing to limit
        // against.
        if (sd == -1 || ld == -1 || status == DecadicOverrunStatus::Random)
            continue;
        const bool with = status == DecadicOverrunStatus::OnlyWithOverrun;
        if (operation == ArithmeticOperation::Addition) {
            // The smallest Y digit decides a required carry: 5 gives X digits 6 to 9, so the sum
            // is at least 11. The largest decides a ruled-out one: 4 gives 0 to 6, a digit sum of
            // 10 at most.
            if (with)
                limits.add(position, std::min(11 - sd, 9), 9);
            else
                limits.add(position, 0, ld > 0 ? 10 - ld : 9);
        } else if (operation == ArithmeticOperation::Subtraction) {
            // To force a borrow, X digits start above the largest Y digit: 5 gives 6 to 9. To
            // avoid one, they stop at the smallest Y digit. If all Y digits here are 0, the X
            // digit is left free.
            if (with)
                limits.add(position, std::min(ld, 8) + 1, 9);
            else
                limits.add(position, 0, ld > 0 ? sd : 9);
        }
    }
    return limits;
}

// Reports digits for ones, tens and hundreds, with -1 where no value is long enough. For 7, 42 and
// 115 the ones run from 2 to 7, the tens from 1 to 4, and the hundreds are 1 in both results.
void ArithmeticTableGeneratorExerciseComponent::extractMinMaxDigitsForValues(const std::vector<int>& values,
                                                                             std::vector<int>& minDigits,
                                                                             std::vector<int>& maxDigits) const
{
    minDigits.assign(3, -1);
    maxDigits.assign(3, -1);
    const auto take = [&](std::size_t position, int digit) {
        if (digit == -1)
            return;
        if (minDigits[position] == -1 || digit < minDigits[position])
            minDigits[position] = digit;
        if (maxDigits[position] == -1 || digit > maxDigits[position])
            maxDigits[position] = digit;
    };
    for (const int value : values) {
        take(0, value % 10);
        // Shorter values are left out instead of counting as a leading 0, which would pull the
        // minimum down.
        if (value >= 10)
            take(1, (value / 10) % 10);
        if (value >= 100)
            take(2, (value / 100) % 10);
    }
}

// Values are distinct only as far as the draws allow. After 21 refused repeats for a slot the next
// repeat is taken, so the loop ends even when the range holds fewer values than requested.
std::vector<int> ArithmeticTableGeneratorExerciseComponent::uniqueRandomFormulaValues(const FormulaBasedNumber& number,
                                                                                      std::size_t count) const
{
    std::vector<int> values;
    values.reserve(count);
    int rejected = 0;
    while (values.size() < count) {
        const int value = number.randomValue();
        if (contains(values, value) && rejected < kMaxRepeatedDraws) {
            ++rejected;
            continue;
        }
        values.push_back(value);
        // The count of refusals starts afresh for each slot.
        rejected = 0;
    }
    return values;
}

// Records which settings the drawn numbers could not keep. On strict attempts computeResult
// rejects a table when any bit is set.
void ArithmeticTableGeneratorExerciseComponent::trackRuntimeConflicts(const FormulaBasedNumber& xNumber,
                                                                      const FormulaBasedNumber& yNumber,
                                                                      Exercise& exercise) const
{
    const Config& config = configOf(exercise);
    int bits = 0;
    if (!config.limitingFormulaX().empty() && formulaAltered(xNumber))
        bits |= Config::ValuesX;
    if (!config.limitingFormulaY().empty() && formulaAltered(yNumber))
        bits |= Config::ValuesY;
    constexpr int levelBits[3] = {Config::OverrunTen, Config::OverrunHundred, Config::OverrunThousand};
    // Either header is enough to flag a level, but a level set to Random has no rule to break.
    for (int position = 0; position < 3; ++position)
        if (config.overrunStatusForDigit(position) != DecadicOverrunStatus::Random &&
            (xNumber.hasDigitLimitationBeenAdjusted(position) || yNumber.hasDigitLimitationBeenAdjusted(position)))
            bits |= levelBits[position];
    // New bits are added to those already recorded, so each attempt has to call
    // resetRuntimeConflicts first.
    exercise.setLastRuntimeConflicts(withBits(exercise.lastRuntimeConflicts(), bits));
}

// The conflicts pointer may be null; otherwise it is written on success too, with None.
bool ArithmeticTableGeneratorExerciseComponent::validateConfiguration(const Config& config, Conflicts* conflicts) const
{
    const Conflicts code = validateConfigurationInternal(config);
    if (conflicts)
        *conflicts = code;
    return code == Config::None;
}

void ArithmeticTableGeneratorExerciseComponent::resetRuntimeConflicts(Exercise& exercise) const
{
    exercise.setLastRuntimeConflicts(Config::None);
}

// Only division treats a 0 in an inner cell as a missing result; elsewhere 0 can be a genuine
// value, as in 7 - 7. The indexes count inner cells row by row.
std::vector<int> ArithmeticTableGeneratorExerciseComponent::missingResultIndices(const Exercise& exercise) const
{
    std::vector<int> indices;
    if (configOf(exercise).arithmeticOperation() != ArithmeticOperation::Division)
        return indices;
    const std::vector<int> inner = exercise.allValuesInner();
    for (std::size_t k = 0; k < inner.size(); ++k)
        if (inner[k] == 0)
            indices.push_back(static_cast<int>(k));
    return indices;
}

ArithmeticTableValues ArithmeticTableGeneratorExerciseComponent::createEmptyResult(const Exercise& exercise) const
{
    const Shape shape = shapeOf(configOf(exercise));
    return {std::vector<int>(shape.nx, 0), std::vector<int>(shape.ny, 0), std::vector<int>(shape.inner(), 0)};
}

// Reads the table as it stands in the exercise, so the cells must exist before computeResult
// compares against it.
ArithmeticTableValues ArithmeticTableGeneratorExerciseComponent::lastResult(const Exercise& exercise) const
{
    return {exercise.allValuesX(), exercise.allValuesY(), exercise.allValuesInner()};
}

// Takes values without replacement while they last, then fills up with repeats. For 2 and 5 with a
// count of 4, both appear once before two more are drawn freely. An empty input gives an empty
// result whatever the count.
std::vector<int> ArithmeticTableGeneratorExerciseComponent::randomSelection(const std::vector<int>& values,
                                                                            std::size_t count) const
{
    std::vector<int> selection;
    if (values.empty())
        return selection;
    selection.reserve(count);
    std::vector<int> remaining = values;
    while (selection.size() < count && !remaining.empty()) {
        const std::size_t at = drawIndex(remaining.size());
        selection.push_back(remaining[at]);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (selection.size() < count) {
        while (selection.size() < count)
            selection.push_back(values[drawIndex(values.size())]);
        // Mixes the repeats in, as they would otherwise all sit at the end.
        shuffle(selection);
    }
    return selection;
}

// Halves even values down to an odd number or 2: 12 gives 3, 8 gives 2, 20 gives 5. The test for
// more than 2 also ends the loop for 0, which would halve to itself forever.
int ArithmeticTableGeneratorExerciseComponent::findTimesTableBaseValueFor(int value) const
{
    while (value > 2 && value % 2 == 0)
        value /= 2;
    return value;
}

// Cuts the values, in the order given, into runs whose next member adds the run's base or doubles
// the last one. For 3, 6, 12, 20, 25 the first run is 3, 6, 12; 20 is neither 15 nor 24, so it
// opens a second run with base 5, which 25 joins.
std::list<std::vector<int>> ArithmeticTableGeneratorExerciseComponent::splitIntoTimesTableSequences(
    std::vector<int> values) const
{
    std::list<std::vector<int>> runs;
    int base = 0;
    for (const int value : values) {
        if (!runs.empty()) {
            // Held in 64 bits so that neither the sum nor the doubling overflows.
            const std::int64_t last = runs.back().back();
            if (value == last + base || value == 2 * last) {
                runs.back().push_back(value);
                continue;
            }
        }
        runs.push_back({value});
        base = findTimesTableBaseValueFor(value);
    }
    return runs;
}

std::vector<DecadicOverrunLevel> ArithmeticTableGeneratorExerciseComponent::allOverrunLevels() const
{
    return {DecadicOverrunLevel::Ten, DecadicOverrunLevel::Hundred, DecadicOverrunLevel::Thousand};
}

// Gives the digit position that overrunStatusForDigit expects; a level other than Thousand or
// Hundred maps to 0.
int ArithmeticTableGeneratorExerciseComponent::overrunDigitIndexForLevel(DecadicOverrunLevel level) const
{
    if (level == DecadicOverrunLevel::Thousand)
        return 2;
    if (level == DecadicOverrunLevel::Hundred)
        return 1;
    return 0;
}

// Counts from the right, so that the index matches the digit position: for "12", index 0 is '2'
// and index 1 is '1'. Past the front it returns '\0', which the digit limits read as a formula
// without that digit.
char ArithmeticTableGeneratorExerciseComponent::formulaChar(std::size_t index, std::string formula) const
{
    if (index >= formula.size())
        return '\0';
    return formula[formula.size() - 1 - index];
}

} // namespace JXV::generator

// The configuration check, the overrun test of one cell and the acceptance test of a whole table.

#include <Drillforge/ArithmeticTable/ArithmeticTableDrillforge.h>
#include <Drillforge/ArithmeticTable/ArithmeticTableGeneratorExerciseComponent.h>

#include <Drillforge/ArithmeticTable/impl/ArithmeticTableSupport.h>

#include <algorithm>
#include <list>
#include <set>
#include <utility>

namespace JXV::generator {

using namespace arithmetictable;
using exercise::ArithmeticOperation;
using exercise::DecadicOverrunLevel;
using exercise::DecadicOverrunStatus;
using Config = ArithmeticTableExerciseConfig;
using Conflicts = Config::Conflicts;

namespace {

// Decides whether settings can lead to a table and whether a finished table may be kept. The
// configuration check works from the settings alone and returns the bits of the first setting it
// finds at fault, or None. The table check runs from the shape through ranges, cell arithmetic and
// repeats to the rules of the operation, and the later steps index the cells relying on the shape
// tested first. Rules whose bits stand in the exercise's runtime conflicts count as given up, and
// the overrun and formula tests pass over them. The array here is indexed by digit position, ones
// first.
constexpr Conflicts kLevelBits[3] = {Config::OverrunTen, Config::OverrunHundred, Config::OverrunThousand};

} // namespace

// Returns at the first problem, so the order sets which one is reported, and later tests build on
// earlier ones: the formulas are compared with each other only after each has proved to have a
// value in the number space.
Conflicts ArithmeticTableGeneratorExerciseComponent::validateConfigurationInternal(const Config& config) const
{
    const std::int64_t n = config.numberSpace();
    const ArithmeticOperation operation = config.arithmeticOperation();
    const std::string fx = config.limitingFormulaX();
    const std::string fy = config.limitingFormulaY();
    const auto status = [&config](int position) { return config.overrunStatusForDigit(position); };

    if (n < 5)
        return Config::NumberSpace;
    // Larger tables are refused before anything is sized from them.
    constexpr std::uint64_t limit = exercise::ArithmeticTableExercise::kMaxValuesPerAxis;
    if (config.numValuesX() == 0 || config.numValuesY() == 0 || config.numValuesX() > limit ||
        config.numValuesY() > limit)
        return Config::NumValues;

    if (isAdditive(operation)) {
        // A formula with no value in the number space (x5 in 12, xx80 in 1000, a text that is no
        // formula) is met only where a draw happens to shorten it to a smaller range: the teacher
        // hears of it here instead.
        const auto beyondSpace = [&](const std::string& formula) {
            // The minimum is compared first, so the number object is built only for a formula that
            // is not already too large.
            return !formula.empty() && (FormulaBasedNumber::minimumValueForFormula(formula) > n ||
                                        FormulaBasedNumber(formula, 0, config.numberSpace()).smallestAvailableValue() < 0);
        };
        if (beyondSpace(fx))
            return Config::ValuesX;
        if (beyondSpace(fy))
            return Config::ValuesY;
        // Compares the best case of both axes: if even the two smallest addends exceed the space
        // (60 + 50 in 100), no cell fits. In a subtraction Y is the minuend, so its largest value
        // must reach the smallest X. Both bits are returned because changing either formula can
        // help.
        if (!fx.empty() && !fy.empty()) {
            const FormulaBasedNumber x(fx, 0, config.numberSpace());
            const FormulaBasedNumber y(fy, 0, config.numberSpace());
            if (operation == ArithmeticOperation::Addition &&
                std::int64_t{x.smallestAvailableValue()} + y.smallestAvailableValue() > n)
                return static_cast<Conflicts>(Config::ValuesX | Config::ValuesY);
            if (operation == ArithmeticOperation::Subtraction && y.largestAvailableValue() < x.smallestAvailableValue())
                return static_cast<Conflicts>(Config::ValuesX | Config::ValuesY);
        }
        // Only a required overrun can be out of reach; doing without one is always possible.
        const auto levels = allOverrunLevels();
        // The position serves as index for the status, the level and the conflict bit alike, so
        // the three must keep the same order.
        for (int position = 0; position < 3; ++position)
            if (status(position) == DecadicOverrunStatus::OnlyWithOverrun &&
                !ArithmeticTableDrillforge::isOverrunPossible(config, static_cast<int>(levels[position])))
                return kLevelBits[position];
        if (operation == ArithmeticOperation::Subtraction) {
            // The largest minuend available: the whole number space, unless a formula restricts Y.
            const std::int64_t t = fy.empty() ? n : FormulaBasedNumber(fy, 0, config.numberSpace()).largestAvailableValue();
            // A borrow needs a minuend digit of at least 1 below a larger subtrahend digit. At the
            // ones the first such minuend is 11, as in 11 - 2, since the 0 of 10 does not count as
            // a borrow.
            constexpr std::int64_t reach[3] = {11, 101, 1001};
            for (int position = 0; position < 3; ++position)
                if (status(position) == DecadicOverrunStatus::OnlyWithOverrun && t < reach[position])
                    return kLevelBits[position];
        }
    }

    for (const DecadicOverrunLevel level : allOverrunLevels()) {
        const int index = overrunDigitIndexForLevel(level);
        if (status(index) != DecadicOverrunStatus::OnlyWithOverrun)
            continue;
        const char cx = formulaChar(static_cast<std::size_t>(index), fx);
        const char cy = formulaChar(static_cast<std::size_t>(index), fy);
        // A missing or fixed 0 digit can never take part in an overrun: in an addition 0 + 9 stays
        // below 10, and in a subtraction both digits must be above 0.
        if (!fx.empty() && (cx == '\0' || cx == '0'))
            return Config::ValuesX;
        if (!fy.empty() && (cy == '\0' || cy == '0'))
            return Config::ValuesY;
        // A number with this many digits already has one above the overrunning place, so it uses
        // up at least one full unit of the level.
        const std::size_t levelDigits = static_cast<std::size_t>(index) + 2;
        // Take a level of 10 and a space of 20. Two two-digit numbers cannot be subtracted with a
        // borrow there, as 1x - 1y with y above x is negative. An addition with one two-digit
        // addend needs at least 10 + 11 = 21.
        const bool tight = n <= 2 * std::int64_t{static_cast<int>(level)};
        if (operation == ArithmeticOperation::Subtraction && fx.size() == fy.size() && fx.size() == levelDigits && tight)
            return static_cast<Conflicts>(Config::ValuesX | Config::ValuesY);
        if (operation == ArithmeticOperation::Addition && (fx.size() == levelDigits || fy.size() == levelDigits) &&
            tight)
            return static_cast<Conflicts>(Config::ValuesX | Config::ValuesY);
    }

    // What follows concerns only additions in which a formula sets a lowest value.
    if (operation != ArithmeticOperation::Addition || (fx.empty() && fy.empty()))
        return Config::None;
    const std::int64_t m = std::max(FormulaBasedNumber::minimumValueForFormula(fx),
                                    FormulaBasedNumber::minimumValueForFormula(fy));
    // Digits must add up to at least 11 at their place, since exactly 10 is no carry; these are
    // that sum at the ones, tens and hundreds. With a lowest value of 10 and a required carry at
    // the ones, a space of 20 is refused because 10 + 11 = 21.
    constexpr std::int64_t margins[3] = {11, 110, 1100};
    for (int position = 0; position < 3; ++position)
        if (status(position) == DecadicOverrunStatus::OnlyWithOverrun && n < m + margins[position])
            return kLevelBits[position];
    return Config::None;
}

// True only if every given bit is recorded: asking for ValuesX and ValuesY together fails when
// just one of them is. No bits at all also give true.
bool ArithmeticTableGeneratorExerciseComponent::hasConflict(Conflicts conflicts, const Exercise& exercise) const
{
    return (static_cast<int>(conflicts) & ~static_cast<int>(exercise.lastRuntimeConflicts())) == 0;
}

// Judges each place by its own two digits; a carry handed up from the place below is not counted.
// In 47 + 55 the ones overrun with 12, but the tens do not with 4 + 5 = 9. All places that are
// neither free nor given up must agree with their setting.
bool ArithmeticTableGeneratorExerciseComponent::isOverrunCriteriaFulfilledFor(std::size_t x, std::size_t y,
                                                                              const ArithmeticTableValues& table,
                                                                              const Exercise& exercise) const
{
    // An index outside the table fails the test instead of reading past the headers.
    if (x >= table.valuesX.size() || y >= table.valuesY.size())
        return false;
    const Config& config = configOf(exercise);
    const int vx = table.valuesX[x];
    const int vy = table.valuesY[y];
    for (int position = 0; position < 3; ++position) {
        if (hasConflict(kLevelBits[position], exercise))
            continue;
        const DecadicOverrunStatus status = config.overrunStatusForDigit(position);
        if (status == DecadicOverrunStatus::Random)
            continue;
        const int dx = digitAt(vx, position);
        const int dy = digitAt(vy, position);
        const bool required = status == DecadicOverrunStatus::OnlyWithOverrun;
        // A number too short for this place cannot overrun there: 45 + 7 has no second tens digit.
        // That fails a required overrun and satisfies a forbidden one. The ones always have a
        // digit, so they need no such case.
        if (position > 0 && (dx == -1 || dy == -1)) {
            if (required)
                return false;
            continue;
        }
        // A digit sum of exactly 10 is no carry, a minuend digit of 0 no borrow.
        const bool overrun = config.arithmeticOperation() == ArithmeticOperation::Addition ? dx + dy > 10
                                                                                            : dy > 0 && dy < dx;
        // Fails in both directions: an overrun that is forbidden and one that is required but
        // absent.
        if (overrun != required)
            return false;
    }
    return true;
}

namespace {

// Every value within what the operation allows: the number space for addition and subtraction,
// times-table rows and factors up to 10 for multiplication, rows and quotients up to 10 (none of
// them all 0, no column or row of 0 alone) for division.
bool valuesInRange(const ArithmeticTableValues& result, const Config& config)
{
    const ArithmeticOperation operation = config.arithmeticOperation();
    const auto& xs = result.valuesX;
    const auto& ys = result.valuesY;
    const auto& inner = result.valuesInner;
    const std::size_t nx = xs.size();
    const std::size_t ny = ys.size();
    // Row by row, the same layout the cells are written in; valid only because validateResult has
    // compared the sizes before.
    const auto cell = [&](std::size_t c, std::size_t r) { return inner[r * nx + c]; };
    const std::vector<int> rows = config.timesTableRows();
    const auto isRow = [&rows](int value) { return contains(rows, value); };
    if (isAdditive(operation)) {
        const int ns = config.numberSpace();
        const auto inRange = [ns](int value) { return value >= 0 && value <= ns; };
        // Checking the cells as well is what keeps sums within the space and differences from
        // going below 0.
        return std::all_of(xs.begin(), xs.end(), inRange) && std::all_of(ys.begin(), ys.end(), inRange) &&
               std::all_of(inner.begin(), inner.end(), inRange);
    }
    // The products need no range of their own, since cellsComputed ties them to the headers
    // checked here.
    if (operation == ArithmeticOperation::Multiplication)
        return std::all_of(xs.begin(), xs.end(), isRow) &&
               std::all_of(ys.begin(), ys.end(), [](int y) { return y >= 0 && y <= 10; });
    // Any other operation passes here and is refused by cellsComputed as soon as there is a cell.
    if (operation != ArithmeticOperation::Division)
        return true;
    if (!std::all_of(xs.begin(), xs.end(), isRow) || inner.empty() ||
        !std::all_of(inner.begin(), inner.end(), [](int v) { return v >= 0 && v <= 10; }) ||
        std::all_of(inner.begin(), inner.end(), [](int v) { return v == 0; }))
        return false;
    // Each divisor must have a result only if there are at least as many dividends as divisors.
    // Two dividends for five divisors may be unable to serve them all, whereas one dividend per
    // divisor is always enough.
    for (std::size_t c = 0; c < nx && ny >= nx; ++c) {
        bool any = false;
        for (std::size_t r = 0; r < ny && !any; ++r)
            any = cell(c, r) != 0;
        if (!any)
            return false;
    }
    // Unlike the columns, every row is tested: a dividend that none of the divisors serves would
    // be a row without any task.
    for (std::size_t r = 0; r < ny; ++r) {
        bool any = false;
        for (std::size_t c = 0; c < nx && !any; ++c)
            any = cell(c, r) != 0;
        if (!any)
            return false;
    }
    return true;
}

// Each inner cell the operation's result of its column's and its row's value (a division's 0 is
// an empty cell).
bool cellsComputed(const ArithmeticTableValues& result, ArithmeticOperation operation)
{
    const auto& xs = result.valuesX;
    const auto& ys = result.valuesY;
    const std::size_t nx = xs.size();
    const std::size_t ny = ys.size();
    for (std::size_t c = 0; c < nx && ny > 0; ++c) {
        for (std::size_t r = 0; r < ny; ++r) {
            // Held in 64 bits so that sums, differences and products of two ints cannot overflow
            // before the comparison.
            const std::int64_t x = xs[c];
            const std::int64_t y = ys[r];
            const std::int64_t v = result.valuesInner[r * nx + c];
            switch (operation) {
            case ArithmeticOperation::Addition:
                if (v != x + y)
                    return false;
                break;
            case ArithmeticOperation::Subtraction:
                // Y is the minuend and X the subtrahend, matching the digit test of the borrows.
                if (v != y - x)
                    return false;
                break;
            case ArithmeticOperation::Multiplication:
                if (v != x * y)
                    return false;
                break;
            case ArithmeticOperation::Division:
                // The test of x against 0 must come before the division. An empty cell is accepted
                // for any pair of headers.
                if (v != 0 && (x == 0 || v != y / x))
                    return false;
                break;
            default:
                return false;
            }
        }
    }
    return true;
}

// Not one pair over and over: without formulas an additive table has two pairs at least, and all
// of them distinct where the overruns are free and the number space leaves room; a division
// repeats no dividend while the rows allow.
bool valuesDistinct(const ArithmeticTableValues& result, const Config& config)
{
    const ArithmeticOperation operation = config.arithmeticOperation();
    const auto& xs = result.valuesX;
    const auto& ys = result.valuesY;
    const std::size_t nx = xs.size();
    const std::size_t ny = ys.size();
    // Formulas are exempt because one may leave a single value for an axis, which makes repeats
    // unavoidable.
    if (isAdditive(operation) && config.limitingFormulaX().empty() && config.limitingFormulaY().empty()) {
        std::set<std::pair<int, int>> pairs;
        for (const int x : xs)
            for (const int y : ys)
                pairs.emplace(x, y);
        // A table of one cell has only one pair, so the demand for two begins at two cells.
        const std::size_t n = nx * ny;
        if (n >= 2 && pairs.size() < 2)
            return false;
        const bool allRandom = config.overrunTen() == DecadicOverrunStatus::Random &&
                               config.overrunHundred() == DecadicOverrunStatus::Random &&
                               config.overrunThousand() == DecadicOverrunStatus::Random;
        // In a space of 100 a table of 5 by 5 must have 25 distinct pairs, since 5 + 5 is below
        // 50. In a space of 20 the sum 10 is not below 10, so repeats pass. A pair repeats exactly
        // when a header value repeats on its axis.
        return !(allRandom && static_cast<std::int64_t>(nx + ny) < config.numberSpace() / 2 && pairs.size() < n);
    }
    if (operation == ArithmeticOperation::Division) {
        const std::set<int> distinctX(xs.begin(), xs.end());
        const std::set<int> distinctY(ys.begin(), ys.end());
        // Each distinct row offers ten dividends, its multiples by 1 to 10. Twelve dividends must
        // differ with two rows (12 < 20) but may repeat with one (12 is not below 10).
        return !(ny < 10 * distinctX.size() && distinctY.size() < ny);
    }
    return true;
}

// The first factors as the mode asks: king values alone, or each other one the sum or the
// difference of two before it; with sums or differences the second and third are not both kings.
bool firstFactorsFollow(const std::vector<int>& ys, Config::MultiplicationFactor mode)
{
    using Factor = Config::MultiplicationFactor;
    if (mode == Factor::Random)
        return true;
    // Order matters: a factor may only rest on values before it, so one in first place that is no
    // king value fails in all three restricted modes.
    const std::size_t ny = ys.size();
    for (std::size_t i = 0; i < ny; ++i) {
        if (isKingValue(ys[i]))
            continue;
        // Stays true for a mode not named below, which therefore asks nothing of the factor.
        bool passes = true;
        if (mode == Factor::KingValues) {
            passes = false;
        } else if (mode == Factor::KingValuesAndSums) {
            passes = false;
            // Both loops run over all earlier places, so a factor added to itself counts too: 4
            // passes after a 2.
            for (std::size_t j = 0; j < i && !passes; ++j)
                for (std::size_t k = 0; k < i && !passes; ++k)
                    passes = std::int64_t{ys[i]} == std::int64_t{ys[j]} + ys[k];
        } else if (mode == Factor::KingValuesAndDifferences) {
            passes = false;
            // Starting k at j takes only an earlier value minus a later one, the same rule
            // findNextMultiplicationFactor draws by: 8 passes after 10, 2 but not after 2, 10.
            for (std::size_t j = 0; j < i && !passes; ++j)
                for (std::size_t k = j; k < i && !passes; ++k)
                    passes = std::int64_t{ys[i]} == std::int64_t{ys[j]} - ys[k];
        }
        if (!passes)
            return false;
    }
    // Refuses a table whose second and third factors are both king values, as it would not show a
    // derived factor early; with fewer than three factors nothing is asked.
    return !((mode == Factor::KingValuesAndSums || mode == Factor::KingValuesAndDifferences) && ny >= 3 &&
             isKingValue(ys[1]) && isKingValue(ys[2]));
}

// A lone row must not continue, double or halve another run.
bool loneRowsStandApart(const std::list<std::vector<int>>& runs)
{
    // Compares each run of one row with each longer run. For the run 4, 6, 8 the lone rows 2 (one
    // step before, also half of 4), 10 (one step on) and 16 (double of 8) are refused, while 5
    // stands apart.
    for (const auto& lone : runs) {
        if (lone.size() != 1)
            continue;
        const std::int64_t v = lone.front();
        for (const auto& run : runs) {
            // Two lone rows are not compared with each other, and this also keeps a row from being
            // compared with itself.
            if (run.size() < 2)
                continue;
            const std::int64_t a = run.front();
            // The step is read from the first two rows alone and taken for the whole run.
            const std::int64_t d = std::int64_t{run[1]} - a;
            const std::int64_t e = run.back();
            // Only an even first row has a half; with integer division 5 would otherwise refuse a
            // lone 2.
            if (v == a - d || v == e + d || v == 2 * e || (a % 2 == 0 && v == a / 2))
                return false;
        }
    }
    return true;
}

} // namespace

// Accepts a table only if every rule still in force holds. The shape comes first because the steps
// after it index the cells by the header counts; the costlier cell-by-cell overrun test comes
// late.
bool ArithmeticTableGeneratorExerciseComponent::validateResult(const ArithmeticTableValues& result,
                                                               const Exercise& exercise) const
{
    const Config& config = configOf(exercise);
    const ArithmeticOperation operation = config.arithmeticOperation();
    const auto& xs = result.valuesX;
    const auto& ys = result.valuesY;

    // 1. Shape.
    if (xs.size() != config.numValuesX() || ys.size() != config.numValuesY() ||
        result.valuesInner.size() != xs.size() * ys.size())
        return false;
    // 2. Value ranges, 3. cell arithmetic, 4. distinct values.
    if (!valuesInRange(result, config) || !cellsComputed(result, operation) || !valuesDistinct(result, config))
        return false;

    // A multiplication is decided here, since overruns and limiting formulas apply only to
    // additions and subtractions. The row order is tested on the runs the X values split into, and
    // only when related order is set.
    if (operation == ArithmeticOperation::Multiplication) {
        // 5. First factors, 6. row order.
        return firstFactorsFollow(ys, config.firstMultiplicationFactor()) &&
               (config.timesTableRowOrder() != Config::RowOrder::ByRelationship ||
                loneRowsStandApart(splitIntoTimesTableSequences(xs)));
    }
    // A division has no further rules beyond ranges, cells and repeats.
    if (!isAdditive(operation))
        return true;

    // 7. Overruns.
    for (std::size_t c = 0; c < xs.size(); ++c)
        for (std::size_t r = 0; r < ys.size(); ++r)
            if (!isOverrunCriteriaFulfilledFor(c, r, result, exercise))
                return false;

    // 8. Limiting formulas, unless the last attempt had to give them up.
    const auto matches = [](const std::vector<int>& values, const std::string& formula) {
        return std::all_of(values.begin(), values.end(),
                           [&formula](int value) { return FormulaBasedNumber::matchesFormula(value, formula); });
    };
    // An axis is tested only if it has a formula and its bit is not among the runtime conflicts; X
    // and Y are given up independently of each other.
    if (!config.limitingFormulaX().empty() && !hasConflict(Config::ValuesX, exercise) &&
        !matches(xs, config.limitingFormulaX()))
        return false;
    if (!config.limitingFormulaY().empty() && !hasConflict(Config::ValuesY, exercise) &&
        !matches(ys, config.limitingFormulaY()))
        return false;
    return true;
}

} // namespace JXV::generator

/*
 * Builds number triangles in which each outer cell is the sum or product of two inner cells, and
 * decides which cells the pupil sees. A full run checks and corrects the configuration, draws the
 * inner values, derives the outer ones, marks the given cells and validates the result. Values
 * come before marking, because building new cells makes all of them given. An adjustment works on
 * a clone, redoes only the part that changed and falls back to a full regeneration when the clone
 * does not validate. The generator keeps no state between calls; numbers, marks and settings live
 * in the exercise passed in.
 */
#include <Drillforge/NumberTriangle/NumberTriangleDrillforge.h>

#include <Drillforge/GenericDrillforge.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/NumberCellsExercise.h>
#include <Drillforge/Resolver/SimplePlaceholderExerciseResolver.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace JXV::generator {

using exercise::AllowedValueInNumberSpace;
using exercise::ArithmeticOperation;
using namespace NumberTriangleDataStructures;

namespace {

using Scheme = exercise::NumberTriangleExerciseConfig::VisibilityScheme;

bool isSupported(ArithmeticOperation operation)
{
    return operation == ArithmeticOperation::Addition || operation == ArithmeticOperation::Multiplication;
}

int valueAt(const exercise::INumberTriangleExercise& exercise, NumTriValueIndex index)
{
    return exercise::integerCellAt(exercise, index)->value();
}

// The value is narrowed to int, so callers must pass a number that fits.
void setValueAt(exercise::INumberTriangleExercise& exercise, NumTriValueIndex index, std::int64_t value)
{
    exercise::integerCellAt(exercise, index)->setValue(static_cast<int>(value));
}

// Anything but Addition multiplies, so callers settle the operation beforehand. The operands are
// 64 bits wide because two ints can exceed int: 100000 * 100000 is 10000000000.
std::int64_t combine(ArithmeticOperation operation, std::int64_t a, std::int64_t b)
{
    return operation == ArithmeticOperation::Addition ? a + b : a * b;
}

// The entry of list at a draw over its indices; the drawn entry leaves the list.
NumTriValueIndex takeRandom(std::vector<NumTriValueIndex>& list)
{
    // The list must not be empty. Three entries give a draw from 0 to 2; as the entry is removed,
    // a second call on the same list returns a different cell.
    const auto at = static_cast<std::size_t>(MathUtils::randomValue(0, static_cast<int>(list.size()) - 1));
    const NumTriValueIndex entry = list[at];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    return entry;
}

// A missing factor beside a factor of 0 could be any number, so the relation solves nothing.
bool isFactorBesideZero(ArithmeticOperation operation, const std::vector<std::string>& texts)
{
    // An empty text stands for an unknown cell. Addition needs no such exception, since a summand
    // beside 0 is simply the sum.
    return operation == ArithmeticOperation::Multiplication &&
           ((texts[0].empty() && texts[1] == "0") || (texts[1].empty() && texts[0] == "0"));
}

// The order of a and b does not matter: 2 and 0 find the relation {0, 2, 4} and give 4. The last
// return is reached only when the two are not a pair of different inner cells.
NumTriValueIndex outerBetween(NumTriValueIndex a, NumTriValueIndex b)
{
    for (const Relation& relation : kRelations)
        if ((relation.first == a && relation.second == b) || (relation.first == b && relation.second == a))
            return relation.outer;
    return kOuter[0];
}

} // namespace

int NumberTriangleDrillforge::minimumNumberSpace(const Config& config) const
{
    return config.arithmeticOperation() == ArithmeticOperation::Addition ? 5 : 20;
}

void NumberTriangleDrillforge::ensureNumberSpaceValid(Config& config) const
{
    if (config.numberSpace() < minimumNumberSpace(config))
        config.setNumberSpace(minimumNumberSpace(config));
}

void NumberTriangleDrillforge::ensureAllowedValuesValid(Config& config) const
{
    const int space = config.numberSpace();
    const int allowed = static_cast<int>(config.allowedValues());
    // The first setting each band refuses; from 1000000 on every setting stays.
    int firstRefused = 7;
    if (space < 100)
        firstRefused = 0;
    else if (space < 1000)
        firstRefused = static_cast<int>(AllowedValueInNumberSpace::AllDiv100Only);
    else if (space < 10000)
        firstRefused = static_cast<int>(AllowedValueInNumberSpace::AllDiv1000Only);
    else if (space < 1000000)
        firstRefused = static_cast<int>(AllowedValueInNumberSpace::AllDiv10000Only);
    // From a space of 100 on, the refused settings run from firstRefused through 5. The starting
    // value 7 makes that range empty, which is how a space of 1000000 keeps every setting.
    const bool refused = space < 100 ? config.allowedValues() != AllowedValueInNumberSpace::AnyValues
                                     : allowed >= firstRefused && allowed <= 5;
    if (refused)
        config.setAllowedValues(AllowedValueInNumberSpace::AnyValues);
}

// Callers divide the number space by this result and take remainders with it, so 1 is the neutral
// answer when no multiple applies.
int NumberTriangleDrillforge::GetNumberMultipleOf(const Config& config) const
{
    if (config.arithmeticOperation() != ArithmeticOperation::Addition || config.numberSpace() < 100)
        return 1;
    return exercise::allowedValueDivisor(config.allowedValues());
}

bool NumberTriangleDrillforge::validateConfiguration(const Config& config) const
{
    // Only addition and multiplication are drawn, and a scheme outside the table gives no cell.
    const auto scheme = static_cast<std::int32_t>(config.visibilityScheme());
    // Addition passes with any number space because a small one is raised afterwards, while
    // multiplication is refused at 19 and accepted at 20. Allowed values are not checked here,
    // since an unsuitable setting is reset later.
    return isSupported(config.arithmeticOperation()) &&
           !(config.arithmeticOperation() == ArithmeticOperation::Multiplication && config.numberSpace() < 20) &&
           scheme >= static_cast<std::int32_t>(Config::VisibilityScheme::InnerValues) &&
           scheme <= static_cast<std::int32_t>(Config::VisibilityScheme::OuterValues);
}

// The exercise must not be null. Its own configuration is corrected in place, and a false result
// does not undo that or restore the earlier cells.
bool NumberTriangleDrillforge::execute(const std::shared_ptr<Exercise>& exercise) const
{
    const auto config = exercise->actualConfig();
    // A refused configuration makes no triangle, though the repair below could raise its space.
    if (!config || !validateConfiguration(*config))
        return false;
    // Multiplication has at least 20 after the check above, so only an addition space below 5 is
    // raised here, for example from 3 to 5.
    ensureNumberSpaceValid(*config);
    ensureAllowedValuesValid(*config);
    if (!computeValues(*exercise))
        return false;
    computeVisibility(*exercise);
    // A scheme outside the table gives nothing; what breaks the triangle's rules is no triangle.
    return validateValues(*exercise) && validateVisibility(*exercise);
}

bool NumberTriangleDrillforge::computeValues(Exercise& exercise) const
{
    // With six cells the marks survive, which generateAdjustedExercise relies on when only the
    // values change. Any other count is replaced by six given cells.
    if (exercise.getElementCount() == exercise::NumberTriangleExercise::kCellCount)
        exercise.setAllElementsZero();
    else
        exercise.initializeZeros();
    const ArithmeticOperation operation = exercise.actualConfig()->arithmeticOperation();
    if (!isSupported(operation))
        return false;

    bool drawn = false;
    // Multiplication stops at the first successful draw. Addition also wants cell 0 to differ from
    // both others: 3, 3, 5 is drawn again while 3, 5, 5 is taken. If all attempts repeat a number,
    // the last draw stays.
    for (int attempt = 0; attempt < kInnerValueAttempts; ++attempt) {
        if (!generateInnerValues(exercise))
            continue;
        drawn = true;
        if (operation != ArithmeticOperation::Addition)
            break;
        const int first = valueAt(exercise, 0);
        if (first != valueAt(exercise, 1) && first != valueAt(exercise, 2))
            break;
    }
    if (!drawn)
        return false;

    // Turns the inner values by 0 to 2 places, so that the cell drawn first does not stay tied to
    // position 0. One turn makes 4, 1, 6 into 6, 4, 1. The outer values depend on the positions
    // and must be computed afterwards.
    for (int turn = MathUtils::randomValue(0, 2); turn > 0; --turn) {
        const int x0 = valueAt(exercise, 0);
        const int x1 = valueAt(exercise, 1);
        const int x2 = valueAt(exercise, 2);
        setValueAt(exercise, 0, x2);
        setValueAt(exercise, 2, x1);
        setValueAt(exercise, 1, x0);
    }
    computeOuterValues(exercise);
    return true;
}

bool NumberTriangleDrillforge::generateInnerValues(Exercise& exercise) const
{
    const auto config = exercise.actualConfig();
    const ArithmeticOperation operation = config->arithmeticOperation();
    const int multiple = GetNumberMultipleOf(*config);
    // The draw works in units of the multiple and scales up at the end: a space of 1000 with
    // multiple 10 is drawn as 100, giving half 50 and top between 51 and 100.
    const int space = config->numberSpace() / multiple;
    const int half = space / 2;
    const int top = half + 1 == space ? space : MathUtils::randomValue(std::min(half + 1, space), std::max(half + 1, space));
    // At least 4 keeps the range 1 to most - 1 of the first summand from being empty when dividing
    // by the multiple leaves a tiny space.
    const int most = std::max(top, 4);

    if (operation == ArithmeticOperation::Addition) {
        const int x0 = MathUtils::randomValue(1, most - 1);
        setValueAt(exercise, 0, x0);
        // Keeps the first sum between about half and most. With half 10, most 20 and x0 = 6, the
        // second number lies in 4 to 14; with x0 = 9 the lower bound falls back to 1.
        const int low = half - x0 >= 2 ? half - x0 : 1;
        const int high = most - x0;
        setValueAt(exercise, 1, low == high ? low : MathUtils::randomValue(std::min(low, high), std::max(low, high)));
        // The larger of the two numbers limits the third, so both remaining sums fit. After 6 and
        // 12 with most 20, the third is 1 to 8, giving sums of at most 14 and 20.
        const int rest = most - std::max(x0, valueAt(exercise, 1));
        setValueAt(exercise, 2, rest == 1 ? 1 : MathUtils::randomValue(std::min(1, rest), std::max(1, rest)));
    } else if (operation == ArithmeticOperation::Multiplication) {
        GenericDrillforge chain;
        chain.m_minValue = 1;
        chain.m_maxValue = most;
        chain.m_operation = ArithmeticOperation::Multiplication;
        if (!chain.Execute() || chain.m_result.values.empty() || chain.m_result.operands.empty())
            return false;
        // The chain's first value and first operand become the factors in cells 0 and 2; their
        // product later lands in cell 4.
        const int a = chain.m_result.values.front();
        const int b = std::abs(chain.m_result.operands.front().absoluteValue);
        // Both numbers are divisors below, so 0 has to be turned away first.
        if (a <= 0 || b <= 0)
            return false;
        setValueAt(exercise, 0, a);
        setValueAt(exercise, 2, b);
        // The larger factor sets both bounds. For a = 3, b = 5, half 10 and most 18, low is 2 and
        // high is 3, so the products stay at or below 9 and 15. A factor above half makes low 0,
        // which is why the middle can come out as 0.
        const int low = std::min(half / b, half / a);
        const int high = std::min(most / b, most / a);
        const int middle = MathUtils::randomWeightedValue(low, high, high, 10);
        setValueAt(exercise, 1, middle);
        // Two products of 0 would leave the middle factor undeterminable.
        if (middle == 0)
            return false;
    } else {
        return false;
    }

    // Scaling happens in place and must run once per draw. Sums of multiples are multiples again,
    // so the outer cells need no scaling.
    if (multiple > 1)
        for (const NumTriValueIndex index : {NumTriValueIndex{0}, NumTriValueIndex{2}, NumTriValueIndex{1}})
            setValueAt(exercise, index, static_cast<std::int64_t>(valueAt(exercise, index)) * multiple);
    return true;
}

void NumberTriangleDrillforge::computeOuterValues(Exercise& exercise) const
{
    const ArithmeticOperation operation = exercise.actualConfig()->arithmeticOperation();
    if (!isSupported(operation))
        return;
    // The pairs must agree with kRelations, because validateValues checks the outer cells against
    // that table.
    const std::int64_t x0 = valueAt(exercise, 0);
    const std::int64_t x1 = valueAt(exercise, 1);
    const std::int64_t x2 = valueAt(exercise, 2);
    setValueAt(exercise, 3, combine(operation, x1, x0));
    setValueAt(exercise, 4, combine(operation, x0, x2));
    setValueAt(exercise, 5, combine(operation, x2, x1));
}

void NumberTriangleDrillforge::resetVisibility(Exercise& exercise) const
{
    // Marks from an earlier scheme would otherwise remain beside the new ones. The hidden cells
    // still need their numbers, as validateValues reads all six.
    for (std::size_t index = 0; index < exercise.getElementCount(); ++index)
        exercise::integerCellAt(exercise, index)->markAsSolution();
}

void NumberTriangleDrillforge::markAsVisiblyValue(std::vector<NumTriValueIndex> indices, Exercise& exercise) const
{
    // This only adds given cells and hides none, so a new scheme needs resetVisibility first.
    for (const NumTriValueIndex index : indices)
        exercise::integerCellAt(exercise, index)->markAsFixedValue();
}

void NumberTriangleDrillforge::computeVisibility(Exercise& exercise) const
{
    resetVisibility(exercise);
    std::vector<NumTriValueIndex> inner(kInner.begin(), kInner.end());
    std::vector<NumTriValueIndex> outer(kOuter.begin(), kOuter.end());
    // The scheme is compared as a number because a stored one may lie outside the enumeration.
    // Such a scheme leaves every cell hidden, and validateVisibility then refuses the triangle.
    switch (static_cast<int>(exercise.actualConfig()->visibilityScheme())) {
    case static_cast<int>(Scheme::InnerValues):
        markAsVisiblyValue({0, 1, 2}, exercise);
        break;
    case static_cast<int>(Scheme::InnerValuesAndOneOuter): {
        const NumTriValueIndex o = takeRandom(outer);
        markAsVisiblyValue({0, 1, 2, o}, exercise);
        break;
    }
    case static_cast<int>(Scheme::TwoInnerOneOuter): {
        const NumTriValueIndex a = takeRandom(inner);
        const NumTriValueIndex b = takeRandom(inner);
        const NumTriValueIndex between = outerBetween(a, b);
        // The outer cell between the two given inner cells tells nothing about the third. With 2
        // and 0 drawn, 4 is removed; 3 or 5 then leads to cell 1.
        outer.erase(std::find(outer.begin(), outer.end(), between));
        const NumTriValueIndex o = takeRandom(outer);
        markAsVisiblyValue({a, b, o}, exercise);
        break;
    }
    case static_cast<int>(Scheme::OneInnerTwoOuter): {
        // Any two outer cells share an inner one, so together with any single inner cell they
        // reach the rest.
        const NumTriValueIndex o1 = takeRandom(outer);
        const NumTriValueIndex o2 = takeRandom(outer);
        const NumTriValueIndex i = takeRandom(inner);
        markAsVisiblyValue({o1, o2, i}, exercise);
        break;
    }
    case static_cast<int>(Scheme::OuterValues):
        markAsVisiblyValue({3, 4, 5}, exercise);
        break;
    default:
        break;
    }
}

bool NumberTriangleDrillforge::isSolvable(const Exercise& exercise) const
{
    // Solving marks cells as given, so it runs on a copy and the pupil's view stays untouched.
    const std::shared_ptr<Exercise> copy = exercise.clone();
    const ArithmeticOperation operation = exercise.actualConfig()->arithmeticOperation();
    const auto text = [&copy](NumTriValueIndex index) {
        const auto cell = exercise::integerCellAt(*copy, index);
        return cell->isFixedValue() ? std::to_string(cell->value()) : std::string();
    };
    // Each round that solves anything gives one more cell, so the rounds end within the cell count.
    bool solvedAny = true;
    // A later round can use what an earlier one found. With 2, 3 and 4 given, the first round
    // finds only cell 0 from 2 and 4; the second finds cell 1 from 0 and 3, then cell 5.
    for (std::size_t round = 0; solvedAny && round < exercise::NumberTriangleExercise::kCellCount; ++round) {
        solvedAny = false;
        for (const Relation& relation : kRelations) {
            const std::vector<std::string> texts{text(relation.first), text(relation.second), text(relation.outer)};
            resolver::SimplePlaceholderExerciseResolver resolver(operation);
            if (isFactorBesideZero(operation, texts) || !resolver.execute(texts))
                continue;
            // The order must match that of texts, since the resolver's index refers to the
            // position in that list.
            const NumTriValueIndex places[] = {relation.first, relation.second, relation.outer};
            const auto cell = exercise::integerCellAt(*copy, places[resolver.solutionIndex()]);
            // A hidden cell that holds a number keeps it, even if the resolver found another; the
            // comparison of outer values in validateValues catches the difference.
            cell->markAsFixedValue();
            // A cell without a value (read from a file) is unknown: it takes the number solved.
            if (!cell->isFixedValue())
                cell->setValue(resolver.solutionValueAsInt());
            solvedAny = true;
        }
    }
    for (std::size_t index = 0; index < exercise::NumberTriangleExercise::kCellCount; ++index)
        if (!exercise::integerCellAt(*copy, index)->isFixedValue())
            return false;
    return true;
}

bool NumberTriangleDrillforge::validateValues(const Exercise& exercise) const
{
    const auto config = exercise.actualConfig();
    // The three outer values leave no relation with two known cells, so this step-by-step solving
    // cannot apply to that scheme.
    if (config->visibilityScheme() != Scheme::OuterValues && !isSolvable(exercise))
        return false;
    const int multiple = GetNumberMultipleOf(*config);
    for (std::size_t index = 0; index < exercise::NumberTriangleExercise::kCellCount; ++index) {
        const int value = valueAt(exercise, index);
        if (value > config->numberSpace() || value % multiple != 0)
            return false;
    }
    // Every outer value is checked, so a teacher's wrong number never passes.
    const ArithmeticOperation operation =
        config->arithmeticOperation() == ArithmeticOperation::Addition ? ArithmeticOperation::Addition
                                                                        : ArithmeticOperation::Multiplication;
    // The comparison is made in 64 bits, so a product beyond int cannot match a stored number by
    // wrapping around.
    for (const Relation& relation : kRelations)
        if (valueAt(exercise, relation.outer) !=
            combine(operation, valueAt(exercise, relation.second), valueAt(exercise, relation.first)))
            return false;
    return true;
}

bool NumberTriangleDrillforge::validateVisibility(const Exercise& exercise) const
{
    const auto countGiven = [&exercise](const auto& indices) {
        return std::count_if(indices.begin(), indices.end(), [&exercise](NumTriValueIndex index) {
            return exercise::integerCellAt(exercise, index)->isFixedValue();
        });
    };
    // Only the numbers of given inner and outer cells count, not which ones. Cells 0, 1 and 3 pass
    // as scheme 3 here, but isSolvable rejects them because cell 2 stays unknown.
    const auto given = std::make_pair(countGiven(kInner), countGiven(kOuter));
    using Counts = std::pair<std::ptrdiff_t, std::ptrdiff_t>;
    switch (static_cast<int>(exercise.actualConfig()->visibilityScheme())) {
    case 1:
        return given == Counts{3, 0};
    case 2:
        return given == Counts{3, 1};
    case 3:
        return given == Counts{2, 1};
    case 4:
        return given == Counts{1, 2};
    case 5:
        return given == Counts{0, 3};
    default:
        return false;
    }
}

std::shared_ptr<NumberTriangleDrillforge::Exercise> NumberTriangleDrillforge::generateAdjustedExercise(
    const Config& config, const Exercise& exercise) const
{
    const auto wanted = cloneConfig(config);
    if (!validateConfiguration(config))
        return std::make_shared<exercise::NumberTriangleExercise>(wanted);
    // Correcting before comparing avoids false changes: an addition request with space 3 becomes 5
    // and equals an exercise that already has 5.
    ensureNumberSpaceValid(*wanted);
    ensureAllowedValuesValid(*wanted);
    const auto own = exercise.actualConfig();
    // Without a configuration or six cells there is nothing to keep.
    if (!own || exercise.getElementCount() != exercise::NumberTriangleExercise::kCellCount)
        return regenerate(*wanted, exercise);
    const bool valuesChanged = wanted->arithmeticOperation() != own->arithmeticOperation() ||
                               wanted->numberSpace() != own->numberSpace() ||
                               wanted->allowedValues() != own->allowedValues();
    const bool visibilityChanged = wanted->visibilityScheme() != own->visibilityScheme();
    // With both parts changed nothing of the old triangle would remain, so copying it is
    // pointless.
    if (valuesChanged && visibilityChanged)
        return regenerate(*wanted, exercise);
    std::shared_ptr<Exercise> adjusted = exercise.clone();
    // The settings are assigned into the clone's own configuration before any redraw, because the
    // methods below read them from there; the original exercise keeps its settings.
    if (valuesChanged || visibilityChanged)
        *adjusted->actualConfig() = *wanted;
    if (visibilityChanged) {
        computeVisibility(*adjusted);
    } else if (valuesChanged) {
        // The given cells stay where they are and only the numbers are drawn anew.
        if (!computeValues(*adjusted))
            return regenerate(*wanted, exercise);
        // A cell read without a value comes out given; the scheme then chooses the given cells anew.
        if (!validateVisibility(*adjusted))
            computeVisibility(*adjusted);
    }
    // A copy that breaks the triangle's rules (a stored triangle's empty or wrong cells) is made anew.
    return validate(*adjusted) ? adjusted : regenerate(*wanted, exercise);
}

} // namespace JXV::generator

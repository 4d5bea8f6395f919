/*
 * Draws the numbers and operands of a ring, checks them and decides which cells the pupil is
 * given, all through the exercise interface. execute repairs the configuration first, because the
 * cells built next depend on it, then draws values until validateValues accepts them and only then
 * sets the visibility. A centre operand is no part of the drawn chain: the numbers are balanced
 * afterwards and the operands derived from them again. Visibility is judged by solving the ring on
 * copies until nothing new is found. generateAdjustedExercise keeps as much of an existing field
 * as the changed settings allow.
 */
#include <Drillforge/OperatorField/OperatorFieldDrillforge.h>

#include <Drillforge/DataStructures.h>
#include <Drillforge/GenericDrillforge.h>
#include <Drillforge/MathUtils.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <limits>

namespace JXV::generator {

using exercise::ArithmeticOperation;
using exercise::ItemVisibility;
using exercise::OperandSign;
using exercise::DataStructures::NumberValueVisPair;
using exercise::DataStructures::OperandValue;
using exercise::DataStructures::OpValueVisPair;
using AllowedValueInNS1000 = exercise::OperatorFieldExerciseConfig::AllowedValueInNS1000;
using AllowedValueInNS1000000 = exercise::OperatorFieldExerciseConfig::AllowedValueInNS1000000;
using VisibilityScheme = exercise::OperatorFieldExerciseConfig::VisibilityScheme;

namespace {

// Operand i leads from number i to number (i + 1) % 4, so operand 3 closes the ring from N3 back
// to N0.
constexpr int kRingSize = 4;

// The reference outlives the local pointer because the exercise shares ownership of its
// configuration; it is valid only as long as the exercise keeps that object.
const exercise::OperatorFieldExerciseConfig& configOf(const exercise::IOperatorFieldExercise& exercise)
{
    const auto config = exercise.actualConfig();
    if (!config)
        JXV_THROW(BaseException, "OperatorFieldExercise has no configuration");
    return *config;
}

// The operations whose signs can lead a ring of numbers back to its start.
bool closesRing(ArithmeticOperation operation)
{
    // A ring needs steps in both directions: with additions of nonzero operands alone the numbers
    // only grow and never come back to the first one.
    return operation == ArithmeticOperation::AdditionAndSubtraction ||
           operation == ArithmeticOperation::MultiplicationAndDivision ||
           operation == ArithmeticOperation::AddSubMulDiv;
}

// The multiples the numbers and the addition and subtraction operands keep.
struct Multiples
{
    // 1 stands for no restriction: every number divides by it, so the checks with % need no
    // special case.
    int numbers = 1;
    int operands = 1;
};

// The number space picks which of the two rules counts. With 5000 and OperandsDiv10Only the
// numbers are free and the operands are multiples of 10, as in 1234 + 30; below 1000 neither rule
// applies. A stored value outside the enumeration falls through to {1, 1}.
Multiples multiplesOf(const exercise::OperatorFieldExerciseConfig& config)
{
    const int numberSpace = config.numberSpace();
    if (numberSpace >= 1000000) {
        if (config.allowedValuesInNS1000000() == AllowedValueInNS1000000::AllDiv1000Only)
            return {1000, 1000};
    } else if (numberSpace >= 1000) {
        if (config.allowedValuesInNS1000() == AllowedValueInNS1000::OperandsDiv10Only)
            return {1, 10};
        if (config.allowedValuesInNS1000() == AllowedValueInNS1000::AllDiv10Only)
            return {10, 10};
    }
    return {};
}

// The step by which the centre balancing moves a number: the multiple the ring's operands keep, so
// that a rule value outside the tables, which restricts nothing, does not leave the field unbalanced.
int multipleUnitOf(const exercise::OperatorFieldExerciseConfig& config)
{
    return multiplesOf(config).operands;
}

// The chain generator set up for the ring of a configuration.
GenericDrillforge ringChainOf(const exercise::OperatorFieldExerciseConfig& config)
{
    // validateConfiguration and computeValuesInternal both build their chain here, so a
    // configuration is judged by the same settings that later draw its values.
    GenericDrillforge chain;
    chain.ResetConfiguration();
    // The closed chain counts its start again as its end: five values for four operands.
    chain.m_numValues = kRingSize + 1;
    chain.m_maxValue = config.numberSpace();
    chain.m_closedChain = true;
    chain.m_operation = config.arithmeticOperation();
    const Multiples multiples = multiplesOf(config);
    chain.m_operandMultipleOf = multiples.operands;
    chain.m_valueMultipleOf = multiples.numbers;
    return chain;
}

// Relies on OperandsGiven and RandomScheme being the lowest and highest enumerators; a scheme
// added beyond them is refused until the bounds move with it.
bool isKnownScheme(VisibilityScheme scheme)
{
    const int value = static_cast<int>(scheme);
    return value >= static_cast<int>(VisibilityScheme::OperandsGiven) &&
           value <= static_cast<int>(VisibilityScheme::RandomScheme);
}

// The operand from one number to another; a step that no int holds gives the zero operand, which
// no valid field has.
OperandValue operandBetween(std::int64_t from, std::int64_t to)
{
    // The subtraction runs in 64 bits so that it cannot overflow. The smallest int is left out as
    // a step because its absolute value does not fit an int.
    const std::int64_t step = to - from;
    OperandValue operand(0, OperandSign::Add);
    if (step > std::numeric_limits<int>::min() && step <= std::numeric_limits<int>::max())
        operand.setBySignedValue(static_cast<int>(step));
    return operand;
}

// Only these operands are bound to the multiples rule; a factor or divisor such as 3 is free even
// where all numbers are multiples of 10.
bool isAdditive(const OperandValue& operand)
{
    return operand.sign == OperandSign::Add || operand.sign == OperandSign::Subtract;
}

// The operand is applied only once canApplyOnValue has agreed to the start value, so the order of
// the two conditions matters.
bool leadsTo(const OperandValue& operand, int from, int to)
{
    return operand.canApplyOnValue(from) && operand.applyOnValue(from, nullptr) == to;
}

} // namespace

// Number spaces below 20 and fields with a centre operand allow addition and subtraction only: 19
// with multiplication is changed, 20 without a centre is left alone.
bool OperatorFieldDrillforge::ensureValidArithmeticOperation(Config& config) const
{
    if ((config.numberSpace() < 20 || config.centerOperandEnabled()) &&
        config.arithmeticOperation() != ArithmeticOperation::AdditionAndSubtraction) {
        config.setArithmeticOperation(ArithmeticOperation::AdditionAndSubtraction);
        return true;
    }
    return false;
}

// A rule for the operands alone is kept only for pure addition and subtraction; otherwise it is
// widened to the numbers. The number space is not looked at, so the setting is changed even where
// it has no effect yet.
bool OperatorFieldDrillforge::ensureValidAllowedValuesInNS1000(Config& config) const
{
    if (config.arithmeticOperation() != ArithmeticOperation::AdditionAndSubtraction &&
        config.allowedValuesInNS1000() == AllowedValueInNS1000::OperandsDiv10Only) {
        config.setAllowedValuesInNS1000(AllowedValueInNS1000::AllDiv10Only);
        return true;
    }
    return false;
}

bool OperatorFieldDrillforge::ensureValidConfiguration(Config& config) const
{
    // The operation comes first because the multiples rule depends on it: a centre operand with
    // multiplication and OperandsDiv10Only becomes addition and subtraction, and the rule may then
    // stay. Both results are stored before they are joined, since || on the calls would skip the
    // second repair.
    const bool operationChanged = ensureValidArithmeticOperation(config);
    const bool multiplesChanged = ensureValidAllowedValuesInNS1000(config);
    return operationChanged || multiplesChanged;
}

bool OperatorFieldDrillforge::validateConfiguration(const Config& config) const
{
    try {
        // The repair runs on a copy; if it changes anything, the configuration as given was not
        // valid.
        Config copy(config);
        if (ensureValidConfiguration(copy) || !closesRing(copy.arithmeticOperation()))
            return false;
        // A scheme outside the table gives no cell, and a ring the chain generator refuses (a number
        // space too small for four different numbers) has no values.
        return isKnownScheme(copy.visibilityScheme()) && ringChainOf(copy).ValidateConfiguration();
    } catch (const std::exception&) {
        return false;
    }
}

// The repair changes the exercise's own configuration, which its other holders see too. When no
// values are found, the exercise is left with the numbers and operands of the last draw that
// stored any.
bool OperatorFieldDrillforge::execute(const std::shared_ptr<Exercise>& exercise) const
{
    const auto config = exercise->actualConfig();
    if (!config)
        return false;
    ensureValidConfiguration(*config);
    if (!closesRing(config->arithmeticOperation()))
        return false;
    // The cells are built only now, because the operation and the centre flag decide their number
    // and types.
    exercise->initializeZeros();
    bool valuesFound = false;
    for (int attempt = 0; attempt < kValueAttempts && !valuesFound; ++attempt)
        valuesFound = computeValuesInternal(*exercise);
    // A field whose values break the rules is no exercise, whatever its visibility.
    if (!valuesFound)
        return false;
    return computeVisibility(*exercise);
}

// Unlike execute, this neither repairs the configuration nor creates cells; the caller must have
// done both, as generateAdjustedExercise does.
bool OperatorFieldDrillforge::computeValues(Exercise& exercise) const
{
    bool result = false;
    for (int attempt = 0; attempt < kValueAttempts && !result; ++attempt)
        result = computeValuesInternal(exercise);
    return result;
}

// One attempt. False means that the chain found nothing or the stored values break a rule; values
// already written stay in the cells, and the next attempt overwrites them.
bool OperatorFieldDrillforge::computeValuesInternal(Exercise& exercise) const
{
    const Config& config = configOf(exercise);
    GenericDrillforge chain = ringChainOf(config);
    if (!chain.Execute())
        return false;
    const auto& result = chain.m_result;
    if (result.values.size() < kRingSize || result.operands.size() < kRingSize)
        return false;

    for (std::size_t i = 0; i < kRingSize; ++i) {
        exercise.setNumberValue(i, result.values[i]);
        exercise.setOperandValue(i, result.operands[i]);
    }
    // The chain knows nothing of a centre operand. Balancing moves numbers, so the operands stored
    // above no longer fit and all four are derived anew.
    if (config.centerOperandEnabled()) {
        applyCenterRules(exercise);
        std::array<int, kRingSize> numbers{};
        for (std::size_t i = 0; i < kRingSize; ++i)
            numbers[i] = exercise.number(i).value;
        for (std::size_t i = 0; i < kRingSize; ++i)
            exercise.setOperandValue(i, operandBetween(numbers[i], numbers[(i + 1) % kRingSize]));
        // Taken from the diagonal N0 to N2 only; validateValues checks that the same operand also
        // leads from N1 to N3.
        exercise.setCenterOperandValue(operandBetween(numbers[0], numbers[2]));
    }
    return validateValues(exercise);
}

// One operand fits both diagonals when N2 - N0 = N3 - N1, which is the balance asked for here.
// Each round moves one random number by the whole imbalance, as far as range and distinctness
// allow; what is left over goes to later rounds.
void OperatorFieldDrillforge::applyCenterRules(Exercise& exercise) const
{
    const Config& config = configOf(exercise);
    if (config.arithmeticOperation() != ArithmeticOperation::AdditionAndSubtraction)
        return;
    const std::int64_t numberSpace = config.numberSpace();
    const std::int64_t unit = multipleUnitOf(config);
    // 64 bits, because the sum of two int numbers may exceed an int.
    std::array<std::int64_t, kRingSize> n{};
    for (std::size_t i = 0; i < kRingSize; ++i)
        n[i] = exercise.number(i).value;

    // The rounds are bounded. If the numbers are still unbalanced at the end, the centre operand
    // misses N3 and validateValues rejects the attempt.
    for (int round = 0; round < 999; ++round) {
        const std::int64_t difference = (n[0] + n[3]) - (n[1] + n[2]);
        if (difference == 0)
            break;
        const auto k = static_cast<std::size_t>(MathUtils::randomValue(0, 3));
        // N0 and N3 add to the difference, N1 and N2 take from it, hence the two signs. For 3, 8,
        // 5, 12 it is 15 - 13 = 2; with k = 0, N0 moves by -2 to 1, and 1 + 12 = 8 + 5 gives the
        // centre operand +4.
        std::int64_t delta = (k == 0 || k == 3) ? -difference : difference;
        if (n[k] + delta < 0)
            delta = -n[k];
        else if (n[k] + delta > numberSpace)
            delta = numberSpace - n[k];
        // Rounds towards zero, so the clamped move stays in range and the operands keep their
        // multiple. With unit 10, a 13 that should move by -20 is clamped to -13 and cut to -10,
        // giving 3.
        delta -= delta % unit;
        // An equal neighbour would make an operand 0, an equal diagonal partner the centre operand.
        for (int step = 0; step < 100; ++step) {
            const std::int64_t moved = n[k] + delta;
            if (moved != n[(k + 3) % kRingSize] && moved != n[(k + 1) % kRingSize] && moved != n[(k + 2) % kRingSize])
                break;
            delta = delta > 0 ? delta - unit : delta + unit;
        }
        const std::int64_t moved = n[k] + delta;
        if (moved < std::numeric_limits<int>::min() || moved > std::numeric_limits<int>::max())
            continue;
        n[k] = moved;
        exercise.setNumberValue(k, static_cast<int>(moved));
    }
}

bool OperatorFieldDrillforge::computeVisibility(Exercise& exercise) const
{
    const Config& config = configOf(exercise);
    // The random scheme is resolved in a local variable, so the configuration keeps RandomScheme
    // and a later call draws again.
    int scheme = static_cast<int>(config.visibilityScheme());
    if (scheme == static_cast<int>(VisibilityScheme::RandomScheme))
        scheme = MathUtils::randomValue(0, 2);
    resetVisibility(exercise);
    switch (scheme) {
    case static_cast<int>(VisibilityScheme::OperandsGiven): {
        // With all operands given, one number is enough: the others follow around the ring, and
        // the centre operand follows from N0 and N2.
        for (std::size_t i = 0; i < kRingSize; ++i)
            exercise.setOperandVisibility(i, ItemVisibility::Always);
        // N0 with probability 4/7, each other number with 1/7.
        const int drawn = MathUtils::randomValue(-3, 3);
        exercise.setNumberVisibility(static_cast<std::size_t>(std::max(drawn, 0)), ItemVisibility::Always);
        break;
    }
    case static_cast<int>(VisibilityScheme::NumbersGiven):
        for (std::size_t i = 0; i < kRingSize; ++i)
            exercise.setNumberVisibility(i, ItemVisibility::Always);
        break;
    case static_cast<int>(VisibilityScheme::Mixed):
        if (!applyMixedVisibilityScheme(exercise))
            return false;
        break;
    default:
        break;
    }
    return isVisibilityResolvable(exercise);
}

// Where operands have separate sign cells the sign stays given, so those operands read back as
// OpSignAlways and not as ResultOnly.
void OperatorFieldDrillforge::resetVisibility(Exercise& exercise) const
{
    for (std::size_t i = 0; i < kRingSize; ++i)
        exercise.setNumberVisibility(i, ItemVisibility::ResultOnly);
    for (std::size_t i = 0; i < kRingSize; ++i)
        exercise.setOperandVisibility(i, ItemVisibility::ResultOnly);
    if (configOf(exercise).centerOperandEnabled())
        exercise.setCenterOperandVisibility(ItemVisibility::ResultOnly);
}

// Gives one randomly chosen unsolvable cell at a time and solves again, so a cell that already
// follows from the others is never given. It builds on the visibilities present, which is why
// computeVisibility resets them first. Each round takes at least one cell off the lists, so the
// loop ends.
bool OperatorFieldDrillforge::applyMixedVisibilityScheme(Exercise& exercise) const
{
    const bool centerEnabled = configOf(exercise).centerOperandEnabled();
    std::vector<int> numbers;
    std::vector<int> operands;
    bool center = false;
    bool unsolvable = determineUnsolvableFields(numbers, operands, center, exercise);
    while (unsolvable) {
        const std::size_t count = numbers.size() + operands.size() + ((center && centerEnabled) ? 1 : 0);
        if (count == 0)
            break;
        // One draw covers the three groups in a row. With numbers {1, 3}, operands {2} and the
        // centre open, i = 0 and 1 pick N1 and N3, 2 picks operand 2 and 3 the centre.
        const std::size_t i = count == 1 ? 0 : static_cast<std::size_t>(MathUtils::randomValue(0, int(count) - 1));
        if (i < numbers.size())
            exercise.setNumberVisibility(static_cast<std::size_t>(numbers[i]), ItemVisibility::Always);
        else if (i < numbers.size() + operands.size())
            exercise.setOperandVisibility(static_cast<std::size_t>(operands[i - numbers.size()]), ItemVisibility::Always);
        else
            exercise.setCenterOperandVisibility(ItemVisibility::Always);
        unsolvable = determineUnsolvableFields(numbers, operands, center, exercise);
    }
    return !unsolvable;
}

bool OperatorFieldDrillforge::isVisibilityResolvable(const Exercise& exercise) const
{
    std::vector<int> numbers;
    std::vector<int> operands;
    bool center = false;
    return !determineUnsolvableFields(numbers, operands, center, exercise);
}

bool OperatorFieldDrillforge::validateVisibility(const Exercise& exercise) const
{
    return isVisibilityResolvable(exercise);
}

// Works on copies of the cells, so the exercise's own visibilities stay as they are. The output
// lists are cleared first, because applyMixedVisibilityScheme passes the same ones again.
bool OperatorFieldDrillforge::determineUnsolvableFields(std::vector<int>& numbers, std::vector<int>& operands,
                                                        bool& center, const Exercise& exercise) const
{
    const bool centerEnabled = configOf(exercise).centerOperandEnabled();
    std::array<NumberValueVisPair, kRingSize> n;
    std::array<OpValueVisPair, kRingSize> op;
    for (std::size_t i = 0; i < kRingSize; ++i) {
        n[i] = exercise.number(i);
        op[i] = exercise.operand(i);
    }
    OpValueVisPair centerPair;
    if (centerEnabled)
        centerPair = exercise.centerOperand();

    numbers.clear();
    operands.clear();
    center = false;

    const auto given = [](ItemVisibility visibility) { return visibility == ItemVisibility::Always; };
    const auto givenCount = [&] {
        int count = 0;
        for (std::size_t i = 0; i < kRingSize; ++i)
            count += int(given(n[i].visibility)) + int(given(op[i].visibility));
        return count + int(centerEnabled && given(centerPair.visibility));
    };
    // Repeats until a pass adds no known cell; -1 forces the first pass. One pass is not enough:
    // with N3 and all operands given, the block of N0 and N1 is tried before N0 is known, so N1 is
    // found only in the second pass.
    for (int before = -1, after = givenCount(); before != after; before = after, after = givenCount()) {
        for (std::size_t i = 0; i < kRingSize; ++i)
            DataStructures::SolveNumberBlockVisibility(n[i], n[(i + 1) % kRingSize], op[i]);
        if (centerEnabled) {
            // The same centre pair serves both diagonals: found from N0 and N2, it can at once
            // yield N3 from N1.
            DataStructures::SolveNumberBlockVisibility(n[0], n[2], centerPair);
            DataStructures::SolveNumberBlockVisibility(n[1], n[3], centerPair);
        }
    }

    for (std::size_t i = 0; i < kRingSize; ++i)
        if (n[i].visibility == ItemVisibility::ResultOnly)
            numbers.push_back(int(i));
    for (std::size_t i = 0; i < kRingSize; ++i)
        if (op[i].visibility == ItemVisibility::ResultOnly || op[i].visibility == ItemVisibility::OpSignAlways)
            operands.push_back(int(i));
    center = centerEnabled && centerPair.visibility == ItemVisibility::ResultOnly;
    return !numbers.empty() || !operands.empty() || center;
}

// Both fields need the same operation: OpSignAlways, read from a field with separate sign cells,
// is refused by the operand layout with an exception. generateAdjustedExercise regenerates before
// this point when the operations differ.
void OperatorFieldDrillforge::matchVisibility(Exercise& exercise, const Exercise& old) const
{
    const bool centerEnabled = configOf(exercise).centerOperandEnabled();
    if (centerEnabled != configOf(old).centerOperandEnabled())
        return;
    resetVisibility(exercise);
    for (std::size_t i = 0; i < kRingSize; ++i)
        exercise.setNumberVisibility(i, old.number(i).visibility);
    for (std::size_t i = 0; i < kRingSize; ++i)
        exercise.setOperandVisibility(i, old.operand(i).visibility);
    if (centerEnabled)
        exercise.setCenterOperandVisibility(old.centerOperand().visibility);
}

bool OperatorFieldDrillforge::validateValues(const Exercise& exercise) const
{
    const Config& config = configOf(exercise);
    const bool centerEnabled = config.centerOperandEnabled();
    std::array<int, kRingSize> n{};
    std::array<OperandValue, kRingSize> op;
    for (std::size_t i = 0; i < kRingSize; ++i) {
        n[i] = exercise.number(i).value;
        op[i] = exercise.operand(i).value;
    }
    const OperandValue centerOperand = centerEnabled ? exercise.centerOperand().value : OperandValue();

    // Catches the zero operand that operandBetween gives for equal numbers or a step too large for
    // an int.
    for (const OperandValue& operand : op)
        if (operand.absoluteValue == 0)
            return false;
    if (centerEnabled && centerOperand.absoluteValue == 0)
        return false;
    // The last turn leads from N3 back to N0, so this also checks that the ring closes.
    for (std::size_t i = 0; i < kRingSize; ++i)
        if (!leadsTo(op[i], n[i], n[(i + 1) % kRingSize]))
            return false;
    if (centerEnabled && (!leadsTo(centerOperand, n[0], n[2]) || !leadsTo(centerOperand, n[1], n[3])))
        return false;
    // Both ends are allowed: 0 and the number space itself are valid numbers.
    for (const int number : n)
        if (number < 0 || number > config.numberSpace())
            return false;

    const Multiples multiples = multiplesOf(config);
    for (const int number : n)
        if (number % multiples.numbers != 0)
            return false;
    const auto keepsMultiple = [&](const OperandValue& operand) {
        return !isAdditive(operand) || operand.absoluteValue % multiples.operands == 0;
    };
    if (!std::all_of(op.begin(), op.end(), keepsMultiple))
        return false;
    return !centerEnabled || keepsMultiple(centerOperand);
}

std::shared_ptr<OperatorFieldDrillforge::Exercise> OperatorFieldDrillforge::generateAdjustedExercise(
    const Config& config, const Exercise& exercise) const
{
    try {
        const Config& old = configOf(exercise);
        // The caller's configuration is const, so the repair is done on a copy, and all
        // comparisons below use the repaired settings.
        const auto copy = cloneConfig(config);
        ensureValidConfiguration(*copy);
        // A changed centre flag changes the cells themselves.
        if (copy->centerOperandEnabled() != old.centerOperandEnabled() ||
            copy->arithmeticOperation() != old.arithmeticOperation())
            return regenerate(*copy, exercise);

        const bool sameScheme = copy->visibilityScheme() == old.visibilityScheme();
        const bool sameValues = copy->numberSpace() == old.numberSpace() &&
                                copy->allowedValuesInNS1000() == old.allowedValuesInNS1000() &&
                                copy->allowedValuesInNS1000000() == old.allowedValuesInNS1000000();
        // The numbers and operands stay. clone also copies the configuration, so writing the new
        // settings into it leaves the old exercise unchanged.
        if (sameValues) {
            std::shared_ptr<Exercise> clone = exercise.clone();
            // Every setting is the new one; only what they change is computed anew.
            *clone->actualConfig() = *copy;
            if (!sameScheme)
                computeVisibility(*clone);
            return clone;
        }
        // With both the values and the scheme changed, nothing of the old field is worth keeping.
        if (!sameScheme)
            return regenerate(*copy, exercise);

        std::shared_ptr<Exercise> clone = exercise.clone();
        *clone->actualConfig() = *copy;
        // Only the value settings changed, for example the number space from 20 to 100: new
        // numbers are drawn, but the pupil is given the same cells as before. The new settings
        // must be in place before the cells are rebuilt and filled.
        clone->initializeZeros();
        if (!computeValues(*clone))
            return regenerate(*copy, exercise);
        matchVisibility(*clone, exercise);
        return clone;
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace JXV::generator

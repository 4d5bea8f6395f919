/*
 * Fills an arrow image: a chain of n numbers joined by n - 1 operands, plus a row of inverted
 * operands when both directions are set. A run settles the count in the exercise's own
 * configuration, checks the settings, lays out zero cells, writes a generated chain into them and
 * marks cells as given so that the rest can be worked out. Count and directions are read back from
 * that configuration, so both must stand before the layout is made. Adjusting an existing image
 * keeps its values or its marks where the changed settings allow it and generates anew otherwise.
 */
#include <Drillforge/ArrowImage/ArrowImageDrillforge.h>

#include <Drillforge/DataStructures.h>
#include <Drillforge/GenericDrillforge.h>
#include <Drillforge/MathUtils.h>

#include <Exercise/NumberValueVisPair.h>

#include <Core/BaseException.h>

#include <array>
#include <exception>
#include <string>

namespace JXV::generator {

using exercise::ArithmeticOperation;
using exercise::ItemVisibility;
using Scheme = exercise::ArrowImageExerciseConfig::VisibilityScheme;
using AllowedIn1000 = exercise::ArrowImageExerciseConfig::AllowedValueInNS1000;
using AllowedIn1000000 = exercise::ArrowImageExerciseConfig::AllowedValueInNS1000000;

namespace {

// The reference points into the configuration the exercise holds, so a count stored there by
// execute is seen by later callers.
const exercise::ArrowImageExerciseConfig& configOf(const exercise::IArrowImageExercise& exercise)
{
    const auto config = exercise.actualConfig();
    if (!config)
        JXV_THROW(BaseException, "ArrowImageExercise has no configuration");
    return *config;
}

// The number cell i, which a generated layout always holds.
exercise::Element<int>& numberCell(exercise::IArrowImageExercise& exercise, int index)
{
    exercise::Element<int>* cell = exercise.numberElement(static_cast<std::size_t>(index));
    if (!cell)
        JXV_THROW(BaseException, "ArrowImageExercise: cell " + std::to_string(index) + " is no number cell");
    return *cell;
}

// Shows operand i forward and, with both directions, back.
void giveOperand(exercise::IArrowImageExercise& exercise, int index, bool bothDirections)
{
    exercise.setUpperOperandVisibility(static_cast<std::size_t>(index), ItemVisibility::Always);
    if (bothDirections)
        exercise.setLowerOperandVisibility(static_cast<std::size_t>(index), ItemVisibility::Always);
}

void giveNumber(exercise::IArrowImageExercise& exercise, int index)
{
    numberCell(exercise, index).markAsFixedValue();
}

// Which column of the count table a number space falls in.
int numberSpaceColumn(int numberSpace)
{
    // A limit belongs to the column above it: 19 gives 0, 20 gives 1 and 1000000 gives 4. Negative
    // number spaces fall into column 0.
    if (numberSpace < 20)
        return 0;
    if (numberSpace < 100)
        return 1;
    if (numberSpace < 1000)
        return 2;
    if (numberSpace < 1000000)
        return 3;
    return 4;
}

bool isMultiplicative(ArithmeticOperation operation)
{
    return operation == ArithmeticOperation::Multiplication || operation == ArithmeticOperation::Division ||
           operation == ArithmeticOperation::MultiplicationAndDivision;
}

// The chain generator set up for count numbers of a configuration.
GenericDrillforge chainOf(const exercise::ArrowImageExerciseConfig& config, int count)
{
    const int numberSpace = config.numberSpace();
    GenericDrillforge chain;
    chain.m_numValues = count;
    chain.m_minValue = 0;
    chain.m_maxValue = numberSpace;
    chain.m_operation = config.arithmeticOperation();
    // Below 1000 neither setting limits the chain. With 5000 and StepsDiv10Only the operands are
    // held to multiples of 10 while the numbers stay free, so 343 + 20 = 363 fits.
    if (numberSpace >= 1000 && numberSpace <= 999999) {
        if (config.allowedValuesInNS1000() == AllowedIn1000::StepsDiv10Only) {
            chain.m_operandMultipleOf = 10;
        } else if (config.allowedValuesInNS1000() == AllowedIn1000::AllDiv10Only) {
            chain.m_operandMultipleOf = 10;
            chain.m_valueMultipleOf = 10;
        }
    } else if (numberSpace >= 1000000 && config.allowedValuesInNS1000000() == AllowedIn1000000::AllDiv1000Only) {
        chain.m_operandMultipleOf = 1000;
        chain.m_valueMultipleOf = 1000;
    }
    return chain;
}

bool chainFits(const exercise::ArrowImageExerciseConfig& config, int count)
{
    return chainOf(config, count).ValidateConfiguration();
}

} // namespace

// The two paired operations need three numbers, because it takes two operands to have one of each
// kind.
int ArrowImageDrillforge::minNumValues(const Config& config)
{
    const ArithmeticOperation operation = config.arithmeticOperation();
    return operation == ArithmeticOperation::AdditionAndSubtraction ||
                   operation == ArithmeticOperation::MultiplicationAndDivision
               ? 3
               : 2;
}

int ArrowImageDrillforge::maxNumValues(const Config& config)
{
    const int column = numberSpaceColumn(config.numberSpace());
    switch (config.arithmeticOperation()) {
    case ArithmeticOperation::Addition:
    case ArithmeticOperation::Subtraction:
    case ArithmeticOperation::AdditionAndSubtraction:
        return std::array{4, 5, 8, 8, 8}[column];
    case ArithmeticOperation::Multiplication:
        return std::array{2, 4, 5, 6, 8}[column];
    case ArithmeticOperation::Division:
        // Columns 3 and 4 are answered first, because they also depend on the allowed values and
        // the array below ends at column 2.
        if (column == 3)
            return config.allowedValuesInNS1000() == AllowedIn1000::AnyValues ? 4 : 3;
        if (column == 4)
            return config.allowedValuesInNS1000000() == AllowedIn1000000::AnyValues ? 5 : 4;
        return std::array{2, 3, 3}[column];
    case ArithmeticOperation::MultiplicationAndDivision:
        return std::array{3, 4, 5, 5, 5}[column];
    default:
        return 8;
    }
}

// With a random count the stored one says nothing yet, so a copy is checked with the smallest
// count instead. Addition up to 3 with a stored 4 passes that way, since two numbers fit.
bool ArrowImageDrillforge::acceptsOnceCounted(const Config& config) const
{
    Config counted(config);
    if (counted.randomNumValues())
        counted.setNumValues(minNumValues(counted));
    return validateConfiguration(counted);
}

bool ArrowImageDrillforge::validateConfiguration(const Config& config) const
{
    const int numberSpace = config.numberSpace();
    const auto operation = static_cast<int>(config.arithmeticOperation());
    // Relies on the numeric order of the enum: up to 9 the first two operations are allowed, up to
    // 19 the first three, above that the first six. Values outside the enum, such as -1, are
    // refused too.
    const int allowedOperations = numberSpace <= 9 ? 2 : numberSpace <= 19 ? 3 : 6;
    if (operation < 0 || operation >= allowedOperations)
        return false;

    // Two schemes are closed to images with arrows back and two others to those without. The sets
    // computeVisibility draws from for Random must agree with this.
    const Scheme scheme = config.visibilityScheme();
    if (config.bothDirections() ? (scheme == Scheme::AllNumbersGiven || scheme == Scheme::PairWiseMixed)
                                : (scheme == Scheme::EndNumberGiven || scheme == Scheme::Mixed))
        return false;

    // A scheme outside the table gives no cell.
    if (static_cast<int>(scheme) < static_cast<int>(Scheme::StartNumberGiven) ||
        static_cast<int>(scheme) > static_cast<int>(Scheme::Random))
        return false;

    if (config.numValues() < minNumValues(config) || config.numValues() > maxNumValues(config))
        return false;

    // This holds in any number space, even at 50, where chainOf does not look at the setting.
    if (config.allowedValuesInNS1000() == AllowedIn1000::StepsDiv10Only && isMultiplicative(config.arithmeticOperation()))
        return false;
    // A number space too small for the count (none at all below 1) leaves the chain generator nothing.
    return chainFits(config, config.numValues());
}

// Walks down from the table's bound until the chain fits, but not below the minimum, so the range
// to draw from is never empty. Addition up to 3 starts at 4, finds 4 and 3 too many and ends at 2.
// A minimum that does not fit is still returned and left to validateConfiguration to refuse.
int ArrowImageDrillforge::drawnNumValuesMaximum(const Config& config)
{
    const int minimum = minNumValues(config);
    int maximum = maxNumValues(config);
    while (maximum > minimum && !chainFits(config, maximum))
        --maximum;
    return maximum;
}

// Falls back to Addition where the number space is too small; the limits 9 and 19 must match those
// in validateConfiguration. AddSubMulDiv and Wildcard are left for that check to refuse.
void ArrowImageDrillforge::ensureValidArithmeticOperation(Config& config) const
{
    const int numberSpace = config.numberSpace();
    const ArithmeticOperation operation = config.arithmeticOperation();
    if (numberSpace <= 9 && (operation == ArithmeticOperation::AdditionAndSubtraction || isMultiplicative(operation)))
        config.setArithmeticOperation(ArithmeticOperation::Addition);
    else if (numberSpace >= 10 && numberSpace <= 19 && isMultiplicative(operation))
        config.setArithmeticOperation(ArithmeticOperation::Addition);
}

// Returns true if the count was moved, which tells generateAdjustedExercise that the old layout no
// longer fits. Addition at 50 turns 9 into 5 and 1 into 2.
bool ArrowImageDrillforge::ensureValidNumValues(Config& config) const
{
    const int minimum = minNumValues(config);
    const int maximum = maxNumValues(config);
    const int count = config.numValues();
    if (count >= minimum && count <= maximum)
        return false;
    config.setNumValues(count < minimum ? minimum : maximum);
    return true;
}

// The count is fixed first, because the check, the layout and the chain depend on it. The cells
// must exist before computeValues writes into them and computeVisibility marks them.
bool ArrowImageDrillforge::execute(const std::shared_ptr<IKindExercise>& exercise) const
{
    const auto configPointer = exercise->actualConfig();
    if (!configPointer)
        JXV_THROW(BaseException, "ArrowImageExercise has no configuration");
    exercise::ArrowImageExerciseConfig& config = *configPointer;
    if (config.randomNumValues())
        config.setNumValues(MathUtils::randomValue(minNumValues(config), drawnNumValuesMaximum(config)));
    // Settings the kind refuses make no image, even where a chain could be found for them.
    if (!validateConfiguration(config))
        return false;
    exercise->initializeZeros();
    if (!computeValues(*exercise))
        return false;
    return computeVisibility(*exercise);
}

// Writes values and leaves the marks alone, so an adjusted image can take new numbers under its
// old visibility.
bool ArrowImageDrillforge::computeValues(IKindExercise& exercise) const
{
    const Config& config = configOf(exercise);
    GenericDrillforge chain = chainOf(config, config.numValues());
    if (!chain.Execute())
        return false;

    const auto& values = chain.m_result.values;
    const auto& operands = chain.m_result.operands;
    const int n = config.numValues();
    // Four numbers need three operands. The sizes are compared before the first write, so a
    // mismatch changes no cell and the indexes below stay in range.
    if (static_cast<int>(values.size()) != n || static_cast<int>(operands.size()) != n - 1)
        return false;
    for (int i = 0; i < n; ++i)
        numberCell(exercise, i).setValue(values[static_cast<std::size_t>(i)]);
    for (int j = 0; j + 1 < n; ++j)
        exercise.setUpperOperandValue(static_cast<std::size_t>(j), operands[static_cast<std::size_t>(j)]);
    if (config.bothDirections())
        computeLowerOperandValues(exercise);
    return true;
}

// The arrow back undoes the arrow forward: if +5 leads from 3 to 8, -5 leads back to 3. Needs both
// directions, since otherwise there is no lower cell.
void ArrowImageDrillforge::computeLowerOperandValues(IKindExercise& exercise) const
{
    const int n = configOf(exercise).numValues();
    for (int i = 0; i + 1 < n; ++i) {
        exercise::DataStructures::OperandValue operand = exercise.upperOperand(static_cast<std::size_t>(i)).value;
        operand.invertSign();
        exercise.setLowerOperandValue(static_cast<std::size_t>(i), operand);
    }
}

// Hides all numbers and operands. The schemes only add given cells and count on starting from this
// state.
void ArrowImageDrillforge::resetVisibility(IKindExercise& exercise) const
{
    const Config& config = configOf(exercise);
    const int n = config.numValues();
    for (int i = 0; i < n; ++i)
        numberCell(exercise, i).markAsSolution();
    for (int i = 0; i + 1 < n; ++i) {
        exercise.setUpperOperandVisibility(static_cast<std::size_t>(i), ItemVisibility::ResultOnly);
        if (config.bothDirections())
            exercise.setLowerOperandVisibility(static_cast<std::size_t>(i), ItemVisibility::ResultOnly);
    }
}

bool ArrowImageDrillforge::computeVisibility(IKindExercise& exercise) const
{
    const Config& config = configOf(exercise);
    const int n = config.numValues();
    const bool both = config.bothDirections();
    Scheme scheme = config.visibilityScheme();
    // The draw replaces only the local scheme; the configuration keeps Random, so a later
    // generation draws again.
    if (scheme == Scheme::Random) {
        const int drawn = MathUtils::randomValue(0, 2);
        scheme = both ? std::array{Scheme::StartNumberGiven, Scheme::EndNumberGiven, Scheme::Mixed}[drawn]
                      : std::array{Scheme::StartNumberGiven, Scheme::AllNumbersGiven, Scheme::PairWiseMixed}[drawn];
    }
    // An adjusted image arrives with the marks of its old scheme, which would otherwise stay
    // given.
    resetVisibility(exercise);
    switch (scheme) {
    case Scheme::StartNumberGiven:
    case Scheme::EndNumberGiven:
        // All operands and one end number are given. In 3 +5 8 -2 6 the start 3 leads to 8 and
        // then 6, the end 6 back to 8 and then 3.
        for (int i = 0; i + 1 < n; ++i)
            giveOperand(exercise, i, both);
        giveNumber(exercise, scheme == Scheme::StartNumberGiven ? 0 : n - 1);
        break;
    case Scheme::AllNumbersGiven:
        for (int i = 0; i < n; ++i)
            giveNumber(exercise, i);
        break;
    case Scheme::PairWiseMixed:
        applyPairWiseMixedVisibilityScheme(exercise);
        break;
    case Scheme::Mixed:
        if (!applyMixedVisibilityScheme(exercise))
            return false;
        break;
    default:
        break;
    }
    return isVisibilityResolvable(exercise);
}

// For each further number either the number itself or the operand leading to it is given, so each
// step from a known number has one unknown left. With 4 numbers, the draws number, operand, number
// give numbers 0, 1 and 3 and operand 1; number 2 follows from number 1. Expects the marks to be
// reset.
bool ArrowImageDrillforge::applyPairWiseMixedVisibilityScheme(IKindExercise& exercise) const
{
    const Config& config = configOf(exercise);
    const int n = config.numValues();
    giveNumber(exercise, 0);
    for (int i = 1; i < n; ++i) {
        if (MathUtils::randomValue(1, 2) == 1)
            giveNumber(exercise, i);
        else
            giveOperand(exercise, i - 1, config.bothDirections());
    }
    return isVisibilityResolvable(exercise);
}

// Gives one randomly chosen cell at a time from those that cannot be worked out yet, until none is
// left. The lists are made anew each round, because one given cell can settle several others.
bool ArrowImageDrillforge::applyMixedVisibilityScheme(IKindExercise& exercise) const
{
    const Config& config = configOf(exercise);
    std::vector<int> numbers;
    std::vector<int> operands;
    // Each round gives one hidden cell, so 2n - 1 rounds give them all.
    for (int round = 0; round < 2 * config.numValues(); ++round) {
        if (!determineUnsolvableFields(exercise, numbers, operands))
            return true;
        const int a = static_cast<int>(numbers.size());
        const int b = static_cast<int>(operands.size());
        if (a + b == 0)
            return false;
        // k counts through the numbers first and then the operands. With 2 numbers and 3 operands
        // it runs from 0 to 4, and k = 3 picks operands[1].
        const int k = a + b == 1 ? 0 : MathUtils::randomValue(0, a + b - 1);
        if (k < a)
            giveNumber(exercise, numbers[static_cast<std::size_t>(k)]);
        else
            giveOperand(exercise, operands[static_cast<std::size_t>(k - a)], config.bothDirections());
    }
    return !determineUnsolvableFields(exercise, numbers, operands);
}

// Works on records copied from the cells, so the exercise's marks stay as they are. The lists
// receive the indexes of the cells that remain unknown, and the result is true if there are any.
bool ArrowImageDrillforge::determineUnsolvableFields(const IKindExercise& exercise, std::vector<int>& numbers,
                                                     std::vector<int>& operands) const
{
    const Config& config = configOf(exercise);
    const int n = config.numValues();
    // The layout must be complete; checked before anything is sized by n.
    const std::int64_t layout = config.bothDirections() ? 3 * std::int64_t(n) - 2 : 2 * std::int64_t(n) - 1;
    // Five numbers need 9 cells, or 13 with both directions. The size is worked out in 64 bits, as
    // three times a large stored count would overflow an int.
    if (n < 1 || layout > static_cast<std::int64_t>(exercise.getElementCount()))
        JXV_THROW(BaseException, "ArrowImageExercise: " + std::to_string(n) + " numbers do not fit its " +
                                     std::to_string(exercise.getElementCount()) + " cells");
    std::vector<exercise::DataStructures::NumberValueVisPair> numberRecords(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const exercise::Element<int>* cell = exercise.numberElement(static_cast<std::size_t>(i));
        if (!cell)
            JXV_THROW(BaseException, "ArrowImageExercise: cell " + std::to_string(i) + " is no number cell");
        auto& record = numberRecords[static_cast<std::size_t>(i)];
        record.value = cell->value();
        record.visibility = cell->isFixedValue() ? ItemVisibility::Always : ItemVisibility::ResultOnly;
    }
    // The upper row is enough, since giveOperand marks the lower operand together with the upper
    // one.
    std::vector<exercise::DataStructures::OpValueVisPair> operandRecords;
    for (int i = 0; i + 1 < n; ++i)
        operandRecords.push_back(exercise.upperOperand(static_cast<std::size_t>(i)));

    numbers.clear();
    operands.clear();
    if (n >= 2) {
        // Repeats the left-to-right sweep until one changes nothing. A known start spreads in one
        // sweep, but a known end moves back one number per sweep: with 5 numbers and all operands
        // given, numbers 3 to 0 are found in sweeps one to four, and the fifth ends the loop.
        for (bool changed = true; changed;) {
            changed = false;
            for (int i = 0; i + 1 < n; ++i) {
                const auto index = static_cast<std::size_t>(i);
                if (DataStructures::SolveNumberBlockVisibility(numberRecords[index], numberRecords[index + 1],
                                                               operandRecords[index]))
                    changed = true;
            }
        }
    }
    for (int i = 0; i < n; ++i)
        if (numberRecords[static_cast<std::size_t>(i)].visibility != ItemVisibility::Always)
            numbers.push_back(i);
    for (int i = 0; i + 1 < n; ++i)
        if (operandRecords[static_cast<std::size_t>(i)].visibility != ItemVisibility::Always)
            operands.push_back(i);
    return !numbers.empty() || !operands.empty();
}

bool ArrowImageDrillforge::isVisibilityResolvable(const IKindExercise& exercise) const
{
    std::vector<int> numbers;
    std::vector<int> operands;
    return !determineUnsolvableFields(exercise, numbers, operands);
}

bool ArrowImageDrillforge::validateVisibility(const IKindExercise& exercise) const
{
    return isVisibilityResolvable(exercise);
}

// Returns nullptr for refused settings and for errors. Depending on what changed, the result is a
// copy, a copy with new values or new marks, or a newly generated image.
std::shared_ptr<exercise::IArrowImageExercise> ArrowImageDrillforge::generateAdjustedExercise(
    const Config& config, const IKindExercise& exercise) const
{
    try {
        const Config& old = configOf(exercise);
        auto adjusted = cloneConfig(config);
        // The comparisons are made before the repairs, so a count moved later shows up only in
        // clamped.
        const bool numValuesChanged = adjusted->numValues() != old.numValues();
        const bool visibilityChanged = adjusted->visibilityScheme() != old.visibilityScheme();
        const bool numberSpaceChanged = adjusted->numberSpace() != old.numberSpace();
        const bool valuesChanged = numberSpaceChanged ||
                                   adjusted->arithmeticOperation() != old.arithmeticOperation() ||
                                   adjusted->allowedValuesInNS1000() != old.allowedValuesInNS1000() ||
                                   adjusted->allowedValuesInNS1000000() != old.allowedValuesInNS1000000() ||
                                   adjusted->randomNumValues() != old.randomNumValues();
        // Arrows back that appear or vanish change the layout itself.
        const bool directionsChanged = adjusted->bothDirections() != old.bothDirections();
        if (numberSpaceChanged)
            ensureValidArithmeticOperation(*adjusted);
        // The count is repaired only alongside a change to the values: five numbers switched to
        // Division at 100 become 3. A bad count changed by itself is refused below.
        const bool clamped = valuesChanged && ensureValidNumValues(*adjusted);
        if (!acceptsOnceCounted(*adjusted))
            return nullptr;
        // A new count or direction setting changes the number of cells, and new values with new
        // visibility leave nothing to keep.
        if (numValuesChanged || directionsChanged || (valuesChanged && (visibilityChanged || clamped)))
            return regenerate(*adjusted, exercise);

        std::shared_ptr<IKindExercise> result = exercise.clone();
        Config& resultConfig = *result->actualConfig();
        if (valuesChanged || visibilityChanged) {
            // Count and directions are the same on both sides at this point, so the cloned cells
            // fit the new configuration.
            resultConfig = *adjusted;
            // An image whose new values or new visibility fail is drawn anew as a whole.
            const bool kept = valuesChanged ? computeValues(*result) : computeVisibility(*result);
            if (!kept)
                return regenerate(*adjusted, exercise);
        } else if (adjusted->effectiveVariantCountForZapt() != old.effectiveVariantCountForZapt()) {
            resultConfig.setVariantCountForZapt(adjusted->effectiveVariantCountForZapt());
        }
        return result;
    } catch (const std::exception& e) {
        // An exercise without configuration, for example, makes configOf throw and ends here.
        JXV_WARN(std::string("An arrow image could not be adjusted: ") + e.what());
        return nullptr;
    }
}

} // namespace JXV::generator

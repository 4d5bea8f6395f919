/*
 * Stateless helpers that turn flags, digit positions and percentage ranges into the values an
 * exercise is drawn from, and judge operands and visibilities. Bit flags count from bit 0
 * throughout, and numbers are widened to 64 bits or to unsigned where int could overflow or its
 * sign could get in the way. The one piece of state passed between calls is the list of used
 * operations, which belongs to the caller.
 */
#include <Drillforge/DataStructures.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/impl/Decimal.h>

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <functional>

namespace JXV::generator::DataStructures {

using exercise::ArithmeticOperation;
using exercise::DecadicOverrunLevel;
using exercise::DecadicOverrunStatus;
using exercise::ItemVisibility;
using exercise::OperandSign;

void PercentageValueRangeToUse::applyTo(int& min, int& max) const
{
    // The percentages are fractions of the width: 10 to 110 with 0.25 and 0.5 becomes 35 to 60.
    // The width is taken in 64 bits because the distance between two ints can exceed int.
    const auto width = static_cast<double>(static_cast<std::int64_t>(max) - min);
    const auto truncated = [](double value) { return static_cast<std::int64_t>(std::trunc(value)); };
    const std::int64_t lower = truncated(width * minPercentage);
    const std::int64_t upper = truncated(width * maxPercentage);
    const std::int64_t newMin = min + lower;
    // An upper share below the lower one collapses the range to the single value newMin instead of
    // reversing it.
    const std::int64_t newMax = upper < lower ? newMin : min + upper;
    min = static_cast<int>(newMin);
    max = static_cast<int>(newMax);
}

DecadicOverrunLevel overrunLevelForDigitPos(int digitPosition)
{
    // Callers pass the positions 0 ... 2; a position whose power of ten leaves int gives the ten.
    if (digitPosition < 0 || digitPosition > 8)
        return DecadicOverrunLevel::Ten;
    // The enum's number is the power of ten itself, so position 1 gives 100. Position 8 is the
    // last one whose power, 10^9, fits int.
    return static_cast<DecadicOverrunLevel>(decimal::pow10(digitPosition + 1));
}

std::vector<DecadicOverrunLevel> allowedOverrunLevelsForNumberSpace(int numberSpace)
{
    std::vector<DecadicOverrunLevel> levels;
    for (const DecadicOverrunLevel level :
         {DecadicOverrunLevel::Ten, DecadicOverrunLevel::Hundred, DecadicOverrunLevel::Thousand}) {
        // The levels ascend, so the first one that the number space does not exceed ends the
        // search. A space equal to a level does not include it.
        if (numberSpace <= static_cast<int>(level))
            break;
        levels.push_back(level);
    }
    return levels;
}

std::vector<int> getTimesTableRowsFromFlag(int rowFlags)
{
    std::vector<int> rows;
    // Bit n stands for row n + 1, so flags 5 (binary 101) give rows 1 and 3. Unsigned bits let bit
    // 31 be tested like the others.
    const auto bits = static_cast<std::uint32_t>(rowFlags);
    for (int bit = 0; bit < 32; ++bit)
        if (bits & (std::uint32_t(1) << bit))
            rows.push_back(bit + 1);
    return rows;
}

// Returns the flag value of each non-empty choice of rows, 2^n - 1 values for n rows, and an empty
// list for a row range outside 1 to 32. Rows 1 to 3 give 3, 7, 1, 5, 2, 6, 4.
std::vector<int> getAllCombinationsOfTimesTableRowsFlags(int firstRow, int lastRow)
{
    std::vector<int> combinations;
    if (lastRow < firstRow || firstRow < 1 || lastRow > 32)
        return combinations;
    std::vector<std::uint32_t> rowFlags;
    for (int row = firstRow; row <= lastRow; ++row)
        rowFlags.push_back(std::uint32_t(1) << (row - 1));
    const std::size_t n = rowFlags.size();

    // The order of this walk is the order callers see.
    const std::function<void(std::size_t, std::uint32_t)> visit = [&](std::size_t i, std::uint32_t acc) {
        // Picks the next row among those before the last one. The last row is left to the final
        // push, which adds it to whatever has been collected.
        for (std::size_t j = i + 1; j < n; ++j)
            visit(j, acc | rowFlags[j - 1]);
        if (acc != 0)
            combinations.push_back(static_cast<int>(acc));
        combinations.push_back(static_cast<int>(acc | rowFlags[n - 1]));
    };
    visit(0, 0);
    return combinations;
}

bool validateExerciseValueAgainstOverrunStatus(int a, int b, ArithmeticOperation operation, DecadicOverrunLevel level,
                                               DecadicOverrunStatus status)
{
    // Random accepts the operands before level and operation are looked at, so it also passes for
    // operations that are rejected further down.
    if (status == DecadicOverrunStatus::Random)
        return true;
    // A level read from a document may be anything; one without a remainder cannot be judged.
    const auto divisor = static_cast<std::int64_t>(level);
    if (divisor <= 0)
        return false;
    const std::int64_t restA = a % divisor;
    const std::int64_t restB = b % divisor;
    bool overrun = false;
    switch (operation) {
    case ArithmeticOperation::Addition:
        // Reaching the level exactly is no overrun: with divisor 10, 7 + 3 does not count but 7 +
        // 4 does.
        overrun = restA + restB > divisor;
        break;
    case ArithmeticOperation::Subtraction:
        // A remainder of 0 is left out: with divisor 10, 23 - 7 counts because 3 < 7, while 20 - 7
        // does not.
        overrun = restA != 0 && restA < restB;
        break;
    default:
        return false;
    }
    switch (status) {
    case DecadicOverrunStatus::OnlyWithOverrun:
        return overrun;
    case DecadicOverrunStatus::OnlyWithoutOverrun:
        return !overrun;
    default:
        return false;
    }
}

bool SolveNumberBlockVisibility(exercise::DataStructures::NumberValueVisPair& left,
                                exercise::DataStructures::NumberValueVisPair& right,
                                exercise::DataStructures::OpValueVisPair& operand)
{
    const auto shown = [](ItemVisibility visibility) { return visibility == ItemVisibility::Always; };
    // Exactly one of the three parts may be hidden. With none or several hidden the function
    // returns false and changes nothing.
    const int shownCount = shown(left.visibility) + shown(right.visibility) + shown(operand.visibility);
    if (shownCount != 2)
        return false;
    if (left.visibility == ItemVisibility::ResultOnly)
        left.visibility = ItemVisibility::Always;
    else if (right.visibility == ItemVisibility::ResultOnly)
        right.visibility = ItemVisibility::Always;
    else
        operand.visibility = ItemVisibility::Always;
    return true;
}

// Draws one of the flagged operations that is not in used, or Addition when none of the four bits
// is set. The result is not added to used; a caller that wants no repeats must append it.
ArithmeticOperation getRandomArithmeticOperationFromFlags(int operationFlags, std::vector<ArithmeticOperation>& used)
{
    std::vector<ArithmeticOperation> candidates;
    const ArithmeticOperation byBit[] = {ArithmeticOperation::Addition, ArithmeticOperation::Subtraction,
                                         ArithmeticOperation::Multiplication, ArithmeticOperation::Division};
    for (int bit = 0; bit < 4; ++bit)
        if (operationFlags & (1 << bit))
            candidates.push_back(byBit[bit]);
    if (candidates.empty())
        return ArithmeticOperation::Addition;
    // Once used is as long as the candidate list, a new round starts. After this at least one
    // candidate survives the filter below, so size() - 1 cannot wrap around.
    if (used.size() >= candidates.size())
        used.clear();
    std::erase_if(candidates, [&used](ArithmeticOperation operation) {
        return std::find(used.begin(), used.end(), operation) != used.end();
    });
    const auto index = MathUtils::randomValue(std::uint64_t(0), static_cast<std::uint64_t>(candidates.size() - 1));
    return candidates[index];
}

ArithmeticOperation arithmeticOperationForOperandSign(OperandSign sign)
{
    switch (sign) {
    case OperandSign::Divide:
        return ArithmeticOperation::Division;
    case OperandSign::Subtract:
        return ArithmeticOperation::Subtraction;
    case OperandSign::Multiply:
        return ArithmeticOperation::Multiplication;
    default:
        return ArithmeticOperation::Addition;
    }
}

} // namespace JXV::generator::DataStructures

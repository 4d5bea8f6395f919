/*
 * Decides whether generated tasks obey the configuration, first one by one and then as series.
 * taskHolds checks a single task's arithmetic, value range and overrun rules, using
 * isArithmeticRight for the first of these. seriesHold cuts the flat task list into columns and
 * blocks and checks how neighbouring tasks relate under the chosen advantage. answerableTarget
 * stands apart and moves the question away from a number that the task leaves undetermined. The
 * functions keep no state between calls.
 */
#include <Drillforge/NumberOperations/impl/NumberOperationsTaskRules.h>

#include <Drillforge/DataStructures.h>
#include <Drillforge/GraphBased/GraphBasedExerciseConfig.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorDataStructures.h>

#include <Exercise/VariantValueList.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace JXV::generator::numberOperations {

using exercise::ArithmeticOperation;
using exercise::DecadicOverrunLevel;
using exercise::DecadicOverrunStatus;
using exercise::GraphBasedExerciseConfig;
using exercise::MulDivNumberSpaceType;
using exercise::OperandSign;
using Advantage = Config::ComputationalAdvantage;

// Works in 64 bits so that a product such as 50000 * 50000, which exceeds 32 bits, is compared
// correctly. A remainder on anything but a division makes the task wrong.
bool isArithmeticRight(const Task& task)
{
    const std::int64_t a = task.firstValue.value;
    const std::int64_t b = task.operand.value.absoluteValue;
    const std::int64_t c = task.result.value;
    const OperandSign sign = task.operand.value.sign;
    if (task.remainder && sign != OperandSign::Divide)
        return false;
    switch (sign) {
    case OperandSign::Add:
        return a + b == c;
    case OperandSign::Subtract:
        return a - b == c;
    case OperandSign::Multiply:
        return a * b == c;
    case OperandSign::Divide: {
        const std::int64_t r = task.remainder ? task.remainder->value : 0;
        // 17 : 5 = 3 remainder 2 passes because 2 < 5 and 17 == 3 * 5 + 2. The bound on r excludes
        // 2 remainder 7 for the same task, and b > 0 excludes division by zero. Without a
        // remainder the division must come out even.
        return b > 0 && r >= 0 && r < b && a == c * b + r;
    }
    default:
        return false;
    }
}

// Both embedded configurations are dereferenced at once and must not be null. The flag first
// matters solely for OnlyWithOverrun, which is demanded of the first task and not of those that
// follow from it.
bool taskHolds(const Task& task, const Config& config, bool first)
{
    if (task.markedAsInvalid)
        return false;
    const GraphBasedExerciseConfig& addSub = *config.genCompAddSubConfig();
    const GraphBasedExerciseConfig& mulDiv = *config.genCompMulDivConfig();
    const Advantage advantage = config.compAdvantage();
    const OperandSign sign = task.operand.value.sign;
    const bool isAddSub = sign == OperandSign::Add || sign == OperandSign::Subtract;
    // Hidden tasks skip the arithmetic and range checks but still face the overrun rules further
    // down.
    if (!task.markedAsHidden) {
        if (!isArithmeticRight(task))
            return false;
        if (!isAddSub) {
            int minimum = 0;
            int maximum = 200;
            // TimesTable ignores the number space and keeps 0 to 200. Otherwise zero is refused
            // only if it is disallowed and the space is at least 8, so a space of 5 accepts it
            // either way.
            if (mulDiv.mulDivNumSpaceType() != MulDivNumberSpaceType::TimesTable) {
                maximum = mulDiv.numberSpace();
                minimum = !mulDiv.zeroValuesAllowed() && mulDiv.numberSpace() >= 8 ? 1 : 0;
            }
            if (!task.allValuesInRange(minimum, maximum))
                return false;
        } else {
            int minimum = addSub.zeroValuesAllowed() ? 0 : 1;
            // Neighbouring subtractions in a space below 11 may contain zero even where zero
            // values are disallowed.
            if (sign == OperandSign::Subtract && advantage == Advantage::Neighbor && addSub.numberSpace() < 11)
                minimum = 0;
            if (!task.allValuesInRange(minimum, addSub.numberSpace()))
                return false;
        }
    }
    // Overrun rules concern addition and subtraction alone, so other tasks are finished here.
    if (!isAddSub)
        return true;
    const ArithmeticOperation operation = DataStructures::arithmeticOperationForOperandSign(sign);
    // Applies when exactly one level is restricted; with several restrictions this check is left
    // out.
    if ((advantage == Advantage::Neighbor || advantage == Advantage::Analogies) && addSub.isOverrunStateSetForAnyLevel() &&
        addSub.numOverrunLimitationsSet() == 1) {
        ArithmeticOperation termOperation = operation;
        std::optional<exercise::VariantValueList> made;
        for (const int position : GraphBasedGeneratorDataStructures::supportedDigitsForOverrunRestrictions()) {
            const DecadicOverrunLevel level = DataStructures::overrunLevelForDigitPos(position);
            const DecadicOverrunStatus status = addSub.overrunState(level);
            if (status == DecadicOverrunStatus::Random)
                continue;
            // Built when the first restricted level turns up, so levels set to Random need no
            // conversion.
            if (!made)
                made = exercise::VariantValueList::fromValueResultSet(task.toValueSet(), termOperation);
            const exercise::VariantValueList& term = *made;
            if (term.size() < 2)
                return false;
            const int a = term[0].toInt();
            const int b = term[1].toInt();
            // A level that either operand does not reach cannot be judged and is skipped, not
            // counted as a violation.
            if (!GraphBasedGeneratorDataStructures::hasDigitAtPos(a, position) ||
                !GraphBasedGeneratorDataStructures::hasDigitAtPos(b, position))
                continue;
            if (status == DecadicOverrunStatus::OnlyWithoutOverrun &&
                GraphBasedGeneratorDataStructures::hasOverrunAtDigitPos(term, position, termOperation, 0))
                return false;
            if (status == DecadicOverrunStatus::OnlyWithOverrun && first &&
                !DataStructures::validateExerciseValueAgainstOverrunStatus(a, b, termOperation, level,
                                                                          DecadicOverrunStatus::OnlyWithOverrun))
                return false;
        }
    }
    // Generation heeds the hundreds rule only where the number space reaches that level.
    if (advantage == Advantage::NoAdvantage && addSub.numberSpace() >= kHundredsRuleFrom &&
        addSub.isOverrunStateSetForAnyLevel() &&
        !DataStructures::validateExerciseValueAgainstOverrunStatus(
            task.firstValue.value, task.operand.value.absoluteValue, operation, DecadicOverrunLevel::Hundred,
            config.overrunStatus(DecadicOverrunLevel::Hundred)))
        return false;
    return true;
}

// In 0 * b = 0 every b fits, so target 3 becomes 1 when the first value is 0; target 2 does the
// same when the operand is 0. A quotient of 0 does not fix the divisor either, hence the division
// case.
int answerableTarget(const Task& task, int target)
{
    const OperandSign sign = task.operand.value.sign;
    if (sign == OperandSign::Multiply) {
        if ((target == 2 && task.operand.value.absoluteValue == 0) || (target == 3 && task.firstValue.value == 0))
            return 1;
    } else if (sign == OperandSign::Divide) {
        if (target == 3 && task.result.value == 0)
            return 1;
    }
    return target;
}

namespace {

// An analogy column: the step from block 0 to block 1 is 1, -1 or a multiple of 5 (a step of a five
// on a value it divides), each later block takes the same step, and one or two of each task's
// numbers are shown (not the operand alone where the first values stay). A hidden or invalid task
// ends the series.
bool analogyColumnHolds(const std::vector<const Task*>& column)
{
    // A single block has no step to compare, so it holds.
    if (column.size() < 2)
        return true;
    const Task& first = *column[0];
    const bool sameFirstValues = first.firstValue.value == column[1]->firstValue.value;
    int step = 0;
    for (std::size_t block = 1; block < column.size(); ++block) {
        const Task& task = *column[block];
        if (task.markedAsInvalid || task.markedAsHidden)
            break;
        const int stepHere = column[block - 1]->stepSizeTo(task);
        // The first step sets the pattern: 10 and -5 are accepted, 3 is rejected. Later blocks are
        // measured against their direct predecessor and must repeat it.
        if (block == 1) {
            step = stepHere;
            if (step != 1 && step != -1 && step % 5 != 0)
                return false;
            static constexpr std::array<int, 6> kFives{5, 50, 500, 5000, 50000, 500000};
            if (std::find(kFives.begin(), kFives.end(), std::abs(step)) != kFives.end()) {
                // The number that moves is the operand if the first values agree, otherwise the
                // first value. With step 50 a start of 150 passes, while 120 leaves 20 and fails;
                // a negative step does not affect the test for zero.
                const int changing = sameFirstValues ? first.operand.value.absoluteValue : first.firstValue.value;
                if (changing % step != 0)
                    return false;
            }
        } else if (stepHere != step) {
            return false;
        }
        const bool firstShown = task.firstValue.visibility == exercise::ItemVisibility::Always;
        const bool operandShown = task.operand.visibility == exercise::ItemVisibility::Always;
        const bool resultShown = task.result.visibility == exercise::ItemVisibility::Always;
        const int shown = int(firstShown) + int(operandShown) + int(resultShown);
        if (shown < 1 || shown > 2)
            return false;
        if (shown == 1 && sameFirstValues && operandShown)
            return false;
    }
    return true;
}

// A block of reverse or exchange tasks (two rows), or of neighbour tasks (five rows).
bool blockHolds(const Task* rows, std::uint64_t rowCount, Advantage advantage)
{
    // The row count is tested before rows[1] is read. The second row is transformed and must then
    // equal the first.
    if (advantage == Advantage::Reversion || advantage == Advantage::Swapped) {
        if (rowCount != 2)
            return false;
        return rows[0].equalsValues(advantage == Advantage::Reversion ? rows[1].reversed() : rows[1].swapped());
    }
    if (advantage == Advantage::Neighbor) {
        if (rowCount != 5)
            return false;
        // Each row is compared with row 0, not with the row before it, so the central task has to
        // come first in the block.
        for (std::uint64_t row = 1; row < 5; ++row)
            if (!rows[row].isNeighborTo(rows[0]))
                return false;
    }
    return true;
}

} // namespace

// Expects tasks in the order of ExerciseIndex::toLinearIndex and at least columns * blocks * rows
// of them, since the pointers are formed without a size check.
bool seriesHold(const std::vector<Task>& tasks, const Config& config)
{
    const std::uint64_t blocks = config.numBlocksPerColumn();
    const std::uint64_t rows = config.numRowsPerBlock();
    const Advantage advantage = config.compAdvantage();
    for (std::uint64_t column = 0; column < config.numColumns(); ++column) {
        // With 2 blocks of 5 rows, column 1 starts at task 10.
        const Task* columnStart = tasks.data() + column * blocks * rows;
        if (advantage == Advantage::Analogies) {
            // Analogies run across blocks, so row 0 of each block is collected and the column is
            // judged as one series; the other advantages are judged within a block.
            std::vector<const Task*> firstRows;
            for (std::uint64_t block = 0; block < blocks; ++block)
                firstRows.push_back(columnStart + block * rows);
            if (!analogyColumnHolds(firstRows))
                return false;
            continue;
        }
        for (std::uint64_t block = 0; block < blocks; ++block)
            if (!blockHolds(columnStart + block * rows, rows, advantage))
                return false;
    }
    return true;
}
} // namespace JXV::generator::numberOperations

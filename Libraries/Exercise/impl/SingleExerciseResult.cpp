/*
 * Models one task, first number, signed operand and result with an optional remainder, and derives
 * related tasks from it. Derived tasks start as a copy, so visibilities and marks carry over, and
 * then get new numbers. Neighbors are recomputed through withNumbers, while reversed and swapped
 * just move numbers around. Where no task can be formed, the public methods return a task marked
 * as invalid instead of throwing.
 */
#include <Exercise/SingleExerciseResult.h>
#include <Exercise/OperandArithmetic.h>

#include <cstdint>
#include <utility>

namespace JXV::exercise::DataStructures {

namespace {

// a op b as a new task with a, b and c replaced; nothing when the numbers leave 32 bits or the
// operation divides by 0.
std::optional<SingleExerciseResult> withNumbers(const SingleExerciseResult& task, std::int64_t a, std::int64_t b)
{
    // Checked before the narrowing casts, which would wrap 2147483648 to a negative number.
    if (!std::in_range<int>(a) || !std::in_range<int>(b))
        return std::nullopt;
    const auto applied = detail::applyOperand(static_cast<int>(a), task.operand.value.sign, static_cast<int>(b));
    if (!applied)
        return std::nullopt;
    SingleExerciseResult result = task;
    result.firstValue.value = static_cast<int>(a);
    result.operand.value.absoluteValue = static_cast<int>(b);
    result.result.value = applied->result;
    return result;
}

std::optional<SingleExerciseResult> neighborOf(const SingleExerciseResult& task, int deltaFirst, int deltaOperand)
{
    // Widened before adding, so the largest int plus 1 reaches the range check instead of
    // overflowing.
    return withNumbers(task, std::int64_t(task.firstValue.value) + deltaFirst,
                       std::int64_t(task.operand.value.absoluteValue) + deltaOperand);
}

bool isDivisionOrProductByZero(const OperandValue& operand)
{
    return operand.absoluteValue == 0 &&
           (operand.sign == OperandSign::Divide || operand.sign == OperandSign::Multiply);
}

} // namespace

// The numbers keep their defaults, so callers have to look at the mark and not at the values.
SingleExerciseResult SingleExerciseResult::invalidResult()
{
    SingleExerciseResult task;
    task.markedAsInvalid = true;
    return task;
}

SingleExerciseResult SingleExerciseResult::hiddenResult()
{
    SingleExerciseResult task;
    task.markedAsHidden = true;
    return task;
}

// The sign comes from the operand record, not from operandSigns. Further values and operands are
// ignored: values {3, 7, 9} give first number 3 and result 7.
SingleExerciseResult SingleExerciseResult::fromValueSet(const ValueResultSet& set)
{
    if (set.values.size() < 2 || set.operands.empty())
        return invalidResult();
    SingleExerciseResult task;
    task.firstValue.value = set.values[0];
    task.result.value = set.values[1];
    task.operand.value = set.operands[0];
    return task;
}

// An absent remainder and one of 0 both count as exact; a value other than 0 keeps the task from
// being reversed, stepped to a neighbor or turned into a value set.
bool SingleExerciseResult::hasBlockingRemainder() const
{
    return remainder && remainder->value != 0;
}

void SingleExerciseResult::resetVisibility(ItemVisibility visibility)
{
    firstValue.visibility = visibility;
    operand.visibility = visibility;
    result.visibility = visibility;
    if (remainder)
        remainder->visibility = visibility;
}

ValueResultSet SingleExerciseResult::toValueSet() const
{
    // A value set has no place for a remainder: 14 : 4 = 3 R 2 would turn into 14 : 4 = 3.
    if (hasBlockingRemainder())
        return {};
    // Two values bring one operand and one sign, so index 0 exists in both lists.
    ValueResultSet set(2);
    set.values = {firstValue.value, result.value};
    set.operands[0] = operand.value;
    set.operandSigns[0] = operand.value.sign;
    return set;
}

// Exchanges first number and result and inverts the sign: 3 + 4 = 7 becomes 7 - 4 = 3.
// Visibilities stay with their positions.
SingleExerciseResult SingleExerciseResult::reversed() const
{
    // A product by 0 turns into a division by 0.
    if (hasBlockingRemainder() || isDivisionOrProductByZero(operand.value))
        return invalidResult();
    SingleExerciseResult task = *this;
    task.firstValue.value = result.value;
    task.result.value = firstValue.value;
    task.operand.value.invertSign();
    return task;
}

// Exchanges the two numbers that can trade places without new arithmetic: 3 + 4 = 7 becomes 4 + 3
// = 7, and 12 : 4 = 3 becomes 12 : 3 = 4.
SingleExerciseResult SingleExerciseResult::swapped() const
{
    SingleExerciseResult task = *this;
    const OperandSign sign = operand.value.sign;
    if (sign == OperandSign::Add || sign == OperandSign::Multiply)
        std::swap(task.firstValue.value, task.operand.value.absoluteValue);
    else
        std::swap(task.result.value, task.operand.value.absoluteValue);
    return task;
}

// Shifts the first number and the operand and recomputes the result: 3 + 4 = 7 with deltas 1 and 0
// gives 4 + 4 = 8.
SingleExerciseResult SingleExerciseResult::neighbor(int deltaFirst, int deltaOperand) const
{
    if (hasBlockingRemainder())
        return invalidResult();
    return neighborOf(*this, deltaFirst, deltaOperand).value_or(invalidResult());
}

// Raises the first number by the remainder and keeps divisor and result: 12 : 4 = 3 with 2 becomes
// 14 : 4 = 3 R 2. Tasks that are no division come back unchanged.
SingleExerciseResult SingleExerciseResult::exerciseWithRemainder(int remainderValue) const
{
    if (operand.value.sign != OperandSign::Divide)
        return *this;
    const std::int64_t first = std::int64_t(firstValue.value) + remainderValue;
    // A remainder has to stay below the divisor, so 4 is refused for a division by 4.
    if (remainderValue >= operand.value.absoluteValue || !std::in_range<int>(first))
        return invalidResult();
    SingleExerciseResult task = *this;
    task.firstValue.value = static_cast<int>(first);
    // The remainder is shown or hidden together with the result.
    task.remainder = NumberValueVisPair{remainderValue, result.visibility};
    return task;
}

// Builds the four tasks one step away from the other task and looks for this one's numbers among
// them. Steps that leave the int range or divide by 0 are skipped.
bool SingleExerciseResult::isNeighborTo(const SingleExerciseResult& other) const
{
    if (other.hasBlockingRemainder())
        return false;
    constexpr std::pair<int, int> deltas[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& [deltaFirst, deltaOperand] : deltas) {
        const auto candidate = neighborOf(other, deltaFirst, deltaOperand);
        if (candidate && candidate->equalsValues(*this))
            return true;
    }
    return false;
}

// Compares the three numbers alone; sign, visibilities, marks and remainder are left out, unlike
// in operator==.
bool SingleExerciseResult::equalsValues(const SingleExerciseResult& other) const
{
    return firstValue.value == other.firstValue.value &&
           operand.value.absoluteValue == other.operand.value.absoluteValue && result.value == other.result.value;
}

bool SingleExerciseResult::operator==(const SingleExerciseResult& other) const
{
    const auto samePair = [](const NumberValueVisPair& x, const NumberValueVisPair& y) {
        return x.value == y.value && x.visibility == y.visibility;
    };
    // A remainder of 0 differs from an absent one; two absent ones are equal.
    const bool sameRemainder = remainder && other.remainder ? samePair(*remainder, *other.remainder)
                                                             : !remainder && !other.remainder;
    return samePair(firstValue, other.firstValue) && samePair(result, other.result) &&
           operand.value == other.operand.value && operand.visibility == other.operand.visibility &&
           markedAsHidden == other.markedAsHidden && markedAsInvalid == other.markedAsInvalid && sameRemainder;
}

int SingleExerciseResult::stepSizeTo(const SingleExerciseResult& other) const
{
    const std::int64_t deltaFirst = std::int64_t(other.firstValue.value) - firstValue.value;
    const std::int64_t deltaOperand = std::int64_t(other.operand.value.absoluteValue) - operand.value.absoluteValue;
    // Exactly one of the two numbers has to differ. From 3 + 4 the step to 5 + 4 is 2 and to 3 + 1
    // is -3; equal numbers or two changes give 0.
    if ((deltaFirst != 0) == (deltaOperand != 0))
        return 0;
    const std::int64_t step = deltaFirst != 0 ? deltaFirst : deltaOperand;
    // A step beyond 32 bits is no step a task can take.
    return std::in_range<int>(step) ? static_cast<int>(step) : 0;
}

// Adds the operand to the check of allNumbersInRange, which looks at first number and result. Both
// bounds are inclusive.
bool SingleExerciseResult::allValuesInRange(int minimum, int maximum) const
{
    const int b = operand.value.absoluteValue;
    return allNumbersInRange(minimum, maximum) && minimum <= b && b <= maximum;
}

bool SingleExerciseResult::allNumbersInRange(int minimum, int maximum) const
{
    return minimum <= firstValue.value && firstValue.value <= maximum && minimum <= result.value &&
           result.value <= maximum;
}

// An undefined sign gives an empty second entry, so the positions stay fixed. A remainder of 0 is
// listed too, as "R" and "0".
std::vector<std::string> SingleExerciseResult::resultValuesAsString() const
{
    std::vector<std::string> texts{std::to_string(firstValue.value), operand.value.operandAsString(),
                                   std::to_string(operand.value.absoluteValue), "=", std::to_string(result.value)};
    if (remainder) {
        texts.emplace_back("R");
        texts.push_back(std::to_string(remainder->value));
    }
    return texts;
}

} // namespace JXV::exercise::DataStructures

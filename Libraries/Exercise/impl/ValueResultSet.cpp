/*
 * Keeps a chain of values with the operands and signs between them in three parallel lists.
 */
#include <Exercise/ValueResultSet.h>

#include <algorithm>

namespace JXV::exercise::DataStructures {

ValueResultSet::ValueResultSet(int count)
{
    CommonInit(count);
}

void ValueResultSet::CommonInit(int count)
{
    values.clear();
    operands.clear();
    operandSigns.clear();
    // Returns before the cast, which would turn a negative count into a huge size. A count of 2
    // gives two values, one operand and one sign.
    if (count <= 0)
        return;
    const auto size = static_cast<std::size_t>(count);
    values.assign(size, 0);
    operands.assign(size - 1, OperandValue(OperandValue::NullValue.absoluteValue, OperandValue::NullValue.sign));
    operandSigns.assign(size - 1, OperandSign::Undefined);
}

bool ValueResultSet::operator==(const ValueResultSet& other) const
{
    return values == other.values && operands == other.operands && operandSigns == other.operandSigns;
}

void ValueResultSet::autoFillOperandSigns()
{
    // Stops at the shorter list; surplus signs keep their content.
    const std::size_t count = std::min(operands.size(), operandSigns.size());
    for (std::size_t i = 0; i < count; ++i)
        operandSigns[i] = operands[i].sign;
}

} // namespace JXV::exercise::DataStructures

/*
 * Holds one operand, a number with its sign, and applies it to a value. The arithmetic and its
 * failure cases sit in detail::applyOperand, which both apply methods call.
 */
#include <Exercise/OperandValue.h>
#include <Exercise/OperandArithmetic.h>

#include <limits>

namespace JXV::exercise::DataStructures {

OperandValue::OperandValue() = default;

OperandValue::OperandValue(int absoluteValue, OperandSign sign) : absoluteValue(absoluteValue), sign(sign) {}

OperandValue::OperandValue(const OperandValue& other)
    : ISerializationObject(),
      AbstractSerializationPropContainer(other),
      absoluteValue(other.absoluteValue),
      sign(other.sign)
{
}

// Leaves the serialization base as it is and takes over the two data fields.
OperandValue& OperandValue::operator=(const OperandValue& other)
{
    absoluteValue = other.absoluteValue;
    sign = other.sign;
    return *this;
}

OperandValue::~OperandValue() = default;

std::string OperandValue::toString() const
{
    return operandAsString() + std::to_string(absoluteValue);
}

std::string OperandValue::operandAsString() const
{
    switch (sign) {
    case OperandSign::Add:
        return "+";
    case OperandSign::Subtract:
        return "-";
    case OperandSign::Multiply:
        return "*";
    case OperandSign::Divide:
        return ":";
    default:
        return {};
    }
}

bool OperandValue::operator==(const OperandValue& other) const
{
    return absoluteValue == other.absoluteValue && sign == other.sign;
}

// The remainder is cleared first, so a failed operation reports 0 and hands back the value
// unchanged. That looks the same as adding 0; canApplyOnValue tells the two apart.
int OperandValue::applyOnValue(int value, int* remainder) const
{
    if (remainder)
        *remainder = 0;
    const auto applied = detail::applyOperand(value, sign, absoluteValue);
    if (!applied)
        return value;
    if (remainder)
        *remainder = applied->remainder;
    return applied->result;
}

// A division that leaves a remainder counts as not applicable, although applyOnValue still returns
// its result.
bool OperandValue::canApplyOnValue(int value) const
{
    const auto applied = detail::applyOperand(value, sign, absoluteValue);
    return applied && applied->remainder == 0;
}

// Relies on opposite signs having opposite enum numbers, as Multiply 2 and Divide -2. Other signs
// stay as they are.
void OperandValue::invertSign()
{
    switch (sign) {
    case OperandSign::Add:
    case OperandSign::Subtract:
    case OperandSign::Multiply:
    case OperandSign::Divide:
        sign = static_cast<OperandSign>(-static_cast<int>(sign));
        break;
    default:
        break;
    }
}

void OperandValue::setBySignedValue(int value)
{
    // The smallest int has no positive counterpart, so the operand keeps its former content.
    // Otherwise -7 becomes 7 with Subtract, and 0 becomes 0 with Add.
    if (value == std::numeric_limits<int>::min())
        return;
    absoluteValue = value < 0 ? -value : value;
    sign = value < 0 ? OperandSign::Subtract : OperandSign::Add;
}

} // namespace JXV::exercise::DataStructures

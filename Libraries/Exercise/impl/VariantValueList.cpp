/*
 * Converts a term between three texts and a value result set. The list holds first operand, second
 * operand and result in a row, while the set keeps the operand apart from its two values.
 */
#include <Exercise/VariantValueList.h>

#include <algorithm>

namespace JXV::exercise {

using DataStructures::OperandValue;
using DataStructures::ValueResultSet;

namespace {

OperandSign signOf(ArithmeticOperation operation)
{
    switch (operation) {
    case ArithmeticOperation::Subtraction:
        return OperandSign::Subtract;
    case ArithmeticOperation::Multiplication:
        return OperandSign::Multiply;
    case ArithmeticOperation::Division:
        return OperandSign::Divide;
    default:
        return OperandSign::Add;
    }
}

// Divide and Undefined both end in the default branch and give Division.
ArithmeticOperation operationOf(OperandSign sign)
{
    switch (sign) {
    case OperandSign::Subtract:
        return ArithmeticOperation::Subtraction;
    case OperandSign::Add:
        return ArithmeticOperation::Addition;
    case OperandSign::Multiply:
        return ArithmeticOperation::Multiplication;
    default:
        return ArithmeticOperation::Division;
    }
}

} // namespace

VariantValueList VariantValueList::invalidResult()
{
    return {VariantValue(NumberType::Integer, "0"), VariantValue(NumberType::Integer, "0"),
            VariantValue(NumberType::Integer, "0")};
}

VariantValueList VariantValueList::fromValueResultSet(const ValueResultSet& set, ArithmeticOperation& operation)
{
    // Checked before operation is written, so a short set leaves the caller's value alone.
    if (set.operandSigns.empty() || set.values.size() < 2 || set.operands.empty())
        return invalidResult();
    operation = operationOf(set.operandSigns.front());
    // Values {3, 7} with operand 4 become "3", "4", "7".
    return {VariantValue::fromInt(set.values[0]), VariantValue::fromInt(set.operands[0].absoluteValue),
            VariantValue::fromInt(set.values[1])};
}

ValueResultSet VariantValueList::toValueResultSet(ArithmeticOperation operation) const
{
    // at() throws on a short list before a set is built.
    const int first = at(0).toInt();
    const int operand = at(1).toInt();
    const int result = at(2).toInt();
    ValueResultSet set(2);
    set.values = {first, result};
    set.operands[0] = OperandValue(operand, signOf(operation));
    // A new set has Undefined signs, and fromValueResultSet reads the operation from that list,
    // not from the operand.
    set.autoFillOperandSigns();
    return set;
}

// An empty list and texts without a leading number give false.
bool VariantValueList::isValid() const
{
    return std::any_of(begin(), end(), [](const VariantValue& value) { return value.toInt() != 0; });
}

} // namespace JXV::exercise

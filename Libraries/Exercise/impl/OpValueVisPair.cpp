/*
 * Builds the default operand pair from the number and sign of OperandValue::NullValue.
 */
#include <Exercise/OpValueVisPair.h>

namespace JXV::exercise::DataStructures {

OpValueVisPair::OpValueVisPair() : value(OperandValue::NullValue.absoluteValue, OperandValue::NullValue.sign) {}

} // namespace JXV::exercise::DataStructures

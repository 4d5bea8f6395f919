// The operand cell's factory registration and the default records, built at load in this order:
// each default pair takes its operand from NullValue.

#include <Exercise/Element.h>
#include <Exercise/NumberValueVisPair.h>
#include <Exercise/OpValueVisPair.h>
#include <Exercise/OperandValue.h>

namespace JXV::exercise::DataStructures {

namespace {
const OperandValueElementSerializationFactoryRegistrator operandValueElementRegistrator;
}

const OperandValue OperandValue::NullValue;
const OpValueVisPair OpValueVisPair::DefaultValue;
const NumberValueVisPair NumberValueVisPair::DefaultValue;

} // namespace JXV::exercise::DataStructures

// Load-time registration of the operation and sign cell factories, after those of the operand
// records.

#include <Exercise/Element.h>

namespace JXV::exercise {
namespace {

const ArithmeticOperationElementSerializationFactoryRegistrator arithmeticOperationElementRegistrator;
const OperandSignElementSerializationFactoryRegistrator operandSignElementRegistrator;

} // namespace
} // namespace JXV::exercise

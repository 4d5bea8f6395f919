// The cells of this library's value types, and the load-time registration of the first six cell
// factories. The order of the registrators is the order in which the factories are offered.

#include <Exercise/Element.h>
#include <Exercise/EquationElement.h>
#include <Exercise/TextElement.h>

#include <Core/BaseException.h>

namespace JXV::exercise {

// Forwards the line and function given by the caller, so the error names the place of the failure
// and not this helper. throwAt takes the line as text.
void detail::throwElementError(int line, const char* function, const char* message)
{
    throwAt(kElementSource, std::to_string(line), function, message);
}

// These strings are the "$(type)" tags written into a cell's JSON and matched when a factory is
// looked up; changing one cuts off documents stored under the old tag. The specializations have to
// stand before the instantiations below.
template <>
const std::string Element<int>::s_objectTypeID = "Element_int";
template <>
const std::string Element<float>::s_objectTypeID = "Element_float";
template <>
const std::string Element<std::string>::s_objectTypeID = "Element_string";
template <>
const std::string Element<UniString>::s_objectTypeID = "Element_unistring";
template <>
const std::string Element<DataStructures::OperandValue>::s_objectTypeID = "Element_OperandValue";
template <>
const std::string Element<ArithmeticOperation>::s_objectTypeID = "Element_ArithmeticOperation";
template <>
const std::string Element<OperandSign>::s_objectTypeID = "Element_OperandSign";

// Emits the members of these seven cell types in this translation unit.
template class Element<int>;
template class Element<float>;
template class Element<std::string>;
template class Element<UniString>;
template class Element<DataStructures::OperandValue>;
template class Element<ArithmeticOperation>;
template class Element<OperandSign>;

namespace {

// Constants of one translation unit are initialized from top to bottom, so moving a line changes
// the offering order. The tags above are ready by then.
const IntElementSerializationFactoryRegistrator intElementRegistrator;
const FloatElementSerializationFactoryRegistrator floatElementRegistrator;
const StringElementSerializationFactoryRegistrator stringElementRegistrator;
const UniStringElementSerializationFactoryRegistrator uniStringElementRegistrator;
const EquationElementSerializationFactoryRegistrator equationElementRegistrator;
const TextElementSerializationFactoryRegistrator textElementRegistrator;

} // namespace

} // namespace JXV::exercise

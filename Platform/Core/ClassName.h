// A class's name as the source spells it (with its namespaces), for error texts (className).
#pragma once

#include <string>
#include <typeinfo>

namespace JXV {

// A class's name as the source spells it (with its namespaces), for error texts.
std::string className(const std::type_info& type);

} // namespace JXV

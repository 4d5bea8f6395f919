// A class's name as the source spells it (with its namespaces), for error texts (className).
#pragma once

#include <Core/CoreExport.h>

#include <string>
#include <typeinfo>

namespace JXV {

// A class's name as the source spells it (with its namespaces), for error texts.
JXV_CORE_EXPORT std::string className(const std::type_info& type);

} // namespace JXV

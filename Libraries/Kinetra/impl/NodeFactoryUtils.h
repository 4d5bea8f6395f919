#pragma once

#include <Kinetra/Json.h>

#include <string>

namespace JXV::Kinetra {

// The node type id of an entry's "type": the text before its first colon, or all of it.
inline std::string nodeTypeId(const std::string& type)
{
    return type.substr(0, type.find(':'));
}

// An entry as compact JSON text for error messages; invalid UTF-8 is replaced, never thrown on.
inline std::string nodeJsonText(const Json& entry)
{
    return entry.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace JXV::Kinetra

#pragma once

#include <Kinetra/Json.h>

#include <cstddef>
#include <string>

namespace JXV::Kinetra {

// Deeper entries are not written into messages: writing recurses once per level.
constexpr std::size_t MAX_NODE_JSON_TEXT_DEPTH = 256;

// The node type id of an entry's "type": the text before its first colon, or all of it.
inline std::string nodeTypeId(const std::string& type)
{
    return type.substr(0, type.find(':'));
}

// Whether value has arrays or objects more than limit levels deep (the value itself is level 1).
// Walks without recursion.
bool nestsDeeperThan(const Json& value, std::size_t limit);

// An entry as compact JSON text for error messages. Invalid UTF-8 is replaced, never thrown on; an
// entry nested deeper than MAX_NODE_JSON_TEXT_DEPTH is described instead of written.
std::string nodeJsonText(const Json& entry);

} // namespace JXV::Kinetra

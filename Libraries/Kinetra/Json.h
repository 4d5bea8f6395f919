// The ordered JSON of node entries, slot defaults and property values (members kept in insertion order).
#pragma once

#include <nlohmann/json.hpp>

namespace JXV::Kinetra {

// Node entries, slot defaults and property values keep their members in insertion order.
using Json = nlohmann::ordered_json;

} // namespace JXV::Kinetra

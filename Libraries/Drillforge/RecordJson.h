// Reading the small array records of the generator library ([x, y], [min, max], ...).
#pragma once

// Reading the small array records of the generator library ([x, y], [min, max], ...).

#include <Serialization/Json.h>
#include <Serialization/JsonValue.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace JXV::drillforge::recordJson {

using serialization::Json;

// The elements of a record of count elements: a value that is no array fails as indexing it would
// (the JSON library's 305), a shorter array with 401; further elements are ignored.
inline const Json::array_t& elements(const Json& json, std::size_t count)
{
    if (!json.is_array())
        throw nlohmann::detail::type_error::create(
            305, std::string("cannot use operator[] with a numeric argument with ") + json.type_name(), &json);
    if (json.size() < count)
        throw nlohmann::detail::out_of_range::create(
            401, "array index " + std::to_string(json.size()) + " is out of range", &json);
    return json.get_ref<const Json::array_t&>();
}

// Integers keep their low 32 bits, floating numbers are truncated, booleans give 0 or 1.
inline std::int32_t integer(const Json& element)
{
    return serialization::detail::readInteger<std::int32_t>(element, true);
}

// Any JSON number; booleans are refused.
inline double real(const Json& element)
{
    return serialization::detail::readFloating<double>(element, false);
}

} // namespace JXV::drillforge::recordJson

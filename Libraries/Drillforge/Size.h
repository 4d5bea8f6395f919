#pragma once

// Header-only: the model library stores sizes without linking the exercise library.

#include <Serialization/Json.h>
#include <Serialization/JsonValue.h>

#include <cstdint>
#include <string>

namespace JXV::exercise {

struct Size
{
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const Size&) const = default;
};

// [width, height]
inline void to_json(serialization::Json& json, const Size& size)
{
    json = serialization::Json::array({size.width, size.height});
}

// Elements 0 and 1 as width and height: integers keep their low 32 bits, floating numbers are
// truncated, booleans give 0 or 1. A non-array or an element of another type fails with the JSON
// library's 302, a shorter array with 401.
inline void from_json(const serialization::Json& json, Size& size)
{
    using serialization::Json;
    if (!json.is_array())
        serialization::throwTypeError(json, "array");
    if (json.size() < 2)
        throw nlohmann::detail::out_of_range::create(
            401, "array index " + std::to_string(json.size()) + " is out of range", &json);
    const auto& array = json.get_ref<const Json::array_t&>();
    Size result;
    result.width = serialization::detail::readInteger<std::int32_t>(array[0], true);
    result.height = serialization::detail::readInteger<std::int32_t>(array[1], true);
    size = result;
}

} // namespace JXV::exercise

#pragma once

#include <Serialization/Json.h>
#include <Serialization/JsonValue.h>

#include <cmath>
#include <string>

namespace JXV::worksheet::model::tableX {

// A point of the table geometry; two points are the same when both coordinates differ by less than
// 1e-8.
struct Coords
{
    double x = 0.0;
    double y = 0.0;

    bool operator==(const Coords& other) const
    {
        return std::fabs(x - other.x) < 1e-8 && std::fabs(y - other.y) < 1e-8;
    }
    bool operator!=(const Coords& other) const { return !(*this == other); }
};

// [x, y]
inline void to_json(serialization::Json& json, const Coords& coords)
{
    json = serialization::Json::array({coords.x, coords.y});
}

// Elements 0 and 1 as x and y, any finite JSON number. A non-array fails with the JSON library's 305,
// a shorter array with 401, an element of another type with 302; further elements are ignored.
inline void from_json(const serialization::Json& json, Coords& coords)
{
    using serialization::Json;
    if (!json.is_array())
        throw nlohmann::detail::type_error::create(
            305, std::string("cannot use operator[] with a numeric argument with ") + json.type_name(), &json);
    if (json.size() < 2)
        throw nlohmann::detail::out_of_range::create(
            401, "array index " + std::to_string(json.size()) + " is out of range", &json);
    const auto& array = json.get_ref<const Json::array_t&>();
    coords = Coords{serialization::detail::readFloating<double>(array[0], false),
                    serialization::detail::readFloating<double>(array[1], false)};
}

} // namespace JXV::worksheet::model::tableX

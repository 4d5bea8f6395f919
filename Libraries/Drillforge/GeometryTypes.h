#pragma once

// Header-only: the model library stores these records without linking the exercise library.

#include <Serialization/Json.h>
#include <Serialization/JsonValue.h>

#include <cmath>
#include <string>

namespace JXV::exercise {

struct PointF
{
    double x = 0.0;
    double y = 0.0;

    bool operator==(const PointF&) const = default;
};

// [x, y] as two floating-point numbers.
inline void to_json(serialization::Json& json, const PointF& point)
{
    json = serialization::Json::array({point.x, point.y});
}

// Elements 0 and 1 as x and y: integer, unsigned and floating-point numbers are accepted, booleans
// are not. A non-array fails with the JSON library's 305, an element of another type with 302, a
// shorter array with 401, a non-finite element with 406.
inline void from_json(const serialization::Json& json, PointF& point)
{
    using serialization::Json;
    if (!json.is_array())
        throw nlohmann::detail::type_error::create(
            305, std::string("cannot use operator[] with a numeric argument with ") + json.type_name(), &json);
    if (json.size() < 2)
        throw nlohmann::detail::out_of_range::create(
            401, "array index " + std::to_string(json.size()) + " is out of range", &json);
    const auto& array = json.get_ref<const Json::array_t&>();
    PointF result;
    result.x = serialization::detail::readFloating<double>(array[0], false);
    result.y = serialization::detail::readFloating<double>(array[1], false);
    point = result;
}

} // namespace JXV::exercise

namespace JXV::serialization {

// A point property refuses to write a non-finite coordinate, which the JSON library would write as
// null and no reader could read back.
template <>
struct JsonValue<exercise::PointF>
{
    static void write(Json& out, const exercise::PointF& point, const JsonPath& path, const ObjectManagerPtr&)
    {
        for (const double coordinate : {point.x, point.y})
            if (!std::isfinite(coordinate))
                detail::throwNotFinite(coordinate, path);
        to_json(out, point);
    }
    static void read(const Json& in, exercise::PointF& point, const JsonPath&, DeSerializer*) { from_json(in, point); }
    static bool equal(const exercise::PointF& a, const exercise::PointF& b) { return a == b; }
};

} // namespace JXV::serialization

// Coords, a point of the table geometry.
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
    const auto& array = serialization::detail::requireArray(json, 2);
    coords = Coords{serialization::detail::readFloating<double>(array[0], false),
                    serialization::detail::readFloating<double>(array[1], false)};
}

} // namespace JXV::worksheet::model::tableX

namespace JXV::serialization {

// A coordinate that is no finite number would be written as null and make the document unreadable.
template <>
struct JsonValue<worksheet::model::tableX::Coords>
{
    using Coords = worksheet::model::tableX::Coords;

    static void write(Json& out, const Coords& value, const JsonPath& path, const ObjectManagerPtr&)
    {
        for (const double coordinate : {value.x, value.y})
            if (!std::isfinite(coordinate))
                detail::throwNotFinite(coordinate, path);
        out = value;
    }
    static void read(const Json& in, Coords& value, const JsonPath&, DeSerializer*) { value = in.get<Coords>(); }
    static Coords make(const Json& in, const JsonPath&, DeSerializer*) { return in.get<Coords>(); }
    static bool equal(const Coords& a, const Coords& b) { return a == b; }
};

} // namespace JXV::serialization

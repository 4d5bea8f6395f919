// The geometry records of the exercises and the model: points, rectangles and lines.
#pragma once

// The geometry records of the exercises and the model. Header-only: the model library stores
// points, sizes and rectangles without linking the generator library.

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/RecordJson.h>
#include <Drillforge/Size.h>

#include <Serialization/Json.h>
#include <Serialization/JsonValue.h>
#include <Serialization/JsonWriter.h>

#include <Core/BaseException.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace JXV::exercise {

struct JXV_DRILLFORGE_EXPORT Point
{
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const Point&) const = default;

    // Integer division of both coordinates, truncated toward zero.
    Point& operator/=(int divisor)
    {
        if (divisor == 0)
            JXV_THROW(BaseException, "Division through 0.");
        // INT_MIN / -1 is the one quotient outside 32 bits: it wraps as the two's complement does.
        x = static_cast<std::int32_t>(static_cast<std::int64_t>(x) / divisor);
        y = static_cast<std::int32_t>(static_cast<std::int64_t>(y) / divisor);
        return *this;
    }
};

// Spans from topLeft to topLeft + (width, height).
struct Rectangle
{
    Point topLeft;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const Rectangle&) const = default;
};

// Two points: a chart's grid line. No JSON form.
struct Line
{
    Point start;
    Point end;

    bool operator==(const Line&) const = default;
};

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
    const auto& array = serialization::detail::requireArray(json, 2);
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

namespace nlohmann {

// [x, y], appended to the target value.
template <>
struct adl_serializer<JXV::exercise::Point>
{
    template <class BasicJsonType>
    static void to_json(BasicJsonType& json, const JXV::exercise::Point& point)
    {
        json.push_back(point.x);
        json.push_back(point.y);
    }

    template <class BasicJsonType>
    static void from_json(const BasicJsonType& json, JXV::exercise::Point& point)
    {
        const auto& array = JXV::drillforge::recordJson::elements(json, 2);
        point = {JXV::drillforge::recordJson::integer(array[0]), JXV::drillforge::recordJson::integer(array[1])};
    }
};

// [[x, y], width, height].
template <>
struct adl_serializer<JXV::exercise::Rectangle>
{
    template <class BasicJsonType>
    static void to_json(BasicJsonType& json, const JXV::exercise::Rectangle& rectangle)
    {
        json.push_back(BasicJsonType(rectangle.topLeft));
        json.push_back(rectangle.width);
        json.push_back(rectangle.height);
    }

    template <class BasicJsonType>
    static void from_json(const BasicJsonType& json, JXV::exercise::Rectangle& rectangle)
    {
        const auto& array = JXV::drillforge::recordJson::elements(json, 3);
        rectangle = {array[0].template get<JXV::exercise::Point>(), JXV::drillforge::recordJson::integer(array[1]),
                     JXV::drillforge::recordJson::integer(array[2])};
    }
};

} // namespace nlohmann

namespace JXV::serialization {

// A point's JSON value as the JSON adapter above makes it; a streamed write gives the same text
// without building the value.
template <>
struct JsonValue<exercise::Point>
{
    static void write(Json& out, const exercise::Point& point, const JsonPath&, const ObjectManagerPtr&)
    {
        out = point;
    }
    static void stream(JsonWriter& out, const exercise::Point& point, const JsonPath&)
    {
        out.beginArray();
        out.value(static_cast<std::int64_t>(point.x));
        out.value(static_cast<std::int64_t>(point.y));
        out.endArray();
    }
    static void read(const Json& in, exercise::Point& point, const JsonPath&, DeSerializer*)
    {
        point = in.get<exercise::Point>();
    }
    static exercise::Point make(const Json& in, const JsonPath&, DeSerializer*) { return in.get<exercise::Point>(); }
    static bool equal(const exercise::Point& a, const exercise::Point& b) { return a == b; }
};

} // namespace JXV::serialization

#pragma once

// The geometry records of the exercises and the model. Header-only: the model library stores
// points, sizes and rectangles without linking the generator library.

#include <Drillforge/RecordJson.h>
#include <Drillforge/Size.h>

#include <Core/BaseException.h>

#include <cstdint>

namespace JXV::exercise {

struct Point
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

struct PointF
{
    double x = 0.0;
    double y = 0.0;

    bool operator==(const PointF&) const = default;
};

// Spans from topLeft to topLeft + (width, height).
struct Rectangle
{
    Point topLeft;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const Rectangle&) const = default;
};

// [x, y] as two floating-point numbers.
inline void to_json(serialization::Json& json, const PointF& point)
{
    json = serialization::Json::array({point.x, point.y});
}

// Elements 0 and 1 as x and y: any JSON number; booleans are refused.
inline void from_json(const serialization::Json& json, PointF& point)
{
    const auto& array = drillforge::recordJson::elements(json, 2);
    point = PointF{drillforge::recordJson::real(array[0]), drillforge::recordJson::real(array[1])};
}

} // namespace JXV::exercise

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

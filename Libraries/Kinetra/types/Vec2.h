// Vec2, a point or an offset in the plane.
#pragma once

#include <Kinetra/types/JsonRead.h>

namespace JXV::Kinetra {

// A point or an offset in the plane.
struct Vec2
{
    double x = 0.0;
    double y = 0.0;

    constexpr Vec2() = default;
    constexpr Vec2(double xValue, double yValue) : x(xValue), y(yValue) {}

    // Exact comparison: a NaN coordinate is never equal, 0 equals -0.
    friend constexpr bool operator==(const Vec2& left, const Vec2& right)
    {
        return left.x == right.x && left.y == right.y;
    }
    friend constexpr Vec2 operator+(const Vec2& left, const Vec2& right)
    {
        return {left.x + right.x, left.y + right.y};
    }
    friend constexpr Vec2 operator-(const Vec2& left, const Vec2& right)
    {
        return {left.x - right.x, left.y - right.y};
    }
    friend constexpr Vec2 operator*(const Vec2& vector, double factor)
    {
        return {vector.x * factor, vector.y * factor};
    }
};

// [x, y], both written as floating-point numbers; a non-finite coordinate fails instead of becoming null.
inline void to_json(Json& json, const Vec2& vector)
{
    Json written(Json::value_t::array);
    auto& elements = written.get_ref<Json::array_t&>();
    elements.reserve(2);
    elements.push_back(writeJsonNumber(vector.x, "x"));
    elements.push_back(writeJsonNumber(vector.y, "y"));
    json = std::move(written);
}

// Elements after the second are ignored; nothing is stored unless both coordinates read.
inline void from_json(const Json& json, Vec2& vector)
{
    // Element by element, so a wrong first element is reported before a missing second one.
    const Json& array = readJsonArray(json, 0);
    const double x = readJsonNumber(array.at(0));
    const double y = readJsonNumber(array.at(1));
    vector = Vec2(x, y);
}

} // namespace JXV::Kinetra

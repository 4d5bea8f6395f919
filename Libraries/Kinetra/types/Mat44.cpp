#include <Kinetra/types/Mat44.h>

#include <cmath>
#include <utility>

namespace JXV::Kinetra {

namespace {

constexpr double pi = 3.141592653589793;

// Multiplied first, divided second, and recomputed for every use so that every player of exported
// documents gets the same digits.
double radians(double degrees)
{
    return degrees * pi / 180.0;
}

} // namespace

Vec2 Mat44::apply(const Vec2& point) const
{
    const double angle = radians(rot);
    const double x = trans.x + (point.x * std::cos(angle) - point.y * std::sin(angle));
    const double y = trans.y + (point.x * std::sin(angle) + point.y * std::cos(angle));
    return {x, y};
}

Rectangle Mat44::apply(const Rectangle& rectangle) const
{
    Rectangle moved(rectangle.width(), rectangle.height());
    moved.setVertices(apply(rectangle.a()), apply(rectangle.b()), apply(rectangle.c()), apply(rectangle.d()));
    return moved;
}

Mat44 Mat44::inverse() const
{
    const double angle = radians(rot);
    const double x = -trans.x * std::cos(angle) - trans.y * std::sin(angle);
    const double y = trans.x * std::sin(angle) - trans.y * std::cos(angle);
    return {{x, y}, -rot};
}

Mat44 compose(const Mat44& left, const Mat44& right)
{
    return {left.apply(right.trans), right.rot + left.rot};
}

void to_json(Json& json, const Mat44& placement)
{
    // Built apart and handed over whole: a number that fails leaves the target untouched, even when it
    // is a JSON value still being constructed from the placement.
    Json written = Json::object();
    written["trans"] = placement.trans;
    if (placement.rot != 0.0)
        written["rot"] = writeJsonNumber(placement.rot, "rot");
    json = std::move(written);
}

void from_json(const Json& json, Mat44& placement)
{
    Mat44 read;
    read.trans = readJsonKey(json, "trans").get<Vec2>();
    if (const Json* rot = findJsonKey(json, "rot"))
        read.rot = readJsonNumber(*rot);
    placement = read;
}

} // namespace JXV::Kinetra

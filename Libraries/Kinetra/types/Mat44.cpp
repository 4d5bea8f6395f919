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

// The cosine and sine of a rotation. Most placements do not turn: an angle of 0 or -0 gives 1 and the
// angle itself, the very numbers the library functions give, without asking them.
struct Turn
{
    double cos;
    double sin;
};

Turn turn(double degrees)
{
    const double angle = radians(degrees);
    if (angle == 0.0)
        return {1.0, angle};
    return {std::cos(angle), std::sin(angle)};
}

Vec2 moved(const Vec2& trans, const Turn& turn, const Vec2& point)
{
    const double x = trans.x + (point.x * turn.cos - point.y * turn.sin);
    const double y = trans.y + (point.x * turn.sin + point.y * turn.cos);
    return {x, y};
}

} // namespace

Vec2 Mat44::apply(const Vec2& point) const
{
    return moved(trans, turn(rot), point);
}

Rectangle Mat44::apply(const Rectangle& rectangle) const
{
    const Turn corners = turn(rot);
    Rectangle result(rectangle.width(), rectangle.height());
    result.setVertices(moved(trans, corners, rectangle.a()), moved(trans, corners, rectangle.b()),
                       moved(trans, corners, rectangle.c()), moved(trans, corners, rectangle.d()));
    return result;
}

Mat44 Mat44::inverse() const
{
    const Turn back = turn(rot);
    const double x = -trans.x * back.cos - trans.y * back.sin;
    const double y = trans.x * back.sin - trans.y * back.cos;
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
    auto& members = written.get_ref<Json::object_t&>();
    members.reserve(placement.rot != 0.0 ? 2 : 1);
    members.emplace_back("trans", placement.trans);
    if (placement.rot != 0.0)
        members.emplace_back("rot", writeJsonNumber(placement.rot, "rot"));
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

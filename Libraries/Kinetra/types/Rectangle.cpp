#include <Kinetra/types/Rectangle.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace JXV::Kinetra {

namespace {

double dot(const Vec2& left, const Vec2& right)
{
    return left.x * right.x + left.y * right.y;
}

// The minimum first, so a NaN coordinate clamps to the upper bound.
double clampToHalfExtent(double value, double extent)
{
    const double half = extent * 0.5;
    return std::max(-half, std::min(half, value));
}

} // namespace

Rectangle::Rectangle(double width, double height)
    : m_a(-0.5 * width, -0.5 * height)
    , m_b(-0.5 * width, 0.5 * height)
    , m_c(0.5 * width, 0.5 * height)
    , m_d(0.5 * width, -0.5 * height)
    , m_width(width)
    , m_height(height)
{
}

Rectangle::Rectangle(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d)
    : m_a(a)
    , m_b(b)
    , m_c(c)
    , m_d(d)
    , m_width(std::hypot(d.x - a.x, d.y - a.y))
    , m_height(std::hypot(b.x - a.x, b.y - a.y))
{
}

void Rectangle::setVertices(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d)
{
    m_a = a;
    m_b = b;
    m_c = c;
    m_d = d;
}

void Rectangle::setSize(double width, double height)
{
    m_width = width;
    m_height = height;
}

bool Rectangle::contains(const Vec2& point) const
{
    const Vec2 u = m_b - m_a;
    const Vec2 v = m_d - m_a;
    const Vec2 w = point - m_a;
    const double uu = dot(u, u);
    const double vv = dot(v, v);
    // Without this a zero-size item would take every click on its page.
    if (uu == 0.0 || vv == 0.0)
        return false;
    const double s = dot(w, u);
    if (!(s >= 0.0 && s <= uu))
        return false;
    const double t = dot(w, v);
    return t >= 0.0 && t <= vv;
}

// Along an edge parallel to an axis the other coordinate is multiplied by an exact zero, so each of
// contains()'s two tests bounds one coordinate, rounded by a few units in the last place only.
Rectangle::Extent Rectangle::Extent::everywhere()
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    return {-infinity, infinity, -infinity, infinity};
}

Rectangle::Extent Rectangle::outerExtent() const
{
    const Vec2 u = m_b - m_a;
    const Vec2 v = m_d - m_a;
    const bool upright = (u.y == 0.0 && v.x == 0.0) || (u.x == 0.0 && v.y == 0.0);
    const double scale = 1.0 + std::abs(m_a.x) + std::abs(m_a.y) + std::abs(u.x) + std::abs(u.y) + std::abs(v.x) +
                         std::abs(v.y);
    if (!upright || !std::isfinite(scale))
        return Extent::everywhere();
    const double margin = scale * 1e-9;
    const Vec2 far = m_a + u + v;
    return {std::min(m_a.x, far.x) - margin, std::max(m_a.x, far.x) + margin, std::min(m_a.y, far.y) - margin,
            std::max(m_a.y, far.y) + margin};
}

Vec2 Rectangle::centerPoint() const
{
    return (((m_a + m_b) + m_c) + m_d) * 0.25;
}

double Rectangle::rotationAngle() const
{
    return std::atan2(m_d.y - m_a.y, m_d.x - m_a.x);
}

Vec2 Rectangle::nearest(const Vec2& point) const
{
    const Vec2 center = centerPoint();
    const double angle = rotationAngle();
    // An upright rectangle (angle 0 or -0) takes the numbers the library functions give, unasked.
    const bool upright = angle == 0.0;
    const double sine = upright ? angle : std::sin(angle);
    const double cosine = upright ? 1.0 : std::cos(angle);
    const Vec2 offset = point - center;
    // Into the rectangle's own axes, clamp, and back.
    const double localX = clampToHalfExtent(cosine * offset.x + sine * offset.y, m_width);
    const double localY = clampToHalfExtent(-sine * offset.x + cosine * offset.y, m_height);
    return center + Vec2(cosine * localX - sine * localY, sine * localX + cosine * localY);
}

void to_json(Json& json, const Rectangle& rectangle)
{
    // Built apart, so a number that fails leaves the target untouched.
    Json written = Json::object();
    written["a"] = rectangle.a();
    written["b"] = rectangle.b();
    written["c"] = rectangle.c();
    written["d"] = rectangle.d();
    written["width"] = writeJsonNumber(rectangle.width(), "width");
    written["height"] = writeJsonNumber(rectangle.height(), "height");
    json = std::move(written);
}

void from_json(const Json& json, Rectangle& rectangle)
{
    const Json& object = requireJsonObject(json);
    const auto a = readJsonKey(object, "a").get<Vec2>();
    const auto b = readJsonKey(object, "b").get<Vec2>();
    const auto c = readJsonKey(object, "c").get<Vec2>();
    const auto d = readJsonKey(object, "d").get<Vec2>();
    const double width = readJsonNumber(readJsonKey(object, "width"));
    const double height = readJsonNumber(readJsonKey(object, "height"));
    Rectangle read;
    read.setVertices(a, b, c, d);
    read.setSize(width, height);
    rectangle = read;
}

} // namespace JXV::Kinetra

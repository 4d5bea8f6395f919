// Rectangle, the engine's oriented rectangle: four corners with a width and a height stored apart.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/types/Vec2.h>

namespace JXV::Kinetra {

// The engine's oriented rectangle: four corners a, b, c, d running around it, plus a width (along
// a->d) and a height (along a->b) stored apart from the corners and never recomputed from them.
class JXV_KINETRA_EXPORT Rectangle
{
public:
    Rectangle() = default;
    // Centred on the origin.
    Rectangle(double width, double height);
    // The size is measured from the corners: |d - a| wide, |b - a| high.
    Rectangle(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d);

    Vec2 a() const { return m_a; }
    Vec2 b() const { return m_b; }
    Vec2 c() const { return m_c; }
    Vec2 d() const { return m_d; }
    double width() const { return m_width; }
    double height() const { return m_height; }

    // Keeps the stored size.
    void setVertices(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d);
    // Keeps the corners.
    void setSize(double width, double height);

    // Inclusive of edges and corners; reads only a, b and d. A rectangle without extent along either
    // edge contains nothing.
    bool contains(const Vec2& point) const;
    // Axis-parallel bounds that hold every point contains() takes, for finding the few rectangles worth
    // that exact test. A margin far above rounding keeps them safe; a turned rectangle or one with a
    // corner not finite gets the whole plane.
    struct Extent
    {
        double minX;
        double maxX;
        double minY;
        double maxY;
        // The four comparisons without a branch between them: most points a walk tries fall outside.
        bool holds(const Vec2& point) const
        {
            return (point.x >= minX) & (point.x <= maxX) & (point.y >= minY) & (point.y <= maxY);
        }
        static Extent everywhere();
    };
    Extent outerExtent() const;
    Vec2 centerPoint() const;
    // Direction of a->d in radians.
    double rotationAngle() const;
    // The point of the rectangle closest to the given one, measured with the stored size.
    Vec2 nearest(const Vec2& point) const;

    // The ten numbers, compared exactly.
    friend bool operator==(const Rectangle& left, const Rectangle& right) = default;

private:
    Vec2 m_a;
    Vec2 m_b;
    Vec2 m_c;
    Vec2 m_d;
    double m_width = 0.0;
    double m_height = 0.0;
};

// {"a": [x, y], "b", "c", "d", "width", "height"}, every number as a floating-point number.
JXV_KINETRA_EXPORT void to_json(Json& json, const Rectangle& rectangle);
// All six keys are required; nothing is stored unless all of them read.
JXV_KINETRA_EXPORT void from_json(const Json& json, Rectangle& rectangle);

} // namespace JXV::Kinetra

#pragma once

// Arithmetic the band's transformations and measurements share.

#include <Drillforge/GeometryTypes.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace JXV::exercise::bandGeometry {

// Tolerance of the band's floating-point comparisons.
inline constexpr double kEpsilon = 1e-5;
inline constexpr double kPi = 3.141592653589793;

// A board side as the signed 32-bit number the coordinates are compared with.
inline std::int64_t side(std::uint64_t size)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(size));
}

// Sides of 0 pegs, or more than a coordinate can address, make no board.
inline void checkBoardSize(std::uint64_t width, std::uint64_t height)
{
    constexpr std::uint64_t largest = std::numeric_limits<std::int32_t>::max();
    if (width == 0 || height == 0 || width > largest || height > largest)
        throw BaseException("Invalid board size.");
}

// Halves away from zero, kept in 32 bits as the integer conversion does; a value no integer holds
// (not finite, or beyond 64 bits) gives 0.
inline std::int32_t roundToInt(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::llround(value))));
}

inline PointF toF(const Point& point)
{
    return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

// The extremes of a list, starting from its first knot (0 everywhere for an empty list).
struct Extent
{
    std::int64_t minX = 0;
    std::int64_t minY = 0;
    std::int64_t maxX = 0;
    std::int64_t maxY = 0;

    std::int64_t spanX() const { return maxX - minX; }
    std::int64_t spanY() const { return maxY - minY; }
};

// start widened by every knot of list.
inline Extent extended(Extent extent, const std::vector<Point>& list)
{
    for (const Point& point : list) {
        extent.minX = std::min<std::int64_t>(extent.minX, point.x);
        extent.maxX = std::max<std::int64_t>(extent.maxX, point.x);
        extent.minY = std::min<std::int64_t>(extent.minY, point.y);
        extent.maxY = std::max<std::int64_t>(extent.maxY, point.y);
    }
    return extent;
}

inline Extent trueExtent(const std::vector<Point>& list)
{
    if (list.empty())
        return {};
    const Point& first = list.front();
    return extended({first.x, first.y, first.x, first.y}, list);
}

// A 64-bit difference kept in 32 bits, as the coordinates' arithmetic wraps.
inline std::int32_t wrap32(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

} // namespace JXV::exercise::bandGeometry

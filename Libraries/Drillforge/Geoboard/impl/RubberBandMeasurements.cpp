/*
 * Measures a band without changing it: extents, centre, orientation, angles, parallel sides, area
 * and perimeter. Most measurements walk the closed ring of knots, pairing each knot with the next
 * one and the last with the first. Tests for inside use one even-odd rule, shared by the sampled
 * area and the check for inner right angles. The area is found by probing unit cells, so its
 * latest result is kept in static members that all bands share.
 */
#include <Drillforge/Geoboard/GeoboardRubberBand.h>
#include <Drillforge/Geoboard/impl/BandGeometry.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace JXV::exercise {

using namespace bandGeometry;

// The last measured list and its area belong together and are written as a pair in computeArea.
// The initial pair, an empty list with area 0, is already a valid answer for an empty band.
GeoboardRubberBand::PointList GeoboardRubberBand::s_lastComputedAreaPath;
double GeoboardRubberBand::s_lastComputedArea = 0;

namespace {

// The extremes as the size measurements take them: maxima from 0, minima from 2147483647.
Extent extentFromZero(const std::vector<Point>& list)
{
    // Because the maxima start at 0, knots at x = -5 and x = -3 give a largest x of 0 and a span
    // of 5, not 2. For coordinates from 0 upwards the start values make no difference.
    constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
    return extended({largest, largest, 0, 0}, list);
}

// One side of a band in doubles, from a to c.
struct Side
{
    // Doubles keep the differences and products in the crossing formula from overflowing 32-bit
    // integers.
    double ax, ay, cx, cy;
};

std::vector<Side> sidesOf(const std::vector<Point>& list)
{
    std::vector<Side> sides;
    sides.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Point& a = list[i];
        // The remainder closes the ring: with 4 knots, side 3 runs from knot 3 back to knot 0.
        const Point& c = list[(i + 1) % list.size()];
        sides.push_back({static_cast<double>(a.x), static_cast<double>(a.y), static_cast<double>(c.x),
                         static_cast<double>(c.y)});
    }
    return sides;
}

// The even-odd rule over some sides: a ray from (x, y) towards -x crosses an odd number of them.
bool insideBySides(const std::vector<Side>& sides, double x, double y)
{
    // Each side owns its lower y but not its upper one, so a ray through a knot where two sides
    // continue upwards counts one crossing, not two. Horizontal sides fail both halves of the
    // condition, which keeps the division below from dividing by zero. For a side from (4,0) to
    // (4,4) and y = 2 the crossing is at x = 4, so a point at x = 5 toggles and one at x = 3 does
    // not.
    bool inside = false;
    for (const Side& s : sides)
        if ((s.ay <= y && y < s.cy) || (s.cy <= y && y < s.ay)) {
            const double crossing = (y - s.ay) * (s.cx - s.ax) / (s.cy - s.ay) + s.ax;
            if (x > crossing)
                inside = !inside;
        }
    return inside;
}

double sampledArea(const std::vector<Point>& list, const Rectangle& r)
{
    // Probes sit at 1/51 to 50/51 of a cell in both directions, so none falls on a grid line,
    // where a side could run exactly through it.
    constexpr double k = 1.0 / 51;
    double area = 0;
    // Fewer than three knots enclose nothing. A rectangle without width needs no test, as the
    // column loop then never runs.
    if (list.size() < 3 || r.height < 1)
        return area;
    const std::vector<Side> allSides = sidesOf(list);
    std::vector<Side> sides;
    // Rows and columns are counted in 64 bits so that corner plus size cannot overflow near the
    // 32-bit limit.
    for (std::int64_t row = r.topLeft.y; row < std::int64_t(r.topLeft.y) + r.height; ++row) {
        // Every probe of a row lies strictly between row and row + 1: only sides reaching into that
        // band can be crossed, so the others are left out of the count.
        sides.clear();
        for (const Side& s : allSides)
            if (std::min(s.ay, s.cy) < double(row + 1) && std::max(s.ay, s.cy) > double(row))
                sides.push_back(s);
        for (std::int64_t column = r.topLeft.x; column < std::int64_t(r.topLeft.x) + r.width; ++column) {
            const double fx = double(column) + k;
            const double fy = double(row) + k;
            const double gx = double(column + 1) - k;
            const double gy = double(row + 1) - k;
            // The 200 probes, 50 along each edge of the cell, decide the common cases cheaply:
            // none inside counts as 0, all inside as 1. Only a mixed cell pays for the full grid.
            int borderInside = 0;
            for (int j = 0; j < 50; ++j) {
                const double jk = j * k;
                borderInside += insideBySides(sides, fx, fy + jk);
                borderInside += insideBySides(sides, gx, fy + jk);
                borderInside += insideBySides(sides, jk + fx, fy);
                borderInside += insideBySides(sides, jk + fx, gy);
            }
            if (borderInside == 0)
                continue;
            if (borderInside == 200) {
                area += 1;
                continue;
            }
            // The share of the 50 by 50 probes that lie inside is the cell's area: 1250 hits add
            // 0.5.
            int inside = 0;
            for (int i = 0; i < 50; ++i)
                for (int j = 0; j < 50; ++j)
                    inside += insideBySides(sides, i * k + fx, j * k + fy);
            area += inside / 2500.0;
        }
    }
    return area;
}

} // namespace

Size GeoboardRubberBand::geoSize(const PointList& list)
{
    // Without this return the untouched start values would give a span of 0 - 2147483647.
    if (list.empty())
        return {};
    const Extent extent = extentFromZero(list);
    return {wrap32(extent.spanX()), wrap32(extent.spanY())};
}

Size GeoboardRubberBand::geoSize() const
{
    return geoSize(coordsList());
}

Rectangle GeoboardRubberBand::rect(const PointList& list)
{
    if (list.empty())
        return {};
    // Knots (1,1), (4,1) and (4,3) give corner (1,1), width 3 and height 2: the size counts steps
    // between pegs, not pegs.
    const Extent extent = extentFromZero(list);
    return {{wrap32(extent.minX), wrap32(extent.minY)}, wrap32(extent.spanX()), wrap32(extent.spanY())};
}

Rectangle GeoboardRubberBand::rect() const
{
    return rect(coordsList());
}

Rectangle GeoboardRubberBand::boundsRect() const
{
    // Starts from trueExtent instead of the maxima from 0 that rect uses; computeArea takes its
    // cells from this rectangle.
    const Extent extent = trueExtent(coordsList());
    return {{wrap32(extent.minX), wrap32(extent.minY)}, wrap32(extent.spanX()), wrap32(extent.spanY())};
}

bool GeoboardRubberBand::isWithinBounds(std::uint64_t width, std::uint64_t height) const
{
    return isWithinBounds(coordsList(), width, height);
}

bool GeoboardRubberBand::isWithinBounds(const PointList& list, std::uint64_t width, std::uint64_t height)
{
    const std::int64_t w = side(width);
    const std::int64_t h = side(height);
    // The upper limits are exclusive: with w = 5, x may be 0 to 4. An empty list is within any
    // bounds, as all_of holds for no elements.
    return std::all_of(list.begin(), list.end(),
                       [&](const Point& p) { return p.x >= 0 && p.x < w && p.y >= 0 && p.y < h; });
}

Point GeoboardRubberBand::centerCoords() const
{
    const PointList& list = coordsList();
    if (list.empty())
        return {-1, -1};
    std::int64_t sumX = 0;
    std::int64_t sumY = 0;
    for (const Point& point : list) {
        sumX += point.x;
        sumY += point.y;
    }
    // The sums wrap as 32-bit integers do.
    Point center{wrap32(sumX), wrap32(sumY)};
    // The count is capped before the cast so that it cannot overflow an int.
    center /= static_cast<int>(std::min<std::size_t>(list.size(), std::numeric_limits<int>::max()));
    return center;
}

PointF GeoboardRubberBand::centerCoordsF() const
{
    const PointList& list = coordsList();
    if (list.empty())
        return {-1.0, -1.0};
    // This is the mean of the knots, not the centroid of the surface: (0,0), (4,0) and (4,3) give
    // x = 8/3 and y = 1.
    PointF sum;
    for (const Point& point : list) {
        sum.x += point.x;
        sum.y += point.y;
    }
    return {sum.x / static_cast<double>(list.size()), sum.y / static_cast<double>(list.size())};
}

GeoboardRubberBand::PointList GeoboardRubberBand::coordsListClockwise() const
{
    const PointList& list = coordsList();
    if (list.size() <= 2)
        return list;
    const PointF c = centerCoordsF();
    const PointF p0 = toF(list[0]);
    const PointF p1 = toF(list[1]);
    // The sign tells on which side of the first side the mean of the knots lies. For (0,0), (2,0),
    // (2,2), (0,2) the mean is (1,1) and h = 1*2 - 1*0 = 2, so the list is kept, which is
    // clockwise when y grows downwards.
    const double h = (c.y - p0.y) * (p1.x - p0.x) - (c.x - p0.x) * (p1.y - p0.y);
    if (h > 0)
        return list;
    // Reverses the direction but keeps the first knot first: A, B, C, D becomes A, D, C, B.
    PointList reversed{list.front()};
    reversed.insert(reversed.end(), list.rbegin(), list.rend() - 1);
    return reversed;
}

bool GeoboardRubberBand::containsEvenOdd(const PointList& list, const PointF& point)
{
    if (list.size() < 3)
        return false;
    return insideBySides(sidesOf(list), point.x, point.y);
}

bool GeoboardRubberBand::isKnotRightAngle(std::uint64_t index, bool innerOnly) const
{
    const PointList& list = coordsList();
    if (list.size() < 3)
        return false;
    const PointF p = toF(list.at(index));
    const PointF b = toF(list[prevIndex(index)]);
    const PointF c = toF(list[nextIndex(index)]);
    const PointF toB{b.x - p.x, b.y - p.y};
    const PointF toC{c.x - p.x, c.y - p.y};
    // The dot product of the two directions is 0 at a right angle: knot (2,0) between (0,0) and
    // (2,3) gives (-2)*0 + 0*3 = 0.
    if (std::fabs(toB.x * toC.x + toB.y * toC.y) > kEpsilon)
        return false;
    if (!innerOnly)
        return true;
    const double lengthB = std::hypot(toB.x, toB.y);
    const double lengthC = std::hypot(toC.x, toC.y);
    // A knot on its neighbour opens no corner to look into.
    if (lengthB == 0 || lengthC == 0)
        return false;
    // Steps 0.1 along both sides and takes the midpoint, a spot just inside the corner's opening.
    // For knot (2,0) between (0,0) and (2,3) that is (1.95,0.05). If the band contains it, the
    // inner angle is 90 degrees; otherwise the inner angle is 270.
    const PointF probe{((p.x + 0.1 * toB.x / lengthB) + (p.x + 0.1 * toC.x / lengthC)) * 0.5,
                       ((p.y + 0.1 * toB.y / lengthB) + (p.y + 0.1 * toC.y / lengthC)) * 0.5};
    return containsEvenOdd(list, probe);
}

bool GeoboardRubberBand::hasRightAngles(bool innerOnly) const
{
    const std::uint64_t count = coordsCount();
    for (std::uint64_t i = 0; i < count; ++i)
        if (isKnotRightAngle(i, innerOnly))
            return true;
    return false;
}

bool GeoboardRubberBand::hasDiagonalLines() const
{
    const PointList& list = coordsList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Point& a = list[i];
        const Point& b = list[(i + 1) % list.size()];
        // A side is diagonal when both coordinates change, whatever its slope.
        if (a.x != b.x && a.y != b.y)
            return true;
    }
    return false;
}

std::vector<std::uint64_t> GeoboardRubberBand::findParallelLineSegments() const
{
    // Collects the index of the first knot of every side that has a parallel partner, in ascending
    // order. For (0,0), (4,0), (3,2), (1,2) the result is 0 and 2.
    std::vector<std::uint64_t> result;
    const PointList& list = coordsList();
    if (list.size() <= 2)
        return result;
    const std::size_t n = list.size();
    std::vector<PointF> directions(n);
    std::vector<double> lengths(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = list[i];
        const Point& b = list[(i + 1) % n];
        directions[i] = {double(b.x) - a.x, double(b.y) - a.y};
        lengths[i] = std::hypot(directions[i].x, directions[i].y);
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Sides without length have no direction, and dividing by their length would spoil the
        // cosine.
        if (lengths[i] <= kEpsilon)
            continue;
        const PointF u{directions[i].x / lengths[i], directions[i].y / lengths[i]};
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i || lengths[j] <= kEpsilon)
                continue;
            // Rounding can push the cosine slightly past 1 or -1, where acos returns NaN; the
            // clamp prevents that. Opposite directions give 180 degrees and count as parallel too.
            const double cosine = std::clamp(
                (directions[j].y / lengths[j]) * u.y + (directions[j].x / lengths[j]) * u.x, -1.0, 1.0);
            const double angle = std::acos(cosine) * 180 / kPi;
            if (std::fabs(angle) <= kEpsilon || std::fabs(angle - 180) <= kEpsilon ||
                std::fabs(angle - 360) <= kEpsilon) {
                result.push_back(i);
                // One partner is enough; going on would list the same side more than once.
                break;
            }
        }
    }
    return result;
}

double GeoboardRubberBand::computeArea() const
{
    const PointList& list = coordsList();
    // Comparing the whole list means that moving a knot needs no explicit reset: a changed list no
    // longer matches and is measured again.
    if (list == s_lastComputedAreaPath)
        return s_lastComputedArea;
    const Extent extent = trueExtent(list);
    double area = 0;
    // Sampling visits each cell of the bounding rectangle, so the cost grows with its surface. A
    // band beyond the limit in either direction gets area 0, and that 0 is remembered as well.
    if (extent.spanX() <= kMaxMeasuredSpan && extent.spanY() <= kMaxMeasuredSpan)
        area = sampledArea(list, boundsRect());
    s_lastComputedAreaPath = list;
    s_lastComputedArea = area;
    return area;
}

double GeoboardRubberBand::computePerimeter() const
{
    const PointList& list = coordsList();
    double perimeter = 0;
    // The closing side counts: (0,0), (3,0), (3,4) give 3 + 4 + 5 = 12. A band of two knots is
    // therefore measured there and back.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Point& a = list[i];
        const Point& b = list[(i + 1) % list.size()];
        const double dx = double(b.x) - a.x;
        const double dy = double(b.y) - a.y;
        perimeter += std::sqrt(dy * dy + dx * dx);
    }
    return perimeter;
}

} // namespace JXV::exercise

/*
 * Moves, rotates, mirrors, scales and simplifies a band on a board whose pegs run from 0 to size -
 * 1 in each direction. Some operations write the knots in place and notify afterwards; others work
 * on a copy and store it through setCoordsList once it is accepted. Rotating and mirroring compute
 * in doubles, round to pegs and finish with clampToSize. Operations that notify in several steps
 * hold a SignalDelayer meanwhile. Scaling also uses the simplified list, to reject sizes at which
 * knots would become redundant.
 */
#include <Drillforge/Geoboard/GeoboardRubberBand.h>
#include <Drillforge/Geoboard/impl/BandGeometry.h>

#include <Core/Signals/SignalDelayer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

namespace JXV::exercise {

using namespace bandGeometry;

namespace {

// Whether b lies within kEpsilon of the segment a-c.
bool liesOnSegment(const PointF& a, const PointF& b, const PointF& c)
{
    // Finds e, the point of the segment nearest to b, by projecting b onto the line; t is the
    // position along it. For a = (0,0), b = (1,1), c = (3,3), t = 6/18 and e = (1,1), so b lies on
    // it. With b = (5,0) and c = (3,0), t passes 1, e becomes c and the distance of 2 says no, so
    // the tip of a spike is kept. If a and c coincide, e stays a.
    const PointF l{c.x - a.x, c.y - a.y};
    const double lengthSquared = l.x * l.x + l.y * l.y;
    PointF e = a;
    if (std::fabs(lengthSquared) > kEpsilon) {
        const double t = ((b.x - a.x) * l.x + (b.y - a.y) * l.y) / lengthSquared;
        if (t >= 1)
            e = c;
        else if (t > 0)
            e = {a.x + t * l.x, a.y + t * l.y};
    }
    return std::hypot(b.x - e.x, b.y - e.y) <= kEpsilon;
}

// The knots of a list as a ring that loses knots in place, so that a long list is optimized in
// linear time. Knot ids are the original positions, so their order is the list's order.
class KnotRing
{
public:
    explicit KnotRing(std::size_t count) : m_next(count), m_prev(count), m_alive(count, true), m_count(count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            m_next[i] = (i + 1) % count;
            // Adding count before subtracting keeps the unsigned value from going below 0 for the
            // first knot.
            m_prev[i] = (i + count - 1) % count;
        }
    }

    std::size_t count() const { return m_count; }
    std::size_t head() const { return m_head; }
    std::size_t next(std::size_t id) const { return m_next[id]; }
    std::size_t prev(std::size_t id) const { return m_prev[id]; }
    bool alive(std::size_t id) const { return m_alive[id]; }

    void remove(std::size_t id)
    {
        // The id must still be alive, as the count drops with every call. Removing links the two
        // neighbours to each other; the removed knot keeps its own old links.
        m_alive[id] = false;
        if (--m_count == 0)
            return;
        m_next[m_prev[id]] = m_next[id];
        m_prev[m_next[id]] = m_prev[id];
        // Ids ascend around the ring from the head, so the successor of a removed head is the
        // smallest id left, and a walk from the head keeps the list's order.
        if (id == m_head)
            m_head = m_next[id];
    }

private:
    std::vector<std::size_t> m_next;
    std::vector<std::size_t> m_prev;
    std::vector<bool> m_alive;
    std::size_t m_head = 0;
    std::size_t m_count;
};

// Knot ids still to be looked at, taken smallest first.
class Pending
{
public:
    explicit Pending(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            m_ids.insert(m_ids.end(), i);
    }

    // The first pending id of a live knot, or none.
    std::optional<std::size_t> first(const KnotRing& ring)
    {
        while (!m_ids.empty()) {
            // Ids of removed knots are dropped here, when they come up, so remove does not need to
            // know about the pending sets. The returned id stays pending until done is called.
            const std::size_t id = *m_ids.begin();
            if (ring.alive(id))
                return id;
            m_ids.erase(m_ids.begin());
        }
        return std::nullopt;
    }

    void done(std::size_t id) { m_ids.erase(id); }
    void add(std::size_t id) { m_ids.insert(id); }

private:
    std::set<std::size_t> m_ids;
};

} // namespace

// Removes, one at a time, the first knot equal to its successor and, when there is none and more
// than two knots remain, the middle of the first three knots that lie on one line, starting over
// after each removal. A pair or triple of knots that was looked at stays as it was until a knot next
// to it goes, so only those are looked at again: the same removals in the same order as starting
// over, in linear time.
GeoboardRubberBand::PointList GeoboardRubberBand::optimizedList(const PointList& list)
{
    KnotRing ring(list.size());
    // Pairs (knot, next) and triples (knot, next, the one after) by their first knot.
    Pending pairs(list.size());
    Pending triples(list.size());
    while (ring.count() > 0) {
        // Pairs come before triples: a triple is looked at only when no pair is pending, so equal
        // neighbours are gone by then.
        if (const auto i = pairs.first(ring)) {
            if (list[*i] == list[ring.next(*i)]) {
                // Dropping this knot gives the one before it a new successor, so that pair and the
                // two triples reaching across the gap are queued again. A lone knot is its own
                // successor and equals itself, so a list whose knots all coincide ends up empty.
                const std::size_t before = ring.prev(*i);
                triples.add(ring.prev(before));
                triples.add(before);
                pairs.add(before);
                ring.remove(*i);
            }
            pairs.done(*i);
            continue;
        }
        // With two knots left, a triple would wrap round and use the same knot twice.
        if (ring.count() <= 2)
            break;
        const auto j = triples.first(ring);
        if (!j)
            break;
        const std::size_t middle = ring.next(*j);
        // In (0,0), (2,0), (4,0), (4,3) the first triple loses (2,0). Its first knot is not marked
        // done, because it now starts a triple with a new middle, and the triple before it has a
        // new end.
        if (liesOnSegment(toF(list[*j]), toF(list[middle]), toF(list[ring.next(middle)]))) {
            triples.add(ring.prev(*j));
            pairs.add(*j);
            ring.remove(middle);
        } else {
            triples.done(*j);
        }
    }

    PointList result;
    result.reserve(ring.count());
    for (std::size_t n = 0, id = ring.head(); n < ring.count(); ++n, id = ring.next(id))
        result.push_back(list[id]);
    return result;
}

void GeoboardRubberBand::clampToSize(std::uint64_t width, std::uint64_t height)
{
    // Has to come before the subtraction: width - 1 would wrap for 0, and the cast narrows the
    // result to 32 bits.
    checkBoardSize(width, height);
    const std::int32_t maxX = static_cast<std::int32_t>(width - 1);
    const std::int32_t maxY = static_cast<std::int32_t>(height - 1);
    for (Point& point : coordsList()) {
        // On a board 5 wide, x = -2 becomes 0 and x = 7 becomes 4. Several knots can land on the
        // same peg this way; they are not merged here.
        point.x = std::min(std::max(point.x, 0), maxX);
        point.y = std::min(std::max(point.y, 0), maxY);
    }
    notify();
}

void GeoboardRubberBand::optimize()
{
    const auto changeDelay = Signals::SignalDelayer::create(std::shared_ptr<const Signals::AbstractSignal>(m_changedSignal));
    auto optimizationDelay =
        Signals::SignalDelayer::create(std::shared_ptr<const Signals::AbstractSignal>(m_optimizedSignal));
    PointList& list = coordsList();
    PointList result = optimizedList(list);
    // Optimizing only removes knots, so an equal size means an unchanged list, and neither signal
    // is emitted.
    if (result.size() != list.size()) {
        list = std::move(result);
        m_optimizedSignal->emit();
        notify();
    }
    // Listeners of the optimization hear of it before those of the change.
    optimizationDelay.reset();
}

bool GeoboardRubberBand::move(const Point& offset, std::optional<std::uint64_t> width, std::optional<std::uint64_t> height)
{
    // Works on a copy so that the move is all or nothing: one knot off the board returns false and
    // leaves the band as it was, without a signal. A limit that is not given leaves its direction
    // unchecked.
    PointList moved = coordsList();
    for (Point& point : moved) {
        point.x = wrap32(static_cast<std::int64_t>(point.x) + offset.x);
        point.y = wrap32(static_cast<std::int64_t>(point.y) + offset.y);
        // The limit itself is already outside: at width 5, a knot at x = 3 moved by 2 reaches 5
        // and the move is refused.
        if (width && (point.x < 0 || point.x >= side(*width)))
            return false;
        if (height && (point.y < 0 || point.y >= side(*height)))
            return false;
    }
    setCoordsList(moved);
    return true;
}

bool GeoboardRubberBand::moveIntoBounds(PointList& list, std::uint64_t width, std::uint64_t height)
{
    const Extent extent = trueExtent(list);
    const std::int64_t w = side(width);
    const std::int64_t h = side(height);
    // A span counts steps, so on a board 5 wide a span of 4 still fits and 5 does not. The list is
    // untouched when it does not fit.
    if (extent.spanX() >= w || extent.spanY() >= h)
        return false;
    // A list already on the board stays where it is. Otherwise both directions shift to 0, even if
    // only one was outside: x from -1 to 2 and y from 1 to 3 become 0 to 3 and 0 to 2.
    if (!isWithinBounds(list, width, height))
        for (Point& point : list) {
            point.x = wrap32(point.x - extent.minX);
            point.y = wrap32(point.y - extent.minY);
        }
    return true;
}

bool GeoboardRubberBand::moveIntoBounds(std::uint64_t width, std::uint64_t height)
{
    PointList list = coordsList();
    const bool fits = moveIntoBounds(list, width, height);
    // Stores the list and notifies even when it did not fit; only the return value tells the cases
    // apart.
    setCoordsList(list);
    return fits;
}

void GeoboardRubberBand::rotateKnot(Point& point, double angle, std::uint64_t width, std::uint64_t height)
{
    // The centre lies halfway between the first and the last peg, so 5 pegs give 2 and 4 pegs give
    // 1.5.
    const double cx = static_cast<double>(static_cast<float>(side(width) - 1) * 0.5f);
    const double cy = static_cast<double>(static_cast<float>(side(height) - 1) * 0.5f);
    const double radians = angle * kPi / 180;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    // Both offsets are taken before point.x is overwritten, since the new y depends on the old x.
    // On a 5 by 5 board, 90 degrees takes (4,2) with offsets 2 and 0 to (2,4).
    const double dx = point.x - cx;
    const double dy = point.y - cy;
    point.x = roundToInt(cosine * dx - sine * dy + cx);
    point.y = roundToInt(sine * dx + cosine * dy + cy);
}

void GeoboardRubberBand::rotate(double angle, std::uint64_t width, std::uint64_t height)
{
    checkBoardSize(width, height);
    // Held to the end because clampToSize notifies and this method does so once more.
    const auto delay = Signals::SignalDelayer::create(std::shared_ptr<const Signals::AbstractSignal>(m_changedSignal));
    for (Point& point : coordsList())
        rotateKnot(point, angle, width, height);
    // On a board that is not square a turned knot can land outside, so it is pulled back to the
    // edge.
    clampToSize(width, height);
    notify();
}

void GeoboardRubberBand::mirror(geoboard::MirrorAxis axis, std::uint64_t width, std::uint64_t height)
{
    using geoboard::MirrorAxis;
    checkBoardSize(width, height);
    const auto delay = Signals::SignalDelayer::create(std::shared_ptr<const Signals::AbstractSignal>(m_changedSignal));
    const double w = static_cast<double>(side(width) - 1);
    const double h = static_cast<double>(side(height) - 1);
    PointF f;
    PointF g;
    bool isAxis = true;
    switch (axis) {
    // The value names the direction in which knots travel: Horizontal uses the upright line
    // through the middle and swaps left and right, Vertical swaps top and bottom.
    case MirrorAxis::Horizontal:
        f = {w / 2, 0};
        g = {w / 2, h};
        break;
    case MirrorAxis::Vertical:
        f = {0, h / 2};
        g = {w, h / 2};
        break;
    case MirrorAxis::DiagonalNWSE:
        f = {0, 0};
        g = {w, h};
        break;
    case MirrorAxis::DiagonalNESW:
        f = {0, h};
        g = {w, 0};
        break;
    default:
        // No axis: the knots stay where they are.
        isAxis = false;
    }
    if (isAxis) {
        const PointF d{g.x - f.x, g.y - f.y};
        const double lengthSquared = d.x * d.x + d.y * d.y;
        const double length = std::sqrt(lengthSquared);
        // An axis without length has no direction: its knots land off any peg (and are clamped).
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The unit vector at right angles to the axis, along which knots are carried across.
        const PointF normal = length > 0 ? PointF{-d.y / length, d.x / length} : PointF{nan, nan};
        for (Point& knot : coordsList()) {
            const PointF p = toF(knot);
            const PointF toP{p.x - f.x, p.y - f.y};
            PointF e = f;
            if (std::fabs(lengthSquared) > kEpsilon) {
                const double t = (toP.x * d.x + toP.y * d.y) / lengthSquared;
                if (t >= 1)
                    e = g;
                else if (t > 0)
                    e = {f.x + t * d.x, f.y + t * d.y};
            }
            // The sign of s tells whether the knot lies on the side the normal points to; if so,
            // it has to move against the normal. The distance k is twice the way to the axis, so a
            // knot on the axis stays. On a 5 by 5 board with Horizontal, (0,1) has s = 8, normal
            // (-1,0) and k = 4, and moves to (4,1).
            const double s = d.x * toP.y - d.y * toP.x;
            const double k = 2 * std::hypot(p.x - e.x, p.y - e.y);
            const double sign = s > 0 ? -1.0 : 1.0;
            knot = {roundToInt(p.x + sign * k * normal.x), roundToInt(p.y + sign * k * normal.y)};
        }
    }
    clampToSize(width, height);
    notify();
}

bool GeoboardRubberBand::scale(std::uint64_t width, std::uint64_t height, bool enlarge, bool testOnly)
{
    const PointList& current = coordsList();
    const Extent extent = trueExtent(current);
    // A band on a single peg has no size to change, and the step below would stay infinite.
    if (extent.spanX() == 0 && extent.spanY() == 0)
        return false;
    if (extent.spanX() > kMaxMeasuredSpan || extent.spanY() > kMaxMeasuredSpan)
        return false;

    // The first knot stays fixed while the factor is tried, and the others move towards it or away
    // from it.
    const PointF anchor = toF(current.front());
    // Enlarging a band with spans 2 and 4 uses 0.001/4, so its far knots shift by about 0.001
    // between two tries and a peg is not stepped over.
    const double baseStep = enlarge ? 0.001 : -0.001;
    double step = std::numeric_limits<double>::infinity();
    for (const std::int64_t span : {extent.spanX(), extent.spanY()})
        if (span != 0)
            step = std::min(step, baseStep / static_cast<double>(span));

    const auto onPeg = [](double v) {
        // Allows for the factor rarely hitting a peg exactly: 2.9995 counts as on peg 3.
        const double r = v - std::trunc(v);
        return std::fabs(r) <= 0.001 || std::fabs(r - 1) <= 0.001;
    };
    PointList candidate;
    candidate.reserve(current.size());
    for (double factor = 1;;) {
        candidate.assign(1, current.front());
        for (std::size_t i = 1; i < current.size(); ++i) {
            const PointF p = toF(current[i]);
            const double x = anchor.x + factor * (p.x - anchor.x);
            const double y = anchor.y + factor * (p.y - anchor.y);
            // Leaving early keeps the candidate shorter than the band, and the size comparison
            // below then rejects this factor.
            if (!onPeg(x) || !onPeg(y))
                break;
            candidate.push_back({roundToInt(x), roundToInt(y)});
        }
        // Close to factor 1 the knots still round to their old pegs, so an unchanged candidate
        // must not count as a result. moveIntoBounds may shift the candidate to make it fit. The
        // last test refuses sizes at which knots merge or fall on one line, so a band that has
        // such knots already finds no factor until it is optimized.
        if (candidate.size() == current.size() && candidate != current &&
            moveIntoBounds(candidate, width, height) && optimizedList(candidate).size() == current.size()) {
            if (!testOnly)
                setCoordsList(candidate);
            return true;
        }
        const double next = factor + step;
        // The search stays strictly between 0 and 3 times the current size and gives up at either
        // end.
        if (next >= 3 || next <= 0)
            return false;
        factor = next;
    }
}

bool GeoboardRubberBand::canScale(std::uint64_t width, std::uint64_t height, bool enlarge)
{
    // Runs the same search as scale, so both agree on the answer; the test flag stops it before
    // the band is written or a signal is emitted.
    return scale(width, height, enlarge, true);
}

} // namespace JXV::exercise

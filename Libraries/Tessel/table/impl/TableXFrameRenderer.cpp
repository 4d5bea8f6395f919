/*
 * Draws the frame lines of a table's edges, each as a stroke plus up to two filled polygons that
 * shape its ends where lines meet. render() passes the visible edges to renderEdge(), which asks
 * the two polygon methods for the geometry of each line. These go through lineGeometry() to
 * lineEndOffsets(), which looks the line up at the vertex and returns its cuts, offsets from the
 * vertex point along the edge. endFill() turns the cuts into a stroke end and a polygon.
 * Everything stays in table units until toPainter() adds the origin and multiplies by 1000.
 */
#include <Tessel/table/TableXFrameRenderer.h>

#include <Tessel/IPainter.h>
#include <Tessel/table/ITableXItem.h>
#include <Tessel/table/TableXEdge.h>
#include <Tessel/table/TableXVertex.h>

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace JXV::worksheet::model::tableX {

// Y grows downwards, so the top is negative.
const Coords TableXFrameRenderer::s_toTheTop{0.0, -1.0};
const Coords TableXFrameRenderer::s_toTheRight{1.0, 0.0};
const Coords TableXFrameRenderer::s_toTheBottom{0.0, 1.0};
const Coords TableXFrameRenderer::s_toTheLeft{-1.0, 0.0};

namespace {

Coords sumOf(const Coords& a, const Coords& b) { return {a.x + b.x, a.y + b.y}; }
Coords scaledBy(const Coords& direction, double factor) { return {direction.x * factor, direction.y * factor}; }
Coords positionOf(const TableXVertex& vertex) { return {vertex.x(), vertex.y()}; }

bool isRightOrBottom(Side side) { return side == Side::Right || side == Side::Bottom; }
// For these two sides the neighbour at next(side) lies towards the near border of the line, for
// the other two the one at prev(side). The functions below use this to decide whether a list of
// cuts must be reversed.
bool isBottomOrLeft(Side side) { return side == Side::Bottom || side == Side::Left; }

// The border of a crossing line that faces away from the vertex along the edge on `side`.
double outerBorder(Side side, const std::pair<double, double>& band)
{
    // With a band of {-0.1, 0.3}, an edge to the right is cut at 0.3 and an edge to the left at
    // -0.1.
    return isRightOrBottom(side) ? band.second : band.first;
}

double middleOf(const std::pair<double, double>& band) { return band.first + (band.second - band.first) * 0.5; }

// The member of a join group on that side, if any.
std::optional<VertexLine> memberOn(const std::vector<VertexLine>& group, Side side)
{
    for (const VertexLine& member : group)
        if (member.side == side)
            return member;
    return std::nullopt;
}

std::pair<double, double> memberBand(const TableXVertex& vertex, const std::optional<VertexLine>& line)
{
    // A side without a line counts as a line of no width on the grid line itself.
    return line ? lineBandAtVertex(vertex, line->side, line->line) : std::pair<double, double>{0.0, 0.0};
}

// E the first value, F the last, the centre points between; reversed when not in order.
LineEndOffsets fromValues(std::vector<double> values, bool inOrder)
{
    // Callers list the values from one border to the other; reversing makes the list start at the
    // near border. {0.1, 0, 0.2} gives near 0.1, centre 0 and far 0.2, or near 0.2 and far 0.1
    // when reversed.
    if (!inOrder)
        std::reverse(values.begin(), values.end());
    LineEndOffsets cuts;
    if (values.empty())
        return cuts;
    cuts.nearCut = values.front();
    cuts.farCut = values.back();
    if (values.size() > 2)
        cuts.centrePoints.assign(values.begin() + 1, values.end() - 1);
    return cuts;
}

// A corner of two lines: mitred against the other line's two borders.
LineEndOffsets cornerCuts(const TableXVertex& vertex, Side side, const VertexLine& other)
{
    // Lines on opposite sides run parallel, so there is no crossing border to cut at.
    if (other.side == opposite(side))
        return {};
    const auto [low, high] = lineBandAtVertex(vertex, other.side, other.line);
    const bool vertical = side == Side::Top || side == Side::Bottom;
    // One border of the line reaches the outer corner, the other stops at the inner one. If the
    // line on next(Side::Top) has the band {-0.1, 0.1}, the top line's near border is cut at 0.1,
    // past the vertex point, and its far border at -0.1.
    const bool highFirst = vertical ? other.side == next(side) : other.side == prev(side);
    return highFirst ? LineEndOffsets{high, {}, low} : LineEndOffsets{low, {}, high};
}

// A T: the bar runs through to the stem's middle, the stem ends in a point on the bar's border.
LineEndOffsets junctionCuts(const TableXVertex& vertex, Side side, const std::vector<VertexLine>& group)
{
    std::optional<Side> missing;
    int sidesPresent = 0;
    for (const Side candidate : {Side::Top, Side::Right, Side::Bottom, Side::Left}) {
        if (memberOn(group, candidate))
            ++sidesPresent;
        else
            missing = candidate;
    }
    // Three lines that do not lie on three different sides form no T, and the default offsets
    // apply.
    if (sidesPresent != 3 || !missing)
        return {};
    const Side stem = opposite(*missing);
    const auto stemBand = memberBand(vertex, memberOn(group, stem));
    const auto prevBand = memberBand(vertex, memberOn(group, prev(stem)));
    const auto nextBand = memberBand(vertex, memberOn(group, next(stem)));
    const double stMid = middleOf(stemBand);
    // The border facing away from the stem runs to the stem's middle, the one facing it stops at
    // the stem's border. With a stem at the bottom and the band {-0.1, 0.1}, this half of the bar
    // gets near 0, centre 0 and far 0.1; the other half gets near 0, centre 0 and far -0.1.
    if (side == prev(stem))
        return fromValues({stMid, stMid, isBottomOrLeft(stem) ? stemBand.second : stemBand.first},
                          isRightOrBottom(stem));
    if (side == next(stem))
        return fromValues({stMid, stMid, isRightOrBottom(stem) ? stemBand.first : stemBand.second},
                          isBottomOrLeft(stem));
    if (side == stem) {
        // The two halves of the bar may differ in format, so each has its own middle. If the
        // middles agree within 1e-8, one centre point is enough; otherwise the tip has a step
        // between two points. A bottom stem on a bar with the band {-0.2, 0.2} on both halves gets
        // near 0.2, centre 0 and far 0.2.
        const double nMid = middleOf(nextBand);
        const double pMid = middleOf(prevBand);
        std::vector<double> values{outerBorder(side, nextBand)};
        if (std::fabs(nMid - pMid) >= 1e-8)
            values.push_back(nMid);
        values.push_back(pMid);
        values.push_back(outerBorder(side, prevBand));
        return fromValues(std::move(values), isBottomOrLeft(stem));
    }
    return {};
}

// A crossing: each line ends in a point reaching to the middle lines of its two neighbours.
LineEndOffsets crossingCuts(const TableXVertex& vertex, Side side, const std::vector<VertexLine>& group)
{
    const auto pBand = memberBand(vertex, memberOn(group, prev(side)));
    const auto qBand = memberBand(vertex, memberOn(group, next(side)));
    const double pMid = middleOf(pBand);
    const double qMid = middleOf(qBand);
    // If both neighbours have the band {-0.1, 0.1}, a line to the right gets 0.1, 0, 0.1 and a
    // line to the left -0.1, 0, -0.1, so the four points meet in the vertex point. The list starts
    // with the neighbour at next(side), hence the reversal for top and right.
    std::vector<double> values{outerBorder(side, qBand)};
    if (std::fabs(qMid - pMid) >= 1e-8)
        values.push_back(qMid);
    values.push_back(pMid);
    values.push_back(outerBorder(side, pBand));
    return fromValues(std::move(values), isBottomOrLeft(side));
}

// The junction box's border on that side, as an offset from the vertex point.
double boxBorder(const Rectangle& box, Side side)
{
    switch (side) {
    case Side::Top:
        return box.origin().y;
    case Side::Right:
        return box.origin().x + box.width();
    case Side::Bottom:
        return box.origin().y + box.height();
    case Side::Left:
        return box.origin().x;
    }
    // Reached by a value that is none of the four sides.
    return 0.0;
}

QPointF toPainter(const Coords& local, const Coords& origin)
{
    return QPointF((local.x + origin.x) * 1000.0, (local.y + origin.y) * 1000.0);
}

bool isFinite(const QPointF& point) { return std::isfinite(point.x()) && std::isfinite(point.y()); }

// The polygon in painter coordinates; false when a point is no finite number there.
bool toPainter(const std::vector<Coords>& polygon, const Coords& origin, QPolygonF& points)
{
    points.reserve(static_cast<int>(polygon.size()));
    for (const Coords& point : polygon) {
        points << toPainter(point, origin);
        // The points gathered so far stay in the list, so the caller has to drop it on false.
        if (!isFinite(points.back()))
            return false;
    }
    return true;
}

// What one line of an edge needs at either end: its strip across the grid line and its cuts.
struct LineGeometry
{
    Coords vertexPoint;
    Coords along;
    Coords across;
    // Both borders are measured along across: near is the left border of a vertical line or the
    // top border of a horizontal one, far is the opposite border.
    double nearBorder = 0.0; // S
    double farBorder = 0.0;  // T
    double width = 0.0;
    LineEndOffsets cuts;

    Coords onNearBorder(double offset) const { return sumOf(sumOf(vertexPoint, scaledBy(across, nearBorder)), scaledBy(along, offset)); }
    Coords onFarBorder(double offset) const { return sumOf(sumOf(vertexPoint, scaledBy(across, farBorder)), scaledBy(along, offset)); }
    Coords onCentre(double offset) const
    {
        return sumOf(sumOf(vertexPoint, scaledBy(across, nearBorder + width / 2.0)), scaledBy(along, offset));
    }
    // Whether the cuts are one straight cut, which needs no fill.
    bool straight() const
    {
        // Exact comparison is enough, because a straight cut stores one and the same value for
        // both borders.
        return cuts.nearCut == cuts.farCut &&
               std::all_of(cuts.centrePoints.begin(), cuts.centrePoints.end(),
                           [&](double point) { return point == cuts.nearCut; });
    }
};

LineGeometry lineGeometry(const TableXEdge& edge, const EdgeFormat& edgeFormat, const TableXVertex& vertex,
                          std::size_t line, SingleHighPrioEdgeHandling handling)
{
    const FrameFormat& format = *edgeFormat.format;
    const auto [start, end] = format.lineOffsets().at(line);
    LineGeometry geometry;
    const bool vertical = edge.isVertical();
    geometry.vertexPoint = positionOf(vertex);
    geometry.along = vertical ? TableXFrameRenderer::s_toTheBottom : TableXFrameRenderer::s_toTheRight;
    geometry.across = vertical ? TableXFrameRenderer::s_toTheRight : TableXFrameRenderer::s_toTheBottom;
    // With the selection after the edge the offsets are mirrored at the grid line: {0.1, 0.3}
    // becomes near -0.3 and far -0.1. Swapping the two ends keeps near the smaller one.
    // lineBandAtVertex() has to mirror in the same way, or lines would be cut at borders that are
    // not drawn.
    geometry.nearBorder = edgeFormat.selectionAfterEdge ? -end : start;
    geometry.farBorder = edgeFormat.selectionAfterEdge ? -start : end;
    geometry.width = format.scaledLineFormats().at(line).width();
    // This takes the line's index within the format; lineEndOffsets() converts it to the clockwise
    // number that the vertex uses.
    geometry.cuts = lineEndOffsets(vertex, sideOfEdge(vertex, edge), line, format.lineOffsets().size(),
                                   edgeFormat.selectionAfterEdge, handling);
    return geometry;
}

// The fill at one end of a line. At the first vertex the stroke starts at the largest cut and the
// polygon runs from the near border over the centre points to the far border; at the last vertex the
// stroke ends at the smallest cut and the polygon runs the other way round. One straight cut needs
// no fill.
std::vector<Coords> endFill(const LineGeometry& geometry, bool atFirstVertex, Coords& strokePoint, double& width)
{
    const LineEndOffsets& cuts = geometry.cuts;
    const bool straight = geometry.straight();
    double cut = cuts.nearCut;
    if (!straight) {
        const auto pick = [atFirstVertex](double a, double b) { return atFirstVertex ? std::max(a, b) : std::min(a, b); };
        // Offsets grow to the right and downwards. The largest one at the first vertex and the
        // smallest one at the last are therefore where the full width of the line begins and ends;
        // the polygon covers what lies beyond.
        cut = pick(cuts.nearCut, cuts.farCut);
        for (const double point : cuts.centrePoints)
            cut = pick(cut, point);
    }
    width = geometry.width;
    strokePoint = geometry.onCentre(cut);
    if (straight)
        return {};

    std::vector<Coords> polygon;
    // A border not cut at the stroke's end needs an additional corner there. Cuts of near 0,
    // centre 0 and far 0.1 at the first vertex start the stroke at 0.1 and give near 0.1, near 0,
    // centre 0, far 0.1.
    if (cut != cuts.nearCut)
        polygon.push_back(geometry.onNearBorder(cut));
    polygon.push_back(geometry.onNearBorder(cuts.nearCut));
    for (const double point : cuts.centrePoints)
        polygon.push_back(geometry.onCentre(point));
    polygon.push_back(geometry.onFarBorder(cuts.farCut));
    if (cut != cuts.farCut)
        polygon.push_back(geometry.onFarBorder(cut));
    if (!atFirstVertex)
        std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

} // namespace

Side sideOfEdge(const TableXVertex& vertex, const TableXEdge& edge)
{
    // Edges are matched by address, so an equal edge that is another object gives noSide.
    for (const Side side : {Side::Top, Side::Right, Side::Bottom, Side::Left})
        if (vertex.edge(side).get() == &edge)
            return side;
    return noSide;
}

std::pair<double, double> lineBandAtVertex(const TableXVertex& vertex, Side side, std::size_t line)
{
    const auto edge = vertex.edge(side);
    if (!edge || !edge->isFramed())
        return {0.0, 0.0};
    const EdgeFormat& edgeFormat = *edge->frameFormat;
    const auto& offsets = edgeFormat.format->lineOffsets();
    // The line comes in by its clockwise number and is turned back into an index by the same
    // function that lineEndOffsets() uses for the other direction, so clockwiseLine() has to be
    // its own inverse.
    const std::size_t index = clockwiseLine(side, line, offsets.size(), edgeFormat.selectionAfterEdge);
    if (index >= offsets.size())
        return {0.0, 0.0};
    const auto [start, end] = offsets[index];
    return edgeFormat.selectionAfterEdge ? std::pair{-end, -start} : std::pair{start, end};
}

LineEndOffsets lineEndOffsets(const TableXVertex& vertex, Side side, std::size_t line, std::size_t count,
                              bool selectionAfterEdge, SingleHighPrioEdgeHandling handling)
{
    const VertexLine self{side, clockwiseLine(side, line, count, selectionAfterEdge)};

    // The three lists are searched in turn and the first match decides: joined lines, then stopped
    // ones, then free ends. A line found in none of them keeps the default offsets.
    for (const auto& group : vertex.joinedLines()) {
        if (std::find(group.begin(), group.end(), self) == group.end())
            continue;
        switch (group.size()) {
        case 2:
            return cornerCuts(vertex, side, group[0] == self ? group[1] : group[0]);
        case 3:
            return junctionCuts(vertex, side, group);
        case 4:
            return crossingCuts(vertex, side, group);
        default:
            return {};
        }
    }

    for (const LineStop& stop : vertex.stoppedLines()) {
        if (stop.line != self)
            continue;
        if (stop.at.side == opposite(side))
            return {};
        // The line stops flush at the border of the one in its way: an edge to the right, stopped
        // by a line with the band {-0.1, 0.1}, starts at 0.1.
        const double cut = outerBorder(side, lineBandAtVertex(vertex, stop.at.side, stop.at.line));
        return {cut, {}, cut};
    }

    for (const LineEnd& lineEnd : vertex.lineEnds()) {
        if (lineEnd.line != self)
            continue;
        // Without a crossing line the end stays at the vertex point, unless KeepSingleExtended
        // moves it to the junction box. For a box from -0.1 to 0.1, an edge to the right starts at
        // -0.1 when nothing lies opposite, covering the box, and at 0.1 when lineEnd.at names the
        // opposite side, leaving the box free.
        double cut = 0.0;
        if (lineEnd.at && lineEnd.at->side != opposite(side))
            cut = outerBorder(side, lineBandAtVertex(vertex, lineEnd.at->side, lineEnd.at->line));
        else if (handling == KeepSingleExtended)
            cut = boxBorder(vertex.boundingBox(), lineEnd.at ? side : opposite(side));
        return {cut, {}, cut};
    }
    return {};
}

TableXFrameRenderer::TableXFrameRenderer(IPainter* painter, const std::shared_ptr<const ITableXItem>& item)
    : m_painter(painter), m_item(item)
{
}

SingleHighPrioEdgeHandling TableXFrameRenderer::handling() const
{
    // The item is held weakly. Once it is gone KeepSingle applies, and the polygon methods still
    // work on the edge they are given.
    const auto item = m_item.lock();
    return item ? item->singleHighPrioEdgeHandling() : KeepSingle;
}

void TableXFrameRenderer::render() const
{
    const auto item = m_item.lock();
    if (!item)
        return;
    // renderEdge() reads this origin, so it has to be set before the first edge is drawn.
    m_origin = item->origin();
    const ITableXItem::Edges edges = item->visibleEdges();
    for (const auto& edge : edges)
        renderEdge(edge);
}

void TableXFrameRenderer::renderEdge(const std::shared_ptr<const TableXEdge>& edge) const
{
    if (!edge || !edge->isFramed() || !m_painter)
        return;
    const FrameFormat& format = *edge->frameFormat->format;
    const auto& lines = format.scaledLineFormats();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        Coords start;
        Coords end;
        double width = 0.0;
        // Both calls write the same width, as it comes from the same line of the format.
        const auto startPolygon = frameEdgeLineStartAsLocalPolygon(edge, k, start, width);
        const auto endPolygon = frameEdgeLineEndAsLocalPolygon(edge, k, end, width);
        // A line whose geometry overflows (absurd widths or distances) is left out rather than handed
        // to the painter as NaN or infinity.
        const QPointF from = toPainter(start, m_origin);
        const QPointF to = toPainter(end, m_origin);
        QPolygonF startPoints;
        QPolygonF endPoints;
        if (!std::isfinite(width * 1000.0) || !isFinite(from) || !isFinite(to) ||
            !toPainter(startPolygon, m_origin, startPoints) || !toPainter(endPolygon, m_origin, endPoints))
            continue;

        const auto color = lines[k].color();
        // A line without a colour is still drawn, with a brush made from an invalid QColor.
        const Color resolved = color ? color->color() : colors::invalid;
        const QBrush brush(resolved.isValid() ? resolved.toQColor() : QColor());
        m_painter->setPen(brush, 1, 0, width * 1000.0);
        m_painter->drawLine(from, to);

        // Two straight ends are complete with the stroke alone.
        if (startPoints.isEmpty() && endPoints.isEmpty())
            continue;
        m_painter->setPen(brush, 0, 0, 0.0);
        m_painter->setBrush(brush);
        for (const QPolygonF* points : {&startPoints, &endPoints}) {
            if (points->isEmpty())
                continue;
            QPainterPath path;
            path.addPolygon(*points);
            m_painter->drawPath(path);
        }
    }
}

std::vector<Coords> TableXFrameRenderer::frameEdgeLineStartAsLocalPolygon(const std::shared_ptr<const TableXEdge>& edge,
                                                                          std::size_t line, Coords& start,
                                                                          double& width) const
{
    // Without a frame, start and width are left untouched; callers have to initialise them or
    // check the edge first, as renderEdge() does.
    if (!edge || !edge->isFramed())
        return {};
    return endFill(lineGeometry(*edge, *edge->frameFormat, *edge->first(), line, handling()), true, start, width);
}

std::vector<Coords> TableXFrameRenderer::frameEdgeLineEndAsLocalPolygon(const std::shared_ptr<const TableXEdge>& edge,
                                                                        std::size_t line, Coords& end,
                                                                        double& width) const
{
    if (!edge || !edge->isFramed())
        return {};
    return endFill(lineGeometry(*edge, *edge->frameFormat, *edge->last(), line, handling()), false, end, width);
}

std::vector<Coords> TableXFrameRenderer::frameEdgeLineAsLocalPolygon(const std::shared_ptr<const TableXEdge>& edge,
                                                                     std::size_t line) const
{
    if (!edge || !edge->isFramed())
        return {};
    // Read once, so that both ends follow the same rule.
    const SingleHighPrioEdgeHandling currentHandling = handling();
    const LineGeometry first = lineGeometry(*edge, *edge->frameFormat, *edge->first(), line, currentHandling);
    const LineGeometry last = lineGeometry(*edge, *edge->frameFormat, *edge->last(), line, currentHandling);
    std::vector<Coords> polygon;
    // The outline goes across the first end from near to far, along the far border, and back
    // across the last end. An uncut horizontal line from (0, 0) to (1, 0) with borders -0.1 and
    // 0.1 gives (0, -0.1), (0, 0.1), (1, 0.1), (1, -0.1). The origin is not added.
    polygon.push_back(first.onNearBorder(first.cuts.nearCut));
    for (const double point : first.cuts.centrePoints)
        polygon.push_back(first.onCentre(point));
    polygon.push_back(first.onFarBorder(first.cuts.farCut));
    polygon.push_back(last.onFarBorder(last.cuts.farCut));
    // Centre points are stored from near to far, but this end is crossed from far to near; in
    // stored order the outline could cross itself.
    for (auto point = last.cuts.centrePoints.rbegin(); point != last.cuts.centrePoints.rend(); ++point)
        polygon.push_back(last.onCentre(*point));
    polygon.push_back(last.onNearBorder(last.cuts.nearCut));
    return polygon;
}

} // namespace JXV::worksheet::model::tableX

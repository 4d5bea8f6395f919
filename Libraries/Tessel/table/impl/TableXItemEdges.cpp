// The table's edges: the visible pieces of its grid lines with their frames, the runs of cell sides
// that move together, and the outer frame the framed border edges give.
#include <Tessel/table/TableXEdge.h>
#include <Tessel/table/TableXItem.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace JXV::worksheet::model::tableX {

namespace {

using EdgePtr = std::shared_ptr<TableXEdge>;
using EdgeSet = std::set<EdgePtr, EdgeLess>;
using VertexPtr = std::shared_ptr<TableXVertex>;

constexpr double kEdgeTolerance = 1e-8;

// A point of the grid as vertex order compares it.
struct Point
{
    double y = 0.0;
    double x = 0.0;
};

bool pointLess(const Point& a, const Point& b)
{
    return vertexLess(a.y, a.x, b.y, b.x);
}

// A cell side lying on a grid line, its ends' positions, and whether the cell lies after it (below
// or right). The cell is an element of the table's cell list, which stays as it is while the edges
// are made.
struct CellSide
{
    VertexPtr from;
    VertexPtr to;
    Point fromAt;
    Point toAt;
    const std::shared_ptr<ITableXCell>* cell = nullptr;
    bool cellAfter = false;
};

bool sideLess(const CellSide& a, const CellSide& b)
{
    if (pointLess(a.fromAt, b.fromAt))
        return true;
    if (pointLess(b.fromAt, a.fromAt))
        return false;
    return pointLess(a.toAt, b.toAt);
}

// The cell sides on some lines of one axis, from one walk over the cells: each line's sides in the
// order of cells.
class LineSides
{
public:
    // The lines wanted, each once.
    explicit LineSides(std::unordered_map<const Anchor*, std::size_t> lines) : m_lines(std::move(lines)) {}

    template <class A>
    void collect(const ITableXItem::Cells& cells);

    bool wants(const Anchor* line) const { return m_lines.contains(line); }

    // The sides on a line, in the order of cells; none for a line not wanted.
    std::vector<const CellSide*> on(const Anchor* line) const
    {
        std::vector<const CellSide*> found;
        const auto at = m_lines.find(line);
        if (at == m_lines.end())
            return found;
        found.reserve(m_begin[at->second + 1] - m_begin[at->second]);
        for (std::size_t i = m_begin[at->second]; i < m_begin[at->second + 1]; ++i)
            found.push_back(&m_sides[m_order[i]]);
        return found;
    }

private:
    std::unordered_map<const Anchor*, std::size_t> m_lines;
    std::vector<CellSide> m_sides;
    // The indices of the sides grouped by line, each line's from m_begin[line] on.
    std::vector<std::size_t> m_order;
    std::vector<std::size_t> m_begin;
};

// The side of each cell on each line it has one on: the first side (top or left) on its first
// line, and the second (bottom or right) on its second line unless both lines are one. A side
// without both end vertices is none.
template <class A>
void LineSides::collect(const ITableXItem::Cells& cells)
{
    constexpr bool vertical = std::is_same_v<A, XAnchor>;
    const auto lineOf = [](const VertexPtr& vertex) -> const Anchor* {
        if (!vertex)
            return nullptr;
        if constexpr (vertical)
            return vertex->coords().x().get();
        else
            return vertex->coords().y().get();
    };
    const auto pointOf = [](const VertexPtr& vertex) { return Point{vertex->y(), vertex->x()}; };
    std::vector<std::size_t> lineOfSide;
    m_sides.reserve(2 * cells.size());
    lineOfSide.reserve(2 * cells.size());
    const auto add = [&](const Anchor* line, VertexPtr from, VertexPtr to, const std::shared_ptr<ITableXCell>& cell,
                         bool cellAfter) {
        const auto at = m_lines.find(line);
        if (at == m_lines.end())
            return;
        const Point fromAt = pointOf(from);
        const Point toAt = pointOf(to);
        m_sides.push_back({std::move(from), std::move(to), fromAt, toAt, &cell, cellAfter});
        lineOfSide.push_back(at->second);
    };
    for (const auto& cell : cells) {
        VertexPtr topLeft = cell->topLeft();
        VertexPtr bottomRight = cell->bottomRight();
        const Anchor* firstLine = lineOf(topLeft);
        const Anchor* secondLine = lineOf(bottomRight);
        if (firstLine) {
            if (VertexPtr end = vertical ? cell->bottomLeft() : cell->topRight())
                add(firstLine, std::move(topLeft), std::move(end), cell, true);
        }
        if (secondLine && secondLine != firstLine) {
            if (VertexPtr start = vertical ? cell->topRight() : cell->bottomLeft())
                add(secondLine, std::move(start), std::move(bottomRight), cell, false);
        }
    }
    // Grouped by line in one counting pass, keeping the order of cells within a line.
    m_begin.assign(m_lines.size() + 1, 0);
    for (const std::size_t line : lineOfSide)
        ++m_begin[line + 1];
    for (std::size_t line = 0; line < m_lines.size(); ++line)
        m_begin[line + 1] += m_begin[line];
    std::vector<std::size_t> next(m_begin.begin(), m_begin.end() - 1);
    m_order.resize(m_sides.size());
    for (std::size_t side = 0; side < m_sides.size(); ++side)
        m_order[next[lineOfSide[side]]++] = side;
}

// The lines of an axis, each once.
template <class A>
std::unordered_map<const Anchor*, std::size_t> linesOf(const std::vector<std::shared_ptr<A>>& axis)
{
    std::unordered_map<const Anchor*, std::size_t> lines;
    lines.reserve(axis.size());
    for (const auto& anchor : axis)
        lines.emplace(anchor.get(), lines.size());
    return lines;
}

// The cell sides on one line.
template <class A>
LineSides cellSidesOn(const ITableXItem::Cells& cells, const A* anchor)
{
    LineSides sides({{anchor, 0}});
    sides.collect<A>(cells);
    return sides;
}

// Whether e1 runs into e2, its successor in edge order: sharing the end vertex is only touching.
bool overlaps(const TableXEdge& e1, const TableXEdge& e2)
{
    const TableXVertex& end = *e1.last();
    const TableXVertex& start = *e2.first();
    if (&end == &start)
        return false;
    if (end.coords().x() == start.coords().x())
        return end.y() + kEdgeTolerance > start.y();
    if (end.coords().y() == start.coords().y())
        return end.x() + kEdgeTolerance > start.x();
    return false;
}

// The vertices in vertex order, of equal points the first given.
std::vector<VertexPtr> orderedPoints(std::vector<VertexPtr> points)
{
    const auto less = [](const VertexPtr& a, const VertexPtr& b) { return vertexLess(*a, *b); };
    std::stable_sort(points.begin(), points.end(), less);
    points.erase(std::unique(points.begin(), points.end(),
                             [&](const VertexPtr& a, const VertexPtr& b) { return !less(a, b) && !less(b, a); }),
                 points.end());
    return points;
}

void copyCells(const TableXEdge& from, TableXEdge& to)
{
    if (from.firstCell)
        to.firstCell = from.firstCell;
    if (from.secondCell)
        to.secondCell = from.secondCell;
}

void hangOnVertices(const EdgePtr& edge, bool vertical)
{
    edge->first()->setEdge(vertical ? Side::Bottom : Side::Right, edge);
    edge->last()->setEdge(vertical ? Side::Top : Side::Left, edge);
}

// The distinct cell sides of a line as edges in edge order, and whether any of them runs into the
// next. Of equal sides the first in cell order gives the edge; with cells, each side's cell is set
// on it, a later cell in its place overwriting an earlier one.
ITableXItem::Edges distinctEdges(std::vector<const CellSide*> sides, bool withCells, bool& overlapping)
{
    std::stable_sort(sides.begin(), sides.end(), [](const CellSide* a, const CellSide* b) { return sideLess(*a, *b); });
    ITableXItem::Edges edges;
    edges.reserve(sides.size());
    overlapping = false;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const CellSide& side = *sides[i];
        if (i == 0 || sideLess(*sides[i - 1], side)) {
            edges.push_back(std::make_shared<TableXEdge>(side.from, side.to));
            overlapping = overlapping || (edges.size() > 1 && overlaps(*edges[edges.size() - 2], *edges.back()));
        }
        if (withCells)
            (side.cellAfter ? edges.back()->secondCell : edges.back()->firstCell) = *side.cell;
    }
    return edges;
}

// Takes the first edge and its successor until none are left: an edge that runs into the next is
// cut at the four end points, the pieces taking the cells of the edges they lie on (the second's
// last); a piece equal to an edge still waiting gives that edge its cells instead.
ITableXItem::Edges splitOverlaps(EdgeSet working)
{
    ITableXItem::Edges result;
    while (!working.empty()) {
        const auto firstIt = working.begin();
        const auto secondIt = std::next(firstIt);
        const EdgePtr e1 = *firstIt;
        if (secondIt == working.end() || !overlaps(*e1, **secondIt)) {
            result.push_back(e1);
            working.erase(firstIt);
            continue;
        }
        const EdgePtr e2 = *secondIt;
        working.erase(firstIt);
        working.erase(secondIt);
        const auto points = orderedPoints({e1->first(), e1->last(), e2->first(), e2->last()});
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const VertexPtr& p = points[i];
            const VertexPtr& q = points[i + 1];
            auto piece = std::make_shared<TableXEdge>(p, q);
            for (const EdgePtr& whole : {e1, e2})
                if (vertexLess(*whole->first(), *q) && vertexLess(*p, *whole->last()))
                    copyCells(*whole, *piece);
            const auto present = working.find(piece);
            if (present != working.end())
                copyCells(*piece, **present);
            else
                working.insert(std::move(piece));
        }
    }
    return result;
}

// The visible edges of one grid line from the cell sides on it, hung on their vertices.
template <class A>
ITableXItem::Edges visibleEdgesOn(std::vector<const CellSide*> sides, const TableXFrameStack& frameStack)
{
    constexpr bool vertical = std::is_same_v<A, XAnchor>;
    bool overlapping = false;
    ITableXItem::Edges result = distinctEdges(std::move(sides), true, overlapping);
    // Sides that only touch are the edges as they are; most lines of a table have no others.
    if (overlapping)
        result = splitOverlaps(EdgeSet(result.begin(), result.end()));
    for (const EdgePtr& edge : result)
        hangOnVertices(edge, vertical);

    if (!frameStack.isTrivial()) {
        for (const EdgePtr& edge : result) {
            // A piece bridging a gap between two cell sides has no cell to ask about.
            if (edge->firstCell)
                edge->frameFormat = frameStack.formatOfEdge(edge->firstCell, vertical ? Side::Right : Side::Bottom,
                                                            edge->secondCell);
            else if (edge->secondCell)
                edge->frameFormat = frameStack.formatOfEdge(edge->secondCell, vertical ? Side::Left : Side::Top, nullptr);
        }
    }
    return result;
}

template <class A>
ITableXItem::Edges movableEdgesOn(const ITableXItem::Cells& cells, const A* anchor)
{
    const LineSides sides = cellSidesOn(cells, anchor);
    bool overlapping = false;
    ITableXItem::Edges distinct = distinctEdges(sides.on(anchor), false, overlapping);
    if (!overlapping)
        return distinct;

    EdgeSet working(distinct.begin(), distinct.end());
    ITableXItem::Edges result;
    while (!working.empty()) {
        const auto firstIt = working.begin();
        const auto secondIt = std::next(firstIt);
        if (secondIt == working.end() || !overlaps(**firstIt, **secondIt)) {
            result.push_back(*firstIt);
            working.erase(firstIt);
            continue;
        }
        std::vector<VertexPtr> points = (*firstIt)->vertices;
        points.insert(points.end(), (*secondIt)->vertices.begin(), (*secondIt)->vertices.end());
        working.erase(firstIt);
        working.erase(secondIt);
        working.insert(std::make_shared<TableXEdge>(orderedPoints(std::move(points))));
    }
    return result;
}

} // namespace

struct TableXItem::EdgeWalk
{
    LineSides x;
    LineSides y;
};

const ITableXItem::Edges& TableXItem::visibleEdges() const
{
    if (m_visibleEdgesStale)
        updateVisibleEdges();
    return m_visibleEdges;
}

void TableXItem::updateVisibleEdges() const
{
    if (!m_visibleEdgesStale)
        return;
    m_visibleEdges.clear();
    for (const VertexPtr& vertex : m_vertices)
        vertex->resetEdges();
    {
        // The lines' cell sides come from one walk over the cells, not from a walk per line.
        EdgeWalk walk{LineSides(linesOf(m_xAxis)), LineSides(linesOf(m_yAxis))};
        walk.x.collect<XAnchor>(m_cells);
        walk.y.collect<YAnchor>(m_cells);
        struct Scope
        {
            const EdgeWalk*& current;
            ~Scope() { current = nullptr; }
        } scope{m_edgeWalk};
        m_edgeWalk = &walk;
        for (const auto& x : m_xAxis) {
            Edges line = visibleEdges(std::shared_ptr<const XAnchor>(x));
            m_visibleEdges.insert(m_visibleEdges.end(), line.begin(), line.end());
        }
        for (const auto& y : m_yAxis) {
            Edges line = visibleEdges(std::shared_ptr<const YAnchor>(y));
            m_visibleEdges.insert(m_visibleEdges.end(), line.begin(), line.end());
        }
    }
    for (const VertexPtr& vertex : m_vertices)
        vertex->updateVisiblePoints(m_singleHighPrioEdgeHandling, m_vertexRenderMode);
    m_visibleEdgesStale = false;
    updateOuterFrame();
}

ITableXItem::Edges TableXItem::visibleEdges(std::shared_ptr<const XAnchor> anchor) const
{
    if (m_edgeWalk && m_edgeWalk->x.wants(anchor.get()))
        return visibleEdgesOn<XAnchor>(m_edgeWalk->x.on(anchor.get()), m_frameStack);
    return visibleEdgesOn<XAnchor>(cellSidesOn(m_cells, anchor.get()).on(anchor.get()), m_frameStack);
}

ITableXItem::Edges TableXItem::visibleEdges(std::shared_ptr<const YAnchor> anchor) const
{
    if (m_edgeWalk && m_edgeWalk->y.wants(anchor.get()))
        return visibleEdgesOn<YAnchor>(m_edgeWalk->y.on(anchor.get()), m_frameStack);
    return visibleEdgesOn<YAnchor>(cellSidesOn(m_cells, anchor.get()).on(anchor.get()), m_frameStack);
}

ITableXItem::Edges TableXItem::movableEdges(std::shared_ptr<const XAnchor> anchor) const
{
    return movableEdgesOn(m_cells, anchor.get());
}

ITableXItem::Edges TableXItem::movableEdges(std::shared_ptr<const YAnchor> anchor) const
{
    return movableEdgesOn(m_cells, anchor.get());
}

void TableXItem::updateOuterFrame() const
{
    double top = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    const Anchor* firstX = m_xAxis.empty() ? nullptr : m_xAxis.front().get();
    const Anchor* lastX = m_xAxis.empty() ? nullptr : m_xAxis.back().get();
    const Anchor* firstY = m_yAxis.empty() ? nullptr : m_yAxis.front().get();
    const Anchor* lastY = m_yAxis.empty() ? nullptr : m_yAxis.back().get();
    // Only frame applications frame a visible edge: without any, the edges need not be made for the
    // outer frame, and are made when they are asked for.
    static const Edges noEdges;
    const Edges& edges = m_frameStack.isTrivial() ? noEdges : visibleEdges();
    for (const EdgePtr& edge : edges) {
        if (!edge->isFramed())
            continue;
        const AnchorCoords& from = edge->first()->coords();
        const AnchorCoords& to = edge->last()->coords();
        const auto along = [&](const Anchor* anchor, bool xAnchor) {
            return anchor && (xAnchor ? from.x().get() == anchor && to.x().get() == anchor
                                      : from.y().get() == anchor && to.y().get() == anchor);
        };
        const bool onTop = along(firstY, false);
        const bool onLeft = along(firstX, true);
        const bool onBottom = along(lastY, false);
        const bool onRight = along(lastX, true);
        if (!onTop && !onLeft && !onBottom && !onRight)
            continue;
        // A copy with the page's line widths but no minimum, leaving the shared format alone.
        const FrameFormat copy(*edge->frameFormat->format);
        const auto& offsets = copy.lineOffsets();
        if (offsets.empty())
            continue;
        double low = offsets.front().first;
        double high = offsets.back().second;
        if (edge->frameFormat->selectionAfterEdge)
            std::tie(low, high) = std::pair(-high, -low);
        if (onTop)
            top = std::min(top, low);
        if (onLeft)
            left = std::min(left, low);
        if (onBottom)
            bottom = std::max(bottom, high);
        if (onRight)
            right = std::max(right, high);
    }
    m_outerFrame.set(Coords{m_shape.origin().x + left, m_shape.origin().y + top}, m_shape.width() - left + right,
                     m_shape.height() - top + bottom);
}

} // namespace JXV::worksheet::model::tableX

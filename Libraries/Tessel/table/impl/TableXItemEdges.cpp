// The table's edges: the visible pieces of its grid lines with their frames, the runs of cell sides
// that move together, and the outer frame the framed border edges give.
#include <Tessel/table/TableXEdge.h>
#include <Tessel/table/TableXItem.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <tuple>
#include <type_traits>
#include <utility>

namespace JXV::worksheet::model::tableX {

namespace {

using EdgePtr = std::shared_ptr<TableXEdge>;
using EdgeSet = std::set<EdgePtr, EdgeLess>;
using VertexPtr = std::shared_ptr<TableXVertex>;

constexpr double kEdgeTolerance = 1e-8;

// A cell side lying on the grid line, and whether the cell lies after it (below or right).
struct CellSide
{
    EdgePtr edge;
    std::shared_ptr<ITableXCell> cell;
    bool cellAfter = false;
};

bool liesOn(const TableXVertex& vertex, const Anchor* anchor)
{
    return vertex.coords().x().get() == anchor || vertex.coords().y().get() == anchor;
}

template <class A>
std::vector<CellSide> cellSidesOn(const ITableXItem::Cells& cells, const A* anchor)
{
    constexpr bool vertical = std::is_same_v<A, XAnchor>;
    const Anchor* line = anchor;
    std::vector<CellSide> sides;
    for (const auto& cell : cells) {
        const VertexPtr topLeft = cell->topLeft();
        const VertexPtr bottomRight = cell->bottomRight();
        if (topLeft && liesOn(*topLeft, line)) {
            const VertexPtr end = vertical ? cell->bottomLeft() : cell->topRight();
            if (end)
                sides.push_back({std::make_shared<TableXEdge>(topLeft, end), cell, true});
        } else if (bottomRight && liesOn(*bottomRight, line)) {
            const VertexPtr start = vertical ? cell->topRight() : cell->bottomLeft();
            if (start)
                sides.push_back({std::make_shared<TableXEdge>(start, bottomRight), cell, false});
        }
    }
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

template <class A>
ITableXItem::Edges visibleEdgesOn(const ITableXItem::Cells& cells, const A* anchor, const TableXFrameStack& frameStack)
{
    constexpr bool vertical = std::is_same_v<A, XAnchor>;
    EdgeSet working;
    for (CellSide& side : cellSidesOn(cells, anchor)) {
        const EdgePtr& edge = *working.insert(side.edge).first;
        (side.cellAfter ? edge->secondCell : edge->firstCell) = side.cell;
    }

    ITableXItem::Edges result;
    while (!working.empty()) {
        const auto firstIt = working.begin();
        const auto secondIt = std::next(firstIt);
        const EdgePtr e1 = *firstIt;
        if (secondIt == working.end() || !overlaps(*e1, **secondIt)) {
            hangOnVertices(e1, vertical);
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
    EdgeSet working;
    for (CellSide& side : cellSidesOn(cells, anchor))
        working.insert(side.edge);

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
    for (const auto& x : m_xAxis) {
        Edges line = visibleEdges(std::shared_ptr<const XAnchor>(x));
        m_visibleEdges.insert(m_visibleEdges.end(), line.begin(), line.end());
    }
    for (const auto& y : m_yAxis) {
        Edges line = visibleEdges(std::shared_ptr<const YAnchor>(y));
        m_visibleEdges.insert(m_visibleEdges.end(), line.begin(), line.end());
    }
    for (const VertexPtr& vertex : m_vertices)
        vertex->updateVisiblePoints(m_singleHighPrioEdgeHandling, m_vertexRenderMode);
    m_visibleEdgesStale = false;
    updateOuterFrame();
}

ITableXItem::Edges TableXItem::visibleEdges(std::shared_ptr<const XAnchor> anchor) const
{
    return visibleEdgesOn(m_cells, anchor.get(), m_frameStack);
}

ITableXItem::Edges TableXItem::visibleEdges(std::shared_ptr<const YAnchor> anchor) const
{
    return visibleEdgesOn(m_cells, anchor.get(), m_frameStack);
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
    for (const EdgePtr& edge : visibleEdges()) {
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
    m_outerFrame.set(Rectangle(Coords{m_shape.origin().x + left, m_shape.origin().y + top},
                               m_shape.width() - left + right, m_shape.height() - top + bottom));
}

} // namespace JXV::worksheet::model::tableX

/*
 * Gives table edges a geometry test and the ordering that sorted sets of them need. EdgeLess
 * compares two edges vertex by vertex through vertexLess, which looks at y first and then at x,
 * and both comparisons rely on positionLess to place NaN.
 */
#include <Tessel/table/TableXEdge.h>
#include <Tessel/table/TableXVertex.h>

#include <algorithm>
#include <cmath>

namespace JXV::worksheet::model::tableX {

TableXEdge::TableXEdge(const VertexPtr& first, const VertexPtr& last) : vertices{first, last} {}

TableXEdge::TableXEdge(std::vector<VertexPtr> vertices) : vertices(std::move(vertices)) {}

bool TableXEdge::isVertical() const
{
    // The comparison is exact. An edge without vertices gives false; one with a single vertex
    // gives true unless its x is NaN.
    return !vertices.empty() && vertices.front()->coords().x() == vertices.back()->coords().x();
}

namespace {

// NaN is one class above every number, so that sets of edges stay ordered whatever the positions.
bool positionLess(double a, double b)
{
    if (std::isnan(a))
        return false;
    return std::isnan(b) || a < b;
}

} // namespace

bool vertexLess(const TableXVertex& a, const TableXVertex& b)
{
    const double ay = a.y();
    const double by = b.y();
    if (positionLess(ay, by))
        return true;
    if (positionLess(by, ay))
        return false;
    return positionLess(a.x(), b.x());
}

bool vertexLess(double ay, double ax, double by, double bx)
{
    if (positionLess(ay, by))
        return true;
    if (positionLess(by, ay))
        return false;
    return positionLess(ax, bx);
}

bool EdgeLess::operator()(const std::shared_ptr<TableXEdge>& a, const std::shared_ptr<TableXEdge>& b) const
{
    // An edge whose vertices are the beginning of the other's comes first. Edges and vertices are
    // dereferenced, so none may be null.
    return std::lexicographical_compare(a->vertices.begin(), a->vertices.end(), b->vertices.begin(), b->vertices.end(),
                                        [](const auto& v, const auto& w) { return vertexLess(*v, *w); });
}

} // namespace JXV::worksheet::model::tableX

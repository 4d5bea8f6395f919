// TableXEdge, a straight piece of one grid line between vertices.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/EdgeFormat.h>

#include <memory>
#include <optional>
#include <vector>

namespace JXV::worksheet::model::tableX {

class ITableXCell;
class TableXVertex;

// A straight piece of one grid line between vertices. A visible edge has two vertices, the cells on
// either side of it and, while the table has frame applications, the frame the stack gives it; a
// movable edge lists every vertex at which its joined pieces met. Always held by shared pointer.
class JXV_TESSEL_EXPORT TableXEdge
{
public:
    using VertexPtr = std::shared_ptr<TableXVertex>;

    TableXEdge(const VertexPtr& first, const VertexPtr& last);
    // The vertices in the order given.
    explicit TableXEdge(std::vector<VertexPtr> vertices);

    // Lies on a vertical grid line: the first and the last vertex share their x anchor object.
    bool isVertical() const;
    // The frame stack gave it a format (a null format draws nothing).
    bool isFramed() const { return frameFormat && frameFormat->format; }
    const VertexPtr& first() const { return vertices.front(); }
    const VertexPtr& last() const { return vertices.back(); }

    // Top to bottom on a vertical line, left to right on a horizontal one.
    std::vector<VertexPtr> vertices;
    // Above a horizontal edge or left of a vertical one: the cell whose bottom (right) side it is.
    std::shared_ptr<ITableXCell> firstCell;
    // Below or right: the cell whose top (left) side it is.
    std::shared_ptr<ITableXCell> secondCell;
    std::optional<EdgeFormat> frameFormat;
};

// Vertex order: by y position, then by x position, exactly; a NaN position sorts after every number
// and equal to another NaN, so the order stays strict and weak.
JXV_TESSEL_EXPORT bool vertexLess(const TableXVertex& a, const TableXVertex& b);
// The same order on the positions of two points.
JXV_TESSEL_EXPORT bool vertexLess(double ay, double ax, double by, double bx);

// Edge order: the vertex lists compared element by element in vertex order, a prefix first.
struct JXV_TESSEL_EXPORT EdgeLess
{
    bool operator()(const std::shared_ptr<TableXEdge>& a, const std::shared_ptr<TableXEdge>& b) const;
};

} // namespace JXV::worksheet::model::tableX

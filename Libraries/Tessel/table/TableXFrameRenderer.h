// TableXFrameRenderer, which draws the frame lines of one table onto a painter.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/Coords.h>
#include <Tessel/table/Side.h>
#include <Tessel/table/TableXJoinSettings.h>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace JXV::worksheet::model {
class IPainter;
}

namespace JXV::worksheet::model::tableX {

class ITableXItem;
class TableXEdge;
class TableXVertex;

// Draws the frame lines of one table onto a painter: each line of each framed visible edge as one
// straight stroke, its ends filled with polygons so that lines meeting at a vertex join as the
// vertex's join records say. Geometry is worked out relative to the table's origin; the painter gets
// (point + origin) x 1000 and widths x 1000.
class JXV_TESSEL_EXPORT TableXFrameRenderer
{
public:
    static const Coords s_toTheTop;
    static const Coords s_toTheRight;
    static const Coords s_toTheBottom;
    static const Coords s_toTheLeft;

    TableXFrameRenderer(IPainter* painter, const std::shared_ptr<const ITableXItem>& item);

    // Every framed visible edge, vertical ones first; nothing once the table is gone.
    void render() const;
    void renderEdge(const std::shared_ptr<const TableXEdge>& edge) const;

    // The fill at the edge's first vertex (possibly empty); writes where the stroke starts and the
    // line's width. A line index beyond the format's lines throws std::out_of_range.
    std::vector<Coords> frameEdgeLineStartAsLocalPolygon(const std::shared_ptr<const TableXEdge>& edge,
                                                         std::size_t line, Coords& start, double& width) const;
    // The fill at the edge's last vertex; writes where the stroke ends and the line's width.
    std::vector<Coords> frameEdgeLineEndAsLocalPolygon(const std::shared_ptr<const TableXEdge>& edge,
                                                       std::size_t line, Coords& end, double& width) const;
    // The closed outline of the whole line from its start cut to its end cut.
    std::vector<Coords> frameEdgeLineAsLocalPolygon(const std::shared_ptr<const TableXEdge>& edge,
                                                    std::size_t line) const;

private:
    SingleHighPrioEdgeHandling handling() const;

    IPainter* m_painter;
    std::weak_ptr<const ITableXItem> m_item;
    mutable Coords m_origin;
};

// Where one frame line ends at a vertex, as offsets along its edge from the vertex point (in the
// direction x or y grows): the cut on its near border, the points on its centre line between, the
// cut on its far border.
struct LineEndOffsets
{
    double nearCut = 0.0;
    std::vector<double> centrePoints;
    double farCut = 0.0;

    friend bool operator==(const LineEndOffsets&, const LineEndOffsets&) = default;
};

// The side on which the vertex holds the edge (top, right, bottom, left tried in this order), or
// noSide.
JXV_TESSEL_EXPORT Side sideOfEdge(const TableXVertex& vertex, const TableXEdge& edge);
// (low, high) across its grid line of the line with clockwise number `line` of the edge on that side;
// (0, 0) without an edge or a frame there.
JXV_TESSEL_EXPORT std::pair<double, double> lineBandAtVertex(const TableXVertex& vertex, Side side, std::size_t line);
// The cuts of format line `line` of `count` lines of the edge on `side` at the vertex.
JXV_TESSEL_EXPORT LineEndOffsets lineEndOffsets(const TableXVertex& vertex, Side side, std::size_t line,
                                                std::size_t count, bool selectionAfterEdge,
                                                SingleHighPrioEdgeHandling handling);

} // namespace JXV::worksheet::model::tableX

// TableXVertex, a crossing of the table grid that cells use as corners, with its line joins.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/AnchorCoords.h>
#include <Tessel/table/Rectangle.h>
#include <Tessel/table/Side.h>
#include <Tessel/table/TableXJoinSettings.h>

#include <Core/Signals/Signal.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace JXV::worksheet::model::tableX {

class TableXEdge;

// One frame line at a vertex: the edge's side and the line's clockwise number. Going clockwise
// around the vertex the lines of the top edge count left to right, of the right edge top to bottom,
// of the bottom edge right to left and of the left edge bottom to top.
struct VertexLine
{
    Side side = Side::Top;
    std::size_t line = 0;

    friend bool operator==(const VertexLine&, const VertexLine&) = default;
};

// line stops where it meets the line at.
struct LineStop
{
    VertexLine line;
    VertexLine at;

    friend bool operator==(const LineStop&, const LineStop&) = default;
};

// line ends here, against the line at when there is one (a line of the opposite side: where its
// straight continuation would begin).
struct LineEnd
{
    VertexLine line;
    std::optional<VertexLine> at;

    friend bool operator==(const LineEnd&, const LineEnd&) = default;
};

// The clockwise number of the line with format index `index` of `count` lines on the edge at `side`;
// the mapping is its own inverse, so it also gives the format index of a clockwise number.
inline constexpr std::size_t clockwiseLine(Side side, std::size_t index, std::size_t count, bool selectionAfterEdge)
{
    const bool topOrRight = side == Side::Top || side == Side::Right;
    return topOrRight == selectionAfterEdge && index < count ? count - 1 - index : index;
}

// A crossing of the table grid that cells use as corners; it reports when either of its grid lines
// moves. It also keeps what the frame renderer needs at the crossing: the visible edges ending
// there, the box their frame lines cover and how those lines join, stop or end. Always held by
// shared pointer.
class JXV_TESSEL_EXPORT TableXVertex
{
public:
    using EdgePtr = std::shared_ptr<TableXEdge>;
    using HighPrioEdges = std::map<Side, EdgePtr>;

    explicit TableXVertex(const AnchorCoords& coords);
    TableXVertex(const TableXVertex&) = delete;
    TableXVertex& operator=(const TableXVertex&) = delete;
    ~TableXVertex();

    // Puts the vertex on the given anchors; emits nothing by itself.
    void setCoords(const AnchorCoords& coords);
    const AnchorCoords& coords() const { return m_coords; }
    // The point: the positions of the x and the y anchor.
    double x() const { return m_coords.x()->position(); }
    double y() const { return m_coords.y()->position(); }

    // Made at the first ask; the corners that follow the vertex hear of a move without it.
    Signals::Signal<>& changedSignal() const;

    // A cell that follows the vertex as one of its corners. It hears of a move before the signal's
    // listeners do, through this direct link: a table would otherwise pay a signal and a
    // connection per corner on every move of a line.
    class Corner
    {
    public:
        virtual void vertexMoved() = 0;

    protected:
        ~Corner() = default;
    };
    // A corner added twice hears twice, until it is removed twice.
    void addCorner(Corner* corner);
    void removeCorner(Corner* corner);

    // While held, a move is kept back; when the last hold ends it is reported once.
    void holdReports() { ++m_holds; }
    void releaseReports();

    // The visible edge ending here on that side; null when there is none or it is gone.
    EdgePtr edge(Side side) const;
    // Hangs an edge on a side and marks the junction box for recomputation.
    void setEdge(Side side, const EdgePtr& edge);
    // Before a rebuild of the visible edges: no edge links, a default box, no joins or ends.
    void resetEdges();

    // The junction box relative to the vertex point, recomputed first when it is dirty.
    const Rectangle& boundingBox() const;
    bool boundingBoxDirty() const { return !m_joins || m_joins->boundingBoxDirty; }
    const std::vector<std::vector<VertexLine>>& joinedLines() const;
    const std::vector<LineStop>& stoppedLines() const;
    const std::vector<LineEnd>& lineEnds() const;

    // The box from the bands of the four framed edges.
    void updateBoundingBox() const;
    // One axis of the box from the edge on that side and the one across from it.
    void updateBoundingBox(Side side, const std::shared_ptr<const TableXEdge>& edge) const;
    // The edges whose lines take precedence at this junction, by side.
    HighPrioEdges getHighPrioEdges(SingleHighPrioEdgeHandling handling, VertexRenderMode mode) const;
    // Rebuilds the joins, stops and ends of the lines meeting here, then the box.
    void updateVisiblePoints(SingleHighPrioEdgeHandling handling, VertexRenderMode mode);

private:
    friend class Anchor;
    void lineMoved();
    void report();
    void tellCorners() const;
    // Puts the vertex among the followers of its lines; leaves the ones it no longer lies on.
    void followLines(const Anchor* oldX, const Anchor* oldY);

    // What the frame renderer keeps at the crossing, made when the visible edges first reach it: a
    // table's many vertices that nobody draws stay small.
    struct Joins
    {
        std::array<std::weak_ptr<TableXEdge>, sideCount> edges;
        Rectangle boundingBox;
        bool boundingBoxDirty = true;
        std::vector<std::vector<VertexLine>> joinedLines;
        std::vector<LineStop> stoppedLines;
        std::vector<LineEnd> lineEnds;
    };
    Joins& joins() const;

    // Most vertices are corners of two cells at most (the top-left of one, the bottom-right of
    // another); more live beside them. What a move reads comes first, in one cache line.
    std::array<Corner*, 2> m_corners{};
    std::uint32_t m_holds = 0;
    bool m_heldMove = false;
    // The vertex's place among the followers of its x and of its y line.
    std::uint32_t m_xFollowerIndex = 0;
    std::uint32_t m_yFollowerIndex = 0;
    // A move reaches the corners first, then the signal's listeners.
    mutable std::shared_ptr<Signals::Signal<>> m_changedSignal;
    AnchorCoords m_coords;
    std::vector<Corner*> m_moreCorners;
    mutable std::unique_ptr<Joins> m_joins;
};

} // namespace JXV::worksheet::model::tableX

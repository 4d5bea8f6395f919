// ITableXItem, a free-form table: movable grid lines, cells spanning them, a format and frame formats.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/table/Anchor.h>
#include <Tessel/table/Coords.h>
#include <Tessel/table/FrameFormat.h>
#include <Tessel/table/FrameLocation.h>
#include <Tessel/table/ITableXCell.h>
#include <Tessel/table/ITableXTextSizeCalculator.h>
#include <Tessel/table/Rectangle.h>
#include <Tessel/table/Side.h>
#include <Tessel/table/TableXJoinSettings.h>

#include <Serialization/ISerializationObject.h>

#include <Core/Signals/Signal.h>

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace JXV::worksheet::model {
class SpellChecker;
}

namespace JXV::worksheet::model::tableX {

class Column;
class Row;
class TableXEdge;
class TableXFormat;

// A free-form table: movable grid lines, the cells spanning them, a table format and the frame
// formats applied to cell selections.
class JXV_TESSEL_EXPORT ITableXItem : public virtual IItem, public virtual serialization::ISerializationObject
{
public:
    static const QString NODE_TYPE_ID;

    using GridPosition = std::pair<std::size_t, std::size_t>;
    using Cells = std::vector<std::shared_ptr<ITableXCell>>;
    using Edges = std::vector<std::shared_ptr<TableXEdge>>;

    // Where new columns or rows go; any value but Before acts as After.
    enum RelativePosition : std::int32_t
    {
        Before = 0,
        After = 1
    };

    // The dividing line of splitTable.
    enum Direction : std::int32_t
    {
        Horizontal = 0,
        Vertical = 1
    };

    ~ITableXItem() override = default;

    // Lengths are table units (1 cm); positions on the axes are relative to the origin. Operations
    // that cannot apply (an empty selection, a section or line of another table, a size the table
    // could not save) change nothing; only mergeCells, mergeTable and splitTable throw.

    // True while the table reshapes itself (a started/finished pair brackets each reshaping);
    // changes of the shape made meanwhile do not refit the grid.
    virtual bool transformationInProgress() const = 0;
    virtual Signals::Signal<>& transformationStartedSignal() = 0;
    virtual Signals::Signal<>& transformationFinishedSignal() = 0;
    // The table's rectangle: its origin, and the grid's extent once the grid is fitted.
    virtual const Rectangle& shape() const = 0;
    // A new size stretches or shrinks the grid to it (as far as the cells' minimum sizes allow)
    // unless the table is reshaping itself; a new origin moves every cell with it.
    virtual void setShape(const Rectangle& shape) = 0;
    // The rectangle the outer frame lines cover, their widths included.
    virtual const Rectangle& outerFrame() const = 0;
    // How far the outer frame reaches beyond the shape's top-left and bottom-right corners.
    virtual Coords outerFrameMarginTopLeft() const = 0;
    virtual Coords outerFrameMarginBottomRight() const = 0;
    virtual Coords origin() const = 0;
    // setShape with the size kept.
    virtual void setOrigin(const Coords& origin) = 0;
    // setShape with the origin kept.
    virtual void setSize(const double& width, const double& height) = 0;
    // A new grid of that many columns (4 wide) and rows (1.5 high), every cell new; the same counts
    // keep the grid as it is, and counts a saved table could not hold change nothing.
    virtual void setGrid(std::size_t columns, std::size_t rows) = 0;
    // A new grid of columns and rows of these sizes, every cell new; the shape takes its extent.
    virtual void setGrid(const std::vector<double>& columnWidths, const std::vector<double>& rowHeights) = 0;
    // Appends copies of the last column (row) or deletes from the end until there are that many;
    // 0 and a table without columns (rows) change nothing.
    virtual void adjustGridColumns(std::size_t columns) = 0;
    virtual void adjustGridRows(std::size_t rows) = 0;
    // The (column, row) grid box holding a point on the page (absolute) or relative to the origin:
    // a point before the grid or not a number gives 0, one at or beyond its end the last box.
    virtual GridPosition absCoordsToGridCoords(const Coords& point) const = 0;
    virtual GridPosition relCoordsToGridCoords(const Coords& point) const = 0;
    // moveAnchor to the nearest other line of the axis when it lies within snapDistance.
    virtual void moveAnchor(std::shared_ptr<Anchor> anchor, double position, double snapDistance) = 0;
    // Moves a grid line as far towards position as the cells on it allow (limitingCellsSignal names
    // those that stop it) and never onto or past a neighbouring line; moving the first line moves
    // the origin instead. A position that is not finite changes nothing.
    virtual void moveAnchor(std::shared_ptr<Anchor> anchor, double position) = 0;
    // Moves the line, and every line after it, by the slack of the tightest cell that ends at or
    // crosses it, so that cell fits its content exactly; false when nothing moved.
    virtual bool optimizeAnchorPos(std::shared_ptr<Anchor> anchor) = 0;
    // The cells whose minimum size held back a move or a division, each time that happened.
    virtual Signals::Signal<Cells>& limitingCellsSignal() = 0;
    // The cells optimizeAnchorPos fitted to their content.
    virtual Signals::Signal<Cells>& fittedCellsSignal() = 0;
    // Lines of one axis at the very same position become one, the vertices on them too.
    virtual void consolidateAnchors() = 0;
    // The vertical grid lines, left to right (a copy).
    virtual std::vector<std::shared_ptr<XAnchor>> xAnchors() const = 0;
    // Every vertex on oldAnchor moves to newAnchor, which takes oldAnchor's place on the axis; an
    // empty pointer changes nothing.
    virtual void replaceAnchor(std::shared_ptr<XAnchor> oldAnchor, std::shared_ptr<XAnchor> newAnchor) = 0;
    // The part of the line that edges name moves to a new line at the same position, which is
    // returned (null for an empty anchor); the vertices the two parts share are doubled.
    virtual std::shared_ptr<XAnchor> replaceByNewAnchor(std::shared_ptr<XAnchor> anchor, const Edges& edges) = 0;
    // The horizontal grid lines, top to bottom (a copy).
    virtual std::vector<std::shared_ptr<YAnchor>> yAnchors() const = 0;
    virtual void replaceAnchor(std::shared_ptr<YAnchor> oldAnchor, std::shared_ptr<YAnchor> newAnchor) = 0;
    virtual std::shared_ptr<YAnchor> replaceByNewAnchor(std::shared_ptr<YAnchor> anchor, const Edges& edges) = 0;
    // The edges that get drawn, those of the vertical lines first; recomputed when asked for after a
    // change of the grid, the cells or the frames.
    virtual const Edges& visibleEdges() const = 0;
    // Recomputes the visible edges now, when a change made them stale.
    virtual void updateVisibleEdges() const = 0;
    // The drawn edges on one grid line, in order along it.
    virtual Edges visibleEdges(std::shared_ptr<const XAnchor> anchor) const = 0;
    virtual Edges visibleEdges(std::shared_ptr<const YAnchor> anchor) const = 0;
    // The pieces of one grid line that cell sides lie on, which a drag of that line would move.
    virtual Edges movableEdges(std::shared_ptr<const XAnchor> anchor) const = 0;
    virtual Edges movableEdges(std::shared_ptr<const YAnchor> anchor) const = 0;
    // The columns between neighbouring vertical lines, left to right, and their widths.
    virtual std::vector<std::shared_ptr<Column>> columns() const = 0;
    virtual std::vector<double> columnWidths() const = 0;
    // Gives the column that width, the lines after it moving along; then the shape follows the grid.
    virtual void setColumnWidth(std::shared_ptr<Column> column, const double& width) = 0;
    // The number of columns the cells span together.
    virtual std::size_t columnCount(const Cells& cells) const = 0;
    // As many new columns as the cells span, beside each block of columns they cover, each a copy of
    // the block's outer column (width and cells) and in its frame selections; the new columns.
    virtual std::vector<std::shared_ptr<Column>> insertColumns(const Cells& cells, RelativePosition position) = 0;
    // As many new columns as given, before the first or after the last of them; the new columns.
    virtual std::vector<std::shared_ptr<Column>> insertColumns(const std::vector<std::shared_ptr<Column>>& columns,
                                                               RelativePosition position) = 0;
    // Deletes the columns the cells span: cells inside them go, cells across them narrow.
    virtual void deleteColumns(const Cells& cells) = 0;
    // Deletes the columns given; a column of another table is passed by.
    virtual void deleteColumns(const std::vector<std::shared_ptr<Column>>& columns) = 0;
    // The columns the cells span get one width, their average, or the largest minimum width of the
    // cells starting in them when that is more (limitingCellsSignal names those cells).
    virtual void evenlyDivideColumns(const Cells& cells) = 0;
    // The rows between neighbouring horizontal lines, top to bottom, and their heights; the row
    // operations below do for rows what the column operations above do for columns.
    virtual std::vector<std::shared_ptr<Row>> rows() const = 0;
    virtual std::vector<double> rowHeights() const = 0;
    virtual void setRowHeight(std::shared_ptr<Row> row, const double& height) = 0;
    virtual std::size_t rowCount(const Cells& cells) const = 0;
    virtual std::vector<std::shared_ptr<Row>> insertRows(const Cells& cells, RelativePosition position) = 0;
    virtual std::vector<std::shared_ptr<Row>> insertRows(const std::vector<std::shared_ptr<Row>>& rows,
                                                         RelativePosition position) = 0;
    virtual void deleteRows(const Cells& cells) = 0;
    virtual void deleteRows(const std::vector<std::shared_ptr<Row>>& rows) = 0;
    virtual void evenlyDivideRows(const Cells& cells) = 0;
    // Every cell, in the table's own order (a new grid's row by row).
    virtual Cells cells() const = 0;
    // Each cell over the block of grid boxes from one (column, row) to the other once, the block cut
    // to the grid; empty for a block that lies outside it.
    virtual Cells cells(const GridPosition& from, const GridPosition& to) const = 0;
    // The cell over a grid box, null outside the grid.
    virtual std::shared_ptr<ITableXCell> cell(const std::size_t& column, const std::size_t& row) const = 0;
    virtual std::shared_ptr<ITableXCell> cell(const GridPosition& position) const = 0;
    // The cell holding a point relative to the origin, null where none does.
    virtual std::shared_ptr<ITableXCell> cell(const Coords& point) const = 0;
    // Joins cells that together form a rectangle into the first of them, which is returned (null for
    // none, the cell itself for one). Any other selection throws TableXSelectionException ("Selected
    // cells must form a rectangle to be merged") and changes nothing.
    virtual std::shared_ptr<ITableXCell> mergeCells(const Cells& cells) = 0;
    // mergeCells over the cells of the block from one grid box to the other.
    virtual std::shared_ptr<ITableXCell> mergeCells(GridPosition from, GridPosition to) = 0;
    // Cuts each cell that spans several grid boxes into one cell per box; the cells that result.
    virtual Cells unmergeCells(const Cells& cells) = 0;
    // Merges the cells (as mergeCells, throwing as it does) and cuts the result into columns x rows
    // equal cells, each a copy of it; empty for 0, no cells, or more than a saved table may hold.
    virtual Cells splitCells(const Cells& cells, std::size_t columns, std::size_t rows) = 0;
    // The smallest rectangular block of cells that holds every cell given; empty for none.
    virtual Cells getMinimalRectCells(const Cells& cells) const = 0;
    // The other cells that touch the selection on its side (exclusive: touching nothing else there).
    virtual Cells getNeighborCells(Cells& cells, Side side, bool exclusive) const = 0;
    // Emitted once after an edit of the grid or the cells.
    virtual Signals::Signal<>& tableChangedSignal() = 0;
    // The table's style; setting another one gives every cell its formats by its place.
    virtual std::shared_ptr<TableXFormat> format() const = 0;
    virtual void setFormat(std::shared_ptr<TableXFormat> format) = 0;
    // Applies a frame (none: no line) at the locations relative to the cells, above every frame
    // applied before; the frame takes the page's line widths.
    virtual void addFrameFormat(const Cells& cells, std::vector<FrameLocation> locations,
                                const std::optional<FrameFormat>& format) = 0;
    // True while no frame has been applied.
    virtual bool hasNoFrameFormat() const = 0;
    // How lines meet at the vertices when drawn.
    virtual SingleHighPrioEdgeHandling singleHighPrioEdgeHandling() const = 0;
    virtual void setSingleHighPrioEdgeHandling(SingleHighPrioEdgeHandling handling) = 0;
    virtual VertexRenderMode vertexRenderMode() const = 0;
    virtual void setVertexRenderMode(VertexRenderMode mode) = 0;
    // Joins the other table to the right or bottom side: lines across the seam within 1e-8 become
    // one, and the other's cells become this table's; with adaptOther the other takes this table's
    // extent along the seam, else this table takes the other's. Throws BaseException, changing
    // neither table, for another side ("mergeTable only supports right and bottom sides."), no table
    // ("mergeTable needs a table to merge"), one that is no table item ("mergeTable only merges table
    // items"), this table ("A table cannot be merged with itself"), one merged already ("The table's
    // cells already belong to this table") or a table without a grid ("mergeTable needs two tables
    // with rows, columns and cells").
    virtual void mergeTable(std::shared_ptr<ITableXItem> other, Side side, bool adaptOther) = 0;
    // Cuts the table along the line at position (Horizontal: a horizontal line at that height) and
    // returns the part beyond it as a new table made through the node factory, sharing the format.
    // Throws BaseException, changing nothing, without a node factory ("splitTable needs the node
    // factory to make the new table"), when the factory makes no table (its own error), or for a
    // position that is not finite ("splitTable needs a finite position").
    virtual std::shared_ptr<ITableXItem> splitTable(const double& position, Direction direction) = 0;
    // The host's measuring of cell texts, held weakly.
    virtual void setTextSizeCalculator(std::shared_ptr<const ITableXTextSizeCalculator> calculator) = 0;
    // The words the spell check accepts in this table.
    virtual std::shared_ptr<SpellChecker> spellChecker() = 0;
    virtual std::shared_ptr<SpellChecker> spellChecker() const = 0;
    // The axes themselves, for the operations that change them in place.
    virtual std::vector<std::shared_ptr<XAnchor>>& xAnchors() = 0;
    virtual std::vector<std::shared_ptr<YAnchor>>& yAnchors() = 0;
};

} // namespace JXV::worksheet::model::tableX

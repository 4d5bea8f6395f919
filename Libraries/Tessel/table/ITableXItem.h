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

    virtual bool transformationInProgress() const = 0;
    virtual Signals::Signal<>& transformationStartedSignal() = 0;
    virtual Signals::Signal<>& transformationFinishedSignal() = 0;
    virtual const Rectangle& shape() const = 0;
    virtual void setShape(const Rectangle& shape) = 0;
    virtual const Rectangle& outerFrame() const = 0;
    virtual Coords outerFrameMarginTopLeft() const = 0;
    virtual Coords outerFrameMarginBottomRight() const = 0;
    virtual Coords origin() const = 0;
    virtual void setOrigin(const Coords& origin) = 0;
    virtual void setSize(const double& width, const double& height) = 0;
    virtual void setGrid(std::size_t columns, std::size_t rows) = 0;
    virtual void setGrid(const std::vector<double>& columnWidths, const std::vector<double>& rowHeights) = 0;
    virtual void adjustGridColumns(std::size_t columns) = 0;
    virtual void adjustGridRows(std::size_t rows) = 0;
    virtual GridPosition absCoordsToGridCoords(const Coords& point) const = 0;
    virtual GridPosition relCoordsToGridCoords(const Coords& point) const = 0;
    virtual void moveAnchor(std::shared_ptr<Anchor> anchor, double position, double snapDistance) = 0;
    virtual void moveAnchor(std::shared_ptr<Anchor> anchor, double position) = 0;
    virtual bool optimizeAnchorPos(std::shared_ptr<Anchor> anchor) = 0;
    virtual Signals::Signal<Cells>& limitingCellsSignal() = 0;
    virtual Signals::Signal<Cells>& fittedCellsSignal() = 0;
    virtual void consolidateAnchors() = 0;
    virtual std::vector<std::shared_ptr<XAnchor>> xAnchors() const = 0;
    virtual void replaceAnchor(std::shared_ptr<XAnchor> oldAnchor, std::shared_ptr<XAnchor> newAnchor) = 0;
    virtual std::shared_ptr<XAnchor> replaceByNewAnchor(std::shared_ptr<XAnchor> anchor, const Edges& edges) = 0;
    virtual std::vector<std::shared_ptr<YAnchor>> yAnchors() const = 0;
    virtual void replaceAnchor(std::shared_ptr<YAnchor> oldAnchor, std::shared_ptr<YAnchor> newAnchor) = 0;
    virtual std::shared_ptr<YAnchor> replaceByNewAnchor(std::shared_ptr<YAnchor> anchor, const Edges& edges) = 0;
    virtual const Edges& visibleEdges() const = 0;
    virtual void updateVisibleEdges() const = 0;
    virtual Edges visibleEdges(std::shared_ptr<const XAnchor> anchor) const = 0;
    virtual Edges visibleEdges(std::shared_ptr<const YAnchor> anchor) const = 0;
    virtual Edges movableEdges(std::shared_ptr<const XAnchor> anchor) const = 0;
    virtual Edges movableEdges(std::shared_ptr<const YAnchor> anchor) const = 0;
    virtual std::vector<std::shared_ptr<Column>> columns() const = 0;
    virtual std::vector<double> columnWidths() const = 0;
    virtual void setColumnWidth(std::shared_ptr<Column> column, const double& width) = 0;
    virtual std::size_t columnCount(const Cells& cells) const = 0;
    virtual std::vector<std::shared_ptr<Column>> insertColumns(const Cells& cells, RelativePosition position) = 0;
    virtual std::vector<std::shared_ptr<Column>> insertColumns(const std::vector<std::shared_ptr<Column>>& columns,
                                                               RelativePosition position) = 0;
    virtual void deleteColumns(const Cells& cells) = 0;
    virtual void deleteColumns(const std::vector<std::shared_ptr<Column>>& columns) = 0;
    virtual void evenlyDivideColumns(const Cells& cells) = 0;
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
    virtual Cells cells() const = 0;
    virtual Cells cells(const GridPosition& from, const GridPosition& to) const = 0;
    virtual std::shared_ptr<ITableXCell> cell(const std::size_t& column, const std::size_t& row) const = 0;
    virtual std::shared_ptr<ITableXCell> cell(const GridPosition& position) const = 0;
    virtual std::shared_ptr<ITableXCell> cell(const Coords& point) const = 0;
    virtual std::shared_ptr<ITableXCell> mergeCells(const Cells& cells) = 0;
    virtual std::shared_ptr<ITableXCell> mergeCells(GridPosition from, GridPosition to) = 0;
    virtual Cells unmergeCells(const Cells& cells) = 0;
    virtual Cells splitCells(const Cells& cells, std::size_t columns, std::size_t rows) = 0;
    virtual Cells getMinimalRectCells(const Cells& cells) const = 0;
    virtual Cells getNeighborCells(Cells& cells, Side side, bool exclusive) const = 0;
    virtual Signals::Signal<>& tableChangedSignal() = 0;
    virtual std::shared_ptr<TableXFormat> format() const = 0;
    virtual void setFormat(std::shared_ptr<TableXFormat> format) = 0;
    virtual void addFrameFormat(const Cells& cells, std::vector<FrameLocation> locations,
                                const std::optional<FrameFormat>& format) = 0;
    virtual bool hasNoFrameFormat() const = 0;
    virtual SingleHighPrioEdgeHandling singleHighPrioEdgeHandling() const = 0;
    virtual void setSingleHighPrioEdgeHandling(SingleHighPrioEdgeHandling handling) = 0;
    virtual VertexRenderMode vertexRenderMode() const = 0;
    virtual void setVertexRenderMode(VertexRenderMode mode) = 0;
    virtual void mergeTable(std::shared_ptr<ITableXItem> other, Side side, bool adaptOther) = 0;
    virtual std::shared_ptr<ITableXItem> splitTable(const double& position, Direction direction) = 0;
    virtual void setTextSizeCalculator(std::shared_ptr<const ITableXTextSizeCalculator> calculator) = 0;
    virtual std::shared_ptr<SpellChecker> spellChecker() = 0;
    virtual std::shared_ptr<SpellChecker> spellChecker() const = 0;
    // The axes themselves, for the operations that change them in place.
    virtual std::vector<std::shared_ptr<XAnchor>>& xAnchors() = 0;
    virtual std::vector<std::shared_ptr<YAnchor>>& yAnchors() = 0;
};

} // namespace JXV::worksheet::model::tableX

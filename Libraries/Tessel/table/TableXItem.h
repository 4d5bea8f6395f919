// TableXItem, the table item: its grid of anchors, vertices and cells, written as "TableXItem".
#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IDocumentPage.h>
#include <Tessel/TesselExport.h>
#include <Tessel/table/AnchorCoords.h>
#include <Tessel/table/ITableXItem.h>
#include <Tessel/table/ShapeResizeKind.h>
#include <Tessel/table/TableXCell.h>
#include <Tessel/table/TableXFrameStack.h>
#include <Tessel/table/TableXTextSerializationFactory.h>
#include <Tessel/table/TableXUtils.h>
#include <Tessel/table/TableXVertex.h>
#include <Tessel/table/VertexRectangle.h>
#include <Tessel/table/impl/TableAxisProperty.h>

#include <Plinth/Comparable.h>
#include <Plinth/INodeFactory.h>

#include <Serialization/SerializationProperty.h>

#include <Core/Signals/Signal.h>

#include <nod/nod.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV::worksheet::model::tableX {

class TableXFormat;

using XAxis = std::vector<std::shared_ptr<XAnchor>>;
using YAxis = std::vector<std::shared_ptr<YAnchor>>;

// The table item. Written as "TableXItem": the base item's keys with the table's rectangle under
// "shape", then "xAxis", "yAxis", "format", "frameStack", "spellChecker" and "cells" (each cell
// with its "position" [top, right, bottom, left]). Reading repairs tables without axes and tables
// whose first row starts above 0.
class JXV_TESSEL_EXPORT TableXItem : public virtual ITableXItem,
                                     public BaseItem,
                                     public Comparable<TableXItem, INode>,
                                     private TableXCell::RoomListener
{
public:
    static const std::string s_objectTypeID;
    // A table holds at most this many cells; reading more is refused, building more does nothing.
    static constexpr std::size_t maxCells = 100000;
    static constexpr std::size_t maxAnchors = TableAxisProperty<XAnchor>::maxAnchors;

    using VertexPtr = std::shared_ptr<TableXVertex>;
    using CellPtr = std::shared_ptr<ITableXCell>;

    TableXItem();
    TableXItem(const TableXItem&) = delete;
    TableXItem& operator=(const TableXItem&) = delete;
    ~TableXItem() override;

    // Node and serialization.
    const QString& type() const override;
    const std::string& objectTypeID() const override;
    serialization::Json toJson(const serialization::JsonPointer& path,
                               std::shared_ptr<serialization::ISerializationObjectManager> objectManager) const override;
    void writeJson(serialization::JsonWriter& out, const serialization::JsonPath& path,
                   const std::shared_ptr<serialization::ISerializationObjectManager>& objectManager) const override;
    void fromJson(const serialization::JsonPointer& path, const serialization::Json& json,
                  serialization::DeSerializer* deserializer) override;
    void initAfterDeserialization() override;
    void setHierarchy(const std::shared_ptr<IHierarchy<INode>>& hierarchy) override;
    // The base item data only; grids and cells take no part.
    bool equals(const TableXItem& other) const;
    using Comparable<TableXItem, INode>::operator==;
    using Comparable<TableXItem, INode>::operator!=;

    // ITableXItem.
    bool transformationInProgress() const override;
    Signals::Signal<>& transformationStartedSignal() override;
    Signals::Signal<>& transformationFinishedSignal() override;
    const Rectangle& shape() const override;
    void setShape(const Rectangle& shape) override;
    const Rectangle& outerFrame() const override;
    Coords outerFrameMarginTopLeft() const override;
    Coords outerFrameMarginBottomRight() const override;
    Coords origin() const override;
    void setOrigin(const Coords& origin) override;
    void setSize(const double& width, const double& height) override;
    void setGrid(std::size_t columns, std::size_t rows) override;
    void setGrid(const std::vector<double>& columnWidths, const std::vector<double>& rowHeights) override;
    void adjustGridColumns(std::size_t columns) override;
    void adjustGridRows(std::size_t rows) override;
    GridPosition absCoordsToGridCoords(const Coords& point) const override;
    GridPosition relCoordsToGridCoords(const Coords& point) const override;
    void moveAnchor(std::shared_ptr<Anchor> anchor, double position, double snapDistance) override;
    void moveAnchor(std::shared_ptr<Anchor> anchor, double position) override;
    bool optimizeAnchorPos(std::shared_ptr<Anchor> anchor) override;
    Signals::Signal<Cells>& limitingCellsSignal() override;
    Signals::Signal<Cells>& fittedCellsSignal() override;
    void consolidateAnchors() override;
    std::vector<std::shared_ptr<XAnchor>> xAnchors() const override;
    void replaceAnchor(std::shared_ptr<XAnchor> oldAnchor, std::shared_ptr<XAnchor> newAnchor) override;
    std::shared_ptr<XAnchor> replaceByNewAnchor(std::shared_ptr<XAnchor> anchor, const Edges& edges) override;
    std::vector<std::shared_ptr<YAnchor>> yAnchors() const override;
    void replaceAnchor(std::shared_ptr<YAnchor> oldAnchor, std::shared_ptr<YAnchor> newAnchor) override;
    std::shared_ptr<YAnchor> replaceByNewAnchor(std::shared_ptr<YAnchor> anchor, const Edges& edges) override;
    const Edges& visibleEdges() const override;
    void updateVisibleEdges() const override;
    Edges visibleEdges(std::shared_ptr<const XAnchor> anchor) const override;
    Edges visibleEdges(std::shared_ptr<const YAnchor> anchor) const override;
    Edges movableEdges(std::shared_ptr<const XAnchor> anchor) const override;
    Edges movableEdges(std::shared_ptr<const YAnchor> anchor) const override;
    std::vector<std::shared_ptr<Column>> columns() const override;
    std::vector<double> columnWidths() const override;
    void setColumnWidth(std::shared_ptr<Column> column, const double& width) override;
    std::size_t columnCount(const Cells& cells) const override;
    std::vector<std::shared_ptr<Column>> insertColumns(const Cells& cells, RelativePosition position) override;
    std::vector<std::shared_ptr<Column>> insertColumns(const std::vector<std::shared_ptr<Column>>& columns,
                                                       RelativePosition position) override;
    void deleteColumns(const Cells& cells) override;
    void deleteColumns(const std::vector<std::shared_ptr<Column>>& columns) override;
    void evenlyDivideColumns(const Cells& cells) override;
    std::vector<std::shared_ptr<Row>> rows() const override;
    std::vector<double> rowHeights() const override;
    void setRowHeight(std::shared_ptr<Row> row, const double& height) override;
    std::size_t rowCount(const Cells& cells) const override;
    std::vector<std::shared_ptr<Row>> insertRows(const Cells& cells, RelativePosition position) override;
    std::vector<std::shared_ptr<Row>> insertRows(const std::vector<std::shared_ptr<Row>>& rows,
                                                 RelativePosition position) override;
    void deleteRows(const Cells& cells) override;
    void deleteRows(const std::vector<std::shared_ptr<Row>>& rows) override;
    void evenlyDivideRows(const Cells& cells) override;
    Cells cells() const override;
    Cells cells(const GridPosition& from, const GridPosition& to) const override;
    CellPtr cell(const std::size_t& column, const std::size_t& row) const override;
    CellPtr cell(const GridPosition& position) const override;
    CellPtr cell(const Coords& point) const override;
    CellPtr mergeCells(const Cells& cells) override;
    CellPtr mergeCells(GridPosition from, GridPosition to) override;
    Cells unmergeCells(const Cells& cells) override;
    Cells splitCells(const Cells& cells, std::size_t columns, std::size_t rows) override;
    Cells getMinimalRectCells(const Cells& cells) const override;
    Cells getNeighborCells(Cells& cells, Side side, bool exclusive) const override;
    Signals::Signal<>& tableChangedSignal() override;
    std::shared_ptr<TableXFormat> format() const override;
    void setFormat(std::shared_ptr<TableXFormat> format) override;
    void addFrameFormat(const Cells& cells, std::vector<FrameLocation> locations,
                        const std::optional<FrameFormat>& format) override;
    bool hasNoFrameFormat() const override;
    SingleHighPrioEdgeHandling singleHighPrioEdgeHandling() const override;
    void setSingleHighPrioEdgeHandling(SingleHighPrioEdgeHandling handling) override;
    VertexRenderMode vertexRenderMode() const override;
    void setVertexRenderMode(VertexRenderMode mode) override;
    void mergeTable(std::shared_ptr<ITableXItem> other, Side side, bool adaptOther) override;
    std::shared_ptr<ITableXItem> splitTable(const double& position, Direction direction) override;
    // Another table joined below or right of this one, without the finishing steps of mergeTable.
    void mergeTableAtBottom(std::shared_ptr<ITableXItem> other, bool adaptOther);
    void mergeTableAtRight(std::shared_ptr<ITableXItem> other, bool adaptOther);
    void setTextSizeCalculator(std::shared_ptr<const ITableXTextSizeCalculator> calculator) override;
    std::shared_ptr<SpellChecker> spellChecker() override;
    std::shared_ptr<SpellChecker> spellChecker() const override;
    XAxis& xAnchors() override;
    YAxis& yAnchors() override;

    // Links.
    void setNodeFactory(const std::shared_ptr<INodeFactory>& factory);
    std::shared_ptr<INodeFactory> nodeFactory() const;
    void setTextSerializationFactory(const std::shared_ptr<const TableXTextSerializationFactory>& factory);
    std::shared_ptr<const TableXTextSerializationFactory> textSerializationFactory() const;
    std::shared_ptr<const ITableXTextSizeCalculator> textSizeCalculator() const;

    // Page-dependent line widths of the frames.
    void updateStandardLineWidthProvider();
    void updateStandardLineWidth();
    void updateMinRenderedLineWidth();

    // Grid: vertices, cells, shape.
    ShapeResizeKind resizeKind() const { return m_resizeKind; }
    const std::vector<VertexPtr>& vertices() const { return m_vertices; }
    // The vertex of each crossing, keyed by the anchor objects.
    using VertexLookup = std::map<std::shared_ptr<XAnchor>, std::map<std::shared_ptr<YAnchor>, VertexPtr>>;
    const VertexLookup& vertexLookup() const { return m_vertexLookup; }
    // The vertex of that crossing, made and added when missing.
    VertexPtr getVertex(const AnchorCoords& coords);
    VertexPtr getVertex(const std::shared_ptr<XAnchor>& x, const std::shared_ptr<YAnchor>& y);
    void addVertex(const VertexPtr& vertex);
    // Puts the vertex on another anchor (its kind decides the axis) and keeps the lookup in step:
    // the old key leaves when it maps to this vertex, the new key is set unless another vertex holds
    // it. An anchor of neither kind changes nothing.
    void moveVertexToAnchor(const VertexPtr& vertex, const std::shared_ptr<Anchor>& anchor);
    // Takes the vertex out of the list and out of the lookup. Cells holding it keep it.
    void removeVertex(const VertexPtr& vertex);
    // The same for each vertex given, in one pass over the list.
    void removeVertices(const std::vector<VertexPtr>& vertices);
    void clearVertices();
    void fillWithVertices();
    void fillWithCells();
    void addCells(const CellPtr& cell);
    void addCells(const Cells& cells);
    void connectCellSignals(const Cells& cells);
    void connectCellSignals(const CellPtr& cell);
    void removeCellSignals(const std::shared_ptr<const ITableXCell>& cell);
    void removeCell(const CellPtr& cell);
    // The same for each cell given, in one pass over the list and with one change notification.
    void removeCells(const Cells& cells);
    // Empties the cell list, taking the cells out of the frame selections.
    void clearCells();
    const TableXFrameStack& frameStack() const { return m_frameStack; }
    void matchCellsToGrid();
    void matchShapeToGrid();
    void updateOuterFrame() const;
    void removeObsoleteVertices();
    void removeObsoleteAnchors();
    std::vector<std::shared_ptr<Anchor>> anchorsLike(const std::shared_ptr<const Anchor>& anchor) const;

    // Anchor moves and fitting the cells to their texts.
    void moveAnchorWithinConstraintsInternal(std::shared_ptr<Anchor> anchor, double position, bool refit);
    // The same for an anchor known and a position finite, with the cells that have the anchor.
    void moveAnchorAmongCells(std::shared_ptr<Anchor> anchor, double position, bool refit, const Cells& cells);
    void moveAnchorInternal(std::shared_ptr<Anchor> anchor, double position);
    Cells cellsWithAnchor(const std::shared_ptr<const Anchor>& anchor) const;
    void updateCellHeightsByIdealHeights(const Cells& cells, bool finish, bool bracket);
    void updateCellWidthsByMinWidths(const Cells& cells, bool bracket);

    // Fitting the grid to the shape.
    void matchGridToShape();
    void matchColumnsToTableWidth();
    void matchRowsToTableHeight();

    // Merging anchors at one position; putting one anchor in another's place.
    std::vector<std::shared_ptr<Anchor>> consolidateAnchors(const std::vector<std::shared_ptr<Anchor>>& anchors);
    void replaceVertexInCells(const VertexPtr& oldVertex, const VertexPtr& newVertex);

    // The columns and rows a cell selection covers, flat and in groups without gaps.
    std::vector<std::shared_ptr<Column>> columnsFromCells(const Cells& cells) const;
    std::vector<std::vector<std::shared_ptr<Column>>> columnGroupsFromCells(const Cells& cells) const;
    std::vector<std::shared_ptr<Row>> rowsFromCells(const Cells& cells) const;
    std::vector<std::vector<std::shared_ptr<Row>>> rowGroupsFromCells(const Cells& cells) const;

    // Cell lookup.
    std::optional<VertexRectangle> movableEdges(const Cells& cells) const;
    // The cell whose interior holds the point, tried first at that place of the list.
    CellPtr cellAt(const Coords& point, std::size_t guess) const;
    Cells cellsCoveredByRectangle(const VertexRectangle& rectangle);
    Cells cellsWithTopAnchor(const std::shared_ptr<YAnchor>& anchor);
    Cells cellsWithRightAnchor(const std::shared_ptr<XAnchor>& anchor);
    Cells cellsWithBottomAnchor(const std::shared_ptr<YAnchor>& anchor);
    Cells cellsWithLeftAnchor(const std::shared_ptr<XAnchor>& anchor);
    Cells cellsWithFirstAnchor(const std::shared_ptr<XAnchor>& anchor);
    Cells cellsWithFirstAnchor(const std::shared_ptr<YAnchor>& anchor);
    Cells cellsWithSecondAnchor(const std::shared_ptr<XAnchor>& anchor);
    Cells cellsWithSecondAnchor(const std::shared_ptr<YAnchor>& anchor);
    Cells cellsCoveringAnchor(const std::shared_ptr<Anchor>& anchor);

    // Merging and splitting single cells. The anchor within 1e-8 of the position, or a new one
    // added to the axis there.
    Cells unmergeCell(const CellPtr& cell);
    Cells splitCell(const CellPtr& cell, std::size_t columns, std::size_t rows);
    Cells splitCell(const CellPtr& cell, const std::vector<std::shared_ptr<XAnchor>>& xs,
                    const std::vector<std::shared_ptr<YAnchor>>& ys);
    Cells splitCell(const CellPtr& cell, const std::vector<std::shared_ptr<YAnchor>>& ys,
                    const std::vector<std::shared_ptr<XAnchor>>& xs);
    std::shared_ptr<XAnchor> anchorAt(XAxis& axis, double position);
    std::shared_ptr<YAnchor> anchorAt(YAxis& axis, double position);

    // Table format.
    void updateCellFormat();
    int cellAttributes(const CellPtr& cell) const;

private:
    // Raises the transformation counter while it lives, however the transformation ends.
    class Transformation
    {
    public:
        explicit Transformation(TableXItem& item) : m_item(item) { ++m_item.m_transformationCounter; }
        Transformation(const Transformation&) = delete;
        Transformation& operator=(const Transformation&) = delete;
        ~Transformation() { --m_item.m_transformationCounter; }

    private:
        TableXItem& m_item;
    };

    // One new vertex per crossing, added as fillWithVertices adds them; the vertices row by row.
    std::vector<VertexPtr> madeVertices();
    // One new cell per grid box, on the vertices vertexAt(column, row) gives for each crossing.
    template <class VertexAt>
    void fillWithCells(VertexAt&& vertexAt);
    void addCell(const CellPtr& cell);
    // Where the grid changes without a user edit; writing and reading the item's JSON.
    void buildAxes(const std::vector<double>& columnWidths, const std::vector<double>& rowHeights);
    void onShapeChanged();
    template <class A>
    void shrinkSections(double wanted);
    void finishGeometryChange();
    // Takes the lookup entry of the vertex's crossing out when it maps to this vertex.
    void unkeyVertex(const VertexPtr& vertex);
    template <class Visit>
    void forEachWrittenProperty(Visit&& visit) const;
    void readProperties(const serialization::JsonPointer& path, const serialization::Json& json,
                        serialization::DeSerializer* deserializer);
    std::vector<CellPtr> readCellObjects(const serialization::JsonPointer& path, const serialization::Json& cells,
                                         serialization::DeSerializer* deserializer);
    void placeCells(const serialization::Json& cells, const std::vector<CellPtr>& read);
    void repairEmptyAxes(bool xAxisNull, bool yAxisNull);
    serialization::Json cellJson(const CellPtr& cell, const serialization::JsonPointer& path,
                                 const std::shared_ptr<serialization::ISerializationObjectManager>& objectManager) const;
    static serialization::Json cellPosition(const ITableXCell& cell);
    // Empties the cell list and its connections, leaving the frame stack alone.
    void dropCells();
    // After an unmerge or split: rows fitted to the new cells, origins renewed, one notification.
    void fitAfterSplit(const Cells& cells);
    // Joining and splitting tables, once for both axes; the other table of a merge as a table item
    // this one may adopt, or BaseException.
    std::shared_ptr<TableXItem> mergeableTable(const std::shared_ptr<ITableXItem>& other);
    template <class A>
    void mergeTableAlong(const std::shared_ptr<TableXItem>& other, bool adaptOther);
    template <class A>
    std::shared_ptr<TableXItem> splitTableAlong(double position);
    // Inserting and deleting columns or rows: one template for both axes.
    template <class SectionT, class AnchorT>
    std::vector<std::shared_ptr<SectionT>> insertSections(const std::vector<std::shared_ptr<SectionT>>& sections,
                                                          RelativePosition position);
    template <class SectionT, class AnchorT>
    std::vector<std::shared_ptr<SectionT>> insertSectionsInternal(const std::shared_ptr<AnchorT>& after,
                                                                  const std::shared_ptr<AnchorT>& before, std::size_t count,
                                                                  const std::shared_ptr<SectionT>& reference);
    template <class SectionT, class AnchorT>
    void deleteSectionInternal(const std::shared_ptr<SectionT>& section);
    template <class SectionT, class AnchorT>
    void deleteSections(const std::vector<std::shared_ptr<SectionT>>& sections);
    template <class SectionT, class AnchorT>
    void adjustSections(std::size_t count);

    std::shared_ptr<Signals::Signal<>> m_transformationStartedSignal;
    std::shared_ptr<Signals::Signal<>> m_transformationFinishedSignal;
    std::shared_ptr<Signals::Signal<Cells>> m_limitingCellsSignal;
    std::shared_ptr<Signals::Signal<Cells>> m_fittedCellsSignal;
    std::shared_ptr<Signals::Signal<>> m_tableChangedSignal;
    std::weak_ptr<INodeFactory> m_nodeFactory;
    std::shared_ptr<const TableXTextSerializationFactory> m_textSerializationFactory;
    std::int32_t m_transformationCounter = 0;
    Rectangle m_shape;
    serialization::SerializationProperty<Rectangle> m_propYshape;
    nod::scoped_connection m_shapeConnection;
    mutable Rectangle m_outerFrame;
    ShapeResizeKind m_resizeKind = SizeUnchanged;
    XAxis m_xAxis;
    TableAxisProperty<XAnchor> m_propYxAxis;
    YAxis m_yAxis;
    TableAxisProperty<YAnchor> m_propYyAxis;
    std::vector<VertexPtr> m_vertices;
    VertexLookup m_vertexLookup;
    Cells m_cells;
    // The origin every listed cell was last given, while no cell has joined or taken another since:
    // giving it again changes nothing. Known only while every cell asks this table for room directly,
    // and so tells it of another origin.
    std::optional<Coords> m_cellsOrigin;
    void cellHeightRequested(const std::shared_ptr<ITableXCell>& cell, bool grown) override;
    void cellWidthRequested(const std::shared_ptr<ITableXCell>& cell, bool grown) override;
    void cellTableOriginChanged() override;
    // Lets go of the cells that ask this table for room directly.
    void releaseRoomListeners();
    // The table's connections to the requests for room of the cells that cannot ask it directly,
    // one entry per cell.
    struct CellConnections
    {
        nod::scoped_connection height;
        nod::scoped_connection width;
    };
    std::map<CellPtr, CellConnections> m_cellConnections;
    std::weak_ptr<const ITableXTextSizeCalculator> m_textSizeCalculator;
    std::shared_ptr<TableXFormat> m_format;
    serialization::SerializationProperty<std::shared_ptr<TableXFormat>> m_propYformat;
    TableXFrameStack m_frameStack;
    serialization::SerializationProperty<TableXFrameStack, serialization::FieldAccess<TableXFrameStack>>
        m_propYframeStack;
    SingleHighPrioEdgeHandling m_singleHighPrioEdgeHandling = KeepSingleExtended;
    VertexRenderMode m_vertexRenderMode = TopmostFrame;
    std::weak_ptr<IDocumentPage> m_page;
    nod::scoped_connection m_hierarchyConnection;
    nod::scoped_connection m_lineThicknessConnection;
    nod::scoped_connection m_handDrawnConnection;
    mutable Edges m_visibleEdges;
    mutable bool m_visibleEdgesStale = true;
    // The cells' sides sorted by grid line, from one walk, while the cache is rebuilt.
    struct EdgeWalk;
    mutable const EdgeWalk* m_edgeWalk = nullptr;
    std::shared_ptr<SpellChecker> m_spellChecker;
    serialization::SerializationProperty<std::shared_ptr<SpellChecker>> m_propYspellChecker;
};

} // namespace JXV::worksheet::model::tableX

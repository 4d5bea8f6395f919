/*
 * Keeps a table as two axes of shared anchors, vertices at their crossings and cells spanning four
 * vertices, along with its shape, line widths and cell links. A new grid is built in a fixed
 * order, axes, vertices, cells, then the shape's size, because later steps read what earlier ones
 * made. Vertices are listed in m_vertices and keyed by crossing in m_vertexLookup, so changes to
 * one must be carried to the other. Cells ask for room either through a direct listener pointer or
 * through connected signals, and removing a cell ends whichever link it has.
 */
#include <Tessel/table/TableXItem.h>

#include "TableAxisTraits.h"

#include <Tessel/SpellChecker.h>
#include <Tessel/table/TableXCell.h>
#include <Tessel/table/TableXFormat.h>

#include <Core/Signals/SignalDelayer.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

namespace JXV::worksheet::model::tableX {

using axes::axisExtent;

namespace {

// Uniform grids built from counts.
constexpr double kDefaultColumnWidth = 4.0;
constexpr double kDefaultRowHeight = 1.5;
// Origin moves below this do not count as moves when a new shape is classified.
constexpr double kOriginTolerance = 1e-4;
// Widths and heights closer than this count as equal, which makes setShape treat the change as a
// pure move.
constexpr double kSizeTolerance = 1e-8;

// Sections lie between neighbouring anchors, so five anchors bound four of them. The test for
// fewer than two keeps the unsigned subtraction from wrapping on an empty axis.
template <class A>
std::size_t sectionCount(const std::vector<std::shared_ptr<A>>& axis)
{
    return axis.size() < 2 ? 0 : axis.size() - 1;
}

// New anchors at 0 and the running sums of sizes, added sorted.
template <class A>
std::vector<std::shared_ptr<A>> axisFromSizes(const std::vector<double>& sizes)
{
    std::vector<std::shared_ptr<A>> axis;
    // No sizes means no anchors at all, not a lone anchor at 0.
    if (sizes.empty())
        return axis;
    axis.reserve(sizes.size() + 1);
    double position = 0.0;
    axis.push_back(std::make_shared<A>(position));
    for (const double size : sizes) {
        position += size;
        axis.push_back(std::make_shared<A>(position));
    }
    // A negative size would place an anchor before its predecessor, while the binary search in
    // sectionAt needs ascending positions.
    axes::sortByPosition(axis);
    return axis;
}

// The section (column or row) holding a position: 0 before the axis or for NaN, the last one at or
// beyond its length, else the first whose far anchor lies beyond the position.
template <class A>
std::size_t sectionAt(const std::vector<std::shared_ptr<A>>& axis, double position, double length)
{
    // The negated comparison is also true for NaN, which a plain position < 0.0 would let through
    // to the search.
    if (axis.size() < 2 || !(position >= 0.0))
        return 0;
    const std::size_t sections = axis.size() - 1;
    if (position >= length)
        return sections - 1;
    // The search skips the first anchor, so the index found is at least 1 and the subtraction
    // below cannot wrap. With anchors at 0, 4 and 8, position 4 finds the anchor at 8, index 2,
    // and so section 1: a shared border belongs to the section after it.
    const auto beyond = std::upper_bound(axis.begin() + 1, axis.end(), position,
                                         [](double p, const auto& anchor) { return p < anchor->position(); });
    // A grid narrower than the shape: the last section.
    if (beyond == axis.end())
        return sections - 1;
    return static_cast<std::size_t>(beyond - axis.begin()) - 1;
}

bool lessThan(double a, double b)
{
    return a < b;
}

} // namespace

const std::string TableXItem::s_objectTypeID = "TableXItem";

// The property setters write the members directly: a shape set this way is not classified as
// setShape does, and a format set this way does not refill the cells' fallback formats as
// setFormat does.
TableXItem::TableXItem()
    : BaseItem(NoGeneratorMode),
      m_transformationStartedSignal(std::make_shared<Signals::Signal<>>()),
      m_transformationFinishedSignal(std::make_shared<Signals::Signal<>>()),
      m_limitingCellsSignal(std::make_shared<Signals::Signal<Cells>>()),
      m_fittedCellsSignal(std::make_shared<Signals::Signal<Cells>>()),
      m_tableChangedSignal(std::make_shared<Signals::Signal<>>()),
      m_propYshape(this, "shape", [this] { return Rectangle(m_shape); },
                   [this](const Rectangle& shape) { m_shape.set(shape); }),
      m_propYxAxis(this, "xAxis", [this] { return m_xAxis; }, [this](const XAxis& axis) { m_xAxis = axis; }),
      m_propYyAxis(this, "yAxis", [this] { return m_yAxis; }, [this](const YAxis& axis) { m_yAxis = axis; }),
      m_propYformat(this, "format", [this] { return m_format; },
                    [this](const std::shared_ptr<TableXFormat>& format) { m_format = format; }),
      m_propYframeStack(this, "frameStack", serialization::FieldAccess<TableXFrameStack>(m_frameStack)),
      m_spellChecker(std::make_shared<SpellChecker>()),
      m_propYspellChecker(this, "spellChecker", [this] { return m_spellChecker; },
                          [this](const std::shared_ptr<SpellChecker>& checker) { m_spellChecker = checker; })
{
    // Listening to the rectangle itself means that code writing m_shape without setShape, such as
    // the shape property and matchShapeToGrid, is noticed through the same signal.
    m_shapeConnection = m_shape.changedSignal().connect([this] { onShapeChanged(); });
}

TableXItem::~TableXItem()
{
    // Cells are shared and can outlive the table, so the pointer to this table that they hold as
    // their listener must be cleared here.
    releaseRoomListeners();
}

const QString& TableXItem::type() const
{
    return ITableXItem::NODE_TYPE_ID;
}

const std::string& TableXItem::objectTypeID() const
{
    return s_objectTypeID;
}

bool TableXItem::equals(const TableXItem& other) const
{
    return BaseItem::equals(other);
}

// Signals and links ---------------------------------------------------------------------------

bool TableXItem::transformationInProgress() const
{
    return m_transformationCounter > 0;
}

Signals::Signal<>& TableXItem::transformationStartedSignal()
{
    return *m_transformationStartedSignal;
}

Signals::Signal<>& TableXItem::transformationFinishedSignal()
{
    return *m_transformationFinishedSignal;
}

Signals::Signal<ITableXItem::Cells>& TableXItem::limitingCellsSignal()
{
    return *m_limitingCellsSignal;
}

Signals::Signal<ITableXItem::Cells>& TableXItem::fittedCellsSignal()
{
    return *m_fittedCellsSignal;
}

Signals::Signal<>& TableXItem::tableChangedSignal()
{
    return *m_tableChangedSignal;
}

void TableXItem::setNodeFactory(const std::shared_ptr<INodeFactory>& factory)
{
    m_nodeFactory = factory;
}

std::shared_ptr<INodeFactory> TableXItem::nodeFactory() const
{
    // Held weakly, so callers get null once the factory has been released elsewhere.
    return m_nodeFactory.lock();
}

void TableXItem::setTextSerializationFactory(const std::shared_ptr<const TableXTextSerializationFactory>& factory)
{
    // Held strongly, unlike the node factory and the size calculator; fillWithCells hands it to
    // each cell it creates.
    m_textSerializationFactory = factory;
}

std::shared_ptr<const TableXTextSerializationFactory> TableXItem::textSerializationFactory() const
{
    return m_textSerializationFactory;
}

std::shared_ptr<const ITableXTextSizeCalculator> TableXItem::textSizeCalculator() const
{
    return m_textSizeCalculator.lock();
}

void TableXItem::setTextSizeCalculator(std::shared_ptr<const ITableXTextSizeCalculator> calculator)
{
    m_textSizeCalculator = calculator;
}

std::shared_ptr<SpellChecker> TableXItem::spellChecker()
{
    return m_spellChecker;
}

std::shared_ptr<SpellChecker> TableXItem::spellChecker() const
{
    return m_spellChecker;
}

// Page-dependent line widths --------------------------------------------------------------------

void TableXItem::setHierarchy(const std::shared_ptr<IHierarchy<INode>>& hierarchy)
{
    if (hierarchy == BaseItem::hierarchy())
        return;
    BaseItem::setHierarchy(hierarchy);
    // A change of parent can put the table on another page, so the page link is looked up again on
    // every such signal, and once below for the new hierarchy itself.
    if (const auto current = BaseItem::hierarchy())
        m_hierarchyConnection =
            current->parentChangedSignal().connect([this](const auto&) { updateStandardLineWidthProvider(); });
    else
        m_hierarchyConnection.disconnect();
    updateStandardLineWidthProvider();
}

void TableXItem::updateStandardLineWidthProvider()
{
    const std::shared_ptr<IDocumentPage> current = page();
    const std::shared_ptr<IDocumentPage> linked = m_page.lock();
    // Two null pages also compare equal, so a table that stays without a page does no work here.
    if (linked == current)
        return;
    // addFrameFormat reads the page through this link when it gives a new format its line widths.
    m_page = current;
    if (current) {
        m_lineThicknessConnection = current->lineThicknessChangedSignal().connect([this] { updateStandardLineWidth(); });
        m_handDrawnConnection =
            current->handDrawnRenderingChangedSignal().connect([this] { updateMinRenderedLineWidth(); });
    } else {
        m_lineThicknessConnection.disconnect();
        m_handDrawnConnection.disconnect();
    }
    // Both widths are pushed even when the page has gone, which puts the frame stack back to the
    // values used without a page.
    updateStandardLineWidth();
    updateMinRenderedLineWidth();
}

void TableXItem::updateStandardLineWidth()
{
    // A line thickness of 50 becomes a width of 0.5. Without a page the optional stays empty,
    // which differs from a width of zero. addFrameFormat repeats the factor 0.01 for new formats,
    // so the two must change together.
    std::optional<double> width;
    if (const auto current = page())
        width = current->lineThickness() * 0.01;
    m_frameStack.updateStandardLineWidth(width);
}

void TableXItem::updateMinRenderedLineWidth()
{
    const auto current = page();
    // Hand-drawn rendering raises the minimum to 0.04; a table without a page gets 0.0.
    // addFrameFormat uses the same two values and must be kept in line with this.
    const double width = current && current->isHandDrawnRendering() ? 0.04 : 0.0;
    m_frameStack.updateMinRenderedLineWidth(width);
}

void TableXItem::initAfterDeserialization()
{
    // Deserialization can fill the frame stack through its property after the widths were last
    // pushed, so they are pushed once more.
    updateStandardLineWidth();
    updateMinRenderedLineWidth();
}

// Shape -------------------------------------------------------------------------------------------

const Rectangle& TableXItem::shape() const
{
    return m_shape;
}

void TableXItem::setShape(const Rectangle& shape)
{
    // The comparison needs the old rectangle, so the kind of resize is settled before m_shape.set
    // replaces it. Going from origin (0, 0) and size 8 by 3 to origin (-2, 0) and size 10 by 3
    // changes the width, moves x and keeps y, which gives LeftMoved.
    const bool sameWidth = lessThan(std::abs(shape.width() - m_shape.width()), kSizeTolerance);
    const bool sameHeight = lessThan(std::abs(shape.height() - m_shape.height()), kSizeTolerance);
    if (sameWidth && sameHeight) {
        // A change that keeps the size lands here however far the origin travels.
        m_resizeKind = SizeUnchanged;
    } else {
        const bool xKept = lessThan(std::abs(shape.origin().x - m_shape.origin().x), kOriginTolerance);
        const bool yKept = lessThan(std::abs(shape.origin().y - m_shape.origin().y), kOriginTolerance);
        if (xKept)
            m_resizeKind = yKept ? OriginKept : TopMoved;
        else
            m_resizeKind = yKept ? LeftMoved : TopLeftMoved;
    }
    m_shape.set(shape);
}

const Rectangle& TableXItem::outerFrame() const
{
    return m_outerFrame;
}

Coords TableXItem::outerFrameMarginTopLeft() const
{
    // Negative values mean that the outer frame starts further left or further up than the shape.
    return {m_outerFrame.origin().x - m_shape.origin().x, m_outerFrame.origin().y - m_shape.origin().y};
}

Coords TableXItem::outerFrameMarginBottomRight() const
{
    const Coords topLeft = outerFrameMarginTopLeft();
    // This is the distance between the far edges, written with sizes. If the shape spans x from 10
    // to 18 and the outer frame from 9 to 20, the left margin is -1 and the result is 11 - 8 +
    // (-1) = 2, which is 20 - 18.
    return {m_outerFrame.width() - m_shape.width() + topLeft.x, m_outerFrame.height() - m_shape.height() + topLeft.y};
}

Coords TableXItem::origin() const
{
    return m_shape.origin();
}

void TableXItem::setOrigin(const Coords& origin)
{
    // Going through setShape with the present size classifies the change as SizeUnchanged.
    setShape(Rectangle(origin, m_shape.width(), m_shape.height()));
}

void TableXItem::setSize(const double& width, const double& height)
{
    setShape(Rectangle(m_shape.origin(), width, height));
}

void TableXItem::matchShapeToGrid()
{
    // Writes the rectangle directly, so m_resizeKind keeps the value of the last setShape call.
    m_shape.setSize(axisExtent(m_xAxis), axisExtent(m_yAxis));
}

void TableXItem::matchCellsToGrid()
{
    // An edit that keeps the origin (a typing step, a grown row) need not visit every cell of a large
    // table again; the same origin is the exact same two numbers.
    const Coords tableOrigin = origin();
    if (m_cellsOrigin && m_cellsOrigin->x == tableOrigin.x && m_cellsOrigin->y == tableOrigin.y)
        return;
    for (const CellPtr& cell : m_cells)
        cell->setTableOrigin(tableOrigin);
    // Cells linked by signals alone do not use the listener call cellTableOriginChanged, so while
    // there is one the origin is not remembered and each call visits all cells. The value is
    // stored after the loop because that listener call resets it.
    if (m_cellConnections.empty())
        m_cellsOrigin = tableOrigin;
}

// Grid ----------------------------------------------------------------------------------------------

void TableXItem::setGrid(std::size_t columns, std::size_t rows)
{
    // A grid that already has these counts is left as it is, including column widths and row
    // heights that differ from the defaults.
    if (sectionCount(m_xAxis) == columns && sectionCount(m_yAxis) == rows)
        return;
    // A count of n needs n + 1 anchors, so a count equal to the limit is already one too many.
    // Testing here also keeps a huge count from allocating the vectors below.
    if (columns >= maxAnchors || rows >= maxAnchors)
        return;
    setGrid(std::vector<double>(columns, kDefaultColumnWidth), std::vector<double>(rows, kDefaultRowHeight));
}

void TableXItem::setGrid(const std::vector<double>& columnWidths, const std::vector<double>& rowHeights)
{
    // Nothing beyond what a saved table may hold, so that every table written reads back.
    if (columnWidths.size() + 1 > maxAnchors || rowHeights.size() + 1 > maxAnchors ||
        columnWidths.size() * rowHeights.size() > maxCells)
        return;
    // Lives until the method returns, so the new vertices, cells and shape size all fall within
    // one transformation.
    const Transformation transformation(*this);
    buildAxes(columnWidths, rowHeights);
    clearVertices();
    const std::vector<VertexPtr> made = madeVertices();
    // fillWithCells appends to the list, so the old cells have to be gone before it runs.
    clearCells();
    // The vertices just made, row by row, are the ones the lookup holds for each crossing.
    const std::size_t columns = m_xAxis.size();
    // Here columns counts anchors, not sections: with three x anchors the crossing at column 2,
    // row 1 is made[1 * 3 + 2], the sixth vertex.
    fillWithCells([&made, columns](std::size_t column, std::size_t row) -> const VertexPtr& {
        return made[row * columns + column];
    });
    m_shape.setSize(axisExtent(m_xAxis), axisExtent(m_yAxis));
}

void TableXItem::buildAxes(const std::vector<double>& columnWidths, const std::vector<double>& rowHeights)
{
    // The anchors are new objects, so vertices and cells built earlier still refer to the old ones
    // until the caller rebuilds them.
    m_xAxis = axisFromSizes<XAnchor>(columnWidths);
    m_yAxis = axisFromSizes<YAnchor>(rowHeights);
}

ITableXItem::GridPosition TableXItem::absCoordsToGridCoords(const Coords& point) const
{
    return relCoordsToGridCoords({point.x - origin().x, point.y - origin().y});
}

ITableXItem::GridPosition TableXItem::relCoordsToGridCoords(const Coords& point) const
{
    // The far limit is the shape's size rather than the last anchor's position, and the two can
    // differ while the shape and the grid are out of step. Points outside are clamped to the first
    // or last section, so the result alone does not tell whether the point was inside.
    return {sectionAt(m_xAxis, point.x, m_shape.width()), sectionAt(m_yAxis, point.y, m_shape.height())};
}

std::vector<std::shared_ptr<XAnchor>> TableXItem::xAnchors() const
{
    return m_xAxis;
}

std::vector<std::shared_ptr<YAnchor>> TableXItem::yAnchors() const
{
    return m_yAxis;
}

XAxis& TableXItem::xAnchors()
{
    // This is the axis itself, whereas the const overload returns a copy. Adding or removing
    // anchors through it updates neither the vertices nor the cells.
    return m_xAxis;
}

YAxis& TableXItem::yAnchors()
{
    return m_yAxis;
}

std::vector<std::shared_ptr<Anchor>> TableXItem::anchorsLike(const std::shared_ptr<const Anchor>& anchor) const
{
    // Whatever is not an XAnchor, a null pointer included, gets the y axis.
    if (std::dynamic_pointer_cast<const XAnchor>(anchor))
        return {m_xAxis.begin(), m_xAxis.end()};
    return {m_yAxis.begin(), m_yAxis.end()};
}

// Vertices ------------------------------------------------------------------------------------------

TableXItem::VertexPtr TableXItem::getVertex(const AnchorCoords& coords)
{
    return getVertex(coords.x(), coords.y());
}

TableXItem::VertexPtr TableXItem::getVertex(const std::shared_ptr<XAnchor>& x, const std::shared_ptr<YAnchor>& y)
{
    // This is more than a query: a crossing without a vertex gets a new one, which is listed and
    // keyed before it is returned.
    const auto column = m_vertexLookup.find(x);
    if (column != m_vertexLookup.end()) {
        const auto found = column->second.find(y);
        if (found != column->second.end())
            return found->second;
    }
    auto vertex = std::make_shared<TableXVertex>(AnchorCoords(x, y));
    addVertex(vertex);
    return vertex;
}

void TableXItem::addVertex(const VertexPtr& vertex)
{
    m_vertices.push_back(vertex);
    // A second vertex of a crossing stays listed; the lookup keeps the first.
    m_vertexLookup[vertex->coords().x()].emplace(vertex->coords().y(), vertex);
}

void TableXItem::unkeyVertex(const VertexPtr& vertex)
{
    const auto column = m_vertexLookup.find(vertex->coords().x());
    if (column == m_vertexLookup.end())
        return;
    const auto entry = column->second.find(vertex->coords().y());
    // Another vertex of the same crossing may hold the key, and its entry must survive when this
    // one leaves.
    if (entry != column->second.end() && entry->second == vertex)
        column->second.erase(entry);
    // An emptied inner map is removed as well, so that no anchor stays keyed without a vertex.
    if (column->second.empty())
        m_vertexLookup.erase(column);
}

void TableXItem::moveVertexToAnchor(const VertexPtr& vertex, const std::shared_ptr<Anchor>& anchor)
{
    const auto x = std::dynamic_pointer_cast<XAnchor>(anchor);
    const auto y = std::dynamic_pointer_cast<YAnchor>(anchor);
    // A null anchor fails both casts and ends here too.
    if (!vertex || (!x && !y))
        return;
    // Must come before setCoords, because the entry is found through the coordinates the vertex
    // still has.
    unkeyVertex(vertex);
    vertex->setCoords(x ? AnchorCoords(x, vertex->coords().y()) : AnchorCoords(vertex->coords().x(), y));
    // Only a vertex that is listed belongs in the lookup.
    if (std::find(m_vertices.begin(), m_vertices.end(), vertex) != m_vertices.end())
        m_vertexLookup[vertex->coords().x()].emplace(vertex->coords().y(), vertex);
}

void TableXItem::removeVertex(const VertexPtr& vertex)
{
    const auto found = std::find(m_vertices.begin(), m_vertices.end(), vertex);
    if (found == m_vertices.end())
        return;
    m_vertices.erase(found);
    unkeyVertex(vertex);
}

namespace {

// Takes out of the list the first listing of each element given (given twice, two listings), in
// one pass that keeps the order of the rest; the elements found, in the order given.
template <class T>
std::vector<std::shared_ptr<T>> eraseListings(std::vector<std::shared_ptr<T>>& list,
                                              const std::vector<std::shared_ptr<T>>& leaving)
{
    // Counting first lets a single pass over the list do the work, instead of one search for each
    // leaving element. Taking a, c and d out of the list a, b, a, c leaves b, a and returns a, c:
    // the second a stays because its count is used up, and d was never listed.
    std::unordered_map<const T*, std::size_t> wanted;
    for (const auto& element : leaving)
        ++wanted[element.get()];
    std::unordered_map<const T*, std::size_t> found;
    std::erase_if(list, [&](const std::shared_ptr<T>& element) {
        const auto it = wanted.find(element.get());
        if (it == wanted.end() || it->second == 0)
            return false;
        --it->second;
        ++found[element.get()];
        return true;
    });
    std::vector<std::shared_ptr<T>> erased;
    for (const auto& element : leaving) {
        const auto it = found.find(element.get());
        // An element given more often than it was listed is returned only as many times as it was
        // really taken out.
        if (it != found.end() && it->second > 0) {
            --it->second;
            erased.push_back(element);
        }
    }
    return erased;
}

} // namespace

void TableXItem::removeVertices(const std::vector<VertexPtr>& vertices)
{
    // Vertices that were not in the list are not returned by eraseListings, so their keys are left
    // alone.
    for (const VertexPtr& vertex : eraseListings(m_vertices, vertices))
        unkeyVertex(vertex);
}

void TableXItem::clearVertices()
{
    m_vertices.clear();
    m_vertexLookup.clear();
}

void TableXItem::fillWithVertices()
{
    madeVertices();
}

std::vector<TableXItem::VertexPtr> TableXItem::madeVertices()
{
    if (m_xAxis.empty() || m_yAxis.empty())
        return {};
    const std::size_t columns = m_xAxis.size();
    const std::size_t rows = m_yAxis.size();
    // Made row by row, so that the vertices along one horizontal line lie together in memory (a row
    // that grows for its text moves them all), and listed column by column.
    std::vector<VertexPtr> made;
    made.reserve(columns * rows);
    for (const auto& y : m_yAxis)
        for (const auto& x : m_xAxis)
            made.push_back(std::make_shared<TableXVertex>(AnchorCoords(x, y)));
    m_vertices.reserve(m_vertices.size() + made.size());
    // With two anchors on each axis, made is listed in the order 0, 2, 1, 3. The vertices are
    // appended, so callers wanting a fresh set call clearVertices first.
    for (std::size_t column = 0; column < columns; ++column)
        for (std::size_t row = 0; row < rows; ++row)
            addVertex(made[row * columns + column]);
    return made;
}

void TableXItem::removeObsoleteVertices()
{
    // A vertex counts as used when it is a corner of a listed cell, compared by identity; a table
    // without cells therefore loses all its vertices.
    std::set<const TableXVertex*> used;
    for (const CellPtr& cell : m_cells)
        for (const VertexPtr& corner : {cell->topLeft(), cell->topRight(), cell->bottomLeft(), cell->bottomRight()})
            used.insert(corner.get());
    std::erase_if(m_vertices, [&](const VertexPtr& vertex) {
        if (used.contains(vertex.get()))
            return false;
        unkeyVertex(vertex);
        return true;
    });
}

void TableXItem::removeObsoleteAnchors()
{
    // Anchors are judged by the vertices still listed, so removeObsoleteVertices has to run first
    // for the anchors of dropped vertices to go as well.
    std::set<const Anchor*> used;
    for (const VertexPtr& vertex : m_vertices) {
        used.insert(vertex->coords().x().get());
        used.insert(vertex->coords().y().get());
    }
    std::erase_if(m_xAxis, [&](const auto& anchor) { return !used.contains(anchor.get()); });
    std::erase_if(m_yAxis, [&](const auto& anchor) { return !used.contains(anchor.get()); });
}

// Cells ---------------------------------------------------------------------------------------------

void TableXItem::fillWithCells()
{
    // Looking up by crossing reuses the vertices already present, which lets neighbouring cells
    // share corners, and creates the missing ones.
    fillWithCells([this](std::size_t column, std::size_t row) { return getVertex(m_xAxis[column], m_yAxis[row]); });
}

template <class VertexAt>
void TableXItem::fillWithCells(VertexAt&& vertexAt)
{
    // Fewer than two anchors on an axis leave no room for a cell, and the method returns without
    // emitting the change signal. The subtractions below rely on this test.
    if (m_xAxis.size() < 2 || m_yAxis.size() < 2)
        return;
    m_cells.reserve(m_cells.size() + (m_xAxis.size() - 1) * (m_yAxis.size() - 1));
    // Row by row is the order in which cellAt first guesses a cell's index; any other order would
    // still work but would fall back to its linear search.
    for (std::size_t row = 0; row + 1 < m_yAxis.size(); ++row)
        for (std::size_t column = 0; column + 1 < m_xAxis.size(); ++column)
            addCell(TableXCell::create(m_textSerializationFactory, vertexAt(column, row), vertexAt(column + 1, row),
                                       vertexAt(column, row + 1), vertexAt(column + 1, row + 1)));
    // Formats and origins are settled before the signal, so listeners find the new cells complete.
    updateCellFormat();
    matchCellsToGrid();
    m_tableChangedSignal->emit();
}

void TableXItem::addCells(const CellPtr& cell)
{
    addCell(cell);
}

void TableXItem::addCell(const CellPtr& cell)
{
    // The new cell may carry another table origin, so the next matchCellsToGrid has to visit the
    // cells again. No change signal is emitted here; fillWithCells emits one after the whole
    // batch.
    m_cellsOrigin.reset();
    m_cells.push_back(cell);
    connectCellSignals(cell);
}

void TableXItem::addCells(const Cells& cells)
{
    m_cellsOrigin.reset();
    m_cells.insert(m_cells.end(), cells.begin(), cells.end());
    connectCellSignals(cells);
}

void TableXItem::connectCellSignals(const Cells& cells)
{
    for (const CellPtr& cell : cells)
        connectCellSignals(cell);
}

void TableXItem::connectCellSignals(const CellPtr& cell)
{
    // A cell of this model that no other table listens to asks this one directly.
    if (auto* own = dynamic_cast<TableXCell*>(cell.get())) {
        // Already linked to this table, so connecting the cell again does nothing.
        if (own->roomListener() == this)
            return;
        // A cell has room for one listener, so a cell that serves another table is connected
        // through signals below. So is a cell that no shared pointer owns, since the listener
        // calls take a shared pointer to the cell.
        if (!own->roomListener() && !own->weak_from_this().expired()) {
            own->setRoomListener(this);
            return;
        }
    }
    // The entry's key holds its cell, so a connected cell lives until it is disconnected; the slots
    // reach the cell through the key, which a map never moves, and the connections end before the
    // key goes. The flag says whether the growth is bracketed by the transformation signals.
    const auto entry = m_cellConnections.try_emplace(cell).first;
    const CellPtr* held = &entry->first;
    entry->second.height = cell->heightUpdateRequestedSignal().connect(
        [this, held](bool bracket) { updateCellHeightsByIdealHeights({*held}, true, bracket); });
    entry->second.width = cell->widthUpdateRequestedSignal().connect(
        [this, held](bool bracket) { updateCellWidthsByMinWidths({*held}, bracket); });
}

void TableXItem::removeCellSignals(const std::shared_ptr<const ITableXCell>& cell)
{
    const auto key = std::const_pointer_cast<ITableXCell>(cell);
    // Clears the listener only where it is this table, so a cell linked directly to another table
    // keeps that link. In the other case the signal entry goes, and erasing a key that is absent
    // does nothing.
    if (auto* own = dynamic_cast<TableXCell*>(key.get()); own && own->roomListener() == this)
        own->setRoomListener(nullptr);
    else
        m_cellConnections.erase(key);
}

void TableXItem::cellHeightRequested(const std::shared_ptr<ITableXCell>& cell, bool grown)
{
    // The flag takes the place of bracket in the signal slots, so both kinds of link lead to the
    // same update.
    updateCellHeightsByIdealHeights({cell}, true, grown);
}

void TableXItem::cellWidthRequested(const std::shared_ptr<ITableXCell>& cell, bool grown)
{
    updateCellWidthsByMinWidths({cell}, grown);
}

void TableXItem::cellTableOriginChanged()
{
    // Forgetting the origin makes the next matchCellsToGrid visit every cell even if the table has
    // not moved.
    m_cellsOrigin.reset();
}

void TableXItem::releaseRoomListeners()
{
    for (const CellPtr& cell : m_cells)
        if (auto* own = dynamic_cast<TableXCell*>(cell.get()); own && own->roomListener() == this)
            own->setRoomListener(nullptr);
}

void TableXItem::removeCell(const CellPtr& cell)
{
    const auto found = std::find(m_cells.begin(), m_cells.end(), cell);
    if (found == m_cells.end())
        return;
    // The link ends before the cell leaves the list, because releaseRoomListeners walks m_cells
    // and would no longer reach it.
    removeCellSignals(cell);
    m_cells.erase(found);
    m_frameStack.removeCellFromExistingSelections(cell);
    m_visibleEdges.clear();
    m_visibleEdgesStale = true;
    m_tableChangedSignal->emit();
}

void TableXItem::removeCells(const Cells& cells)
{
    // Works from the cells really taken out, so unknown cells are ignored, and a call that removes
    // nothing emits no signal.
    const Cells removed = eraseListings(m_cells, cells);
    if (removed.empty())
        return;
    for (const CellPtr& cell : removed) {
        removeCellSignals(cell);
        m_frameStack.removeCellFromExistingSelections(cell);
    }
    m_visibleEdges.clear();
    m_visibleEdgesStale = true;
    // Emitted once for the whole batch, after the frame selections and cached edges have let go of
    // the cells.
    m_tableChangedSignal->emit();
}

void TableXItem::clearCells()
{
    // A frame selection never keeps a cell the table no longer writes.
    for (const CellPtr& cell : m_cells)
        m_frameStack.removeCellFromExistingSelections(cell);
    // dropCells by itself leaves the frame selections untouched, which is why they are cleaned
    // first, while m_cells still lists the cells.
    dropCells();
}

void TableXItem::dropCells()
{
    // Has to precede m_cells.clear(), since the listeners are found by walking that list.
    releaseRoomListeners();
    m_cellConnections.clear();
    m_cells.clear();
    m_visibleEdges.clear();
    m_visibleEdgesStale = true;
}

} // namespace JXV::worksheet::model::tableX

// Cell lookup and the table format of a table item. Most lookups are not built yet and throw.
#include <Tessel/table/TableXItem.h>

#include <Tessel/table/CellAttribute.h>
#include <Tessel/table/TableXFormat.h>

#include <Core/BaseException.h>

#include <algorithm>

namespace JXV::worksheet::model::tableX {

namespace {

constexpr const char* kCellsSource = "Libraries/Tessel/table/impl/TableXItem";

[[noreturn]] void notBuiltYet(const char* operation)
{
    throwAt(kCellsSource, "0", operation, std::string(operation) + " is not available yet");
}

// The index of anchor on axis by identity.
template <class A>
std::size_t indexOn(const std::vector<std::shared_ptr<A>>& axis, const std::shared_ptr<A>& anchor)
{
    return static_cast<std::size_t>(std::find(axis.begin(), axis.end(), anchor) - axis.begin());
}

} // namespace

bool VertexRectangle::isValid() const
{
    notBuiltYet("isValid");
}

double VertexRectangle::left() const
{
    return topLeft->x();
}

double VertexRectangle::right() const
{
    return bottomRight->x();
}

double VertexRectangle::top() const
{
    return topLeft->y();
}

double VertexRectangle::bottom() const
{
    return bottomRight->y();
}

ITableXItem::Cells TableXItem::cells() const
{
    return m_cells;
}

ITableXItem::Cells TableXItem::cells(const GridPosition&, const GridPosition&) const
{
    notBuiltYet("cells");
}

TableXItem::CellPtr TableXItem::cell(const std::size_t&, const std::size_t&) const
{
    notBuiltYet("cell");
}

TableXItem::CellPtr TableXItem::cell(const GridPosition&) const
{
    notBuiltYet("cell");
}

TableXItem::CellPtr TableXItem::cell(const Coords&) const
{
    notBuiltYet("cell");
}

ITableXItem::Cells TableXItem::getMinimalRectCells(const Cells&) const
{
    notBuiltYet("getMinimalRectCells");
}

ITableXItem::Cells TableXItem::getNeighborCells(Cells&, Side, bool) const
{
    notBuiltYet("getNeighborCells");
}

std::optional<VertexRectangle> TableXItem::movableEdges(const Cells&) const
{
    notBuiltYet("movableEdges");
}

ITableXItem::Cells TableXItem::cellsCoveredByRectangle(const VertexRectangle&)
{
    notBuiltYet("cellsCoveredByRectangle");
}

ITableXItem::Cells TableXItem::cellsWithTopAnchor(const std::shared_ptr<YAnchor>&)
{
    notBuiltYet("cellsWithTopAnchor");
}

ITableXItem::Cells TableXItem::cellsWithRightAnchor(const std::shared_ptr<XAnchor>&)
{
    notBuiltYet("cellsWithRightAnchor");
}

ITableXItem::Cells TableXItem::cellsWithBottomAnchor(const std::shared_ptr<YAnchor>&)
{
    notBuiltYet("cellsWithBottomAnchor");
}

ITableXItem::Cells TableXItem::cellsWithLeftAnchor(const std::shared_ptr<XAnchor>&)
{
    notBuiltYet("cellsWithLeftAnchor");
}

ITableXItem::Cells TableXItem::cellsWithFirstAnchor(const std::shared_ptr<XAnchor>&)
{
    notBuiltYet("cellsWithFirstAnchor");
}

ITableXItem::Cells TableXItem::cellsWithFirstAnchor(const std::shared_ptr<YAnchor>&)
{
    notBuiltYet("cellsWithFirstAnchor");
}

ITableXItem::Cells TableXItem::cellsWithSecondAnchor(const std::shared_ptr<XAnchor>&)
{
    notBuiltYet("cellsWithSecondAnchor");
}

ITableXItem::Cells TableXItem::cellsWithSecondAnchor(const std::shared_ptr<YAnchor>&)
{
    notBuiltYet("cellsWithSecondAnchor");
}

ITableXItem::Cells TableXItem::cellsCoveringAnchor(const std::shared_ptr<Anchor>&)
{
    notBuiltYet("cellsCoveringAnchor");
}

std::shared_ptr<TableXFormat> TableXItem::format() const
{
    return m_format;
}

void TableXItem::setFormat(std::shared_ptr<TableXFormat> format)
{
    if (format == m_format)
        return;
    m_format = std::move(format);
    updateCellFormat();
}

// A plain walk: column and row indexes are those of the cell's left and top anchors.
int TableXItem::cellAttributes(const CellPtr& cell) const
{
    int attributes = 0;
    if (!m_xAxis.empty() && cell->left() == m_xAxis.front())
        attributes |= FirstColumn;
    if (!m_xAxis.empty() && cell->right() == m_xAxis.back())
        attributes |= LastColumn;
    if (!m_yAxis.empty() && cell->top() == m_yAxis.front())
        attributes |= FirstRow;
    if (!m_yAxis.empty() && cell->bottom() == m_yAxis.back())
        attributes |= LastRow;
    attributes |= indexOn(m_xAxis, cell->left()) % 2 == 0 ? EvenColumn : OddColumn;
    attributes |= indexOn(m_yAxis, cell->top()) % 2 == 0 ? EvenRow : OddRow;
    return attributes;
}

void TableXItem::updateCellFormat()
{
    for (const CellPtr& cell : m_cells)
        cell->format().setFallback(m_format ? m_format->formatStack(cellAttributes(cell)) : CellFormatStack());
}

void TableXItem::addFrameFormat(const Cells&, std::vector<FrameLocation>, const std::optional<FrameFormat>&)
{
    notBuiltYet("addFrameFormat");
}

bool TableXItem::hasNoFrameFormat() const
{
    notBuiltYet("hasNoFrameFormat");
}

SingleHighPrioEdgeHandling TableXItem::singleHighPrioEdgeHandling() const
{
    return m_singleHighPrioEdgeHandling;
}

void TableXItem::setSingleHighPrioEdgeHandling(SingleHighPrioEdgeHandling handling)
{
    if (handling == m_singleHighPrioEdgeHandling)
        return;
    m_singleHighPrioEdgeHandling = handling;
    m_visibleEdgesStale = true;
}

VertexRenderMode TableXItem::vertexRenderMode() const
{
    return m_vertexRenderMode;
}

void TableXItem::setVertexRenderMode(VertexRenderMode mode)
{
    if (mode == m_vertexRenderMode)
        return;
    m_vertexRenderMode = mode;
    m_visibleEdgesStale = true;
}

} // namespace JXV::worksheet::model::tableX

// Cell lookup, selection geometry, the table format and the frame formats of a table item.
#include <Tessel/table/TableXItem.h>

#include <Tessel/table/CellAttribute.h>
#include <Tessel/table/TableXFormat.h>
#include <Tessel/table/TableXFrameStackElement.h>
#include <Tessel/table/TableXUtils.h>
#include <Tessel/table/impl/CellLocator.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

namespace JXV::worksheet::model::tableX {

namespace {

// The tolerance of the walks that count columns and rows.
constexpr double kPlaceTolerance = 1e-8;

using CellList = ITableXItem::Cells;

bool lessByIdentity(const std::shared_ptr<ITableXCell>& a, const std::shared_ptr<ITableXCell>& b)
{
    return std::less<const ITableXCell*>()(a.get(), b.get());
}

using CellSet = std::set<std::shared_ptr<ITableXCell>, decltype(&lessByIdentity)>;

// The index of the first anchor on axis that is the given object.
template <class A>
std::unordered_map<const Anchor*, std::size_t> firstIndexes(const std::vector<std::shared_ptr<A>>& axis)
{
    std::unordered_map<const Anchor*, std::size_t> indexes;
    for (std::size_t i = 0; i < axis.size(); ++i)
        indexes.emplace(axis[i].get(), i);
    return indexes;
}

template <class A>
std::vector<double> positionsPlus(const std::vector<std::shared_ptr<A>>& axis, double offset)
{
    std::vector<double> positions;
    positions.reserve(axis.size());
    for (const auto& anchor : axis)
        positions.push_back(anchor->position() + offset);
    return positions;
}

// The attributes of cells of one table, each found as cellAttributes' walks would. The walks look up
// cells just inside grid crossings: for a column, at every x anchor left of the cell on the line just
// below its top anchor; for a row, at every y anchor above the cell on the line just right of its left
// anchor. Both are crossings of the axes, so one sweep finds the cell at every crossing, and the
// counts of distinct cells met are running sums along the rows and columns of crossings.
class CellAttributeIndex
{
public:
    CellAttributeIndex(const CellList& cells, const XAxis& xAxis, const YAxis& yAxis)
        : m_extents(extentsOf(cells)),
          m_xIndexes(firstIndexes(xAxis)),
          m_yIndexes(firstIndexes(yAxis)),
          m_first{xAxis.empty() ? nullptr : xAxis.front().get(), yAxis.empty() ? nullptr : yAxis.front().get()},
          m_last{xAxis.empty() ? nullptr : xAxis.back().get(), yAxis.empty() ? nullptr : yAxis.back().get()},
          m_columns(xAxis.size())
    {
        const CellLocator locator(m_extents);
        const auto found = locator.locate(CellLocator::Lines::Horizontal, positionsPlus(yAxis, kPlaceTolerance),
                                          positionsPlus(xAxis, kPlaceTolerance));
        m_alongRows = runningCounts(found, true);
        m_alongColumns = runningCounts(found, false);
    }

    const std::vector<CellExtent>& extents() const { return m_extents; }

    int attributes(const CellExtent& cell) const
    {
        const auto column = m_xIndexes.find(cell.left);
        const auto row = m_yIndexes.find(cell.top);
        if (column == m_xIndexes.end() || row == m_yIndexes.end())
            JXV_THROW(BaseException, "The cell is not a cell of this table");
        const std::size_t stride = m_columns + 1;
        const std::uint32_t columnIndex = m_alongRows[row->second * stride + column->second];
        const std::uint32_t rowIndex = m_alongColumns[row->second * stride + column->second];
        int flags = (columnIndex % 2 == 0 ? EvenColumn : OddColumn) | (rowIndex % 2 == 0 ? EvenRow : OddRow);
        if (cell.left == m_first.x)
            flags |= FirstColumn;
        if (cell.right == m_last.x)
            flags |= LastColumn;
        if (cell.top == m_first.y)
            flags |= FirstRow;
        if (cell.bottom == m_last.y)
            flags |= LastRow;
        return flags;
    }

private:
    struct Corner
    {
        const Anchor* x;
        const Anchor* y;
    };

    // Entry (row, column) of the result, with one more column and row than the crossings: the
    // distinct cells met before that crossing along its row of crossings (or down its column), a cell
    // met again right after itself counted once, a crossing without cell never. Cells are told apart
    // by list index: a point finds a cell listed twice at its first place only.
    std::vector<std::uint32_t> runningCounts(const std::vector<std::vector<std::size_t>>& found, bool alongRows) const
    {
        const std::size_t rows = found.size();
        const std::size_t stride = m_columns + 1;
        std::vector<std::uint32_t> counts((rows + 1) * stride, 0);
        const std::size_t outer = alongRows ? rows : m_columns;
        const std::size_t inner = alongRows ? m_columns : rows;
        for (std::size_t o = 0; o < outer; ++o) {
            std::uint32_t count = 0;
            std::size_t previous = CellLocator::none;
            for (std::size_t i = 0; i < inner; ++i) {
                const std::size_t row = alongRows ? o : i;
                const std::size_t column = alongRows ? i : o;
                const std::size_t cell = found[row][column];
                if (cell != CellLocator::none && cell != previous)
                    ++count;
                if (cell != CellLocator::none)
                    previous = cell;
                counts[(alongRows ? row : row + 1) * stride + (alongRows ? column + 1 : column)] = count;
            }
        }
        return counts;
    }

    std::vector<CellExtent> m_extents;
    std::unordered_map<const Anchor*, std::size_t> m_xIndexes;
    std::unordered_map<const Anchor*, std::size_t> m_yIndexes;
    Corner m_first;
    Corner m_last;
    std::size_t m_columns;
    std::vector<std::uint32_t> m_alongRows;
    std::vector<std::uint32_t> m_alongColumns;
};

// The middle of each section between the anchors first .. last + 1 of axis.
template <class A>
std::vector<double> sectionMiddles(const std::vector<std::shared_ptr<A>>& axis, std::size_t first, std::size_t last)
{
    std::vector<double> middles;
    for (std::size_t i = first; i <= last; ++i) {
        const double low = axis[i]->position();
        const double high = axis[i + 1]->position();
        middles.push_back(low + (high - low) * 0.5);
    }
    return middles;
}

// The borders from the two corners that hold all four: the top-left vertex's lines are the left
// and top border, the bottom-right vertex's the right and bottom border.
bool insideCell(const ITableXCell& cell, const Coords& point)
{
    const auto topLeft = cell.topLeft();
    const auto bottomRight = cell.bottomRight();
    return topLeft->x() < point.x && point.x < bottomRight->x() && topLeft->y() < point.y && point.y < bottomRight->y();
}

template <class Select>
CellList cellsWhere(const CellList& cells, Select&& select)
{
    CellList found;
    std::copy_if(cells.begin(), cells.end(), std::back_inserter(found), std::forward<Select>(select));
    return found;
}

// A bound of the block around a selection: a place on a copy of its axis, moved one anchor at a time
// and never past either end.
template <class A>
class BlockBound
{
public:
    BlockBound(const std::vector<std::shared_ptr<A>>& axis, std::size_t index) : m_axis(axis), m_index(index) {}

    const std::shared_ptr<A>& anchor() const { return m_axis[m_index]; }
    double position() const { return anchor()->position(); }
    bool widenDown()
    {
        if (m_index == 0)
            return false;
        --m_index;
        return true;
    }
    bool widenUp()
    {
        if (m_index + 1 >= m_axis.size())
            return false;
        ++m_index;
        return true;
    }

private:
    const std::vector<std::shared_ptr<A>>& m_axis;
    std::size_t m_index;
};

template <class A>
std::optional<std::size_t> indexOn(const std::vector<std::shared_ptr<A>>& axis, const std::shared_ptr<A>& anchor)
{
    const auto found = std::find(axis.begin(), axis.end(), anchor);
    if (found == axis.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - axis.begin());
}

// The selected cell whose side lies furthest out (the first of equals).
template <class SideOf>
std::shared_ptr<ITableXCell> outermost(const CellList& cells, SideOf side, bool greatest)
{
    std::shared_ptr<ITableXCell> best = cells.front();
    for (const auto& cell : cells) {
        const double position = side(*cell)->position();
        const double current = side(*best)->position();
        if (greatest ? position > current : position < current)
            best = cell;
    }
    return best;
}

} // namespace

bool VertexRectangle::isValid() const
{
    if (!topLeft || !topRight || !bottomLeft || !bottomRight)
        return false;
    return topLeft->y() == topRight->y() && bottomLeft->y() == bottomRight->y() && topLeft->x() == bottomLeft->x() &&
           topRight->x() == bottomRight->x() && topRight->x() > topLeft->x() && bottomLeft->y() > topLeft->y();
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

// Each cell over the block once, in identity order; the block is clamped to the grid.
ITableXItem::Cells TableXItem::cells(const GridPosition& from, const GridPosition& to) const
{
    if (from.second > to.second || m_xAxis.size() < 2 || m_yAxis.size() < 2)
        return {};
    const std::size_t lastColumn = std::min(to.first, m_xAxis.size() - 2);
    const std::size_t lastRow = std::min(to.second, m_yAxis.size() - 2);
    if (from.first > lastColumn || from.second > lastRow)
        return {};
    const auto extents = extentsOf(m_cells);
    const CellLocator locator(extents);
    const auto found = locator.locate(CellLocator::Lines::Horizontal, sectionMiddles(m_yAxis, from.second, lastRow),
                                      sectionMiddles(m_xAxis, from.first, lastColumn));
    CellSet block(&lessByIdentity);
    for (const auto& line : found)
        for (const std::size_t index : line)
            if (index != CellLocator::none)
                block.insert(m_cells[index]);
    return Cells(block.begin(), block.end());
}

TableXItem::CellPtr TableXItem::cell(const std::size_t& column, const std::size_t& row) const
{
    return cell(GridPosition(column, row));
}

TableXItem::CellPtr TableXItem::cell(const GridPosition& position) const
{
    const auto [column, row] = position;
    if (m_xAxis.size() < 2 || column >= m_xAxis.size() - 1 || m_yAxis.size() < 2 || row >= m_yAxis.size() - 1)
        return nullptr;
    const double x0 = m_xAxis[column]->position();
    const double y0 = m_yAxis[row]->position();
    return cellAt(Coords{x0 + (m_xAxis[column + 1]->position() - x0) * 0.5,
                         y0 + (m_yAxis[row + 1]->position() - y0) * 0.5},
                  row * (m_xAxis.size() - 1) + column);
}

TableXItem::CellPtr TableXItem::cell(const Coords& point) const
{
    // The grid box of the point, where the axes hold it.
    const auto boxOn = [](const auto& axis, double position) -> std::optional<std::size_t> {
        const auto beyond = std::upper_bound(axis.begin(), axis.end(), position,
                                             [](double p, const auto& anchor) { return p < anchor->position(); });
        if (beyond == axis.begin() || beyond == axis.end())
            return std::nullopt;
        return static_cast<std::size_t>(beyond - axis.begin()) - 1;
    };
    const auto column = boxOn(m_xAxis, point.x);
    const auto row = boxOn(m_yAxis, point.y);
    return cellAt(point, column && row ? *row * (m_xAxis.size() - 1) + *column : m_cells.size());
}

TableXItem::CellPtr TableXItem::cellAt(const Coords& point, std::size_t guess) const
{
    // No two cells overlap, so the first cell in list order that holds the point is the only one. A
    // list that still runs row by row, as a new grid's does, has it at its grid box's place; other
    // lists are searched from the start.
    if (guess < m_cells.size() && insideCell(*m_cells[guess], point))
        return m_cells[guess];
    const auto found = std::find_if(m_cells.begin(), m_cells.end(),
                                    [&point](const CellPtr& candidate) { return insideCell(*candidate, point); });
    return found == m_cells.end() ? nullptr : *found;
}

// Each corner moves out only where the cell's corner lies further out in both directions.
std::optional<VertexRectangle> TableXItem::movableEdges(const Cells& cells) const
{
    if (cells.empty())
        return std::nullopt;
    const auto& first = cells.front();
    VertexRectangle rectangle{first->topLeft(), first->topRight(), first->bottomLeft(), first->bottomRight()};
    for (auto it = std::next(cells.begin()); it != cells.end(); ++it) {
        const ITableXCell& cell = **it;
        if (cell.topLeft()->x() <= rectangle.topLeft->x() && cell.topLeft()->y() <= rectangle.topLeft->y())
            rectangle.topLeft = cell.topLeft();
        if (cell.topRight()->x() >= rectangle.topRight->x() && cell.topRight()->y() <= rectangle.topRight->y())
            rectangle.topRight = cell.topRight();
        if (cell.bottomLeft()->x() <= rectangle.bottomLeft->x() && cell.bottomLeft()->y() >= rectangle.bottomLeft->y())
            rectangle.bottomLeft = cell.bottomLeft();
        if (cell.bottomRight()->x() >= rectangle.bottomRight->x() &&
            cell.bottomRight()->y() >= rectangle.bottomRight->y())
            rectangle.bottomRight = cell.bottomRight();
    }
    return rectangle;
}

ITableXItem::Cells TableXItem::cellsCoveredByRectangle(const VertexRectangle& rectangle)
{
    if (!rectangle.isValid())
        return {};
    return cellsWhere(m_cells, [&rectangle](const CellPtr& cell) {
        return cell->right()->position() > rectangle.left() && rectangle.right() > cell->left()->position() &&
               cell->bottom()->position() > rectangle.top() && rectangle.bottom() > cell->top()->position();
    });
}

ITableXItem::Cells TableXItem::getMinimalRectCells(const Cells& cells) const
{
    if (cells.empty())
        return {};
    const XAxis xAxis = m_xAxis;
    const YAxis yAxis = m_yAxis;
    const auto topIndex = indexOn(yAxis, outermost(cells, [](const ITableXCell& c) { return c.top(); }, false)->top());
    const auto rightIndex =
        indexOn(xAxis, outermost(cells, [](const ITableXCell& c) { return c.right(); }, true)->right());
    const auto bottomIndex =
        indexOn(yAxis, outermost(cells, [](const ITableXCell& c) { return c.bottom(); }, true)->bottom());
    const auto leftIndex = indexOn(xAxis, outermost(cells, [](const ITableXCell& c) { return c.left(); }, false)->left());
    if (!topIndex || !rightIndex || !bottomIndex || !leftIndex)
        return {};
    BlockBound<YAnchor> top(yAxis, *topIndex);
    BlockBound<XAnchor> right(xAxis, *rightIndex);
    BlockBound<YAnchor> bottom(yAxis, *bottomIndex);
    BlockBound<XAnchor> left(xAxis, *leftIndex);

    const auto overlapsHorizontally = [&](const ITableXCell& c) {
        return c.right()->position() > left.position() && c.left()->position() < right.position();
    };
    const auto overlapsVertically = [&](const ITableXCell& c) {
        return c.bottom()->position() > top.position() && c.top()->position() < bottom.position();
    };
    // Widens the bound while a cell overlapping the block crosses it; false when nothing moved.
    const auto phase = [this](auto overlaps, auto& bound, auto widen) {
        bool widened = false;
        for (;;) {
            const auto crossing = std::find_if(m_cells.begin(), m_cells.end(), [&](const CellPtr& c) {
                return overlaps(*c) && c->coversAnchor(bound.anchor());
            });
            if (crossing == m_cells.end() || !widen(bound))
                return widened;
            widened = true;
        }
    };
    const auto down = [](auto& bound) { return bound.widenDown(); };
    const auto up = [](auto& bound) { return bound.widenUp(); };
    for (bool firstPass = true;; firstPass = false) {
        const bool topMoved = phase(overlapsHorizontally, top, down);
        const bool bottomMoved = phase(overlapsHorizontally, bottom, up);
        if (!firstPass && !topMoved && !bottomMoved)
            break;
        const bool rightMoved = phase(overlapsVertically, right, up);
        const bool leftMoved = phase(overlapsVertically, left, down);
        if (!rightMoved && !leftMoved)
            break;
    }
    return cellsWhere(m_cells, [&](const CellPtr& c) {
        return top.position() <= c->top()->position() && c->right()->position() <= right.position() &&
               c->bottom()->position() <= bottom.position() && left.position() <= c->left()->position();
    });
}

ITableXItem::Cells TableXItem::getNeighborCells(Cells& cells, Side side, bool exclusive) const
{
    if (cells.empty())
        return {};
    Cells all = m_cells;
    Cells selection = cells;
    std::sort(all.begin(), all.end(), lessByIdentity);
    std::sort(selection.begin(), selection.end(), lessByIdentity);
    Cells candidates;
    std::set_symmetric_difference(all.begin(), all.end(), selection.begin(), selection.end(),
                                  std::back_inserter(candidates), lessByIdentity);
    const Side facing = opposite(side);
    if (facing == noSide)
        return {};
    Cells neighbours =
        cellsWhere(candidates, [&cells, facing](const CellPtr& c) { return hasTouchingCells(c, cells, facing); });
    if (exclusive)
        std::erase_if(neighbours, [&candidates, facing](const CellPtr& c) { return hasTouchingCells(c, candidates, facing); });
    return neighbours;
}

ITableXItem::Cells TableXItem::cellsWithTopAnchor(const std::shared_ptr<YAnchor>& anchor)
{
    return cellsWhere(m_cells, [&anchor](const CellPtr& c) { return c->top() == anchor; });
}

ITableXItem::Cells TableXItem::cellsWithRightAnchor(const std::shared_ptr<XAnchor>& anchor)
{
    return cellsWhere(m_cells, [&anchor](const CellPtr& c) { return c->right() == anchor; });
}

ITableXItem::Cells TableXItem::cellsWithBottomAnchor(const std::shared_ptr<YAnchor>& anchor)
{
    return cellsWhere(m_cells, [&anchor](const CellPtr& c) { return c->bottom() == anchor; });
}

ITableXItem::Cells TableXItem::cellsWithLeftAnchor(const std::shared_ptr<XAnchor>& anchor)
{
    return cellsWhere(m_cells, [&anchor](const CellPtr& c) { return c->left() == anchor; });
}

ITableXItem::Cells TableXItem::cellsWithFirstAnchor(const std::shared_ptr<XAnchor>& anchor)
{
    return cellsWithLeftAnchor(anchor);
}

ITableXItem::Cells TableXItem::cellsWithFirstAnchor(const std::shared_ptr<YAnchor>& anchor)
{
    return cellsWithTopAnchor(anchor);
}

ITableXItem::Cells TableXItem::cellsWithSecondAnchor(const std::shared_ptr<XAnchor>& anchor)
{
    return cellsWithRightAnchor(anchor);
}

ITableXItem::Cells TableXItem::cellsWithSecondAnchor(const std::shared_ptr<YAnchor>& anchor)
{
    return cellsWithBottomAnchor(anchor);
}

ITableXItem::Cells TableXItem::cellsCoveringAnchor(const std::shared_ptr<Anchor>& anchor)
{
    return cellsWhere(m_cells, [&anchor](const CellPtr& c) { return c->coversAnchor(anchor); });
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

// The walks meet the cell's own anchors only on this table's axes, so a cell of another table throws.
int TableXItem::cellAttributes(const CellPtr& cell) const
{
    return CellAttributeIndex(m_cells, m_xAxis, m_yAxis).attributes(CellExtent(*cell));
}

// Every fallback is emptied, then filled from the format; the attributes are all found before any
// fallback changes, so the two steps become one.
void TableXItem::updateCellFormat()
{
    m_visibleEdgesStale = true;
    if (!m_format || m_cells.empty()) {
        for (const CellPtr& cell : m_cells)
            cell->format().setFallback(CellFormatStack());
        return;
    }
    const CellAttributeIndex index(m_cells, m_xAxis, m_yAxis);
    std::vector<int> attributes;
    attributes.reserve(m_cells.size());
    for (const CellExtent& extent : index.extents())
        attributes.push_back(index.attributes(extent));
    // Eight flags: one stack per combination met.
    std::array<std::optional<CellFormatStack>, 256> stacks;
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        auto& stack = stacks[static_cast<std::size_t>(attributes[i]) & 0xFF];
        if (!stack)
            stack = m_format->formatStack(attributes[i]);
        m_cells[i]->format().setFallback(*stack);
    }
}

// The format is copied and given the page's line widths, as every format of the stack has them.
void TableXItem::addFrameFormat(const Cells& cells, std::vector<FrameLocation> locations,
                                const std::optional<FrameFormat>& format)
{
    std::shared_ptr<FrameFormat> applied;
    if (format) {
        applied = std::make_shared<FrameFormat>(*format);
        if (const auto page = m_page.lock()) {
            applied->setStandardLineWidth(page->lineThickness() * 0.01);
            applied->setMinRenderedLineWidth(page->isHandDrawnRendering() ? 0.04 : 0.0);
        }
    }
    m_frameStack.addElement(
        std::make_shared<TableXFrameStackElement>(cells, std::vector<Rule>{Rule(locations, applied)}));
    m_visibleEdgesStale = true;
}

bool TableXItem::hasNoFrameFormat() const
{
    return m_frameStack.isTrivial();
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

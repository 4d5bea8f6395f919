/*
 * Arranges items in a sparse map of cells ordered by row, then column, and measures rows and
 * columns from the items' preferred sizes on each call, keeping no measured sizes between calls.
 * Conversion runs both ways: from a number of cells to an extent, which also yields the preferred
 * size, and from an extent back to the closest number of cells. Positions and extents are summed
 * in 64 bits and clamped to int at the end, so large spacings or counts do not overflow on the
 * way.
 */
#include <Tessel/layout/GridLayout.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace JXV::worksheet::model::layout {

namespace {

// Where the refusal of a cell has always been reported from.
constexpr const char* kAddItemSource = "Libraries/Tessel/layout/impl/GridLayout";
constexpr const char* kAddItemLine = "36";

int clampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

GridLayout::GridLayout() = default;

GridLayout::~GridLayout() = default;

void GridLayout::addItem(std::unique_ptr<ILayoutItem> item, int row, int column)
{
    // row + 1 must still be an int.
    if (row < 0 || column < 0 || row == INT_MAX || column == INT_MAX)
        throwAt(kAddItemSource, kAddItemLine, "addItem", "Row or column out of bounds");
    const auto cell = std::make_pair(row, column);
    if (m_cells.count(cell))
        JXV_WARN("Cell (" + std::to_string(row) + ", " + std::to_string(column) +
                 ") is occupied: the item given for it is dropped");
    else if (item)
        m_cells.emplace(cell, std::move(item));
    // Grows for an empty pointer too, which thus reserves a row and column without filling the
    // cell. An item at row 2 of a new grid gives three rows, the first two with no height. Keeping
    // the counts above every used index is what makes the vector indexing below valid.
    m_rowCount = std::max(m_rowCount, row + 1);
    m_columnCount = std::max(m_columnCount, column + 1);
}

void GridLayout::setHorizontalSpacing(int spacing)
{
    m_horizontalSpacing = spacing;
}

int GridLayout::horizontalSpacing() const
{
    return m_horizontalSpacing;
}

void GridLayout::setVerticalSpacing(int spacing)
{
    m_verticalSpacing = spacing;
}

int GridLayout::verticalSpacing() const
{
    return m_verticalSpacing;
}

void GridLayout::setMargin(int margin)
{
    setMargin(margin, margin, margin, margin);
}

void GridLayout::setMargin(int left, int top, int right, int bottom)
{
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

// The column is the second part of the key, so its cells are scattered through the map and all of
// them are visited.
int GridLayout::columnWidth(int column) const
{
    int width = 0;
    for (const auto& [cell, item] : m_cells)
        if (cell.second == column)
            width = std::max(width, item->preferredSize().width());
    return width;
}

// Cells of one row are neighbours in the map, so the walk starts at the row's first cell and stops
// at the next row.
int GridLayout::rowHeight(int row) const
{
    int height = 0;
    for (auto it = m_cells.lower_bound({row, INT_MIN}); it != m_cells.end() && it->first.first == row; ++it)
        height = std::max(height, it->second->preferredSize().height());
    return height;
}

int GridLayout::rowCount() const
{
    return m_rowCount;
}

int GridLayout::columnCount() const
{
    return m_columnCount;
}

QSize GridLayout::preferredSize() const
{
    // Asks for exactly the grid's own counts, so the default cell size of 0 is never used.
    return itemSizeForGridSize(QSize(m_columnCount, m_rowCount), QSize(0, 0));
}

void GridLayout::setGeometry(const QRect& rect)
{
    m_geometry = rect;
    // Both counts grow together in addItem, so no rows also means no columns and no items.
    if (m_rowCount < 1)
        return;
    std::vector<int> widths(static_cast<std::size_t>(m_columnCount), 0);
    std::vector<int> heights(static_cast<std::size_t>(m_rowCount), 0);
    for (const auto& [cell, item] : m_cells) {
        const QSize size = item->preferredSize();
        widths[cell.second] = std::max(widths[cell.second], size.width());
        heights[cell.first] = std::max(heights[cell.first], size.height());
    }
    // Cell origins, running over the empty cells as well.
    std::vector<std::int64_t> columnStarts(widths.size(), 0);
    // Spacing is added after empty columns as well: with spacing 5 and columns 0 and 1 empty,
    // column 2 starts at 10.
    for (std::size_t j = 1; j < widths.size(); ++j)
        columnStarts[j] = columnStarts[j - 1] + widths[j - 1] + m_horizontalSpacing;
    std::vector<std::int64_t> rowStarts(heights.size(), 0);
    for (std::size_t i = 1; i < heights.size(); ++i)
        rowStarts[i] = rowStarts[i - 1] + heights[i - 1] + m_verticalSpacing;
    const std::int64_t x = std::int64_t(rect.x()) + m_left;
    const std::int64_t y = std::int64_t(rect.y()) + m_top;
    for (const auto& [cell, item] : m_cells)
        item->setGeometry(QRect(clampToInt(x + columnStarts[cell.second]), clampToInt(y + rowStarts[cell.first]),
                                widths[cell.second], heights[cell.first]));
}

QRect GridLayout::geometry() const
{
    return m_geometry;
}

// Example for the width: own columns of 40 and 60, margins of 10 on each side, spacing 5 and a
// default width of 50. Three columns give 20 + 2 * 5 + 40 + 60 + 50 = 180; one column gives 20 +
// 40 = 60.
QSize GridLayout::itemSizeForGridSize(QSize gridSize, QSize defaultCellSize) const
{
    const int columns = gridSize.width();
    const int rows = gridSize.height();
    std::vector<int> widths(static_cast<std::size_t>(std::max(m_columnCount, 0)), 0);
    std::vector<int> heights(static_cast<std::size_t>(std::max(m_rowCount, 0)), 0);
    for (const auto& [cell, item] : m_cells) {
        const QSize size = item->preferredSize();
        widths[cell.second] = std::max(widths[cell.second], size.width());
        heights[cell.first] = std::max(heights[cell.first], size.height());
    }
    const auto extent = [](const std::vector<int>& cells, int count, int defaultCell, int spacing, int before,
                           int after) {
        std::int64_t total = std::int64_t(before) + after + (std::int64_t(count) - 1) * spacing;
        // The grid's own cells count with their measured size, as far as the requested count
        // reaches; a smaller count leaves the rest out.
        const int known = std::min<std::int64_t>(count, static_cast<std::int64_t>(cells.size()));
        for (int j = 0; j < known; ++j)
            total += cells[static_cast<std::size_t>(j)];
        if (count > known)
            total += (std::int64_t(count) - known) * defaultCell;
        return clampToInt(total);
    };
    return QSize(extent(widths, columns, defaultCellSize.width(), m_horizontalSpacing, m_left, m_right),
                 extent(heights, rows, defaultCellSize.height(), m_verticalSpacing, m_top, m_bottom));
}

// Takes the first cell off the extent, then one spacing and cell at a time, and counts a further
// cell once at least half of its step is left. Example: extent 250, three columns of 100, spacing
// 10. After the first cell 150 remain; the step of 110 needs 55, so column 2 counts and 40 remain;
// that is below 55, so the result is 2.
int GridLayout::closestCount(std::int64_t extent, int firstCell, int count, int spacing, int defaultCell,
                             bool columns) const
{
    std::int64_t remaining = extent - firstCell;
    int covered = 1;
    if (remaining <= 0)
        return covered;
    for (int k = 1; k < count; ++k) {
        const std::int64_t step = std::int64_t(spacing) + (columns ? columnWidth(k) : rowHeight(k));
        if (step <= 0 || remaining < step / 2)
            return covered;
        covered = k + 1;
        remaining -= step;
        if (remaining <= 0)
            return covered;
    }
    // Past the grid every step is the default cell: as many as the loop would take, at once.
    const std::int64_t step = std::int64_t(spacing) + defaultCell;
    // Also keeps the division below from having a zero divisor.
    if (step <= 0)
        return covered;
    // At least 1, because a step of 1 halves to 0 and the formula below would then count one cell
    // too many: with 1 remaining it would give 2.
    const std::int64_t threshold = std::max<std::int64_t>(step / 2, 1);
    if (remaining < threshold)
        return covered;
    // Example: 100 remaining, spacing 10 and a default cell of 30 make a step of 40 and a
    // threshold of 20, so (100 - 20) / 40 + 1 = 3 more cells, as taking off 40 at a time would
    // find.
    const std::int64_t more = (remaining - threshold) / step + 1;
    return clampToInt(covered + more);
}

QSize GridLayout::closestGridSizeForItemSize(QSize itemSize, QSize defaultCellSize) const
{
    // The margins come off first, since closestCount knows only cells and the spacing between
    // them.
    const int columns = closestCount(std::int64_t(itemSize.width()) - m_left - m_right, columnWidth(0), m_columnCount,
                                     m_horizontalSpacing, defaultCellSize.width(), true);
    const int rows = closestCount(std::int64_t(itemSize.height()) - m_top - m_bottom, rowHeight(0), m_rowCount,
                                  m_verticalSpacing, defaultCellSize.height(), false);
    return QSize(columns, rows);
}

} // namespace JXV::worksheet::model::layout

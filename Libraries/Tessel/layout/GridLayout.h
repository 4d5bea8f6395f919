// GridLayout, items in cells of rows and columns.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/layout/ILayoutItem.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace JXV::worksheet::model::layout {

// Items in cells of rows and columns; every item fills its cell, whose width is its column's widest
// item and whose height its row's highest. Empty rows and columns count, with no extent.
class JXV_TESSEL_EXPORT GridLayout : public ILayoutItem
{
public:
    GridLayout();
    ~GridLayout() override;

    // A negative row or column, or one at the int limit, throws BaseException ("Row or column out of
    // bounds"). An item for an occupied cell is dropped (with a warning naming the cell); the counts
    // still grow.
    void addItem(std::unique_ptr<ILayoutItem> item, int row, int column);
    void setHorizontalSpacing(int spacing);
    int horizontalSpacing() const;
    void setVerticalSpacing(int spacing);
    int verticalSpacing() const;
    void setMargin(int margin);
    void setMargin(int left, int top, int right, int bottom);
    int columnWidth(int column) const;
    int rowHeight(int row) const;
    int rowCount() const;
    int columnCount() const;

    QSize preferredSize() const override;
    // Only the position of rect is used.
    void setGeometry(const QRect& rect) override;
    QRect geometry() const override;

    // How many columns (width) and rows (height) an item of that size covers, rounded to the nearest
    // cell and at least 1 each; cells past the grid's own have the default size. A step of 0 or less
    // ends the count.
    QSize closestGridSizeForItemSize(QSize itemSize, QSize defaultCellSize) const;
    // The extent of that many columns (width) and rows (height).
    QSize itemSizeForGridSize(QSize gridSize, QSize defaultCellSize) const;

private:
    int closestCount(std::int64_t extent, int firstCell, int count, int spacing, int defaultCell, bool columns) const;

    int m_rowCount = 0;
    int m_columnCount = 0;
    int m_horizontalSpacing = 0;
    int m_verticalSpacing = 0;
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
    std::map<std::pair<int, int>, std::unique_ptr<ILayoutItem>> m_cells;
    QRect m_geometry;
};

} // namespace JXV::worksheet::model::layout

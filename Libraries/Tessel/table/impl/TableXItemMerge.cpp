// Merging, unmerging and splitting the cells of a table item.
#include <Tessel/table/TableXItem.h>

#include "TableAxisTraits.h"

#include <Tessel/table/TableXCell.h>
#include <Tessel/table/TableXSelectionException.h>

#include <Core/Signals/SignalDelayer.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

namespace JXV::worksheet::model::tableX {

namespace {

constexpr double kSameAnchorTolerance = 1e-8;

// Orders cells by address; std::less gives a total order even for unrelated pointers. It serves to
// compare two lists as sets and says nothing about places in the table.
bool cellBefore(const TableXItem::CellPtr& a, const TableXItem::CellPtr& b)
{
    return std::less<const ITableXCell*>()(a.get(), b.get());
}

template <class A>
std::size_t axisIndex(const std::vector<std::shared_ptr<A>>& axis, const std::shared_ptr<A>& anchor)
{
    // An anchor that is not on the axis gives the axis size, so callers must check the index
    // before they use it.
    return static_cast<std::size_t>(std::find(axis.begin(), axis.end(), anchor) - axis.begin());
}

template <class A>
std::shared_ptr<A> anchorNear(std::vector<std::shared_ptr<A>>& axis, double position)
{
    // Reuses a line closer than 1e-8 before adding one, so that splitting on an existing line
    // makes no second line at that place. A new anchor is appended and the axis sorted again.
    const auto found = std::find_if(axis.begin(), axis.end(), [position](const auto& anchor) {
        return std::abs(anchor->position() - position) < kSameAnchorTolerance;
    });
    if (found != axis.end())
        return *found;
    auto anchor = std::make_shared<A>(position);
    axis.push_back(anchor);
    axes::sortByPosition(axis);
    return anchor;
}

// The side anchors of a split into count equal parts, computed from the first to avoid drift.
template <class A>
std::vector<std::shared_ptr<A>> divideSpan(const std::shared_ptr<A>& first, const std::shared_ptr<A>& last,
                                       std::size_t count, const std::function<std::shared_ptr<A>(double)>& at)
{
    // For a span from 0 to 3 and a count of 3, the inner lines are 0 + 1 * 1 = 1 and 0 + 2 * 1 =
    // 2, giving four anchors. A count of 1 gives just the two ends.
    std::vector<std::shared_ptr<A>> anchors{first};
    const double extent = last->position() - first->position();
    for (std::size_t i = 1; i < count; ++i)
        anchors.push_back(at(first->position() + static_cast<double>(i) * (extent / static_cast<double>(count))));
    anchors.push_back(last);
    return anchors;
}

// The boxes between the given anchors, row by row: the first keeps the cell, each other one gets a
// new cell from make.
template <class Make>
ITableXItem::Cells coverBoxes(TableXItem& item, const TableXItem::CellPtr& cell, const std::vector<std::shared_ptr<XAnchor>>& xs,
                              const std::vector<std::shared_ptr<YAnchor>>& ys, Make&& make)
{
    // Three x lines and two y lines give two boxes, one fewer than the lines in each direction.
    // The result lists them from left to right, then downwards.
    ITableXItem::Cells result;
    for (std::size_t y = 0; y + 1 < ys.size(); ++y) {
        for (std::size_t x = 0; x + 1 < xs.size(); ++x) {
            auto topLeft = item.getVertex(AnchorCoords(xs[x], ys[y]));
            auto topRight = item.getVertex(AnchorCoords(xs[x + 1], ys[y]));
            auto bottomLeft = item.getVertex(AnchorCoords(xs[x], ys[y + 1]));
            auto bottomRight = item.getVertex(AnchorCoords(xs[x + 1], ys[y + 1]));
            // The top left box goes to the existing cell, which thereby shrinks in place, so
            // pointers to it stay valid.
            if (result.empty()) {
                cell->setVertices(topLeft, topRight, bottomLeft, bottomRight);
                result.push_back(cell);
                continue;
            }
            auto made = make(topLeft, topRight, bottomLeft, bottomRight);
            // Sorting by position cannot tell the corners of a box between two lines at one position.
            made->setVertices(topLeft, topRight, bottomLeft, bottomRight);
            item.addCells(made);
            result.push_back(made);
        }
    }
    return result;
}

} // namespace

std::shared_ptr<XAnchor> TableXItem::anchorAt(XAxis& axis, double position)
{
    return anchorNear(axis, position);
}

std::shared_ptr<YAnchor> TableXItem::anchorAt(YAxis& axis, double position)
{
    return anchorNear(axis, position);
}

TableXItem::CellPtr TableXItem::mergeCells(const Cells& cells)
{
    if (cells.empty())
        return nullptr;
    // A single cell is returned as it is, without a check or a signal.
    if (cells.size() == 1)
        return cells.front();
    const auto rectangle = movableEdges(cells);
    auto selected = cells;
    auto covered = rectangle ? cellsCoveredByRectangle(*rectangle) : Cells{};
    // Both lists get the same order, so comparing them does not depend on the order in which the
    // cells were selected.
    std::sort(selected.begin(), selected.end(), cellBefore);
    std::sort(covered.begin(), covered.end(), cellBefore);
    // A selected cell reaching out of the rectangle at none of its corners would leave its outer
    // part without a cell.
    const auto inside = [&rectangle](const CellPtr& cell) {
        return cell->left()->position() >= rectangle->left() && cell->right()->position() <= rectangle->right() &&
               cell->top()->position() >= rectangle->top() && cell->bottom()->position() <= rectangle->bottom();
    };
    // The test for a missing rectangle must stand first, since inside dereferences it. The checks
    // come before the first change, so a refused merge leaves the table untouched.
    if (!rectangle || !rectangle->isValid() || selected != covered || !std::all_of(selected.begin(), selected.end(), inside))
        throwAt<TableXSelectionException>("Libraries/Tessel/table/impl/TableXItem", "0", "mergeCells",
                                          "Selected cells must form a rectangle to be merged");

    const Transformation transformation(*this);
    auto delayer = Signals::SignalDelayer::create(m_tableChangedSignal);
    // The caller's list may be the cell list itself, which the removals below change.
    const Cells merged = cells;
    // The first cell of the list survives and is stretched over the rectangle; the others are
    // removed. The caller's order therefore decides which cell object remains.
    const CellPtr& kept = merged.front();
    kept->setVertices(rectangle->topLeft, rectangle->topRight, rectangle->bottomLeft, rectangle->bottomRight);
    for (auto it = std::next(merged.begin()); it != merged.end(); ++it)
        removeCell(*it);
    removeObsoleteVertices();
    removeObsoleteAnchors();
    updateCellFormat();
    m_visibleEdgesStale = true;
    // Listeners of the one held-back emission still see the transformation.
    delayer.reset();
    return kept;
}

TableXItem::CellPtr TableXItem::mergeCells(GridPosition from, GridPosition to)
{
    auto block = cells(from, to);
    // The first cell in the table's own order remains, not the first by identity.
    std::unordered_map<const ITableXCell*, std::size_t> order;
    // The position in m_cells becomes the sort key, because mergeCells keeps the front of the list
    // it is given. The lookup with at throws for a cell that is not in the table.
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        order.emplace(m_cells[i].get(), i);
    std::stable_sort(block.begin(), block.end(),
                     [&order](const CellPtr& a, const CellPtr& b) { return order.at(a.get()) < order.at(b.get()); });
    return mergeCells(block);
}

ITableXItem::Cells TableXItem::unmergeCell(const CellPtr& cell)
{
    const XAxis xs = m_xAxis;
    const YAxis ys = m_yAxis;
    const std::size_t xa = axisIndex(xs, cell->left());
    const std::size_t xb = axisIndex(xs, cell->right());
    const std::size_t ya = axisIndex(ys, cell->top());
    const std::size_t yb = axisIndex(ys, cell->bottom());
    // Returns the cell itself when a line is not found, the sides are reversed or it covers a
    // single field. A missing left or top line has the axis size as index and is caught by the >=
    // tests.
    if (xb >= xs.size() || yb >= ys.size() || xa >= xb || ya >= yb || (xb == xa + 1 && yb == ya + 1))
        return {cell};
    // The extra 1 takes in the far line: from index 1 to 3 these are three lines, and thus two
    // columns.
    const XAxis spannedXs(xs.begin() + static_cast<std::ptrdiff_t>(xa), xs.begin() + static_cast<std::ptrdiff_t>(xb) + 1);
    const YAxis spannedYs(ys.begin() + static_cast<std::ptrdiff_t>(ya), ys.begin() + static_cast<std::ptrdiff_t>(yb) + 1);
    // The new cells are created without a model cell, unlike those in splitCell, which are given
    // the split cell as well.
    const Cells result = coverBoxes(*this, cell, spannedXs, spannedYs, [this](const auto&... corners) {
        return TableXCell::create(m_textSerializationFactory, corners...);
    });
    m_visibleEdgesStale = true;
    updateCellFormat();
    return result;
}

ITableXItem::Cells TableXItem::unmergeCells(const Cells& cells)
{
    Cells result;
    // Copied because unmergeCell adds cells to the table, and the caller may have passed the
    // table's own list.
    const Cells given = cells;
    for (const CellPtr& cell : given) {
        const auto pieces = unmergeCell(cell);
        result.insert(result.end(), pieces.begin(), pieces.end());
    }
    fitAfterSplit(result);
    return result;
}

ITableXItem::Cells TableXItem::splitCell(const CellPtr& cell, std::size_t columns, std::size_t rows)
{
    const auto xs = divideSpan<XAnchor>(cell->left(), cell->right(), columns,
                                    [this](double p) { return anchorAt(m_xAxis, p); });
    const auto ys = divideSpan<YAnchor>(cell->top(), cell->bottom(), rows, [this](double p) { return anchorAt(m_yAxis, p); });
    return splitCell(cell, xs, ys);
}

ITableXItem::Cells TableXItem::splitCell(const CellPtr& cell, const std::vector<std::shared_ptr<YAnchor>>& ys,
                                         const std::vector<std::shared_ptr<XAnchor>>& xs)
{
    return splitCell(cell, xs, ys);
}

ITableXItem::Cells TableXItem::splitCell(const CellPtr& cell, const std::vector<std::shared_ptr<XAnchor>>& xs,
                                         const std::vector<std::shared_ptr<YAnchor>>& ys)
{
    // Fewer than two lines in a direction enclose no box, so the result is empty and the cell
    // stays as it was.
    if (ys.size() < 2 || xs.size() < 2)
        return {};
    // The original cell is passed along as the model for the new ones. At that time it already has
    // the corners of the first box.
    const Cells result = coverBoxes(*this, cell, xs, ys, [this, &cell](const auto&... corners) {
        return TableXCell::create(m_textSerializationFactory, corners..., *cell);
    });
    m_visibleEdgesStale = true;
    return result;
}

ITableXItem::Cells TableXItem::splitCells(const Cells& cells, std::size_t columns, std::size_t rows)
{
    if (columns == 0 || rows == 0 || cells.empty())
        return {};
    // Nothing beyond what a saved table may hold, so that every table written reads back.
    const std::size_t anchorLimit = maxAnchors;
    // The two counts are bounded first, which keeps the sums and the product below from
    // overflowing. The estimate is slightly strict: a split into 3 by 4 adds 11 cells but is
    // counted as 12.
    if (columns >= anchorLimit || rows >= anchorLimit || m_xAxis.size() + columns > anchorLimit ||
        m_yAxis.size() + rows > anchorLimit || m_cells.size() + columns * rows > maxCells)
        return {};
    // Several cells are merged first, which throws if they form no rectangle. With one column and
    // one row the call is therefore a plain merge.
    const CellPtr cell = cells.size() == 1 ? cells.front() : mergeCells(cells);
    if (columns == 1 && rows == 1)
        return {cell};
    auto result = splitCell(cell, columns, rows);
    updateCellFormat();
    fitAfterSplit(result);
    return result;
}

void TableXItem::fitAfterSplit(const Cells& cells)
{
    updateCellHeightsByIdealHeights(cells, true, false);
    // The fit has already emitted the change signal once. The origins are set after it, and the
    // emission below tells listeners about them.
    for (const CellPtr& cell : m_cells)
        cell->setTableOrigin(origin());
    m_tableChangedSignal->emit();
}

} // namespace JXV::worksheet::model::tableX

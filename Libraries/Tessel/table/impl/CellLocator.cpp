#include <Tessel/table/impl/CellLocator.h>

#include <Tessel/table/TableXCell.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <typeinfo>
#include <utility>

namespace JXV::worksheet::model::tableX {

namespace {

// NaN sorts last and never lies within anything; the order stays a strict weak one.
double sortKey(double value)
{
    return std::isnan(value) ? std::numeric_limits<double>::infinity() : value;
}

// Indexes in ascending order of their keys, equal keys in index order. Keys mostly come sorted (axes,
// and the cells of a grid row by row), so that case is recognised first.
std::vector<std::size_t> ascendingOrder(const std::vector<double>& keys)
{
    const bool sorted = std::is_sorted(keys.begin(), keys.end()) &&
                        std::none_of(keys.begin(), keys.end(), [](double key) { return std::isnan(key); });
    if (sorted) {
        std::vector<std::size_t> order(keys.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
        return order;
    }
    std::vector<std::pair<double, std::size_t>> keyed(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        keyed[i] = {sortKey(keys[i]), i};
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::size_t> order(keys.size());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        order[i] = keyed[i].second;
    return order;
}

// The next point at or after index that no cell has claimed yet (path-halving union-find).
std::size_t nextFree(std::vector<std::size_t>& next, std::size_t index)
{
    while (next[index] != index) {
        next[index] = next[next[index]];
        index = next[index];
    }
    return index;
}

// The partition point of before over sorted (true for a first run of it, false after), searched from
// hint outwards in doubling steps: a cell's points mostly begin where the previous cell's ended, so
// finding them costs a few steps instead of a search over the whole line.
template <class Before>
std::size_t partitionPointNear(const std::vector<double>& sorted, std::size_t hint, Before&& before)
{
    const std::size_t count = sorted.size();
    std::size_t low = 0;
    std::size_t high = 0;
    std::size_t step = 1;
    if (hint < count && before(sorted[hint])) {
        low = high = hint + 1;
        while (high < count && before(sorted[high])) {
            low = high + 1;
            high = low + step;
            step *= 2;
        }
        high = std::min(high, count);
    } else {
        low = high = std::min(hint, count);
        while (low > 0 && !before(sorted[low - 1])) {
            high = low - 1;
            low = high > step ? high - step : 0;
            step *= 2;
        }
    }
    const auto begin = sorted.begin();
    return static_cast<std::size_t>(std::partition_point(begin + static_cast<std::ptrdiff_t>(low),
                                                         begin + static_cast<std::ptrdiff_t>(high), before) -
                                    begin);
}

} // namespace

CellExtent::CellExtent(const ITableXCell& cell)
{
    // Through the cell's own pointers where it is the table engine's cell: copying each shared
    // pointer costs an atomic update per corner, which dominates a walk over a large table.
    // The exact type is told by its type record; the cast to the whole object is then a plain one,
    // where a cast from the virtual base would search the class graph for each cell.
    if (typeid(cell) == typeid(TableXCell)) {
        const auto& held = *static_cast<const TableXCell*>(dynamic_cast<const void*>(&cell));
        setCorners(*held.heldTopLeft(), *held.heldTopRight(), *held.heldBottomRight());
    } else
        setCorners(*cell.topLeft(), *cell.topRight(), *cell.bottomRight());
}

void CellExtent::setCorners(const TableXVertex& topLeft, const TableXVertex& topRight,
                            const TableXVertex& bottomRight)
{
    left = topLeft.coords().x().get();
    top = topLeft.coords().y().get();
    right = topRight.coords().x().get();
    bottom = bottomRight.coords().y().get();
    leftPosition = left->position();
    topPosition = top->position();
    rightPosition = right->position();
    bottomPosition = bottom->position();
}

std::vector<CellExtent> extentsOf(const std::vector<std::shared_ptr<ITableXCell>>& cells)
{
    std::vector<CellExtent> extents;
    extents.reserve(cells.size());
    for (const auto& cell : cells)
        extents.emplace_back(*cell);
    return extents;
}

CellLocator::Span CellLocator::across(const CellExtent& cell, Lines lines)
{
    return lines == Lines::Horizontal ? Span{cell.topPosition, cell.bottomPosition}
                                      : Span{cell.leftPosition, cell.rightPosition};
}

CellLocator::Span CellLocator::along(const CellExtent& cell, Lines lines)
{
    return lines == Lines::Horizontal ? Span{cell.leftPosition, cell.rightPosition}
                                      : Span{cell.topPosition, cell.bottomPosition};
}

std::vector<std::vector<std::size_t>> CellLocator::locate(Lines lines, const std::vector<double>& lineValues,
                                                          const std::vector<double>& points) const
{
    const std::size_t count = m_cells.size();
    std::vector<double> lows(count);
    std::vector<double> highs(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Span span = across(m_cells[i], lines);
        lows[i] = span.low;
        highs[i] = span.high;
    }
    const auto byLow = ascendingOrder(lows);
    const auto byHigh = ascendingOrder(highs);
    const auto pointOrder = ascendingOrder(points);
    std::vector<double> sortedPoints(points.size());
    for (std::size_t i = 0; i < pointOrder.size(); ++i)
        sortedPoints[i] = sortKey(points[pointOrder[i]]);

    // A sweep over the lines from low to high keeps the cells the current line runs through; each
    // line then lets them, in list order, claim the points within their span that no earlier cell
    // claimed.
    std::vector<std::vector<std::size_t>> found(lineValues.size());
    std::vector<char> isActive(count, 0);
    std::vector<std::size_t> active;
    std::size_t entering = 0;
    std::size_t leaving = 0;
    for (const std::size_t line : ascendingOrder(lineValues)) {
        const double value = lineValues[line];
        for (; leaving < count && highs[byHigh[leaving]] <= value; ++leaving)
            isActive[byHigh[leaving]] = 0;
        for (; entering < count && lows[byLow[entering]] < value; ++entering) {
            const std::size_t cell = byLow[entering];
            if (highs[cell] > value && !isActive[cell]) {
                isActive[cell] = 1;
                active.push_back(cell);
            }
        }
        std::erase_if(active, [&isActive](std::size_t cell) { return !isActive[cell]; });
        if (!std::is_sorted(active.begin(), active.end()))
            std::sort(active.begin(), active.end());

        std::vector<std::size_t>& onLine = found[line];
        onLine.assign(points.size(), none);
        if (std::isnan(value))
            continue;
        std::vector<std::size_t> next(points.size() + 1);
        std::iota(next.begin(), next.end(), std::size_t(0));
        // The points strictly inside each span: above its low end, below its high end.
        std::size_t hint = 0;
        for (const std::size_t cell : active) {
            const Span span = along(m_cells[cell], lines);
            const std::size_t first =
                partitionPointNear(sortedPoints, hint, [&span](double point) { return !(span.low < point); });
            const std::size_t last =
                partitionPointNear(sortedPoints, first, [&span](double point) { return point < span.high; });
            hint = last;
            for (std::size_t at = nextFree(next, first); at < last; at = nextFree(next, at + 1)) {
                onLine[pointOrder[at]] = cell;
                next[at] = at + 1;
            }
        }
    }
    return found;
}

} // namespace JXV::worksheet::model::tableX

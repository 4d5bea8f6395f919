#include <Tessel/table/impl/CellLocator.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <set>

namespace JXV::worksheet::model::tableX {

namespace {

// NaN sorts last and never lies within anything; the order stays a strict weak one.
double sortKey(double value)
{
    return std::isnan(value) ? std::numeric_limits<double>::infinity() : value;
}

std::vector<std::size_t> orderBy(std::size_t count, const std::function<double(std::size_t)>& key)
{
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&key](std::size_t a, std::size_t b) { return sortKey(key(a)) < sortKey(key(b)); });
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

} // namespace

CellLocator::CellLocator(const std::vector<std::shared_ptr<ITableXCell>>& cells)
{
    for (const auto& cell : cells) {
        const Span vertical{cell->top()->position(), cell->bottom()->position()};
        const Span horizontal{cell->left()->position(), cell->right()->position()};
        m_rows.across.push_back(vertical);
        m_rows.along.push_back(horizontal);
        m_columns.across.push_back(horizontal);
        m_columns.along.push_back(vertical);
    }
}

std::vector<std::vector<std::size_t>> CellLocator::locate(Lines lines, const std::vector<double>& lineValues,
                                                          const std::vector<double>& points) const
{
    const Spans& spans = spansFor(lines);
    const std::size_t count = spans.across.size();
    const auto byLow = orderBy(count, [&spans](std::size_t i) { return spans.across[i].low; });
    const auto byHigh = orderBy(count, [&spans](std::size_t i) { return spans.across[i].high; });
    const auto lineOrder = orderBy(lineValues.size(), [&lineValues](std::size_t i) { return lineValues[i]; });

    // A sweep over the lines from low to high keeps the cells the current line runs through, in list
    // order.
    const auto pointOrder = orderBy(points.size(), [&points](std::size_t i) { return points[i]; });
    std::vector<double> sortedPoints(points.size());
    for (std::size_t i = 0; i < pointOrder.size(); ++i)
        sortedPoints[i] = sortKey(points[pointOrder[i]]);

    std::vector<std::vector<std::size_t>> found(lineValues.size());
    std::set<std::size_t> active;
    std::size_t entering = 0;
    std::size_t leaving = 0;
    for (const std::size_t line : lineOrder) {
        const double value = lineValues[line];
        for (; entering < count && spans.across[byLow[entering]].low < value; ++entering)
            if (spans.across[byLow[entering]].high > value)
                active.insert(byLow[entering]);
        for (; leaving < count && spans.across[byHigh[leaving]].high <= value; ++leaving)
            active.erase(byHigh[leaving]);
        if (std::isnan(value))
            found[line].assign(points.size(), none);
        else
            found[line] = firstOnLine(active, spans, pointOrder, sortedPoints);
    }
    return found;
}

// Each cell, in list order, claims the points within its span that no earlier cell claimed.
std::vector<std::size_t> CellLocator::firstOnLine(const std::set<std::size_t>& active, const Spans& spans,
                                                  const std::vector<std::size_t>& order, const std::vector<double>& sorted)
{
    std::vector<std::size_t> next(sorted.size() + 1);
    std::iota(next.begin(), next.end(), std::size_t(0));

    std::vector<std::size_t> found(sorted.size(), none);
    for (const std::size_t cell : active) {
        const Span& span = spans.along[cell];
        const auto first = static_cast<std::size_t>(std::upper_bound(sorted.begin(), sorted.end(), span.low) - sorted.begin());
        const auto last = static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), span.high) - sorted.begin());
        for (std::size_t at = nextFree(next, first); at < last; at = nextFree(next, at + 1)) {
            found[order[at]] = cell;
            next[at] = at + 1;
        }
    }
    return found;
}

} // namespace JXV::worksheet::model::tableX

#pragma once

#include <Tessel/table/ITableXCell.h>

#include <cstddef>
#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace JXV::worksheet::model::tableX {

// Finds, for many points of a table at once, the first cell in list order whose interior holds each
// point (strict comparisons of anchor positions, no tolerance), as a walk over the cell list per point
// would, in about linear time. The points lie on lines: each line is one coordinate value, and every
// line is asked for the same points along it.
class CellLocator
{
public:
    static constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

    // Lines of constant y with points at x values, or lines of constant x with points at y values.
    enum class Lines
    {
        Horizontal,
        Vertical
    };

    explicit CellLocator(const std::vector<std::shared_ptr<ITableXCell>>& cells);

    // Per line (in the order given), per point: the list index of the cell found, or none.
    std::vector<std::vector<std::size_t>> locate(Lines lines, const std::vector<double>& lineValues,
                                                 const std::vector<double>& points) const;

private:
    struct Span
    {
        double low;
        double high;
    };
    // Spans across the lines (which lines a cell straddles) and along them (which points it holds).
    struct Spans
    {
        std::vector<Span> across;
        std::vector<Span> along;
    };

    const Spans& spansFor(Lines lines) const { return lines == Lines::Horizontal ? m_rows : m_columns; }
    // points sorted: their indexes in ascending order of value, and the values in that order.
    static std::vector<std::size_t> firstOnLine(const std::set<std::size_t>& active, const Spans& spans,
                                                const std::vector<std::size_t>& order, const std::vector<double>& sorted);

    // Vertical extents (top, bottom) and horizontal extents (left, right) of each cell.
    Spans m_rows;
    Spans m_columns;
};

} // namespace JXV::worksheet::model::tableX

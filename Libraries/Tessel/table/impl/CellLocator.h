#pragma once

#include <Tessel/table/ITableXCell.h>

#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

namespace JXV::worksheet::model::tableX {

// A cell's four side anchors and their positions, read once.
struct CellExtent
{
    explicit CellExtent(const ITableXCell& cell);

    const Anchor* left;
    const Anchor* top;
    const Anchor* right;
    const Anchor* bottom;
    double leftPosition;
    double topPosition;
    double rightPosition;
    double bottomPosition;

private:
    void setCorners(const TableXVertex& topLeft, const TableXVertex& topRight, const TableXVertex& bottomRight);
};

std::vector<CellExtent> extentsOf(const std::vector<std::shared_ptr<ITableXCell>>& cells);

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

    // The extents of the cells in list order; they must outlive the locator.
    explicit CellLocator(const std::vector<CellExtent>& cells) : m_cells(cells) {}

    // Per line (in the order given), per point: the list index of the cell found, or none.
    std::vector<std::vector<std::size_t>> locate(Lines lines, const std::vector<double>& lineValues,
                                                 const std::vector<double>& points) const;

private:
    struct Span
    {
        double low;
        double high;
    };

    // The cell's extent across the lines (which lines it straddles) and along them (which points).
    static Span across(const CellExtent& cell, Lines lines);
    static Span along(const CellExtent& cell, Lines lines);

    const std::vector<CellExtent>& m_cells;
};

} // namespace JXV::worksheet::model::tableX

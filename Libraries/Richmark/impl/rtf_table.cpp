#include "rtf_table.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// The grid every row of a table is laid on: the sorted, distinct row lefts and cell boundaries.
class ColumnGrid
{
public:
    explicit ColumnGrid(const table& rows)
    {
        // Rows share definition lists: each list's boundaries are taken once.
        std::unordered_set<const table_cell_defs*> seen;
        for (size_t r = 0; r < rows.size(); ++r) {
            m_points.push_back(rows[r]->left);
            const table_cell_defs* defs = rows[r]->cell_defs;
            if (defs && seen.insert(defs).second)
                for (size_t i = 0; i < defs->size(); ++i)
                    m_points.push_back((*defs)[i]->right);
        }
        std::sort(m_points.begin(), m_points.end());
        m_points.erase(std::unique(m_points.begin(), m_points.end()), m_points.end());
    }

    const std::vector<int32_t>& points() const { return m_points; }

    int64_t indexOf(int32_t point) const
    {
        return std::lower_bound(m_points.begin(), m_points.end(), point) - m_points.begin();
    }

private:
    std::vector<int32_t> m_points;
};

// The rows in which the first cell ending (or starting) at a boundary draws no border on that
// side, per boundary in ascending row order: a merged cell asks about a run of rows at once.
class MissingSideBorders
{
public:
    explicit MissingSideBorders(const table& rows)
    {
        for (size_t r = 0; r < rows.size(); ++r) {
            const table_cell_defs* defs = rows[r]->cell_defs;
            if (!defs)
                continue;
            std::unordered_set<int32_t> rights;
            std::unordered_set<int32_t> lefts;
            for (size_t i = 0; i < defs->size(); ++i) {
                const table_cell_def& def = *(*defs)[i];
                if (rights.insert(def.right).second && !def.border_right)
                    m_withoutRight[def.right].push_back(r);
                if (lefts.insert(def.left).second && !def.border_left)
                    m_withoutLeft[def.left].push_back(r);
            }
        }
    }

    // Whether a row in [first, end) has a cell ending at the boundary without a right border.
    bool rightMissing(int32_t boundary, size_t first, size_t end) const
    {
        return anyIn(m_withoutRight, boundary, first, end);
    }

    bool leftMissing(int32_t boundary, size_t first, size_t end) const
    {
        return anyIn(m_withoutLeft, boundary, first, end);
    }

private:
    using RowsByBoundary = std::unordered_map<int32_t, std::vector<size_t>>;

    static bool anyIn(const RowsByBoundary& rows, int32_t boundary, size_t first, size_t end)
    {
        const auto found = rows.find(boundary);
        if (found == rows.end())
            return false;
        const auto row = std::lower_bound(found->second.begin(), found->second.end(), first);
        return row != found->second.end() && *row < end;
    }

    RowsByBoundary m_withoutRight;
    RowsByBoundary m_withoutLeft;
};

const table_cell_defs& definitionsOf(const table_row& row)
{
    static const table_cell_defs none;
    return row.cell_defs ? *row.cell_defs : none;
}

// Lefts from the row's left and the previous boundary; a row's cells must match its definitions.
void placeCells(const table& rows)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        const table_row& row = *rows[r];
        const table_cell_defs& defs = definitionsOf(row);
        if (defs.size() != row.cells.size())
            throw std::logic_error("Number of Cells and number of CellDefs are unequal!");
        for (size_t i = 0; i < defs.size(); ++i)
            defs[i]->left = i == 0 ? row.left : defs[i - 1]->right;
    }
}

// A first merged cell spans the following rows whose first cell at the same boundary is merged.
// Counted from the last row up, so each row is looked at once per boundary.
void countRowSpans(const table& rows)
{
    std::unordered_map<int32_t, int32_t> continuingBelow; // rows from r + 1 on, per boundary
    for (size_t r = rows.size(); r-- > 0;) {
        const table_row& row = *rows[r];
        const table_cell_defs& defs = definitionsOf(row);
        for (size_t i = 0; i < defs.size(); ++i)
            if (defs[i]->first_merged) {
                const auto below = continuingBelow.find(defs[i]->right);
                row.cells[i]->rowspan = 1 + (below == continuingBelow.end() ? 0 : below->second);
            }
        std::unordered_map<int32_t, int32_t> continuingHere;
        for (size_t i = 0; i < defs.size(); ++i) {
            if (continuingHere.count(defs[i]->right))
                continue; // only the first cell at a boundary counts
            int32_t run = 0;
            if (defs[i]->merged) {
                const auto below = continuingBelow.find(defs[i]->right);
                run = 1 + (below == continuingBelow.end() ? 0 : below->second);
            }
            continuingHere.emplace(defs[i]->right, run);
        }
        continuingBelow = std::move(continuingHere);
    }
}

std::string cellBorderStyle(const table& rows, size_t r, const table_cell_def& def,
                            const table_cell& cell, const MissingSideBorders& missing)
{
    bool top = def.border_top;
    bool bottom = def.border_bottom;
    bool left = def.border_left;
    bool right = def.border_right;
    if (def.first_merged) {
        // A merged cell keeps a side border only where its neighbours draw it in every row it
        // spans but the last.
        const size_t spanEnd = std::min(rows.size(), r + size_t(std::max(cell.rowspan, 1)) - 1);
        left = left && !missing.rightMissing(def.left, r, spanEnd);
        right = right && !missing.leftMissing(def.right, r, spanEnd);
    }
    if (top && bottom && left && right)
        return "border:1px solid black;";
    std::string style;
    if (bottom)
        style += "border-bottom:1px solid black;";
    if (top)
        style += "border-top:1px solid black;";
    if (left)
        style += "border-left:1px solid black;";
    if (right)
        style += "border-right:1px solid black;";
    return style;
}

std::string twipsToPixels(int64_t twips)
{
    return std::to_string(twips / 15);
}

} // namespace

std::string table::make()
{
    if (empty())
        throw std::logic_error("No CellDefs!");
    // Checked before the grid is built: a row with far fewer cells than definitions fails here.
    placeCells(*this);
    const ColumnGrid grid(*this);
    const std::vector<int32_t>& points = grid.points();

    std::string html = "<table border=0 width="
        + twipsToPixels(int64_t(points.back()) - points.front()) + " style=\"margin-left:"
        + twipsToPixels(points.front()) + ";border-collapse: collapse;\"><tr height=0>";
    for (size_t i = 1; i < points.size(); ++i)
        html += "<td width=" + twipsToPixels(int64_t(points[i]) - points[i - 1]) + "></td>";
    html += "</tr>\n";

    countRowSpans(*this);
    const MissingSideBorders missing(*this);
    for (size_t r = 0; r < size(); ++r) {
        const table_row& row = *(*this)[r];
        const table_cell_defs& defs = definitionsOf(row);
        html += "<tr>";
        if (row.left != points.front())
            html += "<td colspan=" + std::to_string(grid.indexOf(row.left)) + "></td>";
        int64_t previous = grid.indexOf(row.left);
        for (size_t i = 0; i < defs.size(); ++i) {
            const table_cell_def& def = *defs[i];
            const table_cell& cell = *row.cells[i];
            const int64_t point = grid.indexOf(def.right);
            const int64_t span = point - previous;
            previous = point;
            if (def.merged)
                continue;
            html += "<td";
            const std::string style = cellBorderStyle(*this, r, def, cell, missing);
            if (!style.empty())
                html += " style=\"" + style + "\"";
            if (span >= 2)
                html += " colspan=" + std::to_string(span);
            if (def.first_merged)
                html += " rowspan=" + std::to_string(cell.rowspan);
            if (def.valign == 1)
                html += " valign=bottom";
            else if (def.valign == 0)
                html += " valign=top";
            html += ">";
            const bool blank = cell.text.empty() || static_cast<unsigned char>(cell.text[0]) >= 0x80;
            html += blank ? std::string("&nbsp;") : cell.text;
            html += "</td>";
        }
        html += "</tr>";
    }
    html += "</table>";
    return html;
}

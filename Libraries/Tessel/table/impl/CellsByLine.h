#pragma once

#include <Tessel/table/ITableXItem.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_map>

namespace JXV::worksheet::model::tableX {

// The cells on each grid line, in the order of cells, from one walk over them: work that needs the
// cells of every line asks this map instead of walking all cells once per line. linesOf gives a
// cell's lines (null for none); a cell is entered once per line however often linesOf names it.
template <class LinesOf>
std::unordered_map<const Anchor*, ITableXItem::Cells> cellsByLine(const ITableXItem::Cells& cells, LinesOf&& linesOf)
{
    std::unordered_map<const Anchor*, ITableXItem::Cells> byLine;
    for (const auto& cell : cells) {
        if (!cell)
            continue;
        const std::array<const Anchor*, 4> lines = linesOf(*cell);
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] && std::find(lines.begin(), lines.begin() + i, lines[i]) == lines.begin() + i)
                byLine[lines[i]].push_back(cell);
    }
    return byLine;
}

// The cells of a line in such a map; none for a line no cell is on.
inline const ITableXItem::Cells& cellsOnLine(const std::unordered_map<const Anchor*, ITableXItem::Cells>& byLine,
                                             const Anchor* line)
{
    static const ITableXItem::Cells none;
    const auto found = byLine.find(line);
    return found == byLine.end() ? none : found->second;
}

} // namespace JXV::worksheet::model::tableX

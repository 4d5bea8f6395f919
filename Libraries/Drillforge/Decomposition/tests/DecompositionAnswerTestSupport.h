#pragma once

// Whether a pupil can find every cell of a decomposition from the cells it shows.

#include <Drillforge/Decomposition/DecompositionDrillforge.h>

#include <array>
#include <string>

namespace JXV::exercise::test {

// "" when the relations lead from the shown cells to every other one, else the first cell they
// leave open. Any relation with two known cells gives its third; the boundary row gives only the
// boundary, from the start and the end.
inline std::string underivableCell(const std::array<bool, 6>& shown)
{
    std::array<bool, 6> known = shown;
    for (bool changed = true; changed;) {
        changed = false;
        for (const generator::DecExRelation& relation : generator::DecompositionDrillforge::relations()) {
            const std::array<unsigned, 3> cells{static_cast<unsigned>(relation.first),
                                                static_cast<unsigned>(relation.second),
                                                static_cast<unsigned>(relation.third)};
            const int count = known[cells[0]] + known[cells[1]] + known[cells[2]];
            const bool derives = relation.isDecomposition ? known[cells[0]] && known[cells[1]] && !known[cells[2]]
                                                          : count == 2;
            if (derives) {
                for (const unsigned cell : cells)
                    known[cell] = true;
                changed = true;
            }
        }
    }
    for (unsigned i = 0; i < known.size(); ++i)
        if (!known[i])
            return "cell " + std::to_string(i);
    return "";
}

} // namespace JXV::exercise::test

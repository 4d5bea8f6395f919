/*
 * Shared helpers for the pyramid tests: they build configurations, list the shown cells and check
 * that a pyramid can be solved from them. All of them rely on one numbering of the cells, row by
 * row from the top. A cell counts as shown when its number is fixed, and both the listing and the
 * solver go through that one test.
 */
#pragma once

#include "../../tests/FigureTestSupport.h"

#include <Drillforge/NumberPyramid/NumberPyramidDrillforge.h>
#include <Drillforge/NumberPyramid/NumberPyramidExercise.h>
#include <Drillforge/NumberPyramid/NumberPyramidExerciseConfig.h>

#include <memory>
#include <vector>

namespace JXV::exercise::test {

using PyramidConfig = NumberPyramidExerciseConfig;
using PyramidScheme = PyramidConfig::VisibilityScheme;
using generator::NumberPyramidDrillforge;
using generator::RowCol;
using CountingPyramidDrillforge = generator::test::CountingDrillforge<NumberPyramidDrillforge, INumberPyramidExercise>;

// The configuration is filled before any pyramid listens to it, so a pyramid built on it meets
// only the finished state, never a half-set one.
inline std::shared_ptr<PyramidConfig> pyramidConfig(ExerciseCreationMode mode, int levels, int numberSpace,
                                                    PyramidScheme scheme = PyramidScheme::ScatteredMinimal,
                                                    AllowedValueInNumberSpace allowed = AllowedValueInNumberSpace::AnyValues)
{
    auto config = std::make_shared<PyramidConfig>();
    config->setNumberSpace(numberSpace);
    config->setAllowedValuesInNS(allowed);
    config->setNumLevels(levels);
    config->setVisibilityScheme(scheme);
    config->setCreationMode(mode);
    return config;
}

// A configuration as a document may hold it, setters bypassed.
inline std::shared_ptr<PyramidConfig> storedPyramidConfig(const std::string& json)
{
    auto config = std::make_shared<PyramidConfig>();
    config->fromJson(serialization::JsonPointer(), serialization::parseJson(json), nullptr);
    return config;
}

inline bool isShownCell(const INumberPyramidExercise& pyramid, std::size_t index)
{
    const Element<int>* cell = pyramid.numberElement(index);
    // The null check makes a cell without a number element count as not shown.
    return cell && cell->isFixedValue();
}

// The shown cells, by row and column.
inline std::vector<RowCol> shownCells(const INumberPyramidExercise& pyramid)
{
    // Filled in index order, so the result is sorted by row and then column, and tests can compare
    // it with a written-out list.
    std::vector<RowCol> cells;
    for (std::size_t i = 0; i < pyramid.getElementCount(); ++i)
        if (isShownCell(pyramid, i))
            cells.push_back(NumberPyramidDrillforge::IndexToRowCol(i, pyramid));
    return cells;
}

// Solves the pyramid from its shown cells with the sum rule, in whichever direction two cells of a
// triple are known; true when every cell is found with its own number.
inline bool solvableBySumRule(const INumberPyramidExercise& pyramid)
{
    const int levels = pyramid.actualConfig()->numLevels();
    const std::size_t count = pyramid.getElementCount();
    std::vector<bool> known(count);
    // Wider than int, so that sums and differences of cell numbers do not overflow while solving.
    std::vector<long long> value(count, 0);
    for (std::size_t i = 0; i < count; ++i)
        if (isShownCell(pyramid, i)) {
            known[i] = true;
            value[i] = pyramid.numberElement(i)->value();
        }
    // Row r is preceded by r * (r + 1) / 2 cells, so (2, 1) has index 3 + 1 = 4. The pyramid must
    // hold all cells its level count calls for, since the index is not checked.
    const auto at = [](int row, int col) { return static_cast<std::size_t>(row * (row + 1) / 2 + col); };
    // Passes repeat until one finds nothing new. Each success makes a further cell known and none
    // is ever forgotten, so the loop ends.
    for (bool progress = true; progress;) {
        progress = false;
        // Each cell above the base is the top of one triple, so the last row is left out.
        for (int row = 0; row + 1 < levels; ++row)
            for (int col = 0; col <= row; ++col) {
                const std::size_t top = at(row, col);
                const std::size_t left = at(row + 1, col);
                const std::size_t right = at(row + 1, col + 1);
                // The flags add up as 0 or 1, and only a sum of 2 leaves one cell to work out.
                // With top 9 and left 4 known, right becomes 5.
                if (known[top] + known[left] + known[right] != 2)
                    continue;
                if (!known[top])
                    value[top] = value[left] + value[right];
                else if (!known[left])
                    value[left] = value[top] - value[right];
                else
                    value[right] = value[top] - value[left];
                known[top] = known[left] = known[right] = true;
                progress = true;
            }
    }
    // A hidden cell still carries its own number, so the derived value is compared with it. Every
    // cell that became known must be a number cell here.
    for (std::size_t i = 0; i < count; ++i)
        if (!known[i] || value[i] != pyramid.numberElement(i)->value())
            return false;
    return true;
}

} // namespace JXV::exercise::test

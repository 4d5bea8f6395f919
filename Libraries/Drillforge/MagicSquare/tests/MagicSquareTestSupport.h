/*
 * Builds magic squares from plain numbers and takes them apart again, so that a test can state a
 * square as a list of numbers and a list of hidden cells. A configuration comes first, the square
 * is sized from it, and only then are its cells filled and hidden. A small solver sees just the
 * shown cells and tells whether the hidden ones can be recovered. Cells are indexed row by row
 * from 0 throughout, so row r and column c of an n by n square is cell r * n + c.
 */
#pragma once

// Shared helpers of the magic square tests.

#include "../../tests/TestSupport.h"

#include <Drillforge/MagicSquare/MagicSquareDrillforge.h>
#include <Drillforge/MagicSquare/MagicSquareExercise.h>

#include <memory>
#include <optional>
#include <vector>

namespace JXV::generator::test {

using exercise::Element;
using exercise::IMagicSquareExercise;
using exercise::MagicSquareExercise;
using exercise::MagicSquareExerciseConfig;
using Allowed = MagicSquareExerciseConfig::AllowedValueInNS1000;

inline MagicSquareExerciseConfig squareConfig(int numberSpace, int edgeLength = 3, bool randomEdge = false,
                                              Allowed allowed = Allowed::MultiplesOfTen)
{
    MagicSquareExerciseConfig config;
    config.setNumberSpace(numberSpace);
    config.setEdgeLength(edgeLength);
    config.setRandomEdgeLength(randomEdge);
    config.setAllowedValuesInNS1000(allowed);
    return config;
}

// A square on its own configuration holding numbers row by row; the listed cells hidden.
inline std::shared_ptr<MagicSquareExercise> squareOf(const std::vector<int>& numbers, const std::vector<int>& hidden = {},
                                                     int numberSpace = 1000)
{
    // The smallest edge whose square holds all the numbers: 9 numbers give 3, while 10 would give
    // 4 and leave the last six cells at 0.
    int n = 0;
    while (n * n < static_cast<int>(numbers.size()))
        ++n;
    auto square = std::make_shared<MagicSquareExercise>(
        std::make_shared<MagicSquareExerciseConfig>(squareConfig(numberSpace, n, false, Allowed::AnyValues)));
    // Creates the cells from the configured edge length; without it there would be none to set
    // below.
    square->initializeZeros();
    for (std::size_t i = 0; i < numbers.size(); ++i)
        square->actualElement(i)->setValue(numbers[i]);
    for (int i : hidden)
        square->actualElement(static_cast<std::size_t>(i))->markAsSolution();
    return square;
}

// The numbers row by row (a hidden cell's solution included).
inline std::vector<int> numbersOf(const IMagicSquareExercise& square)
{
    std::vector<int> numbers;
    for (std::size_t i = 0; i < square.getElementCount(); ++i)
        numbers.push_back(square.actualElement(i)->value());
    return numbers;
}

// Indexes of the hidden cells in ascending order, so they can be compared directly with a written
// list.
inline std::vector<int> hiddenOf(const IMagicSquareExercise& square)
{
    std::vector<int> hidden;
    for (std::size_t i = 0; i < square.getElementCount(); ++i)
        if (square.actualElement(i)->isSolution())
            hidden.push_back(static_cast<int>(i));
    return hidden;
}

// What a pupil can fill in from the shown numbers alone: a line with one unknown cell at a time,
// once the magic sum is known from a complete line. Unknown cells stay empty.
inline std::vector<std::optional<int>> solvedByPupil(const IMagicSquareExercise& square, int n)
{
    // The square must hold at least n * n cells, or reading one throws.
    std::vector<std::optional<int>> known(static_cast<std::size_t>(n * n));
    for (std::size_t i = 0; i < known.size(); ++i)
        if (!square.actualElement(i)->isSolution())
            known[i] = square.actualElement(i)->value();
    std::vector<std::vector<int>> lines;
    for (int k = 0; k < n; ++k) {
        std::vector<int> row, column;
        for (int i = 0; i < n; ++i) {
            // For n = 3 and k = 1 the row is 3, 4, 5 and the column is 1, 4, 7.
            row.push_back(k * n + i);
            column.push_back(i * n + k);
        }
        lines.push_back(row);
        lines.push_back(column);
    }
    std::vector<int> main, anti;
    // For n = 3 the diagonals are 0, 4, 8 and 2, 4, 6.
    for (int i = 0; i < n; ++i) {
        main.push_back(i * n + i);
        anti.push_back(i * n + n - 1 - i);
    }
    lines.push_back(main);
    lines.push_back(anti);

    std::optional<long> sum;
    for (const auto& line : lines) {
        long total = 0;
        bool complete = true;
        for (int i : line) {
            complete = complete && known[static_cast<std::size_t>(i)].has_value();
            total += known[static_cast<std::size_t>(i)].value_or(0);
        }
        // The first complete line is enough, as all lines of a magic square share one sum; totals
        // of incomplete lines are dropped.
        if (complete) {
            sum = total;
            break;
        }
    }
    if (!sum)
        return known;
    // A filled cell can leave another line with a single gap, so passes repeat until one fills
    // nothing. Each pass that continues fills at least one cell, which bounds the loop.
    for (bool progress = true; progress;) {
        progress = false;
        for (const auto& line : lines) {
            long total = 0;
            int missing = -1;
            int unknown = 0;
            for (int i : line) {
                if (known[static_cast<std::size_t>(i)]) {
                    total += *known[static_cast<std::size_t>(i)];
                } else {
                    ++unknown;
                    missing = i;
                }
            }
            if (unknown == 1) {
                // With 8 1 6 / 3 5 7 / 4 9 2 and cells 0 and 4 hidden, the bottom row gives 15,
                // the top row then yields 15 - 7 = 8 and the middle row 15 - 10 = 5.
                known[static_cast<std::size_t>(missing)] = static_cast<int>(*sum - total);
                progress = true;
            }
        }
    }
    return known;
}

} // namespace JXV::generator::test

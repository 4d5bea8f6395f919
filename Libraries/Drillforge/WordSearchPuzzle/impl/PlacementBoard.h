#pragma once

#include <Drillforge/WordSearchPuzzle/DiscretePoint.h>
#include <Drillforge/WordSearchPuzzle/GridSize.h>
#include <Drillforge/WordSearchPuzzle/IWordSearchPuzzleExercise.h>
#include <Drillforge/WordSearchPuzzle/PlacementMethod.h>

#include <Lexica/UniSymbol.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace JXV::generator {

// A placement method's step, with y growing downwards; any value but the eight steps like Horizontal.
struct PlacementStep
{
    int dx;
    int dy;
};
PlacementStep placementStep(exercise::WordSearchPuzzle::PlacementMethod method);
bool isDiagonalPlacement(exercise::WordSearchPuzzle::PlacementMethod method);
// The line class: 1 horizontal, 2 vertical, 3 falling and 4 rising diagonal, either way.
int placementLine(exercise::WordSearchPuzzle::PlacementMethod method);

// The placement's view of a grid: every cell's letter as a small number, its solution mark and,
// where the cell shows the first or last letter of a placed word, that word's direction; beside
// them the cells right before and after each word placed so far. Kept in step with the cells as
// words are written, so that testing every start cell of a word reads plain arrays: after
// prepare(), fits() costs one lookup for a start whose cells are all free, and the preparation is
// linear in the cells.
class PlacementBoard
{
public:
    using Method = exercise::WordSearchPuzzle::PlacementMethod;

    // Reads every cell; the cells before and after the words come from the ends the cells show.
    PlacementBoard(const exercise::IWordSearchPuzzleExercise& exercise, exercise::GridSize size);

    exercise::GridSize size() const { return m_size; }
    std::size_t indexOf(exercise::DiscretePoint cell) const
    {
        return static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(m_size.width) + static_cast<std::size_t>(cell.x);
    }
    bool inside(exercise::DiscretePoint cell) const
    {
        return cell.x >= 0 && cell.x < m_size.width && cell.y >= 0 && cell.y < m_size.height;
    }

    // Reads a cell again after it changed (nothing for a cell without object).
    void take(std::size_t index, const exercise::IWordSearchPuzzleCell* cell);
    // The cell before the first and after the last letter of a word just written.
    void markEnds(std::size_t length, exercise::DiscretePoint start, Method method);

    // Sets the word and direction that fits() tests.
    void prepare(const std::vector<UniSymbol>& letters, Method method);
    // Whether the prepared word may start at the cell in the prepared direction: no letter on a
    // cell before or after a placed word, only equal letters crossed, no empty cell beside the end
    // of a placed word of another line (nor, for a straight word, beside a diagonal word's end one
    // step along), nothing of a placed word right before or after it, and not every letter crossed.
    bool fits(exercise::DiscretePoint start) const;

private:
    static constexpr std::int32_t kFree = -1;
    static constexpr std::int32_t kBlocked = -2;

    std::int32_t symbolId(const UniSymbol& letter);
    bool same(std::int32_t a, std::int32_t b) const;
    void block(exercise::DiscretePoint cell);

    exercise::GridSize m_size;
    // Per cell: the letter's number (kFree without letter), the solution mark, and for a shown
    // word end the line class (1-4) of its direction (0 otherwise) and whether it is diagonal.
    std::vector<std::int32_t> m_letter;
    std::vector<char> m_solution;
    std::vector<std::int8_t> m_endLine;
    std::vector<char> m_endDiagonal;
    // Cells that ever showed a word end; the marks above say whether they still do.
    std::vector<std::size_t> m_endCells;
    // Cells right before or after a placed word.
    std::vector<char> m_beyondEnd;

    // The letters seen so far, by number, with their UTF-8 text; comparisons cached by pair.
    std::vector<UniSymbol> m_symbols;
    std::vector<std::string> m_texts;
    std::vector<char> m_ascii;
    mutable std::vector<std::int8_t> m_sameCache;
    mutable std::size_t m_sameStride = 0;

    // The prepared word and direction: per cell its letter's number, kFree or kBlocked, and how
    // many free cells follow from it in the direction (itself included).
    std::vector<std::int32_t> m_word;
    int m_dx = 1;
    int m_dy = 0;
    std::vector<std::int32_t> m_code;
    std::vector<std::int32_t> m_freeRun;
};

} // namespace JXV::generator

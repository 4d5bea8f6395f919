#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/WordSearchPuzzle/DiscretePoint.h>
#include <Drillforge/WordSearchPuzzle/IWordSearchPuzzleExercise.h>

#include <Lexica/UniString.h>
#include <Lexica/UniSymbol.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace JXV::generator {

using exercise::DiscretePoint;

// The letters of a word search grid as one searchable text: every row, column and diagonal of at
// least 3 letters (each optionally followed by itself read backwards), joined by single spaces, with
// the cell of every symbol and of every UTF-8 byte, so that a match leads back to its cells. Built
// in one go by the constructor; the exercise must outlive it and keep its grid meanwhile.
class JXV_DRILLFORGE_EXPORT PuzzleQuickLookup
{
public:
    enum LineSelection
    {
        Rows = 1,
        Columns = 2,
        Diagonals = 4,
        Reversed = 8,
        Everything = 15
    };

    static const UniSymbol s_space;

    // Throws BaseException unless the exercise holds exactly width x height cells.
    PuzzleQuickLookup(const exercise::IWordSearchPuzzleExercise& exercise, int lineSelection);

    void addPuzzleLetter(const UniSymbol& letter, DiscretePoint cell);
    void addPuzzleLetter(const UniSymbol& letter, int x, int y) { addPuzzleLetter(letter, DiscretePoint{x, y}); }
    // Closes the line under construction; a line of fewer than 3 letters leaves no trace.
    void nextLine();
    void addSpace();

    // The UTF-8 text, lower-cased (letter by letter, root locale) when asked.
    const std::string& stlLetterList(bool lowerCase) const;
    bool containsWord(const UniString& word, bool caseSensitive) const;
    // Whether the word runs through at least one cell that is not part of the solution; a match
    // touching a separator is no match.
    bool hasWordWithFillLetters(const UniString& word, bool caseSensitive) const;
    // The cell of the first occurrence's first letter, or (-1, -1).
    DiscretePoint cellPosOfWord(const UniString& word, bool caseSensitive) const;
    std::size_t letterCount() const;
    UniSymbol letterAt(std::size_t index) const;
    // (-1, -1) for a separator and for an index outside the table.
    DiscretePoint cellPosAt(int index) const;

    // The cell of every byte of stlLetterList(lowerCase).
    const std::vector<DiscretePoint>& bytePositions(bool lowerCase) const;
    // Whether any byte of [begin, end) of stlLetterList(lowerCase) lies on a fill cell and none on
    // a separator or outside the text.
    bool touchesFillCellOnly(bool lowerCase, std::size_t begin, std::size_t end) const;

private:
    void addCellLetter(int x, int y);
    void appendRun(const std::string& text, const std::vector<DiscretePoint>& symbols,
                   const std::vector<DiscretePoint>& bytes);
    const UniString& letterText() const;

    const exercise::IWordSearchPuzzleExercise& m_exercise;
    bool m_reversedLines = false;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::optional<std::string>> m_cellLetters;

    std::vector<DiscretePoint> m_cellPositions;
    std::string m_text;
    std::vector<DiscretePoint> m_bytePositions;
    mutable std::optional<std::string> m_lowerText;
    mutable std::vector<DiscretePoint> m_lowerBytePositions;
    mutable std::optional<UniString> m_letterText;

    // The line under construction: its text, and the cell of each symbol and byte.
    std::string m_line;
    std::vector<std::size_t> m_lineSymbolStarts;
    std::vector<DiscretePoint> m_lineSymbols;
    std::vector<DiscretePoint> m_lineBytes;
};

} // namespace JXV::generator

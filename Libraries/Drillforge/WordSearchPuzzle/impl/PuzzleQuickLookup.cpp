/*
 * Flattens a letter grid into one string of runs (rows, columns, diagonals, optionally each read
 * backwards too) parted by single spaces, so that finding a word in the grid becomes a plain text
 * search. Letters first gather in the m_line buffers; nextLine() closes a run and appendRun()
 * moves it to the text, along with one cell per symbol and one cell per byte. Queries search the
 * text and use those two arrays to get from an offset back to the grid. The lowered text and the
 * UniString are built at the first query that needs them and dropped whenever the text grows.
 */
#include <Drillforge/WordSearchPuzzle/impl/PuzzleQuickLookup.h>

#include <Core/BaseException.h>

#include <map>

namespace JXV::generator {

namespace {

// Stands at each separator in the position arrays, and is also the answer when there is no cell to
// return.
constexpr DiscretePoint kSeparator{-1, -1};

} // namespace

const UniSymbol PuzzleQuickLookup::s_space(" ");

PuzzleQuickLookup::PuzzleQuickLookup(const exercise::IWordSearchPuzzleExercise& exercise, int lineSelection)
    : m_exercise(exercise), m_reversedLines((lineSelection & Reversed) != 0)
{
    const auto config = exercise.actualConfig();
    const exercise::GridSize size = config ? config->gridSize() : exercise::GridSize{0, 0};
    const auto& cells = exercise.cells();
    // An exercise with no cells and a cell count of 0 is accepted and leaves the text empty; any
    // other mismatch throws, since the y * width + x indexing below relies on a full grid.
    if (size.cellCount() != static_cast<std::int64_t>(cells.size()) || size.width <= 0 || size.height <= 0) {
        if (!cells.empty() || size.cellCount() != 0)
            JXV_THROW(BaseException, "The grid of " + std::to_string(cells.size()) +
                                         " cells does not match its size " + std::to_string(size.width) + " x " +
                                         std::to_string(size.height));
        return;
    }
    m_width = size.width;
    m_height = size.height;
    // Every cell lies on at most four runs, each also read backwards, and each run adds at most two
    // separators: room for all of it at once.
    const std::size_t most = 8 * cells.size() + 12 * static_cast<std::size_t>(m_width + m_height);
    // For w x h cells there are h rows, w columns and 2 * (w + h - 1) diagonals, so with reversal
    // at most 6 * (w + h) - 4 runs. Letters of several bytes can take the byte arrays past this,
    // which only costs a reallocation.
    m_cellPositions.reserve(most);
    m_bytePositions.reserve(most);
    m_text.reserve(most);
    m_cellLetters.reserve(cells.size());
    // Converted once per cell here, because up to four runs read the same cell.
    for (const auto& cell : cells)
        m_cellLetters.push_back(cell && cell->letter() ? std::optional(cell->letter()->toUtf8StdString())
                                                       : std::nullopt);
    const int w = m_width;
    const int h = m_height;
    if (lineSelection & Rows)
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                addCellLetter(x, y);
            nextLine();
        }
    if (lineSelection & Columns)
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                addCellLetter(x, y);
            nextLine();
        }
    if (lineSelection & Diagonals) {
        // Each diagonal is walked with x growing; dy -1 rises and dy 1 falls.
        const auto run = [this, w, h](int x, int y, int dy) {
            for (; x >= 0 && x < w && y >= 0 && y < h; ++x, y += dy)
                addCellLetter(x, y);
            nextLine();
        };
        for (int x = 0; x < w; ++x)
            run(x, h - 1, -1);
        // Stops before the bottom left corner, whose run the loop above already made. A 3 x 3 grid
        // gives rising runs of 3, 2 and 1 letters from the bottom row and of 1 and 2 from the left
        // column.
        for (int y = 0; y < h - 1; ++y)
            run(0, y, -1);
        for (int x = 0; x < w; ++x)
            run(x, 0, 1);
        for (int y = 1; y < h; ++y)
            run(0, y, 1);
    }
    nextLine();
}

void PuzzleQuickLookup::addCellLetter(int x, int y)
{
    const std::optional<std::string>& letter = m_cellLetters[static_cast<std::size_t>(y) * m_width + x];
    // A cell without a letter adds nothing, not even a separator, so the letters on either side of
    // it become neighbours in the run.
    if (!letter)
        return;
    m_lineSymbolStarts.push_back(m_line.size());
    m_lineSymbols.push_back(DiscretePoint{x, y});
    m_line += *letter;
    m_lineBytes.insert(m_lineBytes.end(), letter->size(), DiscretePoint{x, y});
}

// Adds a letter the caller supplies instead of one from the grid; it reaches the text only once
// nextLine() closes the run.
void PuzzleQuickLookup::addPuzzleLetter(const UniSymbol& letter, DiscretePoint cell)
{
    const std::string text = letter.toUtf8StdString();
    m_lineSymbolStarts.push_back(m_line.size());
    m_lineSymbols.push_back(cell);
    m_line += text;
    m_lineBytes.insert(m_lineBytes.end(), text.size(), cell);
}

void PuzzleQuickLookup::nextLine()
{
    // Runs shorter than three symbols, counted in symbols and not bytes, are dropped; the buffers
    // are cleared either way.
    if (m_lineSymbols.size() >= 3) {
        appendRun(m_line, m_lineSymbols, m_lineBytes);
        if (m_reversedLines) {
            std::string text;
            std::vector<DiscretePoint> symbols(m_lineSymbols.rbegin(), m_lineSymbols.rend());
            std::vector<DiscretePoint> bytes;
            text.reserve(m_line.size());
            bytes.reserve(m_lineBytes.size());
            // Reversed letter by letter, since reversing bytes would break a multi-byte UTF-8
            // letter. With starts 0, 1, 3 and 4 bytes in all, the pieces taken are [3, 4), [1, 3)
            // and [0, 1).
            for (std::size_t i = m_lineSymbolStarts.size(); i-- > 0;) {
                const std::size_t begin = m_lineSymbolStarts[i];
                const std::size_t end = i + 1 < m_lineSymbolStarts.size() ? m_lineSymbolStarts[i + 1] : m_line.size();
                text.append(m_line, begin, end - begin);
                bytes.insert(bytes.end(), end - begin, m_lineSymbols[i]);
            }
            appendRun(text, symbols, bytes);
        }
    }
    m_line.clear();
    m_lineSymbolStarts.clear();
    m_lineSymbols.clear();
    m_lineBytes.clear();
}

void PuzzleQuickLookup::appendRun(const std::string& text, const std::vector<DiscretePoint>& symbols,
                                  const std::vector<DiscretePoint>& bytes)
{
    // The separator keeps a word from matching across the end of one run and the start of the
    // next.
    if (!m_text.empty())
        addSpace();
    m_text += text;
    m_cellPositions.insert(m_cellPositions.end(), symbols.begin(), symbols.end());
    m_bytePositions.insert(m_bytePositions.end(), bytes.begin(), bytes.end());
    m_letterText.reset();
    m_lowerText.reset();
}

void PuzzleQuickLookup::addSpace()
{
    // All three arrays grow together: m_bytePositions must match m_text byte for byte,
    // m_cellPositions symbol for symbol.
    m_text += ' ';
    m_cellPositions.push_back(kSeparator);
    m_bytePositions.push_back(kSeparator);
    m_letterText.reset();
    m_lowerText.reset();
}

// The reference to the lowered text holds only until the next run or space is added, which
// discards that string.
const std::string& PuzzleQuickLookup::stlLetterList(bool lowerCase) const
{
    if (!lowerCase)
        return m_text;
    if (!m_lowerText) {
        // Letter by letter, so that every byte of a lowered letter keeps that letter's cell even
        // when lowering changes its length.
        std::map<std::string, std::string, std::less<>> lowered;
        std::string text;
        std::vector<DiscretePoint> bytes;
        text.reserve(m_text.size());
        bytes.reserve(m_text.size());
        std::size_t i = 0;
        while (i < m_text.size()) {
            // A letter is the run of bytes that carry its cell; a separator is one byte.
            const DiscretePoint cell = m_bytePositions[i];
            std::size_t end = i + 1;
            if (cell.isValid())
                while (end < m_text.size() && m_bytePositions[end] == cell)
                    ++end;
            const std::string_view piece(m_text.data() + i, end - i);
            std::string lower;
            if (!cell.isValid()) {
                lower = std::string(piece);
            } else if (piece.size() == 1 && static_cast<unsigned char>(piece[0]) < 0x80) {
                const char c = piece[0];
                lower.assign(1, c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
            } else {
                // Each distinct non-ASCII letter is lowered once; the transparent comparator lets
                // the lookup use the view without building a string.
                auto found = lowered.find(piece);
                if (found == lowered.end())
                    found = lowered.emplace(std::string(piece), UniString::fromUtf8(piece).lower().toUtf8StdString())
                                .first;
                lower = found->second;
            }
            text += lower;
            // Sized by the lowered letter: one that goes from two bytes to three gets three
            // entries.
            bytes.insert(bytes.end(), lower.size(), cell);
            i = end;
        }
        m_lowerText = std::move(text);
        m_lowerBytePositions = std::move(bytes);
    }
    return *m_lowerText;
}

const std::vector<DiscretePoint>& PuzzleQuickLookup::bytePositions(bool lowerCase) const
{
    if (!lowerCase)
        return m_bytePositions;
    // Called for its side effect of filling m_lowerBytePositions together with the lowered text.
    stlLetterList(true);
    return m_lowerBytePositions;
}

const UniString& PuzzleQuickLookup::letterText() const
{
    if (!m_letterText)
        m_letterText = UniString::fromUtf8(m_text);
    return *m_letterText;
}

bool PuzzleQuickLookup::containsWord(const UniString& word, bool caseSensitive) const
{
    return letterText().contains(word, caseSensitive);
}

// True when at least one cell under the bytes [begin, end) is not part of the solution, even if
// the others are. A separator or a position outside the grid makes it false at once. The offsets
// must come from the text of the same lowerCase choice.
bool PuzzleQuickLookup::touchesFillCellOnly(bool lowerCase, std::size_t begin, std::size_t end) const
{
    const std::vector<DiscretePoint>& bytes = bytePositions(lowerCase);
    if (end > bytes.size() || begin >= end)
        return false;
    bool fill = false;
    for (std::size_t k = begin; k < end; ++k) {
        const DiscretePoint cell = bytes[k];
        if (!cell.isValid() || cell.x >= m_width || cell.y >= m_height)
            return false;
        const std::size_t index = static_cast<std::size_t>(cell.y) * m_width + cell.x;
        if (index >= m_exercise.getElementCount())
            return false;
        const exercise::IWordSearchPuzzleCell* grid = m_exercise.cell(index);
        if (grid && !grid->isPartOfSolution())
            fill = true;
    }
    return fill;
}

bool PuzzleQuickLookup::hasWordWithFillLetters(const UniString& word, bool caseSensitive) const
{
    const std::string& text = stlLetterList(!caseSensitive);
    const std::string pattern = caseSensitive ? word.toUtf8StdString() : word.lower().toUtf8StdString();
    if (pattern.empty())
        return false;
    // Goes on one byte after each hit, so overlapping occurrences are tried too: "aa" in "aaa" is
    // checked at 0 and 1. A word found only on solution cells gives false.
    for (std::size_t p = text.find(pattern); p != std::string::npos; p = text.find(pattern, p + 1))
        if (touchesFillCellOnly(!caseSensitive, p, p + pattern.size()))
            return true;
    return false;
}

DiscretePoint PuzzleQuickLookup::cellPosOfWord(const UniString& word, bool caseSensitive) const
{
    // The index counts symbols, hence m_cellPositions and not m_bytePositions. Only the first
    // occurrence is reported, by the cell of its first letter in reading direction.
    const std::optional<std::size_t> index = letterText().firstIndexOf(word, caseSensitive);
    if (!index || *index >= m_cellPositions.size())
        return kSeparator;
    return m_cellPositions[*index];
}

// Separators count as well: a full 3 x 3 grid read by rows alone gives 9 + 2 = 11.
std::size_t PuzzleQuickLookup::letterCount() const
{
    return letterText().symbolCount();
}

UniSymbol PuzzleQuickLookup::letterAt(std::size_t index) const
{
    // An index past the end reads as a space, just like a separator.
    return letterText().symbolAt(index).value_or(s_space);
}

// Takes a symbol index. With the rows of a full 3 x 3 grid, 3 is the separator and 4 is cell (0,
// 1); an index out of range gives the same result as a separator.
DiscretePoint PuzzleQuickLookup::cellPosAt(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_cellPositions.size())
        return kSeparator;
    return m_cellPositions[static_cast<std::size_t>(index)];
}

} // namespace JXV::generator

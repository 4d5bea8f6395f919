#include <Drillforge/WordSearchPuzzle/impl/PlacementBoard.h>

#include <algorithm>

namespace JXV::generator {

using exercise::DiscretePoint;
using Method = exercise::WordSearchPuzzle::PlacementMethod;

PlacementStep placementStep(Method method)
{
    switch (method) {
    case Method::HorizontalReversed: return {-1, 0};
    case Method::Vertical: return {0, 1};
    case Method::VerticalReversed: return {0, -1};
    case Method::DiagonalUlLr: return {1, 1};
    case Method::DiagonalUlLrReversed: return {-1, -1};
    case Method::DiagonalLlUr: return {1, -1};
    case Method::DiagonalLlUrReversed: return {-1, 1};
    default: return {1, 0};
    }
}

bool isDiagonalPlacement(Method method)
{
    const auto value = static_cast<int>(method);
    return value >= 5 && value <= 8;
}

int placementLine(Method method)
{
    switch (method) {
    case Method::Vertical:
    case Method::VerticalReversed: return 2;
    case Method::DiagonalUlLr:
    case Method::DiagonalUlLrReversed: return 3;
    case Method::DiagonalLlUr:
    case Method::DiagonalLlUrReversed: return 4;
    default: return 1;
    }
}

namespace {

bool isAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

PlacementBoard::PlacementBoard(const exercise::IWordSearchPuzzleExercise& exercise, exercise::GridSize size)
    : m_size(size)
{
    const auto count = static_cast<std::size_t>(size.cellCount());
    m_letter.assign(count, kFree);
    m_solution.assign(count, 0);
    m_endLine.assign(count, 0);
    m_endDiagonal.assign(count, 0);
    m_beyondEnd.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i)
        take(i, exercise.cell(i));
    // A crossing word takes over the flags of the cells it shares, so the cells show only the ends
    // that no later word crossed.
    for (std::size_t i = 0; i < count; ++i) {
        const exercise::IWordSearchPuzzleCell* cell = exercise.cell(i);
        if (!cell || !m_endLine[i])
            continue;
        const PlacementStep step = placementStep(*cell->placementMethod());
        const int x = static_cast<int>(i % static_cast<std::size_t>(size.width));
        const int y = static_cast<int>(i / static_cast<std::size_t>(size.width));
        const DiscretePoint end = cell->isInitialLetter() ? DiscretePoint{x - step.dx, y - step.dy}
                                                          : DiscretePoint{x + step.dx, y + step.dy};
        if (inside(end))
            m_beyondEnd[indexOf(end)] = 1;
    }
}

void PlacementBoard::take(std::size_t index, const exercise::IWordSearchPuzzleCell* cell)
{
    if (!cell)
        return;
    m_letter[index] = cell->letter() ? symbolId(*cell->letter()) : kFree;
    m_solution[index] = cell->isPartOfSolution();
    const bool end = cell->isPartOfSolution() && cell->isFirstOrLastLetterInWord() && cell->placementMethod();
    m_endLine[index] = static_cast<std::int8_t>(end ? placementLine(*cell->placementMethod()) : 0);
    m_endDiagonal[index] = end && isDiagonalPlacement(*cell->placementMethod());
    if (end)
        m_endCells.push_back(index);
}

void PlacementBoard::markEnds(std::size_t length, DiscretePoint start, Method method)
{
    if (length == 0)
        return;
    const PlacementStep step = placementStep(method);
    const int n = static_cast<int>(length);
    for (const DiscretePoint end : {DiscretePoint{start.x - step.dx, start.y - step.dy},
                                    DiscretePoint{start.x + n * step.dx, start.y + n * step.dy}})
        if (inside(end))
            m_beyondEnd[indexOf(end)] = 1;
}

std::int32_t PlacementBoard::symbolId(const UniSymbol& letter)
{
    std::string text = letter.toUtf8StdString();
    const auto found = std::find(m_texts.begin(), m_texts.end(), text);
    if (found != m_texts.end())
        return static_cast<std::int32_t>(found - m_texts.begin());
    m_symbols.push_back(letter);
    m_ascii.push_back(isAscii(text));
    m_texts.push_back(std::move(text));
    return static_cast<std::int32_t>(m_texts.size() - 1);
}

// Letters compare by the collator; equal bytes are equal and two different ASCII letters are not,
// which settles nearly every comparison without the collator.
bool PlacementBoard::same(std::int32_t a, std::int32_t b) const
{
    if (a == b)
        return true;
    const auto ua = static_cast<std::size_t>(a);
    const auto ub = static_cast<std::size_t>(b);
    if (m_ascii[ua] && m_ascii[ub])
        return false;
    if (m_sameStride < m_symbols.size()) {
        // Regrown for the letters known now; earlier answers are asked again.
        m_sameStride = m_symbols.size();
        m_sameCache.assign(m_sameStride * m_sameStride, -1);
    }
    std::int8_t& known = m_sameCache[ua * m_sameStride + ub];
    if (known < 0)
        known = m_symbols[ua] == m_symbols[ub] ? 1 : 0;
    return known == 1;
}

void PlacementBoard::block(DiscretePoint cell)
{
    if (!inside(cell))
        return;
    std::int32_t& code = m_code[indexOf(cell)];
    if (code == kFree)
        code = kBlocked;
}

void PlacementBoard::prepare(const std::vector<UniSymbol>& letters, Method method)
{
    m_word.clear();
    for (const UniSymbol& letter : letters)
        m_word.push_back(symbolId(letter));
    const PlacementStep step = placementStep(method);
    m_dx = step.dx;
    m_dy = step.dy;
    const std::size_t count = m_letter.size();
    m_code.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        m_code[i] = m_beyondEnd[i] ? kBlocked : m_letter[i];

    // An empty cell may not lie beside the end of a word of another line: the cells beside it are
    // the two across the direction, and for a diagonal direction also the four along the axes. So
    // each shown end blocks the empty cells it is beside.
    const bool diagonal = isDiagonalPlacement(method);
    const int line = placementLine(method);
    const DiscretePoint across[2] = {{m_dy, -m_dx}, {-m_dy, m_dx}};
    const DiscretePoint axes[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const std::size_t index : m_endCells) {
        if (!m_endLine[index])
            continue;
        const DiscretePoint end{static_cast<int>(index % static_cast<std::size_t>(m_size.width)),
                                static_cast<int>(index / static_cast<std::size_t>(m_size.width))};
        if (m_endLine[index] != line) {
            for (const DiscretePoint o : across)
                block({end.x - o.x, end.y - o.y});
            if (diagonal)
                for (const DiscretePoint o : axes)
                    block({end.x - o.x, end.y - o.y});
        }
        // A straight word also keeps one step along from a cell beside a diagonal word's end.
        if (!diagonal && m_endDiagonal[index])
            for (const DiscretePoint o : across)
                for (const int sign : {1, -1}) {
                    const DiscretePoint beside{end.x - sign * m_dx, end.y - sign * m_dy};
                    if (inside(beside))
                        block({beside.x - o.x, beside.y - o.y});
                }
    }

    // Free cells in a row along the direction, counted from the far end backwards.
    m_freeRun.assign(count, 0);
    const int w = m_size.width;
    const int h = m_size.height;
    for (int row = 0; row < h; ++row) {
        const int y = m_dy > 0 ? h - 1 - row : row;
        for (int column = 0; column < w; ++column) {
            const int x = m_dx > 0 ? w - 1 - column : column;
            const std::size_t index = indexOf({x, y});
            if (m_code[index] != kFree)
                continue;
            const DiscretePoint next{x + m_dx, y + m_dy};
            m_freeRun[index] = 1 + (inside(next) ? m_freeRun[indexOf(next)] : 0);
        }
    }
}

bool PlacementBoard::fits(DiscretePoint start) const
{
    const int n = static_cast<int>(m_word.size());
    const auto at = [&](int i) { return DiscretePoint{start.x + i * m_dx, start.y + i * m_dy}; };
    if (!inside(at(n - 1)))
        return false;
    if (n == 0)
        return true;
    if (!inside(start))
        return false;
    // Nothing of a placed word right before the first or after the last letter (a one-letter word
    // too: its letter is both).
    for (const DiscretePoint beyond : {at(-1), at(n)})
        if (inside(beyond) && m_solution[indexOf(beyond)])
            return false;
    int crossings = 0;
    for (int i = m_freeRun[indexOf(start)]; i < n;) {
        const std::size_t index = indexOf(at(i));
        const std::int32_t code = m_code[index];
        if (code == kBlocked)
            return false;
        if (code == kFree) {
            i += m_freeRun[index];
            continue;
        }
        if (!same(code, m_word[static_cast<std::size_t>(i)]))
            return false;
        ++crossings;
        ++i;
    }
    // A word made only of crossings would hide inside other words.
    return crossings < n;
}

} // namespace JXV::generator

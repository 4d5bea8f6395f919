/*
 * Fills a number pyramid from its base row upwards and then decides which cells are shown. The
 * value half draws a top, splits it over the base cells by their binomial weights, sums upwards,
 * and repeats this while the base row fails its checks. The visibility half marks every cell as
 * one to find, then shows cells by the scheme; the scattered schemes walk over triples (a cell and
 * the two below it) and keep a list of cells already known. Both halves address cells through the
 * same row and column mapping, and the values must be in place first, since visibility leaves a
 * pyramid with unfilled cells alone. No state is kept between calls; everything lives in the
 * exercise and in local variables.
 */
#include <Drillforge/NumberPyramid/NumberPyramidDrillforge.h>

#include <Drillforge/MathUtils.h>
#include <Drillforge/NumberPyramid/AllowedValueInNumberSpace.h>
#include <Drillforge/impl/NumberCells.h>

#include <Exercise/Element.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace JXV::generator {

namespace {

using exercise::Element;
using exercise::NumberPyramidExerciseConfig;
using Exercise = NumberPyramidDrillforge::Exercise;
using Scheme = NumberPyramidExerciseConfig::VisibilityScheme;

// The eleventh attempt stands whatever the base-row checks say.
constexpr int kLastAttempt = 10;
// Draws of the extra shown cell before the first hidden one is taken instead.
constexpr int kExtraCellDraws = 1000;

// Without a configuration the count is 0, which makes every position invalid and leaves the loops
// over rows and triples with nothing to do.
int configuredLevels(const Exercise& exercise)
{
    const auto config = exercise.actualConfig();
    return config ? config->numLevels() : 0;
}

// The level count when the pyramid can be laid out with it and its cells match it, else 0.
int usableLevels(const Exercise& exercise)
{
    const int levels = configuredLevels(exercise);
    // The upper limit also keeps the 64-bit sums in computeValues within range: 30 levels give
    // weights that add up to 2^29, and shares stay below 2^31, so a weighted sum stays below 2^60.
    if (levels < NumberPyramidExerciseConfig::kMinLevels || levels > NumberPyramidExerciseConfig::kMaxLevels)
        return 0;
    return levels;
}

// Multiplies before dividing, so each division is exact: after step i the result is itself a
// binomial coefficient, n - k + i over i. For n = 4, k = 2 it goes 1, then 1 * 3 / 1 = 3, then 3 *
// 4 / 2 = 6.
std::int64_t binomial(int n, int k)
{
    std::int64_t result = 1;
    for (int i = 1; i <= k; ++i)
        result = result * (n - k + i) / i;
    return result;
}

// Which cells are known, for quick membership beside the ordered list.
class KnownCells
{
public:
    // Takes a snapshot of the list; a cell appended to the list later must also be passed to
    // add(), or the two disagree. The exercise is held by reference and must outlive this object.
    KnownCells(const NumberPyramidDrillforge::KnownList& known, const Exercise& exercise)
        : m_exercise(exercise), m_member(exercise.getElementCount(), 0)
    {
        for (const RowCol cell : known)
            m_member[NumberPyramidDrillforge::RowColToIndex(cell, exercise)] = 1;
    }

    // The validity check has to come first: RowColToIndex maps an outside position to 0, so
    // without it such a cell would be answered with the top's entry.
    bool contains(RowCol cell) const
    {
        return NumberPyramidDrillforge::IsValidRowCol(cell, m_exercise) &&
               m_member[NumberPyramidDrillforge::RowColToIndex(cell, m_exercise)] != 0;
    }

    void add(RowCol cell) { m_member[NumberPyramidDrillforge::RowColToIndex(cell, m_exercise)] = 1; }

private:
    const Exercise& m_exercise;
    std::vector<char> m_member;
};

bool isShown(const Element<int>* cell)
{
    return cell && cell->isFixedValue();
}

// Visibility needs numbers: a text or equation cell, or an empty one (values that were refused),
// keeps the pyramid as it is.
bool holdsNumbersOnly(const Exercise& exercise)
{
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i) {
        const Element<int>* cell = exercise.numberElement(i);
        if (!cell || (!cell->isFixedValue() && !cell->isSolution()))
            return false;
    }
    return true;
}

} // namespace

// --- Triples ---

NumberPyramidDrillforge::CTriple::CTriple(int index, const Exercise& exercise) : m_index(index), m_exercise(exercise)
{
    CalculateFieldIndices();
}

// The index must belong to a cell above the base, otherwise the two lower cells lie outside the
// pyramid. With 4 levels, index 4 is cell (2, 1), and the cells below it are (3, 1) and (3, 2).
void NumberPyramidDrillforge::CTriple::CalculateFieldIndices()
{
    m_top = IndexToRowCol(static_cast<std::size_t>(m_index), m_exercise);
    m_left = {m_top.row + 1, m_top.col};
    m_right = {m_top.row + 1, m_top.col + 1};
}

std::list<RowCol> NumberPyramidDrillforge::CTriple::GetTwoRandomFields() const
{
    // Each case leaves out one cell: the top, the left or the right one. The left-out cell can
    // then be worked out from the pair.
    switch (MathUtils::randomValue(0, 2)) {
    case 0:
        return {m_left, m_right};
    case 1:
        return {m_top, m_right};
    default:
        return {m_top, m_left};
    }
}

RowCol NumberPyramidDrillforge::CTriple::solvableField(const IsKnown& isKnown) const
{
    const bool top = isKnown(m_top);
    const bool left = isKnown(m_left);
    const bool right = isKnown(m_right);
    // Three known cells also give Null, so a triple that has been solved is not reported again;
    // the loop in GetNextOpenerField relies on that to end.
    if (top + left + right != 2)
        return RowCol::Null;
    return !top ? m_top : (!left ? m_left : m_right);
}

std::list<RowCol> NumberPyramidDrillforge::CTriple::openerFields(const IsKnown& isKnown) const
{
    const std::array<RowCol, 3> cells = {m_top, m_left, m_right};
    std::list<RowCol> unknown;
    for (const RowCol cell : cells)
        if (!isKnown(cell))
            unknown.push_back(cell);
    // Two unknown cells mean exactly one known one, so showing either of them makes the other
    // solvable. With no known cell, one more would not be enough, and the list is emptied.
    if (unknown.size() != 2)
        unknown.clear();
    return unknown;
}

RowCol NumberPyramidDrillforge::CTriple::GetSolvableField(const KnownList& known) const
{
    return solvableField([&known](RowCol cell) { return std::find(known.begin(), known.end(), cell) != known.end(); });
}

std::list<RowCol> NumberPyramidDrillforge::CTriple::GetOpenerFields(const KnownList& known) const
{
    return openerFields([&known](RowCol cell) { return std::find(known.begin(), known.end(), cell) != known.end(); });
}

// --- Cells ---

NumberPyramidDrillforge::~NumberPyramidDrillforge() = default;

void NumberPyramidDrillforge::updateValues(Exercise& exercise) const
{
    computeValues(exercise);
}

void NumberPyramidDrillforge::updateVisibility(Exercise& exercise) const
{
    computeVisibility(exercise);
}

std::size_t NumberPyramidDrillforge::RowColToIndex(RowCol cell, const Exercise& exercise)
{
    if (!IsValidRowCol(cell, exercise))
        return 0;
    // Row r starts after the 1 + 2 + ... + r cells above it, which is r(r + 1)/2. Cell (3, 1)
    // therefore has index 6 + 1 = 7.
    const auto row = static_cast<std::size_t>(cell.row);
    return row * (row + 1) / 2 + static_cast<std::size_t>(cell.col);
}

// Walks down the rows, with first as the index of each row's first cell. For index 7, first goes
// 0, 1, 3, 6; row 3 ends before index 10, so the result is (3, 7 - 6) = (3, 1).
RowCol NumberPyramidDrillforge::IndexToRowCol(std::size_t index, const Exercise& exercise)
{
    const int levels = configuredLevels(exercise);
    std::size_t first = 0;
    for (int row = 0; row < levels; ++row) {
        const std::size_t next = first + static_cast<std::size_t>(row) + 1;
        if (index < next)
            return {row, static_cast<std::int32_t>(index - first)};
        first = next;
    }
    return {0, 0};
}

bool NumberPyramidDrillforge::IsValidRowCol(RowCol cell, const Exercise& exercise)
{
    // A negative row needs no test of its own, because 0 <= col <= row already rules it out. The
    // (-1, -1) that GetNextOpenerField returns for "none" fails here, which ends the walk in
    // computeVisibility.
    return cell.col >= 0 && cell.col <= cell.row && cell.row < configuredLevels(exercise);
}

void NumberPyramidDrillforge::SetRowColValue(int row, int col, int value, Exercise& exercise) const
{
    exercise.numberElement(RowColToIndex({row, col}, exercise))->setValue(value);
}

int NumberPyramidDrillforge::GetRowColValue(int row, int col, const Exercise& exercise) const
{
    const Element<int>* cell = exercise.numberElement(RowColToIndex({row, col}, exercise));
    return cell ? cell->value() : 0;
}

void NumberPyramidDrillforge::CompleteValuesFromBase(Exercise& exercise) const
{
    // Must run from the bottom up, since each row reads the finished row below it. A base of 1, 2,
    // 3 gives 3, 5 and then the top 8.
    for (int row = GetBaseLevel(exercise) - 1; row >= 0; --row)
        for (int col = 0; col <= row; ++col)
            SetRowColValue(row, col,
                           GetRowColValue(row + 1, col, exercise) + GetRowColValue(row + 1, col + 1, exercise),
                           exercise);
}

int NumberPyramidDrillforge::GetBaseLevel(const Exercise& exercise) const
{
    return configuredLevels(exercise) - 1;
}

int NumberPyramidDrillforge::GetMaxIdenticalNumbers(const Exercise& exercise) const
{
    const int levels = configuredLevels(exercise);
    // Examples: 2 levels allow a number once, 3 to 5 levels twice, 6 and 7 levels three times.
    return levels >= 3 && levels <= 5 ? 2 : levels / 2;
}

// Looks only at the base row and stops at the first breach. Zeros count towards the repeats as
// well. With 4 levels and number space 20, the row 3, 3, 1, 0 passes, while 3, 3, 3, 1 fails at
// its third 3. It needs a configuration, which computeValues has made sure of by then.
bool NumberPyramidDrillforge::ValidateBaseValues(const Exercise& exercise) const
{
    const int levels = configuredLevels(exercise);
    const int numberSpace = exercise.actualConfig()->numberSpace();
    const int base = GetBaseLevel(exercise);
    const int zerosAllowed = numberSpace > 9 ? 1 : levels - 1;
    const int repeatsAllowed = GetMaxIdenticalNumbers(exercise);
    int zeros = 0;
    std::map<int, int> occurrences;
    for (int col = 0; col <= base; ++col) {
        const int value = GetRowColValue(base, col, exercise);
        if (value == 0 && ++zeros > zerosAllowed)
            return false;
        if (numberSpace >= 10 && ++occurrences[value] > repeatsAllowed)
            return false;
    }
    return true;
}

void NumberPyramidDrillforge::computeValues(Exercise& exercise) const
{
    const int levels = usableLevels(exercise);
    if (levels == 0)
        return;
    const auto config = exercise.actualConfig();
    // The fixed pattern exists for 3 and 4 levels (2 levels show two cells by any scheme); a larger
    // pyramid would show no cell.
    if (config->visibilityScheme() == Scheme::FixedPattern && levels > 4) {
        clearNumberCells(exercise);
        return;
    }
    const int numberSpace = config->numberSpace();
    // Keeps the top from being small for its number space: 20 draws from 10 to 20, and 1000 draws
    // from 100 to 1000.
    const int least = numberSpace < 100 ? numberSpace / 2 : numberSpace / 10;
    const std::int32_t divisor = exercise::allowedValueDivisor(config->allowedValuesInNS());
    // The top in steps of the divisor.
    std::int64_t top = MathUtils::randomValue(least, numberSpace) / divisor;
    // A stored number space barely above one allowed step leaves most of the range without a top: the
    // top is then drawn again from the part of the range that has one.
    if (top < 1 && numberSpace >= divisor)
        top = MathUtils::randomValue(std::max(least, divisor), numberSpace) / divisor;
    // This check must stay ahead of zeroNumberCells, so that the old values survive when there is
    // no top.
    if (top < 1) {
        JXV_WARN("A number pyramid with the number space " + std::to_string(numberSpace) +
                 " leaves no top in its allowed steps; its cells stay as they are");
        return;
    }
    zeroNumberCells(exercise);

    // The base cells' weights, lightest first (the corners, weight 1, lead).
    const int base = levels - 1;
    // A base cell enters the top as often as there are paths from it upwards, which is the
    // binomial of base over column. For 5 levels the weights are 1, 4, 6, 4, 1, and the sorted
    // columns are 0, 4, 1, 3, 2; the stable sort keeps equal weights in column order.
    std::vector<std::pair<int, std::int64_t>> byWeight;
    for (int col = 0; col <= base; ++col)
        byWeight.emplace_back(col, binomial(base, col));
    std::stable_sort(byWeight.begin(), byWeight.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<std::int64_t> weights(static_cast<std::size_t>(levels));
    for (const auto& [col, weight] : byWeight)
        weights[static_cast<std::size_t>(col)] = weight;

    for (int attempt = 0;; ++attempt) {
        // Example with 3 levels, top 10 and shares 3, 5, 2: the weighted sum is 3 + 2 * 5 + 2 =
        // 15, the base values become 30 / 15 = 2, 50 / 15 = 3 and 20 / 15 = 1, and they account
        // for 2 + 6 + 1 = 9 of the top. The rest is 1.
        std::vector<std::int64_t> shares(static_cast<std::size_t>(levels));
        std::int64_t weightedShares = 0;
        for (int col = 0; col <= base; ++col) {
            const std::size_t i = static_cast<std::size_t>(col);
            shares[i] = top == 1 ? 1 : MathUtils::randomValue(1, static_cast<std::int32_t>(top));
            weightedShares += shares[i] * weights[i];
        }
        std::int64_t rest = top;
        for (int col = 0; col <= base; ++col) {
            const std::size_t i = static_cast<std::size_t>(col);
            // Rounding down means the weighted values never exceed the top, so the rest cannot
            // become negative. With top 1 every value is 0, and the loop below hands out the
            // single unit.
            const std::int64_t value = shares[i] * top / weightedShares;
            SetRowColValue(base, col, static_cast<int>(value), exercise);
            rest -= value * weights[i];
        }
        // The rest goes to base cells one unit at a time; heavier cells drop out once they no longer fit.
        int highest = base;
        while (rest > 0) {
            const int pick = highest == 0 ? 0 : MathUtils::randomValue(0, highest);
            const auto& [col, weight] = byWeight[static_cast<std::size_t>(pick)];
            // The list is sorted by weight and the rest only shrinks, so neither this cell nor a
            // later one in the list can fit again. Both corners weigh 1 and fit any rest above 0,
            // so the loop always ends. In the example above, the cell of weight 2 drops out and a
            // corner takes the last unit.
            if (rest < weight) {
                highest = pick - 1;
                continue;
            }
            SetRowColValue(base, col, GetRowColValue(base, col, exercise) + 1, exercise);
            rest -= weight;
        }
        CompleteValuesFromBase(exercise);
        // The break comes before the cells are zeroed again, so the accepted attempt keeps its
        // values.
        if (attempt >= kLastAttempt || ValidateBaseValues(exercise))
            break;
        zeroNumberCells(exercise);
    }

    // Scaling comes last because the attempts and the base-row check work in steps. One common
    // factor keeps every sum intact, and the top stays within the number space: a draw of 730 with
    // steps of 100 gives 7 steps and ends as 700.
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i) {
        Element<int>* cell = exercise.numberElement(i);
        cell->setValue(cell->value() * divisor);
    }
}

// --- Visibility ---

void NumberPyramidDrillforge::resetVisibility(Exercise& exercise) const
{
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i)
        exercise.numberElement(i)->markAsSolution();
}

void NumberPyramidDrillforge::markAsFixedField(RowCol cell, Exercise& exercise) const
{
    exercise.numberElement(RowColToIndex(cell, exercise))->markAsFixedValue();
}

int NumberPyramidDrillforge::GetNumTriples(const Exercise& exercise) const
{
    const int levels = configuredLevels(exercise);
    // One triple for each cell above the base, so the count is also the index of the first base
    // cell: 5 levels have triples 0 to 9, and the base starts at index 10.
    return levels * (levels - 1) / 2;
}

int NumberPyramidDrillforge::GetNumVisibleNeighbours(RowCol cell, const Exercise& exercise) const
{
    // The two cells above, the two beside and the two below. At the border some fall outside; they
    // must be sorted out before the index lookup, which would turn them into the top.
    static constexpr std::array<std::pair<int, int>, 6> kOffsets = {
        {{-1, -1}, {-1, 0}, {0, -1}, {0, 1}, {1, 0}, {1, 1}}};
    int shown = 0;
    for (const auto& [rowOffset, colOffset] : kOffsets) {
        const RowCol neighbour{cell.row + rowOffset, cell.col + colOffset};
        if (IsValidRowCol(neighbour, exercise) && isShown(exercise.numberElement(RowColToIndex(neighbour, exercise))))
            ++shown;
    }
    return shown;
}

// The caller's list grows by the derived cells, so the next call starts from everything found so
// far. It does not mark the returned cell as shown or add it to the list; computeVisibility does
// both.
RowCol NumberPyramidDrillforge::GetNextOpenerField(KnownList& known, const Exercise& exercise, int minRow) const
{
    const int triples = GetNumTriples(exercise);
    KnownCells members(known, exercise);
    const auto isKnown = [&members](RowCol cell) { return members.contains(cell); };

    // Everything that follows from the known cells becomes known (not shown).
    for (bool added = true; added;) {
        added = false;
        for (int j = 0; j < triples; ++j) {
            const RowCol solvable = CTriple(j, exercise).solvableField(isKnown);
            if (solvable == RowCol::Null)
                continue;
            known.push_back(solvable);
            members.add(solvable);
            added = true;
        }
    }

    std::vector<RowCol> candidates;
    // A cell can belong to up to three triples; the marks keep it from being listed more than
    // once.
    std::vector<char> isCandidate(exercise.getElementCount(), 0);
    for (int j = 0; j < triples; ++j) {
        const CTriple triple(j, exercise);
        if (triple.GetPyramidLevel() < minRow)
            continue;
        for (const RowCol cell : triple.openerFields(isKnown)) {
            char& listed = isCandidate[RowColToIndex(cell, exercise)];
            if (!listed) {
                listed = 1;
                candidates.push_back(cell);
            }
        }
    }

    RowCol best{-1, -1};
    int fewest = 0;
    for (const RowCol cell : candidates) {
        const int shown = GetNumVisibleNeighbours(cell, exercise);
        // The strict comparison keeps the first of equal candidates. Preferring few shown
        // neighbours spreads the shown cells out.
        if (best.row < 0 || shown < fewest) {
            best = cell;
            fewest = shown;
        }
    }
    return best;
}

void NumberPyramidDrillforge::computeVisibility(Exercise& exercise) const
{
    const int levels = usableLevels(exercise);
    // All checks come before resetVisibility, which would otherwise wipe the present marks and
    // needs a number cell at every index.
    if (levels == 0 || exercise.getElementCount() != exercise.elementCountBasedOnConfig() ||
        !holdsNumbersOnly(exercise))
        return;
    const Scheme scheme = exercise.actualConfig()->visibilityScheme();
    resetVisibility(exercise);

    // Two levels form a single triple, so two shown cells are enough. The walk further down could
    // not start here: its first triple would be 1, while the last one is 0.
    if (levels == 2) {
        if (scheme == Scheme::BaseRow) {
            markAsFixedField({1, 0}, exercise);
            markAsFixedField({1, 1}, exercise);
        } else if (scheme == Scheme::ScatteredWithTop) {
            markAsFixedField({0, 0}, exercise);
            markAsFixedField({1, MathUtils::randomValue(0, 1)}, exercise);
        } else {
            for (const RowCol cell : CTriple(0, exercise).GetTwoRandomFields())
                markAsFixedField(cell, exercise);
        }
        return;
    }
    if (scheme == Scheme::BaseRow) {
        for (int col = 0; col < levels; ++col)
            markAsFixedField({levels - 1, col}, exercise);
        return;
    }
    // These patterns take more than one sum to solve. With 3 levels the top is a + 2x + c, so top
    // 10 with corners 2 and 2 gives x = 3. With 4 levels, the two cells of row 1 and the base
    // corners leave two equations for the two inner base cells: 8 and 12 with corners 1 and 4 give
    // 2b + c = 7 and b + 2c = 8, so b = 2 and c = 3.
    if (scheme == Scheme::FixedPattern) {
        if (levels == 3) {
            for (const RowCol cell : {RowCol{0, 0}, RowCol{2, 0}, RowCol{2, 2}})
                markAsFixedField(cell, exercise);
        } else if (levels == 4) {
            for (const RowCol cell : {RowCol{1, 0}, RowCol{1, 1}, RowCol{3, 0}, RowCol{3, 3}})
                markAsFixedField(cell, exercise);
        }
        return;
    }

    // A walk from one triple: each shown cell opens a neighbouring triple, so every hidden cell follows.
    const int minRow = levels < 5 ? 1 : 2;
    // Only triples with their top in minRow or below are used. With 5 levels these are triples 3
    // to 9, with tops in rows 2 and 3; the rows above minRow stay hidden and follow by adding
    // upwards.
    const int last = GetNumTriples(exercise) - 1;
    const int first = static_cast<int>(RowColToIndex({minRow, 0}, exercise));
    const int start = MathUtils::randomValue(first, last);
    KnownList known;
    for (const RowCol cell : CTriple(start, exercise).GetTwoRandomFields()) {
        markAsFixedField(cell, exercise);
        known.push_back(cell);
    }
    for (;;) {
        const RowCol next = GetNextOpenerField(known, exercise, minRow);
        if (!IsValidRowCol(next, exercise))
            break;
        markAsFixedField(next, exercise);
        known.push_back(next);
    }
    // The walk shows no cell above minRow, which is at least 1, so the top is still hidden here
    // and this adds a cell that is not needed for solving.
    if (scheme == Scheme::ScatteredWithTop || scheme == Scheme::ScatteredWithTopAndExtra)
        markAsFixedField({0, 0}, exercise);
    if (scheme != Scheme::ScatteredWithTopAndExtra)
        return;

    // One more shown cell below minRow's top; the rows there always hold a hidden one.
    for (int draw = 0; draw < kExtraCellDraws; ++draw) {
        // The row is drawn before the column, so with even draws a cell in a short row is picked
        // more often than one in a long row: with 5 levels, 1 in 9 for row 2 against 1 in 15 for
        // the base.
        const int row = minRow == levels - 1 ? minRow : MathUtils::randomValue(minRow, levels - 1);
        const RowCol cell{row, MathUtils::randomValue(0, row)};
        if (!isShown(exercise.numberElement(RowColToIndex(cell, exercise)))) {
            markAsFixedField(cell, exercise);
            return;
        }
    }
    // Reached only when every draw hit a shown cell; the scan then takes the first hidden cell
    // from minRow down, which bounds the running time.
    for (int row = minRow; row < levels; ++row) {
        for (int col = 0; col <= row; ++col) {
            if (!isShown(exercise.numberElement(RowColToIndex({row, col}, exercise)))) {
                markAsFixedField({row, col}, exercise);
                return;
            }
        }
    }
}

} // namespace JXV::generator

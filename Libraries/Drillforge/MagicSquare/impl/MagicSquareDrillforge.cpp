/*
 * Generates magic square exercises and judges finished ones. Generation settles the edge length in
 * the exercise's own configuration, lays out the cells, lets MagicSquareSimpleCreator fill in the
 * numbers and then hides cells one at a time while the rest still determines them. The order
 * matters: the creator copies the configuration when it is built, and hiding needs the full set of
 * cells. The checks leave the exercise they judge unchanged, and adjustment keeps the old cells
 * when the edge length settings are the same.
 */
#include <Drillforge/MagicSquare/MagicSquareDrillforge.h>

#include <Drillforge/MathUtils.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>

namespace JXV::generator {

using exercise::Element;

namespace {

// Valid lengths are counted up from here in steps of two, so this must stay odd: holdsSquare
// refuses even lengths.
constexpr int kMinEdgeLength = 3;
// From this number space on, 5 x 5 squares fit.
constexpr int kNumberSpaceForFive = 100;

// A cell is visible when it has a value: exactly then its visibility equals a given cell's.
bool hasValue(const Element<int>& cell)
{
    static const Element<int> given(0);
    return cell.equalsVisibility(given);
}

// Turns a missing cell, or one that is not an Element<int>, into an exception, so callers use the
// reference without a null check.
const Element<int>& cellOf(const exercise::IMagicSquareExercise& exercise, std::size_t index)
{
    const Element<int>* cell = exercise.actualElement(index);
    if (!cell)
        JXV_THROW(BaseException, "Number index invalid");
    return *cell;
}

Element<int>& cellOf(exercise::IMagicSquareExercise& exercise, std::size_t index)
{
    Element<int>* cell = exercise.actualElement(index);
    if (!cell)
        JXV_THROW(BaseException, "Number index invalid");
    return *cell;
}

// Hands out the stored length as it stands, which may be negative or far larger than the cells
// present.
int edgeLengthOf(const exercise::IMagicSquareExercise& exercise)
{
    const auto config = exercise.actualConfig();
    if (!config)
        JXV_THROW(BaseException, "The magic square has no configuration");
    return config->edgeLength();
}

// The edge length when the exercise holds exactly its n x n cells, else 0.
int laidOutEdgeLength(const exercise::IMagicSquareExercise& exercise)
{
    const auto config = exercise.actualConfig();
    if (!config)
        return 0;
    const int n = config->edgeLength();
    // The range is tested before multiplying, so n * n is at most 10000 and callers may size a
    // buffer by it.
    if (n < 1 || n > exercise::MagicSquareExercise::kMaxCellsPerSide ||
        exercise.getElementCount() != static_cast<std::size_t>(n) * static_cast<std::size_t>(n))
        return 0;
    return n;
}

} // namespace

int MagicSquareDrillforge::GetMinEdgeLength() const
{
    return kMinEdgeLength;
}

// Stricter than the sums demand: the numbers 1 to 25 need a number space of 65, yet at 80 the
// maximum is still 3.
int MagicSquareDrillforge::GetMaxEdgeLength(const Config& config) const
{
    return config.numberSpace() >= kNumberSpaceForFive ? 5 : 3;
}

std::vector<int> MagicSquareDrillforge::GetValidEdgeLengths(const Config& config) const
{
    std::vector<int> lengths;
    // Steps of two keep to odd lengths: {3} at number space 99, {3, 5} at 100.
    for (int n = kMinEdgeLength; n <= GetMaxEdgeLength(config); n += 2)
        lengths.push_back(n);
    return lengths;
}

bool MagicSquareDrillforge::EnsureValidEdgeLength(Config& config) const
{
    // Lengths are lowered here but not raised: 1 or 4 at number space 100 stays as it is and is
    // refused later by holdsSquare.
    if (config.edgeLength() <= GetMaxEdgeLength(config))
        return false;
    config.setEdgeLength(GetMaxEdgeLength(config));
    return true;
}

bool MagicSquareDrillforge::validateEdgeLength(const Config& config) const
{
    return config.edgeLength() <= GetMaxEdgeLength(config);
}

bool MagicSquareDrillforge::validateConfiguration(const Config& config) const
{
    if (!validateEdgeLength(config))
        return false;
    // Every edge length execute may settle on must hold a square, or generation makes none.
    if (!config.randomEdgeLength())
        return MagicSquareSimpleCreator::holdsSquare(config.edgeLength(), config.numberSpace());
    // The stored length will be overwritten by a draw, so the candidates are tested instead. At
    // number space 14 the one candidate, 3, fails because it needs 15.
    const std::vector<int> lengths = GetValidEdgeLengths(config);
    return std::all_of(lengths.begin(), lengths.end(), [&config](int n) {
        return MagicSquareSimpleCreator::holdsSquare(n, config.numberSpace());
    });
}

// Products of stored values saturate instead of overflowing.
int MagicSquareDrillforge::GetNumValues(const Exercise& exercise) const
{
    // A negative length would square to a positive count, so it is caught first. 50000 gives
    // 2500000000 in 64 bits and is cut to the largest int.
    const std::int64_t n = edgeLengthOf(exercise);
    if (n <= 0)
        return 0;
    return static_cast<int>(std::min<std::int64_t>(n * n, std::numeric_limits<int>::max()));
}

int MagicSquareDrillforge::ColRow2Index(int column, int row, const Exercise& exercise) const
{
    // Cells are stored row by row: with n = 3, column 2 of row 1 is 1 * 3 + 2 = 5.
    const std::int64_t index = std::int64_t{row} * edgeLengthOf(exercise) + column;
    return static_cast<int>(std::clamp<std::int64_t>(index, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int MagicSquareDrillforge::ColRow2Index(const RowCol& cell, const Exercise& exercise) const
{
    return ColRow2Index(cell.col, cell.row, exercise);
}

// Returns false without a configuration, for a square the creator refuses, or when no cell could
// be hidden.
bool MagicSquareDrillforge::execute(const std::shared_ptr<Exercise>& exercise) const
{
    const auto config = exercise->actualConfig();
    if (!config)
        return false;
    if (config->randomEdgeLength()) {
        // The list holds at least the 3, so size() - 1 cannot wrap around. The drawn length is
        // stored in the exercise's configuration, where the later steps read it.
        const std::vector<int> lengths = GetValidEdgeLengths(*config);
        const auto index =
            static_cast<std::size_t>(MathUtils::randomValue(std::uint64_t{0}, std::uint64_t{lengths.size() - 1}));
        config->setEdgeLength(std::clamp(lengths[index], 3, 5));
    }
    // Must come before the creator is built, whose constructor copies the edge length. A fixed 5
    // at number space 50 becomes 3 here.
    EnsureValidEdgeLength(*config);

    // A square the value step refuses is no success, and gets no cells.
    MagicSquareSimpleCreator creator(*exercise);
    if (!creator.ValidateConfiguration())
        return false;
    // The right number of cells is reused, any other is replaced. Earlier hiding does not matter,
    // as ComputeVisibility first shows every cell.
    if (exercise->getElementCount() == static_cast<std::size_t>(GetNumValues(*exercise)))
        exercise->setAllElementsZero();
    else
        exercise->initializeZeros();
    if (!creator.Execute())
        return false;
    return ComputeVisibility(*exercise);
}

bool MagicSquareDrillforge::ComputeValues(Exercise& exercise) const
{
    // Renumbers cells that must already be laid out; which of them are hidden stays as it was.
    return MagicSquareSimpleCreator(exercise).Execute();
}

// Starts from a fully shown square and tries the visible cells in random order, keeping one hidden
// if validateVisibility still accepts the square. Passes repeat until one hides nothing, so at the
// end no further single cell can be hidden.
bool MagicSquareDrillforge::ComputeVisibility(Exercise& exercise) const
{
    const int count = GetNumValues(exercise);
    for (int i = 0; i < count; ++i)
        cellOf(exercise, static_cast<std::size_t>(i)).markAsFixedValue();
    int hidden = 0;
    bool changed = true;
    std::vector<RowCol> visible;
    while (changed) {
        changed = false;
        GetAllVisibleCells(visible, exercise);
        while (!visible.empty()) {
            const auto pick = static_cast<std::ptrdiff_t>(
                MathUtils::randomValue(std::uint64_t{0}, static_cast<std::uint64_t>(visible.size() - 1)));
            const RowCol cell = visible[static_cast<std::size_t>(pick)];
            visible.erase(visible.begin() + pick);
            Element<int>& element = cellOf(exercise, static_cast<std::size_t>(ColRow2Index(cell, exercise)));
            // The check reads the exercise itself, so the cell is hidden on trial and shown again
            // if the square can no longer be solved.
            element.markAsSolution();
            if (validateVisibility(exercise)) {
                ++hidden;
                changed = true;
            } else {
                element.markAsFixedValue();
            }
        }
    }
    return hidden > 0;
}

// Solves the square as a pupil would: a complete line gives the magic sum, then each line with a
// single gap gives that cell. It works on separate cell states, so the exercise is not touched.
bool MagicSquareDrillforge::validateVisibility(const Exercise& exercise) const
{
    const int n = laidOutEdgeLength(exercise);
    if (n == 0)
        return false;
    // What a pupil knows of each cell: shown, to find (a solution can be filled in) or nothing at all.
    enum State : char
    {
        Shown,
        ToFind,
        Unknowable
    };
    std::vector<char> state(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < state.size(); ++i) {
        const Element<int>& cell = cellOf(exercise, i);
        state[i] = hasValue(cell) ? Shown : (cell.isSolution() ? ToFind : Unknowable);
    }
    // The lines: every row, every column, the main diagonal and the anti-diagonal.
    const auto at = [n](int line, int i) -> std::size_t {
        int row = 0;
        int column = 0;
        if (line < n) {
            row = line;
            column = i;
        } else if (line < 2 * n) {
            row = i;
            column = line - n;
        } else if (line == 2 * n) {
            row = i;
            column = i;
        } else {
            row = i;
            column = n - 1 - i;
        }
        return static_cast<std::size_t>(row * n + column);
    };
    const int lines = 2 * n + 2;
    // When the count is 1, last is the one gap of the line; when it is 0, last is left alone.
    const auto hiddenIn = [&](int line, std::size_t& last) {
        int hidden = 0;
        for (int i = 0; i < n; ++i) {
            if (state[at(line, i)] != Shown) {
                ++hidden;
                last = at(line, i);
            }
        }
        return hidden;
    };

    // Without a complete line the magic sum cannot be found.
    bool anyComplete = false;
    for (int line = 0; line < lines && !anyComplete; ++line) {
        std::size_t last = 0;
        anyComplete = hiddenIn(line, last) == 0;
    }
    if (!anyComplete)
        return false;

    // Each further round follows a newly shown cell, so the loop ends. With cells 0 and 1 of a 3 x
    // 3 square hidden, the top row has two gaps, but the first two columns have one each and
    // settle both.
    bool revealed = true;
    while (revealed) {
        revealed = false;
        for (int line = 0; line < lines; ++line) {
            std::size_t last = 0;
            if (hiddenIn(line, last) == 1 && state[last] == ToFind) {
                state[last] = Shown;
                revealed = true;
            }
        }
    }
    return std::all_of(state.begin(), state.end(), [](char s) { return s == Shown; });
}

bool MagicSquareDrillforge::validateValues(const Exercise& exercise) const
{
    if (laidOutEdgeLength(exercise) == 0)
        return false;
    // The creator takes an exercise it may write to, so a const one is judged through a copy.
    const std::shared_ptr<Exercise> copy = exercise.clone();
    return MagicSquareSimpleCreator(*copy).ValidateResult();
}

// Replaces the contents of the list and returns its size, as do the three listings below.
int MagicSquareDrillforge::GetAllVisibleCells(std::vector<RowCol>& cells, const Exercise& exercise) const
{
    cells.clear();
    const int n = edgeLengthOf(exercise);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (hasValue(cellOf(exercise, static_cast<std::size_t>(ColRow2Index(c, r, exercise)))))
                cells.push_back(RowCol{r, c});
    return static_cast<int>(cells.size());
}

// Invisible covers both solutions to be found and cells without a value.
int MagicSquareDrillforge::GetInvisibleCellsInRow(int row, const Exercise& exercise, std::vector<RowCol>& cells) const
{
    cells.clear();
    const int n = edgeLengthOf(exercise);
    for (int c = 0; c < n; ++c)
        if (!hasValue(cellOf(exercise, static_cast<std::size_t>(ColRow2Index(c, row, exercise)))))
            cells.push_back(RowCol{row, c});
    return static_cast<int>(cells.size());
}

int MagicSquareDrillforge::GetInvisibleCellsInColumn(int column, const Exercise& exercise,
                                                     std::vector<RowCol>& cells) const
{
    cells.clear();
    const int n = edgeLengthOf(exercise);
    for (int r = 0; r < n; ++r)
        if (!hasValue(cellOf(exercise, static_cast<std::size_t>(ColRow2Index(column, r, exercise)))))
            cells.push_back(RowCol{r, column});
    return static_cast<int>(cells.size());
}

// Diagonal 0 is the main one, any other number the anti-diagonal: (0, 2), (1, 1), (2, 0) for n =
// 3.
int MagicSquareDrillforge::GetInvisibleCellsInDiagonal(int diagonal, const Exercise& exercise,
                                                       std::vector<RowCol>& cells) const
{
    cells.clear();
    const int n = edgeLengthOf(exercise);
    for (int i = 0; i < n; ++i) {
        const RowCol cell = diagonal == 0 ? RowCol{i, i} : RowCol{i, n - 1 - i};
        if (!hasValue(cellOf(exercise, static_cast<std::size_t>(ColRow2Index(cell, exercise)))))
            cells.push_back(cell);
    }
    return static_cast<int>(cells.size());
}

// Changed edge length settings need a new square. Otherwise a clone keeps the cells and their
// hiding, and is renumbered just when the number space or the tens rule differs. An exception
// gives nullptr, while numbers that cannot be built give an exercise without cells.
std::shared_ptr<MagicSquareDrillforge::Exercise>
MagicSquareDrillforge::generateAdjustedExercise(const Config& config, const Exercise& exercise) const
{
    try {
        auto adjusted = std::make_shared<Config>(config);
        // Lowering comes before the comparison: a request for 5 at number space 50 counts as 3, so
        // an existing 3 x 3 square can be kept.
        EnsureValidEdgeLength(*adjusted);
        const auto old = exercise.actualConfig();
        if (!old)
            JXV_THROW(BaseException, "The magic square has no configuration");
        if (adjusted->edgeLength() != old->edgeLength() || adjusted->randomEdgeLength() != old->randomEdgeLength())
            return regenerate(*adjusted, exercise);

        std::shared_ptr<Exercise> result = exercise.clone();
        const bool sameNumbers = adjusted->allowedValuesInNS1000() == old->allowedValuesInNS1000() &&
                                 adjusted->numberSpace() == old->numberSpace();
        // The copy takes the teacher's configuration, its variant count included, in every case.
        *result->actualConfig() = *adjusted;
        if (sameNumbers)
            return result;
        // New numbers in the same cells: hidden cells stay hidden.
        if (!MagicSquareSimpleCreator(*result).Execute())
            result->clearAndReserveElements(0);
        return result;
    } catch (const std::exception& e) {
        JXV_WARN(std::string("A magic square could not be adjusted: ") + e.what());
        return nullptr;
    }
}

} // namespace JXV::generator

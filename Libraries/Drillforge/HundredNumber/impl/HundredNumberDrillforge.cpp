/*
 * Builds hundred-number boards: it decides which positions carry a cell, numbers those cells,
 * picks the numbers shown at the start and checks the outcome. execute trims the settings, then
 * computeCellVisibility writes the index mapper and the numbers before computeValueVisibility
 * hides everything and reveals a random draw; that order matters, as the draw works on mapped
 * positions and their parity. The methods share state through the exercise's configuration,
 * chiefly the index mapper and the rotation counter. layoutLeavesABoard rehearses the same
 * selection on a copy, while generateAdjustedExercise keeps an existing layout when the settings
 * allow it and otherwise regenerates.
 */
#include <Drillforge/HundredNumber/HundredNumberDrillforge.h>

#include "HundredNumberPictures.h"

#include <Drillforge/MathUtils.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>

namespace JXV::generator {

using exercise::HundredNumberExerciseConfig;
using CellScheme = HundredNumberExerciseConfig::CellVisibilityScheme;
using ValueScheme = HundredNumberExerciseConfig::ValueVisibilityScheme;

namespace {

// The two shades are the ends of a byte range, so an averaged byte tells how much of a scaled
// position is unmarked: 0 for none, 255 for all, 128 for half.
constexpr std::uint8_t kMarked = 0;
constexpr std::uint8_t kUnmarked = 255;
// A scaled picture byte up to this marks a position.
constexpr std::uint8_t kMarkedAtMost = 164;
// The two outline pictures that may vanish on boards with a side below 4.
constexpr int kHeartPicture = 101;
constexpr int kHousePicture = 403;

bool sideInRange(int side)
{
    return side >= HundredNumberDrillforge::kMinSide && side <= HundredNumberDrillforge::kMaxSide;
}

bool sizesInRange(const HundredNumberExerciseConfig& config)
{
    return sideInRange(config.gridWidth()) && sideInRange(config.gridHeight());
}

// The number of board positions; 0 when the product is not positive.
std::int64_t positionCount(const HundredNumberExerciseConfig& config)
{
    // One factor is widened first, so the product is formed in 64 bits and cannot overflow int.
    const std::int64_t n = std::int64_t{config.gridWidth()} * config.gridHeight();
    return n > 0 ? n : 0;
}

// The range tests run before the mapper is read, so a position outside the board or past a short
// mapper counts as having no cell instead of reading out of bounds.
bool isMapped(const HundredNumberExerciseConfig& config, std::int64_t position)
{
    const std::vector<int>& mapper = config.indexMapper();
    return position >= 0 && position < positionCount(config) && static_cast<std::uint64_t>(position) < mapper.size() &&
           mapper[static_cast<std::size_t>(position)] != -1;
}

// The mapped positions, ascending; the mapper bounds the walk whatever the sizes.
std::vector<std::size_t> mappedPositions(const HundredNumberExerciseConfig& config)
{
    std::vector<std::size_t> positions;
    const std::size_t end = static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(positionCount(config)), config.indexMapper().size()));
    for (std::size_t p = 0; p < end; ++p)
        if (config.indexMapper()[p] != -1)
            positions.push_back(p);
    return positions;
}

int clampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The number of the position in row r, column c.
std::int64_t numberAt(const HundredNumberExerciseConfig& config, int row, int column)
{
    return std::int64_t{config.startValue()} + 10 * std::int64_t{row} + column;
}

bool numbersFitInt(const HundredNumberExerciseConfig& config)
{
    // Rows and columns only add to the start value, so the bottom right number is the largest and
    // testing it covers the board. Call this after the sizes have been checked. A 10 x 10 board
    // starting at 1 ends at 1 + 90 + 9 = 100.
    return numberAt(config, config.gridHeight() - 1, config.gridWidth() - 1) <= std::numeric_limits<int>::max();
}

// t reduced into [0, k), negative counters included.
std::size_t reduced(int t, std::size_t k)
{
    // The size must be signed here: with an unsigned k, a negative t would be converted to a huge
    // value first. For t = -1 and k = 10 the steps give -1, 9 and 9. k must not be 0.
    const std::int64_t size = static_cast<std::int64_t>(k);
    return static_cast<std::size_t>(((t % size) + size) % size);
}

// The counter one further, wrapping from the largest int to the smallest.
int raised(int t)
{
    return static_cast<int>(static_cast<std::uint32_t>(t) + 1u);
}

std::size_t drawIndex(std::size_t size)
{
    // Needs a size of at least 1, because size - 1 wraps around for an empty list.
    return static_cast<std::size_t>(MathUtils::randomValue(std::uint64_t{0}, static_cast<std::uint64_t>(size - 1)));
}

// Removes random entries until at most count remain (a negative count removes nothing).
template <class T>
void keepRandomly(std::vector<T>& list, int count)
{
    // Erasing keeps the remaining entries in order, so an ascending list of positions stays
    // ascending. The size test also guarantees drawIndex a non-empty list.
    while (count >= 0 && list.size() > static_cast<std::size_t>(count))
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(drawIndex(list.size())));
}

HundredNumberExerciseConfig& configOf(exercise::IHundredNumberExercise& exercise)
{
    // The local pointer ends with this function, so the returned reference is valid only while
    // something else, normally the exercise, still owns the configuration.
    const auto config = exercise.actualConfig();
    if (!config)
        JXV_THROW(BaseException, "The hundred-number board has no configuration");
    return *config;
}

const HundredNumberExerciseConfig& configOf(const exercise::IHundredNumberExercise& exercise)
{
    const auto config = exercise.actualConfig();
    if (!config)
        JXV_THROW(BaseException, "The hundred-number board has no configuration");
    return *config;
}

// validateVisibility accepts an empty board for two pictures on small sizes; this test turns such
// a board down, since without mapped positions there is nothing to show.
bool showsANumber(const exercise::IHundredNumberExercise& exercise)
{
    const std::vector<std::size_t> mapped = mappedPositions(configOf(exercise));
    return std::any_of(mapped.begin(), mapped.end(), [&](std::size_t p) { return !exercise.isSolution(p); });
}

} // namespace

// The bound depends on the current index mapper for the all-cells and parity schemes. All cells
// leaves one number to find, so 100 cells allow 99; parity allows half, so 25 cells allow 12. With
// an empty mapper the all-cells bound is -1, which callers must treat as no usable bound.
int HundredNumberDrillforge::maxNumVisibleValues(const Config& config)
{
    const int w = config.gridWidth();
    const int h = config.gridHeight();
    const std::int64_t mapped = static_cast<std::int64_t>(mappedPositions(config).size());
    switch (config.valueVisScheme()) {
    case ValueScheme::AllCells:
        return clampToInt(mapped - 1);
    case ValueScheme::OneRow:
        return w;
    case ValueScheme::OneColumn:
        return h;
    case ValueScheme::OneDiagonal:
        return std::min(h, w);
    case ValueScheme::EvenNumbers:
    case ValueScheme::OddNumbers:
        return clampToInt(mapped / 2);
    }
    return clampToInt(positionCount(config));
}

bool HundredNumberDrillforge::ensureValidConfiguration(Config& config) const
{
    bool changed = false;
    // A bound of 0 or less is ignored, as happens while no cell is mapped yet;
    // computeCellVisibility calls this again once the new mapper is stored.
    const int bound = maxNumVisibleValues(config);
    if (bound > 0 && config.numVisibleValues() > bound) {
        config.setNumVisibleValues(bound);
        changed = true;
    }
    const std::int64_t n = positionCount(config);
    // At least one position stays empty under the random scheme: 60 cells on a 5 x 5 board become
    // 24. Requiring n >= 2 keeps the result at 1 or more, and n - 1 is below an int here, so the
    // cast loses nothing.
    if (n >= 2 && config.numVisibleCells() > n - 1) {
        config.setNumVisibleCells(static_cast<int>(n - 1));
        changed = true;
    }
    return changed;
}

bool HundredNumberDrillforge::validateConfiguration(const Config& config) const
{
    // Compared as an integer because a stored scheme can hold a value that no enumerator names.
    // The size test comes first in the chain, so layoutLeavesABoard, evaluated last, sees only
    // sides in range.
    const auto valueScheme = static_cast<int>(config.valueVisScheme());
    return sizesInRange(config) && config.numVisibleValues() >= 1 &&
           config.numVisibleValues() <= maxNumVisibleValues(config) &&
           valueScheme >= static_cast<int>(ValueScheme::AllCells) &&
           valueScheme <= static_cast<int>(ValueScheme::OddNumbers) && layoutLeavesABoard(config);
}

// Whether the layout gives a board validateVisibility can pass: at least two cells, the chosen count
// under the random scheme, on a board of 7 x 7 or more a picture that leaves some position out, and,
// where the layout is fixed, shown numbers that leave one to find.
bool HundredNumberDrillforge::layoutLeavesABoard(const Config& config) const
{
    const int cellScheme = static_cast<int>(config.cellVisScheme());
    // The random layout is not known until it is drawn, so only the requested count can be judged;
    // a board needs one number to show and one to find.
    if (cellScheme == static_cast<int>(CellScheme::RandomCells))
        return config.numVisibleCells() >= 2;
    const int w = config.gridWidth();
    const int h = config.gridHeight();
    const Pattern picture = cellScheme == static_cast<int>(CellScheme::AllCells)
                                ? Pattern(static_cast<std::size_t>(positionCount(config)), kMarked)
                                : cellVisibilityPattern(cellScheme, w, h);
    // The rehearsal needs the would-be mapper in a configuration, because maxNumVisibleValues
    // counts mapped positions. Working on a copy leaves the caller's mapper untouched.
    Config laidOut(config);
    std::vector<int> mapper(picture.size(), -1);
    std::vector<std::size_t> mapped;
    for (std::size_t p = 0; p < picture.size(); ++p) {
        if (picture[p] <= kMarkedAtMost) {
            mapper[p] = static_cast<int>(mapped.size());
            mapped.push_back(p);
        }
    }
    // This matches the size limit in validateVisibility, so a picture that would be refused there
    // after generation is refused here beforehand. Smaller boards may be filled completely.
    const bool large = w >= 7 && h >= 7;
    if (mapped.size() < 2 || (cellScheme != static_cast<int>(CellScheme::AllCells) && large && mapped.size() == picture.size()))
        return false;
    laidOut.setIndexMapper(mapper);
    // The shown count is trimmed the way ensureValidConfiguration would trim it after the layout,
    // so the forecast uses the number that generation would use.
    const int bound = maxNumVisibleValues(laidOut);
    const int shownAtMost = bound > 0 ? std::min(config.numVisibleValues(), bound) : config.numVisibleValues();
    int counter = config.nextRowColCounter();
    // valueCandidates uses the callback only to test parity, so the remainder is enough, and it
    // fits int even where the full number would not. The local counter takes the rotation, so a
    // check does not move the board on to its next row, column or diagonal.
    const std::size_t candidates = valueCandidates(laidOut, mapped, counter, [&](std::size_t p) {
                                       const std::int64_t row = static_cast<std::int64_t>(p) / w;
                                       const std::int64_t number = std::int64_t{config.startValue()} + 10 * row +
                                                                   static_cast<std::int64_t>(p) % w;
                                       return static_cast<int>(number % 2);
                                   }).size();
    // Some number must be shown and some hidden. On a 5 x 1 board with the row scheme and 5 shown
    // numbers, 5 of 5 would be shown, so the answer is false; with 3 it is true.
    const std::size_t shown = shownAtMost < 0 ? candidates : std::min(candidates, static_cast<std::size_t>(shownAtMost));
    return shown >= 1 && shown < mapped.size();
}

bool HundredNumberDrillforge::execute(const std::shared_ptr<Exercise>& exercise) const
{
    Config& config = configOf(*exercise);
    // Both refusals come before the first change, so a rejected configuration and its board stay
    // as they were.
    if (!sizesInRange(config) || !numbersFitInt(config))
        return false;
    // The cell count must be trimmed before the random draw. Asking for 60 cells on 5 x 5 would
    // otherwise keep all 25, while the later trim sets the count to 24 and validateVisibility
    // compares the two.
    ensureValidConfiguration(config);
    computeFullVisibility(*exercise);
    // A board that breaks its own rules (one showing no number among them) is no success.
    return validateVisibility(*exercise);
}

void HundredNumberDrillforge::computeFullVisibility(Exercise& exercise) const
{
    computeCellVisibility(exercise);
    computeValueVisibility(exercise);
}

HundredNumberDrillforge::Pattern HundredNumberDrillforge::cellVisibilityPattern(int scheme, int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return {};
    Pattern source(100, kMarked);
    // Without a picture for the scheme the source stays fully marked, which makes an unknown
    // scheme behave like one that fills the board.
    if (const char* rows = hundredNumber::picture(scheme))
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = rows[i] == 'X' ? kMarked : kUnmarked;
    if (width == 10 && height == 10)
        return source;

    constexpr double kEpsilon = 0.00001;
    // Each target position covers a rectangle of the 10 x 10 source, and its byte is the
    // area-weighted mean of the source bytes below it. With height 4 each row covers 2.5 source
    // rows.
    const double stepRows = 10.0 / height;
    const double stepColumns = 10.0 / width;
    Pattern scaled(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int i = 0; i < height; ++i) {
        const double top = stepRows * i;
        const double bottom = (i + 1) * stepRows;
        for (int j = 0; j < width; ++j) {
            const double left = stepColumns * j;
            const double right = (j + 1) * stepColumns;
            double sum = 0.0;
            // For height 4, target row 1 spans 2.5 to 5.0, so k runs from 2 to 5. Row 5 is only
            // touched at its edge and is dropped by the epsilon test; k > 9 does the same at the
            // picture's border and keeps the source index in range.
            for (int k = static_cast<int>(std::floor(top)); k <= static_cast<int>(std::floor(bottom)); ++k) {
                if (bottom - k <= kEpsilon || k > 9)
                    continue;
                for (int l = static_cast<int>(std::floor(left)); l <= static_cast<int>(std::floor(right)); ++l) {
                    if (right - l <= kEpsilon || l > 9)
                        continue;
                    // Each factor is the part of the source row or column that lies inside the
                    // rectangle. For the span 2.5 to 5.0, row 2 counts 0.5 and rows 3 and 4 count
                    // 1 each, 2.5 in total.
                    const double weight = std::min(k + 1 - top, 1.0) * std::min(bottom - k, 1.0) *
                                          std::min(l + 1 - left, 1.0) * std::min(right - l, 1.0);
                    sum += source[static_cast<std::size_t>(k * 10 + l)] * std::abs(weight);
                }
            }
            // Dividing by the rectangle's sides turns the sum into a mean. On a 5 x 5 board four
            // source cells merge: two marked give 127.5, rounded to 128 and so marked, while one
            // marked gives 191 and is left out.
            const double value = sum / (right - left) / (bottom - top);
            scaled[static_cast<std::size_t>(i * width + j)] =
                static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0, 255.0));
        }
    }
    return scaled;
}

void HundredNumberDrillforge::computeCellVisibility(Exercise& exercise) const
{
    Config& config = configOf(exercise);
    const int w = config.gridWidth();
    const int h = config.gridHeight();
    // Negative sides are refused explicitly because two of them would multiply to a positive
    // position count. A zero side passes and gives n = 0.
    if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide)
        JXV_THROW(BaseException, "The hundred-number board is larger than 10 x 10");
    const std::size_t n = static_cast<std::size_t>(positionCount(config));
    std::vector<int> mapper(n, -1);
    switch (static_cast<int>(config.cellVisScheme())) {
    case static_cast<int>(CellScheme::AllCells):
        for (std::size_t p = 0; p < n; ++p)
            mapper[p] = static_cast<int>(p);
        break;
    case static_cast<int>(CellScheme::RandomCells): {
        std::vector<std::size_t> kept(n);
        for (std::size_t p = 0; p < n; ++p)
            kept[p] = p;
        keepRandomly(kept, config.numVisibleCells());
        // The mapper holds the cell's index, not its position. If positions 2, 5 and 9 are kept,
        // they map to 0, 1 and 2 and all others stay -1.
        for (std::size_t k = 0; k < kept.size(); ++k)
            mapper[kept[k]] = static_cast<int>(k);
        break;
    }
    default: {
        const Pattern pattern = cellVisibilityPattern(static_cast<int>(config.cellVisScheme()), w, h);
        if (pattern.empty())
            return;
        int next = 0;
        for (std::size_t p = 0; p < n; ++p)
            if (pattern[p] <= kMarkedAtMost)
                mapper[p] = next++;
        break;
    }
    }
    // The order of these steps is fixed: the new mapper decides the bound for shown values and
    // where initializeZeros makes cells, and computeValues can only write to cells that exist.
    config.setIndexMapper(mapper);
    ensureValidConfiguration(config);
    exercise.initializeZeros();
    computeValues(exercise);
}

bool HundredNumberDrillforge::computeValues(Exercise& exercise) const
{
    const Config& config = configOf(exercise);
    const int w = config.gridWidth();
    const int h = config.gridHeight();
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const std::int64_t p = std::int64_t{r} * w + c;
            // Positions without a cell are skipped because setNumberValue fails for them. Their
            // numbers are still left out of the sequence, so each number depends on row and column
            // alone.
            if (!isMapped(config, p))
                continue;
            const std::int64_t number = numberAt(config, r, c);
            if (number > std::numeric_limits<int>::max())
                JXV_THROW(BaseException, "The board's numbers exceed the largest whole number");
            exercise.setNumberValue(static_cast<std::size_t>(p), static_cast<int>(number));
        }
    }
    // A number too large for int is reported by the exception above, never by a false result.
    return true;
}

std::vector<HundredNumberDrillforge::Diagonal> HundredNumberDrillforge::availableDiagonals(const Config& config) const
{
    const int w = config.gridWidth();
    const int h = config.gridHeight();
    std::vector<Diagonal> diagonals;
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
        return diagonals;
    // Down-right: from the left column bottom-up, then along the top row.
    const auto downRight = [&](int row, int column) {
        // The last column starts no diagonal, as one of a single position is not wanted; the r !=
        // row test drops the same case in the bottom row.
        if (column >= w - 1)
            return;
        int r = row;
        int c = column;
        while (r < h - 1 && c < w - 1) {
            ++r;
            ++c;
        }
        if (r != row)
            diagonals.push_back({column, row, c, r});
    };
    for (int row = h - 1; row >= 1; --row)
        downRight(row, 0);
    // Column 0 belongs to this loop and row 0 is left out of the one before, so the main diagonal
    // is listed once. On a 3 x 3 board this direction yields three diagonals.
    for (int column = 0; column < w; ++column)
        downRight(0, column);
    // Up-right: from the left column top-down, then along the bottom row.
    const auto upRight = [&](int row, int column) {
        if (column >= w - 1 || row == 0)
            return;
        int r = row;
        int c = column;
        while (r > 0 && c < w - 1) {
            --r;
            ++c;
        }
        diagonals.push_back({column, row, c, r});
    };
    for (int row = 0; row < h; ++row)
        upRight(row, 0);
    // Starts at 1 because the bottom left corner was already handled as the last row above. The
    // order of the list decides which diagonal a given counter selects.
    for (int column = 1; column < w; ++column)
        upRight(h - 1, column);
    return diagonals;
}

void HundredNumberDrillforge::computeValueVisibility(Exercise& exercise) const
{
    // Everything is hidden first, so numbers shown by an earlier draw do not linger and the loop
    // at the end only has to reveal.
    exercise.markAllNumbersAsSolution(true);
    Config& config = configOf(exercise);
    if (config.gridWidth() <= 0 || config.gridHeight() <= 0)
        return;
    const std::vector<std::size_t> mapped = mappedPositions(config);
    if (mapped.empty())
        return;
    int counter = config.nextRowColCounter();
    // The numbers must already be in the cells, since the parity schemes read them back here. The
    // counter comes back advanced and is stored, so the next generation continues with the
    // following line.
    std::vector<std::size_t> candidates =
        valueCandidates(config, mapped, counter, [&exercise](std::size_t p) { return exercise.numberValue(p); });
    config.setNextRowColCounter(counter);
    keepRandomly(candidates, config.numVisibleValues());
    for (std::size_t p : candidates)
        exercise.markNumberAsSolution(p, false);
}

std::vector<std::size_t> HundredNumberDrillforge::valueCandidates(const Config& config,
                                                                  const std::vector<std::size_t>& mapped, int& counter,
                                                                  const std::function<int(std::size_t)>& numberAt) const
{
    const int w = config.gridWidth();
    const int h = config.gridHeight();
    const ValueScheme scheme = config.valueVisScheme();
    const std::vector<Diagonal> diagonals =
        scheme == ValueScheme::OneDiagonal ? availableDiagonals(config) : std::vector<Diagonal>();
    // One full cycle of rows, columns or diagonals at most; once for the other schemes.
    std::size_t attempts = 1;
    if (scheme == ValueScheme::OneRow)
        attempts = static_cast<std::size_t>(h);
    else if (scheme == ValueScheme::OneColumn)
        attempts = static_cast<std::size_t>(w);
    else if (scheme == ValueScheme::OneDiagonal)
        attempts = diagonals.size();

    std::vector<std::size_t> candidates;
    // A line without any mapped cell is passed over and the counter moves on. The first line
    // holding a cell ends the search, and an unknown scheme finds nothing and returns an empty
    // list.
    for (std::size_t attempt = 0; attempt < attempts && candidates.empty(); ++attempt) {
        const int t = counter;
        switch (scheme) {
        case ValueScheme::AllCells:
            candidates = mapped;
            break;
        case ValueScheme::OneRow: {
            const std::size_t r = reduced(t, static_cast<std::size_t>(h));
            for (int c = 0; c < w; ++c)
                candidates.push_back(r * static_cast<std::size_t>(w) + static_cast<std::size_t>(c));
            break;
        }
        case ValueScheme::OneColumn: {
            const std::size_t c = reduced(t, static_cast<std::size_t>(w));
            for (int r = 0; r < h; ++r)
                candidates.push_back(static_cast<std::size_t>(r) * static_cast<std::size_t>(w) + c);
            break;
        }
        case ValueScheme::OneDiagonal: {
            // The entries are ordered column before row, as availableDiagonals stores them. An
            // empty list never gets here, because attempts is then 0.
            const auto& [c0, r0, c1, r1] = diagonals[reduced(t, diagonals.size())];
            const int length = std::abs(c1 - c0) + 1;
            // On a 3 x 3 board the diagonal from column 0, row 2 to column 2, row 0 gives the
            // positions 6, 4 and 2.
            for (int i = 0; i < length; ++i) {
                const int row = r1 > r0 ? r0 + i : r0 - i;
                const int column = c1 > c0 ? c0 + i : c0 - i;
                candidates.push_back(static_cast<std::size_t>(row * w + column));
            }
            break;
        }
        case ValueScheme::EvenNumbers:
        case ValueScheme::OddNumbers: {
            const int parity = scheme == ValueScheme::EvenNumbers ? 0 : 1;
            // The remainder is compared with 0 rather than 1 because a negative odd number leaves
            // -1.
            for (std::size_t p : mapped)
                if ((numberAt(p) % 2 != 0) == (parity == 1))
                    candidates.push_back(p);
            break;
        }
        }
        // Row, column and diagonal candidates are built from geometry alone, so positions without
        // a cell are removed here. The binary search relies on mapped being ascending, as
        // mappedPositions delivers it.
        std::erase_if(candidates,
                      [&](std::size_t p) { return !std::binary_search(mapped.begin(), mapped.end(), p); });
        counter = raised(t);
    }
    return candidates;
}

bool HundredNumberDrillforge::validateValues(const Exercise& exercise) const
{
    const auto config = exercise.actualConfig();
    if (!config || !sizesInRange(*config))
        return false;
    const int w = config->gridWidth();
    const int h = config->gridHeight();
    // The mapper must describe exactly this board; one left over from another size is refused
    // before any cell is read.
    if (config->indexMapper().size() != static_cast<std::size_t>(w * h))
        return false;
    // Together with the loop below this ties the cells to the layout: as many elements as mapped
    // positions, each with the number its row and column demand.
    if (mappedPositions(*config).size() != exercise.getElementCount())
        return false;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (isMapped(*config, r * w + c) &&
                exercise.numberValue(static_cast<std::size_t>(r * w + c)) != numberAt(*config, r, c))
                return false;
    return true;
}

bool HundredNumberDrillforge::validateVisibility(const Exercise& exercise) const
{
    const auto config = exercise.actualConfig();
    if (!config || !sizesInRange(*config))
        return false;
    const int w = config->gridWidth();
    const int h = config->gridHeight();
    const std::int64_t n = positionCount(*config);
    const std::vector<std::size_t> mapped = mappedPositions(*config);
    const int cellScheme = static_cast<int>(config->cellVisScheme());

    // 1. An empty board only where an outline picture vanishes on a small board.
    if (n == 0 || mapped.empty())
        return (cellScheme == kHeartPicture || cellScheme == kHousePicture) && (h < 4 || w < 4);

    // 2. The cells the cell scheme lays out.
    const std::int64_t mappedCount = static_cast<std::int64_t>(mapped.size());
    if (cellScheme == static_cast<int>(CellScheme::RandomCells)) {
        // The count is compared exactly, so a configuration whose cell count was changed after the
        // draw no longer validates.
        if (mappedCount != config->numVisibleCells())
            return false;
    } else if (cellScheme == static_cast<int>(CellScheme::AllCells)) {
        if (mappedCount != n)
            return false;
    } else if (w >= 7 && h >= 7 && mappedCount == n) {
        return false;
    }

    // 3. At least one and at most the configured count of shown numbers, and a number left to find.
    std::vector<std::size_t> shown;
    for (std::size_t p : mapped)
        if (!exercise.isSolution(p))
            shown.push_back(p);
    const std::int64_t g = static_cast<std::int64_t>(shown.size());
    if (g == 0 || g > config->numVisibleValues() || g == mappedCount)
        return false;

    // 4. All from the value scheme's line or parity.
    const auto rowOf = [w](std::size_t p) { return static_cast<int>(p) / w; };
    const auto columnOf = [w](std::size_t p) { return static_cast<int>(p) % w; };
    const auto allShown = [&](auto&& holds) { return std::all_of(shown.begin(), shown.end(), holds); };
    switch (config->valueVisScheme()) {
    case ValueScheme::OneRow:
        return allShown([&](std::size_t p) { return rowOf(p) == rowOf(shown.front()); });
    case ValueScheme::OneColumn:
        return allShown([&](std::size_t p) { return columnOf(p) == columnOf(shown.front()); });
    case ValueScheme::OneDiagonal: {
        // No diagonal of a 10 x 10 board has more than ten positions. A single shown number lies
        // on some diagonal line trivially, so it passes below.
        if (g > 10)
            return false;
        if (g < 2)
            return true;
        const int r0 = rowOf(shown[0]);
        const int c0 = columnOf(shown[0]);
        const int r1 = rowOf(shown[1]);
        const int c1 = columnOf(shown[1]);
        // Along an up-right diagonal row plus column is constant, as with (2,0) and (1,1), both 2.
        // Along a down-right one column minus row is. The first two shown numbers settle the
        // direction, and the rest must agree.
        if (r0 + c0 == r1 + c1)
            return allShown([&](std::size_t p) { return rowOf(p) + columnOf(p) == r0 + c0; });
        if (c0 - r0 == c1 - r1)
            return allShown([&](std::size_t p) { return columnOf(p) - rowOf(p) == c0 - r0; });
        return false;
    }
    case ValueScheme::EvenNumbers:
        return allShown([&](std::size_t p) { return exercise.numberValue(p) % 2 == 0; });
    case ValueScheme::OddNumbers:
        return allShown([&](std::size_t p) { return exercise.numberValue(p) % 2 != 0; });
    case ValueScheme::AllCells:
        break;
    }
    return true;
}

std::shared_ptr<HundredNumberDrillforge::Exercise>
HundredNumberDrillforge::generateAdjustedExercise(const Config& config, const Exercise& exercise) const
{
    try {
        // The settings are trimmed on a copy first, so the comparison with the old board uses the
        // values that would really take effect.
        auto adjusted = std::make_shared<Config>(config);
        ensureValidConfiguration(*adjusted);
        const Config& old = configOf(exercise);
        // Scheme, cell count and sides determine where the cells lie, so a change in any of them
        // rules out keeping the layout.
        if (adjusted->cellVisScheme() != old.cellVisScheme() || adjusted->numVisibleCells() != old.numVisibleCells() ||
            adjusted->gridHeight() != old.gridHeight() || adjusted->gridWidth() != old.gridWidth())
            return regenerate(*adjusted, exercise);

        // Changes go to a clone, leaving the passed exercise as it was even if a later step
        // throws.
        std::shared_ptr<Exercise> result = exercise.clone();
        Config& target = configOf(*result);
        const bool sameShown = adjusted->valueVisScheme() == old.valueVisScheme() &&
                               adjusted->numVisibleValues() == old.numVisibleValues();
        const bool sameStart = adjusted->startValue() == old.startValue();
        // The board keeps its own layout (its cells were made for it); unchanged shown cells keep
        // their counter too. The teacher's variant count is taken in every case.
        const std::vector<int> layout = target.indexMapper();
        const int counter = target.nextRowColCounter();
        // The assignment replaces the whole configuration, mapper and counter included, which is
        // why both were read out beforehand.
        target = *adjusted;
        target.setIndexMapper(layout);
        // The shown count is bounded by the layout the board keeps.
        ensureValidConfiguration(target);
        if (sameShown && sameStart) {
            target.setNextRowColCounter(counter);
            return result;
        }
        // Renumbering comes before the new choice of shown numbers, because the parity schemes
        // choose by the numbers in the cells.
        if (!sameStart)
            computeValues(*result);
        if (!sameShown)
            computeValueVisibility(*result);
        // The kept layout may not serve the change (shown even numbers turned odd by the new start,
        // no cell of the new parity): such a board is no success, so a new one is laid out.
        if (!validateVisibility(*result) || !showsANumber(*result))
            return regenerate(*adjusted, exercise);
        return result;
    } catch (const std::exception& e) {
        // Failures reported as standard exceptions end in a warning and a null result, so callers
        // must test the pointer.
        JXV_WARN(std::string("A hundred-number board could not be adjusted: ") + e.what());
        return nullptr;
    }
}

int HundredNumberDrillforge::rowColToIndex(RowCol cell, const Exercise& exercise) const
{
    // Plain arithmetic without a check against the board: row 2, column 3 at width 5 gives 13. The
    // 64-bit product is clamped to int at the end.
    return clampToInt(std::int64_t{cell.row} * configOf(exercise).gridWidth() + cell.col);
}

RowCol HundredNumberDrillforge::indexToRowCol(int index, const Exercise& exercise) const
{
    // The width is the divisor, so a width of 0 or less returns the null cell instead of dividing.
    // Index 13 at width 5 leads back to row 2, column 3; the height is not consulted.
    const int w = configOf(exercise).gridWidth();
    if (w <= 0)
        return RowCol::Null;
    return RowCol{index / w, index % w};
}

} // namespace JXV::generator

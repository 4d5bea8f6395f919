/*
 * Fills a laid-out square with evenly spaced numbers whose magic sum stays within the number
 * space. It draws a step size and a start value, places the numbers by the Siamese method, turns
 * and mirrors the result at random and checks it. Edge length, number space and the tens rule are
 * copied at construction, so later configuration changes are not seen. The exercise is held by
 * reference and must outlive the creator.
 */
#include <Drillforge/MagicSquare/MagicSquareDrillforge.h>

#include <Drillforge/MathUtils.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace JXV::generator {

using exercise::MagicSquareExerciseConfig;

namespace {

// The reference stays valid after the local pointer is gone because the exercise still holds the
// configuration.
const MagicSquareExerciseConfig& configOf(exercise::IMagicSquareExercise& exercise)
{
    const auto config = exercise.actualConfig();
    if (!config)
        JXV_THROW(BaseException, "The magic square has no configuration");
    return *config;
}

} // namespace

MagicSquareSimpleCreator::MagicSquareSimpleCreator(exercise::IMagicSquareExercise& exercise)
    : m_edgeLength(configOf(exercise).edgeLength()),
      m_numberSpace(configOf(exercise).numberSpace()),
      m_multiplesOfTen(configOf(exercise).numberSpace() >= 1000 &&
                       configOf(exercise).allowedValuesInNS1000() ==
                           MagicSquareExerciseConfig::AllowedValueInNS1000::MultiplesOfTen),
      m_exercise(exercise)
{
}

MagicSquareSimpleCreator::~MagicSquareSimpleCreator() = default;

bool MagicSquareSimpleCreator::ValidateConfiguration() const
{
    return holdsSquare(m_edgeLength, m_numberSpace);
}

// Half of n * n + 1 is the centre number of 1 to n * n, so n = 3 needs 3 * 5 = 15 and n = 5 needs
// 5 * 13 = 65. Testing n first keeps the product small.
bool MagicSquareSimpleCreator::holdsSquare(int edgeLength, int numberSpace)
{
    const std::int64_t n = edgeLength;
    if (n < 3 || n % 2 == 0 || n > exercise::MagicSquareExercise::kMaxCellsPerSide)
        return false;
    // The magic sum of the numbers 1 to n * n.
    return numberSpace >= n * ((n * n + 1) / 2);
}

// Nothing is written if the configuration is refused, but a failure of the last check leaves the
// new numbers in the cells. Step and start must be computed before filling.
bool MagicSquareSimpleCreator::Execute()
{
    if (!ValidateConfiguration())
        return false;
    ComputeDynamicProperties();
    FillValues();
    const int turns = MathUtils::randomValue(0, 3);
    for (int i = 0; i < turns; ++i)
        RotateMagicSquare();
    if (MathUtils::randomValue(0, 1) == 0)
        MirrorMagicSquare(true);
    if (MathUtils::randomValue(0, 1) == 0)
        MirrorMagicSquare(false);
    return ValidateResult();
}

// The tens rule is met by planning in a tenth of the number space and scaling up. For 1000 and n =
// 5, base is 100 and the median 20, giving step 1 and start 1 to 8, stored as 10 and 10 to 80.
void MagicSquareSimpleCreator::ComputeDynamicProperties()
{
    const int base = m_multiplesOfTen ? m_numberSpace / 10 : m_numberSpace;
    // The magic sum is n times the centre number, so m bounds the centre.
    const int median = base / m_edgeLength;
    const int step = GetStepSizeForMedian(median);
    const int start = GetStartValueForMedianAndStepSize(median, step);
    m_stepSize = m_multiplesOfTen ? 10 * step : step;
    m_startValue = m_multiplesOfTen ? 10 * start : start;
}

int MagicSquareSimpleCreator::GetStepSizeForMedian(int median) const
{
    // The step times this must not exceed the median. For n = 3 and median 33, a is 33 / 5 = 6;
    // the draw runs from 0 to 6 and 0 is raised to 1, so step 1 has probability 2/7.
    const int half = (m_edgeLength * m_edgeLength + 1) / 2;
    const int a = median / half;
    if (a == 1)
        return 1;
    const int low = std::min(a, 1);
    const int high = std::max(a, 1);
    const int d = std::abs(a - 1) / 3;
    // Step 1 takes k + 1 of the outcomes: small steps are favoured.
    const int k = d >= 2 ? d : 1;
    return std::max(MathUtils::randomValue(low - k, high), low);
}

int MagicSquareSimpleCreator::GetStartValueForMedianAndStepSize(int median, int stepSize) const
{
    const std::int64_t half = (std::int64_t{m_edgeLength} * m_edgeLength + 1) / 2;
    // What the median leaves above a square starting at the step size. Median 33 with step 4
    // leaves 13, so the start is 1 to 14; at 14 the centre is 14 + 4 * 4 = 30 and the sum 90,
    // within 99.
    const std::int64_t rest = median - stepSize * half;
    if (rest == 0)
        return 1;
    const int upper = static_cast<int>(rest + 1);
    return MathUtils::randomValue(std::min(1, upper), std::max(1, upper));
}

// Wraps once, which is enough for the single steps of FillValues: with n = 3, -1 becomes 2 and 3
// becomes 0.
int MagicSquareSimpleCreator::EnsureValidCoordinate(int coordinate) const
{
    if (coordinate < 0)
        coordinate += m_edgeLength;
    if (coordinate >= m_edgeLength)
        coordinate -= m_edgeLength;
    return coordinate;
}

exercise::Element<int>& MagicSquareSimpleCreator::cellAt(int row, int column) const
{
    exercise::Element<int>* cell = m_exercise.actualElement(static_cast<std::size_t>(row * m_edgeLength + column));
    if (!cell)
        JXV_THROW(BaseException, "Number index invalid");
    return *cell;
}

// Starts in the middle of the top row and moves up and right, wrapping at the edges. For n = 3, 1
// goes to (0, 1), 2 to (2, 2) and 3 to (1, 0).
void MagicSquareSimpleCreator::FillValues()
{
    const int n = m_edgeLength;
    std::int64_t value = m_startValue;
    int row = 0;
    int column = (n - 1) / 2;
    for (int k = 1; k <= n * n; ++k) {
        cellAt(row, column).setValue(static_cast<int>(value));
        value += m_stepSize;
        // After n numbers the next diagonal cell is already taken, so the path goes down instead:
        // 4 goes to (2, 0), because (0, 1) holds the 1.
        if (k % n == 0) {
            row = EnsureValidCoordinate(row + 1);
        } else {
            column = EnsureValidCoordinate(column + 1);
            row = EnsureValidCoordinate(row - 1);
        }
    }
}

// The move must send each cell to a different one, or a position would keep the buffer's 0. The
// buffer is needed because writing in place would overwrite numbers not yet read.
template <class Move>
void MagicSquareSimpleCreator::rearrange(Move&& moved)
{
    const int n = m_edgeLength;
    std::vector<int> buffer(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const RowCol to = moved(RowCol{r, c});
            buffer[static_cast<std::size_t>(to.row * n + to.col)] = cellAt(r, c).value();
        }
    }
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            cellAt(r, c).setValue(buffer[static_cast<std::size_t>(r * n + c)]);
}

// A clockwise quarter turn: for n = 3, (0, 0) goes to (0, 2) and (2, 1) to (1, 0).
RowCol MagicSquareSimpleCreator::GetRotatedCellCoords(RowCol cell) const
{
    return RowCol{cell.col, m_edgeLength - 1 - cell.row};
}

void MagicSquareSimpleCreator::RotateMagicSquare()
{
    rearrange([this](RowCol cell) { return GetRotatedCellCoords(cell); });
}

// With columns set, left and right change places; otherwise top and bottom do.
void MagicSquareSimpleCreator::MirrorMagicSquare(bool columns)
{
    const int last = m_edgeLength - 1;
    rearrange([columns, last](RowCol cell) {
        return columns ? RowCol{cell.row, last - cell.col} : RowCol{last - cell.row, cell.col};
    });
}

bool MagicSquareSimpleCreator::ValidateResult() const
{
    const int n = m_edgeLength;
    if (n < 1)
        return false;
    // Sums are 64 bits wide because stored cells may be as large as an int allows.
    const auto lineSum = [&](auto&& cellOf) {
        std::int64_t sum = 0;
        for (int i = 0; i < n; ++i)
            sum += cellOf(i).value();
        return sum;
    };
    // The top row sets the sum that every other line must match.
    const std::int64_t magicSum = lineSum([&](int i) -> exercise::Element<int>& { return cellAt(0, i); });
    if (magicSum > m_numberSpace)
        return false;
    for (int line = 0; line < n; ++line) {
        if (lineSum([&](int i) -> exercise::Element<int>& { return cellAt(line, i); }) != magicSum)
            return false;
    }
    for (int line = 0; line < n; ++line) {
        if (lineSum([&](int i) -> exercise::Element<int>& { return cellAt(i, line); }) != magicSum)
            return false;
    }
    if (lineSum([&](int i) -> exercise::Element<int>& { return cellAt(i, i); }) != magicSum ||
        lineSum([&](int i) -> exercise::Element<int>& { return cellAt(n - 1 - i, i); }) != magicSum)
        return false;
    if (!m_multiplesOfTen)
        return true;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (cellAt(r, c).value() % 10 != 0)
                return false;
    return true;
}

} // namespace JXV::generator

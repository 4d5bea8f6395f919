/*
 * Decides at random which headers and results of an arithmetic table are shown and which are left
 * to find. The config is first brought into range; then flag records, where true means shown, are
 * drawn until one passes the checks or the tries run out, and the inverted flags go into the
 * exercise. A draw starts with the headers shown and the results hidden, then trades: showing one
 * result pays for hiding the header of its column or row. Cells lie row by row, so with nx = 4
 * cell 6 is in column 2 of row 1.
 */
#include <Drillforge/ArithmeticTable/ArithmeticTableGeneratorVisibilityComponent.h>

#include <Drillforge/ArithmeticTable/impl/ArithmeticTableSupport.h>

#include <algorithm>
#include <limits>
#include <set>

namespace JXV::generator {

using namespace arithmetictable;
using exercise::ArithmeticOperation;

namespace {

constexpr int kVisibilityAttempts = 20;
// Counts failures in a row within one draw; a header hidden successfully sets the count back to 0.
constexpr int kMaxFailures = 20;

std::vector<bool> negated(const std::vector<bool>& flags)
{
    std::vector<bool> result(flags.size());
    for (std::size_t i = 0; i < flags.size(); ++i)
        result[i] = !flags[i];
    return result;
}

// The missing result positions that lie inside the table.
std::set<std::size_t> missingInside(const ArithmeticTableExerciseConfig& config, std::size_t innerCount)
{
    // A set, so an index listed twice counts once when validateResult subtracts a share of its
    // size from the number of cells.
    std::set<std::size_t> missing;
    for (const std::uint32_t index : config.missingResultIndices())
        if (index < innerCount)
            missing.insert(index);
    return missing;
}

// In a multiplication table a 0 fits every partner: a cell whose other header is 0 reveals nothing.
struct ZeroPartners
{
    std::vector<bool> xIsZero;
    std::vector<bool> yIsZero;

    static ZeroPartners of(const exercise::IArithmeticTableExercise& exercise, std::size_t nx, std::size_t ny)
    {
        ZeroPartners zeros{std::vector<bool>(nx, false), std::vector<bool>(ny, false)};
        if (configOf(exercise).arithmeticOperation() != ArithmeticOperation::Multiplication)
            return zeros;
        // The header values must be in the exercise before the visibility is drawn. Positions
        // beyond the end of a list stay false and are treated as nonzero.
        const std::vector<int> xs = exercise.allValuesX();
        const std::vector<int> ys = exercise.allValuesY();
        for (std::size_t i = 0; i < nx && i < xs.size(); ++i)
            zeros.xIsZero[i] = xs[i] == 0;
        for (std::size_t j = 0; j < ny && j < ys.size(); ++j)
            zeros.yIsZero[j] = ys[j] == 0;
        return zeros;
    }
};

} // namespace

// Each attempt draws a fresh record, so a dead end in one does not affect the next. When all of
// them fail, the last record is still written to the exercise, and only the return value of false
// tells the caller that it broke a rule.
bool ArithmeticTableGeneratorVisibilityComponent::computeResult(Exercise& exercise) const
{
    ensureValidConfiguration(configOf(exercise));
    ArithmeticTableFlags record;
    bool valid = false;
    for (int attempt = 0; attempt < kVisibilityAttempts && !valid; ++attempt) {
        record = computeSingleResult(exercise);
        valid = validateResult(record, exercise);
    }
    // A visible flag is a shown cell, a hidden one the solution to find.
    exercise.markNumbersAsSolutionX(negated(record.valuesX));
    exercise.markNumbersAsSolutionY(negated(record.valuesY));
    exercise.markNumbersAsSolutionInner(negated(record.valuesInner));
    return valid;
}

// Changes the config in place so that each axis has at least one value and at least one header of
// the whole table stays shown; with none shown, isSolvable would have nothing to start from. With
// nx = 3, ny = 4, hx = 5 and hy = 4, hx drops to 3 and hy to 3, leaving one row header. Taking 1
// away cannot wrap below zero, because nx and ny are at least 1 here.
void ArithmeticTableGeneratorVisibilityComponent::ensureValidConfiguration(Config& config) const
{
    std::uint64_t nx = std::max<std::uint64_t>(config.numValuesX(), 1);
    std::uint64_t ny = std::max<std::uint64_t>(config.numValuesY(), 1);
    std::uint64_t hx = config.numHiddenValuesX();
    std::uint64_t hy = config.numHiddenValuesY();
    if (hx > nx) {
        hx = nx;
        if (hy == ny)
            hy = ny - 1;
    }
    if (hy > ny) {
        hy = ny;
        if (hx == nx)
            hx = nx - 1;
    }
    if (hx + hy == nx + ny)
        hx = hx - 1;
    config.setNumValuesX(nx);
    config.setNumValuesY(ny);
    config.setNumHiddenValuesX(hx);
    config.setNumHiddenValuesY(hy);
    // The product is capped instead of wrapping around; a wrapped, too small value would drop
    // missing indices that do lie inside the table.
    const std::uint64_t inner = nx > std::numeric_limits<std::uint64_t>::max() / ny
                                    ? std::numeric_limits<std::uint64_t>::max()
                                    : nx * ny;
    std::vector<std::uint32_t> indices = config.missingResultIndices();
    std::erase_if(indices, [inner](std::uint32_t index) { return index >= inner; });
    config.setMissingResultIndices(indices);
}

ArithmeticTableFlags ArithmeticTableGeneratorVisibilityComponent::createEmptyResult(const Exercise& exercise) const
{
    const Shape shape = shapeOf(configOf(exercise));
    return {std::vector<bool>(shape.nx, true), std::vector<bool>(shape.ny, true), std::vector<bool>(shape.inner(), false)};
}

ArithmeticTableFlags ArithmeticTableGeneratorVisibilityComponent::computeSingleResult(Exercise& exercise) const
{
    const ArithmeticTableExerciseConfig& config = configOf(exercise);
    ArithmeticTableFlags record = createEmptyResult(exercise);
    const std::size_t nx = record.valuesX.size();
    const auto counter = [](std::uint64_t count) {
        return static_cast<int>(std::min<std::uint64_t>(count, std::numeric_limits<int>::max()));
    };
    int rx = counter(config.numHiddenValuesX());
    int ry = counter(config.numHiddenValuesY());
    int failures = 0;
    while (rx > 0 || ry > 0) {
        // Kept for the rollback below, since a step changes both a cell and a header.
        const ArithmeticTableFlags before = record;
        Axis axis = Axis::X;
        if (rx > 0 && ry > 0)
            axis = drawInt(0, 1) == 0 ? Axis::X : Axis::Y;
        else if (rx <= 0)
            axis = Axis::Y;
        // Strict candidates have both headers shown. The newly hidden header then follows at once
        // from its partner and the revealed result, which restores the state before the step, so a
        // solvable table stays solvable and needs no check.
        std::vector<std::size_t> candidates = findHiddenResultValuesForAxis(record, axis, true, exercise);
        const bool strict = !candidates.empty();
        if (!strict) {
            candidates = findHiddenResultValuesForAxis(record, axis, false, exercise);
            if (candidates.empty())
                break;
        }
        shuffle(candidates);
        const std::size_t chosen = candidates[drawIndex(candidates.size())];
        record.valuesInner[chosen] = true;
        if (axis == Axis::X)
            record.valuesX[chosen % nx] = false;
        else
            record.valuesY[chosen / nx] = false;
        // Here the partner header is already hidden, and it may itself have been deducible only
        // through the header just hidden. Such a step is undone without lowering rx or ry, and the
        // loop draws again.
        if (!strict && !isSolvable(record, exercise)) {
            record = before;
            if (++failures >= kMaxFailures)
                break;
            continue;
        }
        (axis == Axis::X ? rx : ry) -= 1;
        failures = 0;
    }
    return record;
}

std::vector<std::size_t> ArithmeticTableGeneratorVisibilityComponent::findHiddenResultValuesForAxis(
    const ArithmeticTableFlags& record, Axis axis, bool strict, const Exercise& exercise) const
{
    const std::size_t nx = record.valuesX.size();
    const std::size_t ny = record.valuesY.size();
    std::vector<std::size_t> candidates;
    // Also keeps nx = 0 away from the modulo and division below.
    if (nx == 0 || record.valuesInner.size() != nx * ny)
        return candidates;
    const auto missing = missingInside(configOf(exercise), record.valuesInner.size());
    const ZeroPartners zeros = ZeroPartners::of(exercise, nx, ny);
    for (std::size_t c = 0; c < record.valuesInner.size(); ++c) {
        if (record.valuesInner[c] || missing.count(c))
            continue;
        const std::size_t x = c % nx;
        const std::size_t y = c / nx;
        // The header to hide must still be shown, and its partner must not be a 0 factor, or the
        // revealed result would not determine it. Only the strict search also asks for the partner
        // to be shown.
        const bool takes = axis == Axis::X ? record.valuesX[x] && (!strict || record.valuesY[y]) && !zeros.yIsZero[y]
                                           : record.valuesY[y] && (!strict || record.valuesX[x]) && !zeros.xIsZero[x];
        if (takes)
            candidates.push_back(c);
    }
    return candidates;
}

// Plays the solver on copies of the flags: in each cell, two known parts out of column header, row
// header and result give the third. Sweeps repeat because a header found late can open cells
// passed earlier. In a 2 by 2 table with x0 and y0 hidden and the results of row 0 shown, the
// first sweep finds y0 from x1, and the second finds x0 from y0. Flags are only ever set, so the
// loop ends.
bool ArithmeticTableGeneratorVisibilityComponent::isSolvable(const ArithmeticTableFlags& record,
                                                             const Exercise& exercise) const
{
    std::vector<bool> xs = record.valuesX;
    std::vector<bool> ys = record.valuesY;
    std::vector<bool> inner = record.valuesInner;
    const std::size_t nx = xs.size();
    const std::size_t ny = ys.size();
    if (inner.size() != nx * ny)
        return false;
    const ZeroPartners zeros = ZeroPartners::of(exercise, nx, ny);
    bool changed = true;
    while (changed) {
        changed = false;
        for (std::size_t x = 0; x < nx; ++x) {
            for (std::size_t y = 0; y < ny; ++y) {
                const std::size_t c = y * nx + x;
                const int known = int(xs[x]) + int(ys[y]) + int(inner[c]);
                if (known != 2)
                    continue;
                // A header does not follow from a cell whose other header is a 0 factor.
                if ((!xs[x] && zeros.yIsZero[y]) || (!ys[y] && zeros.xIsZero[x]))
                    continue;
                // One of the three was unknown, so setting them all adds just that one.
                xs[x] = ys[y] = true;
                inner[c] = true;
                changed = true;
            }
        }
    }
    const auto allSet = [](const std::vector<bool>& flags) {
        return std::all_of(flags.begin(), flags.end(), [](bool flag) { return flag; });
    };
    return allSet(xs) && allSet(ys) && allSet(inner);
}

bool ArithmeticTableGeneratorVisibilityComponent::validateResult(const ArithmeticTableFlags& record,
                                                                 const Exercise& exercise) const
{
    const ArithmeticTableExerciseConfig& config = configOf(exercise);
    const std::uint64_t hx = config.numHiddenValuesX();
    const std::uint64_t hy = config.numHiddenValuesY();
    const std::size_t nx = record.valuesX.size();
    const std::size_t ny = record.valuesY.size();
    if (nx != config.numValuesX() || ny != config.numValuesY() || record.valuesInner.size() != nx * ny || hx > nx ||
        hy > ny)
        return false;

    const auto missing = missingInside(config, record.valuesInner.size());
    // Missing results limit how many headers can be traded away, so the requested counts bind only
    // up to this threshold. Of 12 cells with 2 missing it is 9, and a request for 5 hidden headers
    // must be met exactly per axis. With 6 missing it is 3, and the same request passes once 3 or
    // more are hidden in total, however they split.
    const double threshold = static_cast<double>(record.valuesInner.size()) - 1.5 * static_cast<double>(missing.size());
    const std::size_t hiddenX = countHiddenCells(record.valuesX);
    const std::size_t hiddenY = countHiddenCells(record.valuesY);
    if (static_cast<double>(hx + hy) <= threshold) {
        if (hiddenX != hx || hiddenY != hy)
            return false;
    } else if (static_cast<double>(hiddenX + hiddenY) < threshold) {
        return false;
    }
    if (!isSolvable(record, exercise))
        return false;
    // Missing results must remain for the solver to find, so none of them may be shown.
    for (const std::size_t c : missing)
        if (record.valuesInner[c])
            return false;
    for (std::size_t x = 0; x < nx; ++x) {
        if (record.valuesX[x])
            continue;
        bool revealed = false;
        for (std::size_t y = 0; y < ny && !revealed; ++y)
            revealed = record.valuesInner[y * nx + x];
        if (!revealed)
            return false;
    }
    for (std::size_t y = 0; y < ny; ++y) {
        if (record.valuesY[y])
            continue;
        bool revealed = false;
        for (std::size_t x = 0; x < nx && !revealed; ++x)
            revealed = record.valuesInner[y * nx + x];
        if (!revealed)
            return false;
    }
    return true;
}

// Reads the flags back from the solution marks, undoing the inversion made in computeResult.
ArithmeticTableFlags ArithmeticTableGeneratorVisibilityComponent::lastResult(const Exercise& exercise) const
{
    return {negated(exercise.isSolutionX()), negated(exercise.isSolutionY()), negated(exercise.isSolutionInner())};
}

std::vector<std::size_t> ArithmeticTableGeneratorVisibilityComponent::findIndicesForValue(const std::vector<bool>& flags,
                                                                                         bool value) const
{
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i] == value)
            indices.push_back(i);
    return indices;
}

std::size_t ArithmeticTableGeneratorVisibilityComponent::countHiddenCells(const std::vector<bool>& flags) const
{
    return static_cast<std::size_t>(std::count(flags.begin(), flags.end(), false));
}

std::size_t ArithmeticTableGeneratorVisibilityComponent::countVisibleCells(const std::vector<bool>& flags) const
{
    return static_cast<std::size_t>(std::count(flags.begin(), flags.end(), true));
}

// Demands the exact count on both axes, whereas validateResult accepts fewer hidden headers when
// the request exceeds its threshold.
bool ArithmeticTableGeneratorVisibilityComponent::areHiddenValuesFulfilled(const ArithmeticTableFlags& record,
                                                                           const Config& config) const
{
    return countHiddenCells(record.valuesX) == config.numHiddenValuesX() &&
           countHiddenCells(record.valuesY) == config.numHiddenValuesY();
}

} // namespace JXV::generator

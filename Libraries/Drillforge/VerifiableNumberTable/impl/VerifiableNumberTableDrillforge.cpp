/*
 * Draws the numbers of a two-by-two multiplication table with sums, chooses which cells are shown
 * and checks both. Numbers come first and the pattern second, because the mixed scheme reads the
 * factors to avoid products that a factor 0 makes useless. The same triples of cells serve both
 * kinds of check: on the values in validateValues, on the shown flags in solvable. An adjustment
 * works on a clone and repeats these steps a limited number of times. The exercise and its
 * configuration hold all the state.
 */
#include <Drillforge/VerifiableNumberTable/VerifiableNumberTableDrillforge.h>

#include <Drillforge/MathUtils.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace JXV::generator {

using exercise::Element;
using VisibilityScheme = exercise::VerifiableNumberTableExerciseConfig::VisibilityScheme;

namespace {

constexpr std::size_t kCells = exercise::VerifiableNumberTableExercise::kCellCount;
// How often a changed table is drawn anew until its shown cells can be worked out again.
constexpr int kAdjustAttempts = 20;

// One rule of the table as cell indices: whole is first combined with second, by × or by +. The
// arrays below run without gaps from cell 5 and cell 9, and later code relies on it with
// kProducts[p - 5] and kSums[s - 9], so their order must stay.
struct Triple
{
    std::size_t whole;
    std::size_t first;
    std::size_t second;
};

// (product, column factor, row factor)
constexpr std::array<Triple, 4> kProducts{{{5, 1, 3}, {6, 2, 3}, {7, 1, 4}, {8, 2, 4}}};
// (sum, addend, addend)
constexpr std::array<Triple, 4> kSums{{{9, 5, 6}, {10, 7, 8}, {11, 5, 7}, {12, 6, 8}}};
// The product shown for a hidden factor 1 ... 4, by the draw 0 / 1.
constexpr std::array<std::array<std::size_t, 2>, 5> kProductForFactor{{{0, 0}, {5, 7}, {6, 8}, {5, 6}, {7, 8}}};
// The cells that must be solvable: factors first, then products.
constexpr std::array<std::size_t, 8> kSolvedCells{3, 4, 1, 2, 5, 6, 7, 8};

// The reference is good only while the exercise keeps its configuration object, since the shared
// pointer taken here ends with the call.
const exercise::VerifiableNumberTableExerciseConfig& configOf(const exercise::IVerifiableNumberTableExercise& exercise)
{
    const auto config = exercise.actualConfig();
    if (!config)
        JXV_THROW(BaseException, "VerifiableNumberTableExercise has no configuration");
    return *config;
}

template <class Exercise>
auto& cellOf(Exercise& exercise, std::size_t index)
{
    auto* cell = exercise.actualElement(index);
    if (!cell)
        JXV_THROW(BaseException, "VerifiableNumberTableExercise: cell " + std::to_string(index) + " is not an int cell");
    return *cell;
}

bool inBounds(int numberSpace)
{
    return numberSpace >= VerifiableNumberTableDrillforge::kMinimumNumberSpace &&
           numberSpace <= VerifiableNumberTableDrillforge::kMaximumNumberSpace;
}

void show(exercise::IVerifiableNumberTableExercise& exercise, std::initializer_list<std::size_t> cells)
{
    for (const std::size_t cell : cells)
        cellOf(exercise, cell).markAsFixedValue();
}

using Shown = std::array<bool, kCells>;

Shown shownCells(const exercise::IVerifiableNumberTableExercise& exercise)
{
    if (exercise.getElementCount() < kCells)
        throw std::out_of_range("vector");
    Shown shown{};
    for (std::size_t i = 0; i < kCells; ++i)
        shown[i] = cellOf(exercise, i).isFixedValue();
    return shown;
}

// Shows every cell of a triple two of whose cells are shown, until nothing changes; then whether
// the factors and products are all known (or were never to be found).
bool solvable(Shown shown, const std::array<bool, kCells>& solution, bool useSums)
{
    // Two shown cells of a triple reveal the third. Values play no part, so a shown product 0 with
    // a factor 0 still counts; hiddenFactorsRevealed deals with that. With 1, 5, 6 and 7 shown, 5
    // and 1 give 3, 6 and 3 give 2, 7 and 1 give 4, then 2 and 4 give 8.
    const auto pass = [&shown](const std::array<Triple, 4>& triples) {
        bool changed = false;
        for (const Triple& t : triples) {
            if (int(shown[t.whole]) + int(shown[t.first]) + int(shown[t.second]) == 2) {
                shown[t.whole] = shown[t.first] = shown[t.second] = true;
                changed = true;
            }
        }
        return changed;
    };
    // A change turns one more flag on, so the loop ends. Further rounds are needed because a sum
    // may reveal a product that a product triple lacked before. pass(kSums) stands left of || so
    // that it runs even after the products changed something.
    for (bool changed = true; changed;) {
        changed = pass(kProducts);
        if (useSums)
            changed = pass(kSums) || changed;
    }
    return std::none_of(kSolvedCells.begin(), kSolvedCells.end(),
                        [&](std::size_t cell) { return solution[cell] && !shown[cell]; });
}

std::array<bool, kCells> solutionCells(const exercise::IVerifiableNumberTableExercise& exercise)
{
    std::array<bool, kCells> solution{};
    for (std::size_t i = 0; i < kCells; ++i)
        solution[i] = cellOf(exercise, i).isSolution();
    return solution;
}

// Every hidden factor has a shown product of its line whose other factor is not 0, so that the
// factor follows from one division.
bool hiddenFactorsRevealed(const exercise::IVerifiableNumberTableExercise& exercise)
{
    // Row factor 3, for example, has product 5 with partner 1 and product 6 with partner 2. If
    // cell 1 holds 0, product 5 is 0 whatever cell 3 holds, and only product 6 can help. Whether
    // the partner is itself known is left to solvable.
    for (std::size_t factor = 1; factor <= 4; ++factor) {
        if (!cellOf(exercise, factor).isSolution())
            continue;
        const bool revealed = std::any_of(kProducts.begin(), kProducts.end(), [&](const Triple& t) {
            if (t.first != factor && t.second != factor)
                return false;
            const std::size_t partner = t.first == factor ? t.second : t.first;
            return cellOf(exercise, t.whole).isFixedValue() && cellOf(exercise, partner).value() != 0;
        });
        if (!revealed)
            return false;
    }
    return true;
}

} // namespace

bool VerifiableNumberTableDrillforge::validateConfiguration(const Config& config) const
{
    return inBounds(config.numberSpace());
}

// The pointer must not be null. When the pattern fails, the new numbers and the marks set so far
// stay in the exercise; nothing is rolled back.
bool VerifiableNumberTableDrillforge::execute(const std::shared_ptr<Exercise>& exercise) const
{
    const auto config = exercise->actualConfig();
    if (!config || !inBounds(config->numberSpace()))
        return false;
    computeValues(*exercise);
    return computeVisibility(*exercise) && validateVisibility(*exercise);
}

bool VerifiableNumberTableDrillforge::computeValues(Exercise& exercise) const
{
    const int x = configOf(exercise).numberSpace();
    if (!inBounds(x))
        JXV_THROW(BaseException, "VerifiableNumberTableExercise: number space " + std::to_string(x) + " out of range");
    // c caps the sum of the row factors, q = x / c that of the column factors. For x = 100, c lies
    // in 3 ... 33; c = 10 gives q = 10, and the factors 4, 5 and 3, 6 make the total 9 × 9 = 81.
    // The lower end 3 sets the smallest number space: 8 / 3 = 2 would leave no range.
    const int maximumRowSum = x > 1000 ? x / 10 : x / 3;
    const int preferred = static_cast<int>(std::sqrt(static_cast<float>(x)));
    const int peak = x / 10 >= 101 ? x / 10 : 100;
    const int c = MathUtils::randomWeightedValue(3, maximumRowSum, preferred, peak);
    const int e = MathUtils::randomValue(1, 10) == 1 ? 0 : 1;
    const int k = x >= 101 ? 10 : 5;
    const int f = MathUtils::randomWeightedValue(e, c - 1, (c - 1 + e) / 2, k);
    // The second factor of a side differs from the first, so they are never both 0 and the mixed
    // scheme finds a usable product.
    const int g = MathUtils::randomValueExcluding(e, c - f, {f}).value_or(0);
    const int q = x / c;
    const int h = MathUtils::randomWeightedValue(e, q - 1, (q - 1 + e) / 2, k);
    const int l = MathUtils::randomValueExcluding(e, q - h, {h}).value_or(0);

    // Fourteen existing cells are kept with their marks, which lets an adjusted table keep its
    // pattern; any other count is replaced by new cells.
    if (exercise.getElementCount() != kCells)
        exercise.initializeZeros();
    // f + g <= c and h + l <= q keep the total, c * q, within x.
    const std::array<int, kCells> numbers{0,         h,         l,         f,         g,
                                          f * h,     f * l,     g * h,     g * l,     f * h + f * l,
                                          g * h + g * l, f * h + g * h, f * l + g * l,
                                          f * h + f * l + g * h + g * l};
    for (std::size_t i = 0; i < kCells; ++i)
        cellOf(exercise, i).setValue(numbers[i]);
    return true;
}

bool VerifiableNumberTableDrillforge::computeVisibility(Exercise& exercise) const
{
    // Hiding comes first so that no cell shown under an earlier scheme stays shown.
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i)
        cellOf(exercise, i).markAsSolution();
    bool revealed = true;
    switch (configOf(exercise).visibilityScheme()) {
    case VisibilityScheme::FactorsGiven:
        show(exercise, {3, 4, 1, 2});
        break;
    case VisibilityScheme::MixedCells:
        revealed = computeVisibilityMixedCells(exercise);
        break;
    case VisibilityScheme::TossExercise:
        computeVisibilityTossExercise(exercise);
        break;
    default:
        break;
    }
    show(exercise, {0});
    return revealed;
}

bool VerifiableNumberTableDrillforge::computeVisibilityMixedCells(Exercise& exercise) const
{
    show(exercise, {3, 4, 1, 2});
    const int a = MathUtils::randomValue(-2, 2);
    const int b = MathUtils::randomValue(0, 1);
    std::vector<std::size_t> hidden;
    // Only a = 2 hides two factors, and then both of the columns or both of the rows. The partner
    // of a hidden factor is on the other side, so it stays shown for the division.
    if (a > 1) {
        hidden = b == 1 ? std::vector<std::size_t>{1, 2} : std::vector<std::size_t>{3, 4};
    } else {
        const int c = MathUtils::randomValue(0, 1);
        if (b == 1)
            hidden = {c == 1 ? std::size_t(2) : std::size_t(1)};
        else
            hidden = {c == 1 ? std::size_t(4) : std::size_t(3)};
    }
    for (const std::size_t factor : hidden) {
        cellOf(exercise, factor).markAsSolution();
        const int d = MathUtils::randomValue(0, 1);
        // A product whose other factor is 0 tells nothing about this factor: take the other one.
        std::size_t product = kProductForFactor[factor][static_cast<std::size_t>(d)];
        const auto partnerOf = [factor](std::size_t p) {
            const Triple& t = kProducts[p - 5];
            return t.first == factor ? t.second : t.first;
        };
        // With factor 1 hidden and d = 0 the pick is product 5; if its partner, cell 3, holds 0,
        // product 7 with partner 4 takes its place.
        if (cellOf(exercise, partnerOf(product)).value() == 0)
            product = kProductForFactor[factor][static_cast<std::size_t>(1 - d)];
        // Both partners are 0, so neither product reveals the factor. A scheme-only adjustment can
        // get here, as it works on the numbers it finds.
        if (cellOf(exercise, partnerOf(product)).value() == 0)
            return false;
        show(exercise, {product});
    }
    return true;
}

// Shows a sum, one of its addends and a third cell, besides the corner. For s = 9 and t = 5 the
// third is row factor 4 or a column sum, 11 or 12. The rules then give cell 6 but not all the
// factors, as validateVisibility demands.
void VerifiableNumberTableDrillforge::computeVisibilityTossExercise(Exercise& exercise) const
{
    constexpr std::array<std::size_t, 4> sums{9, 10, 11, 12};
    const std::size_t s = sums[static_cast<std::size_t>(MathUtils::randomValue(0, 3))];
    const Triple& triple = kSums[s - 9];
    const std::size_t t = MathUtils::randomValue(0, 1) == 0 ? triple.first : triple.second;
    // The factor of the other row or column, or a sum of the other direction.
    constexpr std::array<std::size_t, 4> firstCandidate{4, 3, 2, 1};
    const std::size_t first = firstCandidate[s - 9];
    const bool upper = MathUtils::randomValue(0, 1) == 1;
    const std::size_t second = s <= 10 ? (upper ? 12 : 11) : (upper ? 10 : 9);
    const std::size_t u = MathUtils::randomValue(0, 1) == 0 ? first : second;
    show(exercise, {s, t, u});
}

bool VerifiableNumberTableDrillforge::isExerciseSolvable(const Exercise& exercise, bool useSums) const
{
    return solvable(shownCells(exercise), solutionCells(exercise), useSums);
}

bool VerifiableNumberTableDrillforge::validateValues(const Exercise& exercise) const
{
    const int numberSpace = configOf(exercise).numberSpace();
    if (exercise.getElementCount() < kCells)
        throw std::out_of_range("vector");
    // Held in 64 bits because the number space is not checked against its bounds here: factors of
    // 100000 would give 10000000000, more than an int holds.
    std::array<std::int64_t, kCells> n{};
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i) {
        const int value = cellOf(exercise, i).value();
        if (value < 0 || value > numberSpace)
            return false;
        // Cells past the fourteenth are checked for their range only; storing them would write
        // past the array.
        if (i < kCells)
            n[i] = value;
    }
    for (const Triple& t : kProducts)
        if (n[t.first] * n[t.second] != n[t.whole])
            return false;
    for (const Triple& t : kSums)
        if (n[t.first] + n[t.second] != n[t.whole])
            return false;
    return n[9] + n[10] == n[13] && n[11] + n[12] == n[13];
}

bool VerifiableNumberTableDrillforge::validateVisibility(const Exercise& exercise) const
{
    // Both reads come before the switch, so a short list or a cell of another type throws whatever
    // the scheme is.
    const Shown shown = shownCells(exercise);
    const auto solution = solutionCells(exercise);
    switch (configOf(exercise).visibilityScheme()) {
    case VisibilityScheme::FactorsGiven:
        return solvable(shown, solution, false);
    case VisibilityScheme::MixedCells:
        return solvable(shown, solution, false) &&
               std::any_of(kSolvedCells.begin(), kSolvedCells.begin() + 4,
                           [&](std::size_t cell) { return solution[cell]; }) &&
               hiddenFactorsRevealed(exercise);
    case VisibilityScheme::TossExercise: {
        if (solvable(shown, solution, true))
            return false;
        // A shown sum with a shown addend: with both addends and the factor of its line given, the
        // table must follow.
        constexpr std::array<std::size_t, 4> lineFactor{3, 4, 1, 2};
        Shown extended = shown;
        bool listed = false;
        // With 9, 5 and 4 shown, sum 9 adds cells 5, 6 and 3; then 5 and 3 give 1, 6 and 3 give 2,
        // and 4 leads to 7 and 8. The condition reads shown, not extended, so cells added for one
        // sum do not make another sum count.
        for (std::size_t i = 0; i < kSums.size(); ++i) {
            const Triple& t = kSums[i];
            if (shown[t.whole] && (shown[t.first] || shown[t.second])) {
                extended[t.first] = extended[t.second] = extended[lineFactor[i]] = true;
                listed = true;
            }
        }
        return listed && solvable(extended, solution, true);
    }
    default:
        return true;
    }
}

std::shared_ptr<VerifiableNumberTableDrillforge::Exercise> VerifiableNumberTableDrillforge::generateAdjustedExercise(
    const Config& config, const Exercise& exercise) const
{
    try {
        const Config& old = configOf(exercise);
        std::shared_ptr<Exercise> result = exercise.clone();
        Config& adjusted = *result->actualConfig();
        if (config.hasVariantCountForZapt())
            adjusted.setVariantCountForZapt(config.effectiveVariantCountForZapt());
        else
            adjusted.resetVariantCountForZapt();

        // Compared before any raising: a table at 50 that is asked for 20 counts as changed and
        // gets new numbers, still within 50.
        const bool numberSpaceChanged = config.numberSpace() != old.numberSpace();
        const bool schemeChanged = config.visibilityScheme() != old.visibilityScheme();
        if (!numberSpaceChanged && !schemeChanged)
            return result;
        // A number space beyond what the kind takes makes no table; a small one is raised below.
        if (numberSpaceChanged && config.numberSpace() > kMaximumNumberSpace)
            return nullptr;
        if (numberSpaceChanged)
            adjusted.setNumberSpace(std::max(config.numberSpace(), kAdjustedNumberSpaceFloor));
        if (schemeChanged)
            adjusted.setVisibilityScheme(config.visibilityScheme());

        // A table without a valid pattern (no cells yet, say) only gets its numbers.
        const bool keepsPattern = !schemeChanged && result->getElementCount() == kCells && validateVisibility(exercise);
        // New numbers can spoil a kept mixed pattern by putting a 0 beside its shown product,
        // hence the repeated draws. When only the scheme changed, the numbers stay and just the
        // pattern is drawn again.
        for (int attempt = 0; attempt < kAdjustAttempts; ++attempt) {
            if (numberSpaceChanged)
                computeValues(*result);
            if (schemeChanged) {
                if (computeVisibility(*result) && validateVisibility(*result))
                    return result;
            } else if (!keepsPattern || validateVisibility(*result)) {
                return result;
            }
        }
        // New numbers or shown cells alone found no solvable table.
        return regenerate(adjusted, exercise);
    } catch (const std::exception&) {
        // A std::exception raised on the way, such as std::out_of_range for a missing cell,
        // reaches the caller as null.
        return nullptr;
    }
}

} // namespace JXV::generator

/*
 * Draws and alters number pyramid settings and judges the finished pyramids by rules worked out
 * here, apart from the generator. One predicate foretells which settings can be filled; a made
 * pyramid is then checked for its sums, bounds and shown cells, and separately for whether the
 * shown cells leave one solution. Cells are counted row by row from the top, and the checks share
 * that index. The probe at the end binds these functions to one generator.
 */
#include "BoundKindProbe.h"
#include "ProbeDraws.h"

#include "../../NumberPyramid/tests/PyramidTestSupport.h"

#include <Drillforge/NumberPyramid/AllowedValueInNumberSpace.h>

#include <cstdint>
#include <vector>

namespace JXV::generator::test::everykind {

using exercise::AllowedValueInNumberSpace;
using exercise::ExerciseCreationMode;
using exercise::INumberPyramidExercise;
using exercise::NumberPyramidExerciseConfig;

namespace {

using PyramidScheme = NumberPyramidExerciseConfig::VisibilityScheme;
using PyramidChanged = NumberPyramidExerciseConfig::ChangedProperty;

int pyramidNumberSpace(std::mt19937& settings)
{
    // Five of the eight cases fall to the default range of 5 to 120; the others bring in refused,
    // large and very large spaces, one case each.
    switch (drawBetween(settings, 0, 7)) {
    case 0: return drawBetween(settings, -10, 12);
    case 1: return drawBetween(settings, 900, 20000);
    case 2: return drawBetween(settings, 100000, 20000000);
    default: return drawBetween(settings, 5, 120);
    }
}

AllowedValueInNumberSpace pyramidAllowed(std::mt19937& settings)
{
    return drawChance(settings, 70) ? AllowedValueInNumberSpace::AnyValues
                                       : static_cast<AllowedValueInNumberSpace>(drawBetween(settings, 1, 5));
}

// A teacher's settings through the setters, in a random order against the mode; now and then
// values as a document may hold them, past the setters' limits.
NumberPyramidExerciseConfig drawPyramid(std::mt19937& settings)
{
    NumberPyramidExerciseConfig config;
    const auto creationMode = drawBetween(settings, 0, 9) < 4 ? ExerciseCreationMode::Manual
                                                                 : ExerciseCreationMode::Automatic;
    if (drawChance(settings, 15)) {
        const char* modes[] = {"Manual", "SemiAutomatic", "Automatic"};
        const char* allowed[] = {"AnyValues", "AllDiv10Only", "AllDiv100Only", "AllDiv1000Only"};
        // Elements of a braced list are evaluated left to right, so the draws keep a fixed order.
        // The levels run from -1 to 34 and the scheme from -1 to 6, and SemiAutomatic can be drawn
        // only on this path.
        const serialization::Json stored{{"creationMode", modes[drawBetween(settings, 0, 2)]},
                                         {"numLevels", drawBetween(settings, -1, 34)},
                                         {"visibilityScheme", drawBetween(settings, -1, 6)},
                                         {"numberSpace", pyramidNumberSpace(settings)},
                                         {"allowedValuesInNS", allowed[drawBetween(settings, 0, 3)]}};
        config.fromJson(serialization::JsonPointer(), stored, nullptr);
        return config;
    }
    const bool modeFirst = drawChance(settings, 50);
    if (modeFirst)
        config.setCreationMode(creationMode);
    config.setNumberSpace(pyramidNumberSpace(settings));
    config.setAllowedValuesInNS(pyramidAllowed(settings));
    // Four of five draws stay at 8 levels or fewer; the rest reach up to 31. Both 1 and 31 lie
    // just outside the 2 to 30 levels that pyramidAccepts takes.
    config.setNumLevels(drawBetween(settings, 1, drawChance(settings, 80) ? 8 : 31));
    config.setVisibilityScheme(static_cast<PyramidScheme>(drawBetween(settings, 0, 4)));
    if (!modeFirst)
        config.setCreationMode(creationMode);
    return config;
}

// One or two settings a teacher changes.
void changePyramid(NumberPyramidExerciseConfig& config, std::mt19937& settings)
{
    // The rounds draw independently, so both may hit the same setting, and a redrawn value can
    // equal the old one. The result may therefore not differ from the configuration passed in.
    const int changes = drawBetween(settings, 1, 2);
    for (int i = 0; i < changes; ++i) {
        switch (drawBetween(settings, 0, 4)) {
        case 0: config.setNumberSpace(pyramidNumberSpace(settings)); break;
        // These heights are within the level limits, yet 5 to 8 are still refused when the scheme
        // is the fixed pattern.
        case 1: config.setNumLevels(drawBetween(settings, 2, 8)); break;
        case 2: config.setAllowedValuesInNS(pyramidAllowed(settings)); break;
        case 3: config.setCreationMode(switchedMode(config.creationMode())); break;
        default: config.setVisibilityScheme(static_cast<PyramidScheme>(drawBetween(settings, 0, 4))); break;
        }
    }
}

// Compares values, not setter calls: a setting redrawn to its old value is not reported, while one
// that moved along with another setting is.
NumberPyramidExerciseConfig::ChangedProperties pyramidChanges(const NumberPyramidExerciseConfig& before,
                                                              const NumberPyramidExerciseConfig& after)
{
    NumberPyramidExerciseConfig::ChangedProperties changes;
    if (before.allowedValuesInNS() != after.allowedValuesInNS())
        changes.insert(PyramidChanged::AllowedValuesInNS);
    if (before.creationMode() != after.creationMode())
        changes.insert(PyramidChanged::CreationMode);
    if (before.numLevels() != after.numLevels())
        changes.insert(PyramidChanged::NumLevels);
    if (before.numberSpace() != after.numberSpace())
        changes.insert(PyramidChanged::NumberSpace);
    if (before.visibilityScheme() != after.visibilityScheme())
        changes.insert(PyramidChanged::VisibilityScheme);
    return changes;
}

// The pyramid lays out 2 to 30 levels, the fixed pattern at most 4, and needs a top of at least one
// allowed step.
bool pyramidAccepts(const NumberPyramidExerciseConfig& config)
{
    const int levels = config.numLevels();
    const bool pattern = config.visibilityScheme() != PyramidScheme::FixedPattern || levels <= 4;
    // The integer division counts the allowed steps that fit: with a divisor of 100, a space of 90
    // gives 0 and is refused, while 100 gives 1. Zero and negative spaces fail in the same way.
    return levels >= NumberPyramidExerciseConfig::kMinLevels && levels <= NumberPyramidExerciseConfig::kMaxLevels &&
           pattern && config.numberSpace() / exercise::allowedValueDivisor(config.allowedValuesInNS()) >= 1;
}

std::size_t pyramidIndex(int row, int col)
{
    // The rows above hold row * (row + 1) / 2 cells, so row 2, column 1 is cell 3 + 1 = 4. With
    // row equal to the level count and column 0, the result is the number of cells in the whole
    // pyramid.
    return static_cast<std::size_t>(row * (row + 1) / 2 + col);
}

bool pyramidShown(const INumberPyramidExercise& pyramid, int row, int col)
{
    return exercise::test::isShownCell(pyramid, pyramidIndex(row, col));
}

// How many cells the scheme shows, and whether the top and the base row are shown as it says.
bool pyramidShowsItsScheme(const INumberPyramidExercise& pyramid)
{
    const int levels = pyramid.actualConfig()->numLevels();
    const auto scheme = pyramid.actualConfig()->visibilityScheme();
    const std::size_t shown = exercise::test::shownCells(pyramid).size();
    const auto count = static_cast<std::size_t>(levels);
    bool baseShown = true;
    for (int col = 0; col < levels; ++col)
        baseShown = baseShown && pyramidShown(pyramid, levels - 1, col);
    const bool top = pyramidShown(pyramid, 0, 0);
    // Two levels have only three cells, so the counts below do not fit: level count plus one would
    // show everything, and plus two is more than there are. Here two shown cells leave one to
    // find.
    if (levels == 2)
        return scheme == PyramidScheme::BaseRow ? baseShown && !top
                                                : shown == 2 && (scheme != PyramidScheme::ScatteredWithTop || top);
    switch (scheme) {
    case PyramidScheme::BaseRow: return baseShown && shown == count;
    case PyramidScheme::ScatteredWithTop: return top && shown == count + 1;
    case PyramidScheme::ScatteredWithTopAndExtra: return top && shown == count + 2;
    // The pattern has a count for three and four levels only; at any other height the expected
    // count is 0.
    case PyramidScheme::FixedPattern: return shown == (levels == 3 ? 3u : levels == 4 ? 4u : 0u);
    default: return !top && shown == count;
    }
}

// The rules of a filled pyramid: every cell the sum of the two below it, no negative number, only
// multiples of the allowed step, the top within the number space and not below its least value,
// and the cells shown as the scheme says.
bool pyramidKeepsItsRules(const INumberPyramidExercise& pyramid)
{
    const auto config = pyramid.actualConfig();
    const int levels = config->numLevels();
    // The size is checked before any cell is read, because the loops below index by level count.
    // Four levels need pyramidIndex(4, 0) = 10 cells.
    if (levels < NumberPyramidExerciseConfig::kMinLevels || levels > NumberPyramidExerciseConfig::kMaxLevels ||
        pyramid.getElementCount() != pyramidIndex(levels, 0))
        return false;
    const auto number = [&pyramid](int row, int col) {
        // Widened to 64 bits so that adding two large cells cannot overflow an int.
        return static_cast<std::int64_t>(pyramid.numberElement(pyramidIndex(row, col))->value());
    };
    const std::int64_t step = exercise::allowedValueDivisor(config->allowedValuesInNS());
    for (int row = 0; row < levels; ++row)
        for (int col = 0; col <= row; ++col) {
            if (number(row, col) < 0 || number(row, col) % step != 0)
                return false;
            // The base row has nothing below it and is exempt from the sum.
            if (row + 1 < levels && number(row, col) != number(row + 1, col) + number(row + 1, col + 1))
                return false;
        }
    const std::int64_t space = config->numberSpace();
    // The least top is half the space below 100 and a tenth from there on, rounded down to a
    // multiple of the step. A space of 50 with step 10 gives 25, then 20; a space of 250 with step
    // 100 gives 25, then 0.
    const std::int64_t least = (space < 100 ? space / 2 : space / 10) / step * step;
    return number(0, 0) <= space && number(0, 0) >= least && pyramidShowsItsScheme(pyramid);
}

// Every cell is a sum of base cells with binomial weights, so the shown cells fix the pyramid when
// their weights span all base cells: ranked modulo a prime, a full rank holds over the rationals too.
bool shownCellsFixTheBase(const INumberPyramidExercise& pyramid)
{
    // This is 2^31 - 1, so the product of two residues stays below 2^62 and fits into 64 bits.
    constexpr std::int64_t prime = 2147483647;
    // Raises by repeated squaring: each set bit of the exponent multiplies in the current square,
    // so the loop runs once per bit.
    const auto power = [](std::int64_t base, std::int64_t exponent) {
        std::int64_t result = 1;
        for (base %= prime; exponent > 0; exponent >>= 1, base = base * base % prime)
            if (exponent & 1)
                result = result * base % prime;
        return result;
    };
    const int levels = pyramid.actualConfig()->numLevels();
    std::vector<std::vector<std::int64_t>> rows;
    for (int row = 0; row < levels; ++row)
        for (int col = 0; col <= row; ++col) {
            if (!pyramidShown(pyramid, row, col))
                continue;
            std::vector<std::int64_t> weights(static_cast<std::size_t>(levels), 0);
            std::int64_t weight = 1;
            // A cell this many rows above the base rests on span + 1 neighbouring base cells,
            // starting at its own column. In four levels the top gets the weights 1, 3, 3, 1, and
            // a base cell a single 1.
            const int span = levels - 1 - row;
            for (int k = 0; k <= span; ++k) {
                weights[static_cast<std::size_t>(col + k)] = weight % prime;
                // Steps from one binomial coefficient to the next. Multiplying first keeps the
                // division exact, which is why the running weight is not reduced modulo the prime;
                // with 30 levels it peaks at 77558760.
                weight = weight * (span - k) / (k + 1);
            }
            rows.push_back(weights);
        }
    std::size_t rank = 0;
    for (std::size_t column = 0; column < static_cast<std::size_t>(levels) && rank < rows.size(); ++column) {
        std::size_t pivot = rank;
        while (pivot < rows.size() && rows[pivot][column] == 0)
            ++pivot;
        // No remaining row has a weight in this column, so the rank stays as it is and can no
        // longer reach the level count.
        if (pivot == rows.size())
            continue;
        std::swap(rows[rank], rows[pivot]);
        // By Fermat's little theorem, a to the power prime - 2 is the inverse of a. It exists
        // because the pivot is a residue other than 0.
        const std::int64_t inverse = power(rows[rank][column], prime - 2);
        for (std::size_t other = rank + 1; other < rows.size(); ++other) {
            const std::int64_t factor = rows[other][column] * inverse % prime;
            // Columns left of this one are already 0 in both rows. C++ remainders can be negative,
            // so the prime is added before the second reduction; modulo 7, 3 - 5 gives -2 and then
            // 5.
            for (std::size_t k = column; k < rows[other].size(); ++k)
                rows[other][k] = ((rows[other][k] - factor * rows[rank][k]) % prime + prime) % prime;
        }
        ++rank;
    }
    // Each shown cell adds at most one to the rank, so fewer shown cells than levels cannot pass.
    return rank == static_cast<std::size_t>(levels);
}

std::string pyramidAmbiguity(const INumberPyramidExercise& pyramid)
{
    // Passing either test is enough. The rank test also covers cells that fix the base only
    // together: with three levels and the top and both outer base cells shown, no single sum has
    // two known numbers, yet top = left + 2 * middle + right yields the middle.
    if (exercise::test::solvableBySumRule(pyramid) || shownCellsFixTheBase(pyramid))
        return "";
    return "the shown cells leave the base row open";
}

} // namespace

KindProbe numberPyramidProbe()
{
    return kindProbe<NumberPyramidExerciseConfig, INumberPyramidExercise>(
        "NumberPyramid", [](drillforge::DrillforgeManager& manager) {
            // The lambdas below copy this shared pointer, which keeps the generator alive for as
            // long as the rules exist.
            const std::shared_ptr<const INumberPyramidDrillforge> generator = manager.generator<NumberPyramidDrillforge>();
            KindRules<NumberPyramidExerciseConfig, INumberPyramidExercise> rules;
            rules.draw = drawPyramid;
            rules.change = changePyramid;
            rules.accepts = pyramidAccepts;
            rules.make = [generator](const NumberPyramidExerciseConfig& config) {
                return madeBound<exercise::NumberPyramidExercise, INumberPyramidExercise>(generator, config);
            };
            rules.adjust = [generator](const NumberPyramidExerciseConfig& config, const INumberPyramidExercise& made) {
                return adjustedBound(generator, config, made, pyramidChanges);
            };
            rules.validate = pyramidKeepsItsRules;
            rules.ambiguity = pyramidAmbiguity;
            rules.fillsWhatItAccepts = true;
            return rules;
        });
}

} // namespace JXV::generator::test::everykind

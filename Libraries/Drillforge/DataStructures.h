#pragma once

// Small value types and helpers that the generators share.

#include <Drillforge/DecadicOverrun.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/ValueRange.h>

#include <vector>

namespace JXV::generator::DataStructures {

// The part of a range a generator may use, as fractions of the range's width.
struct JXV_DRILLFORGE_EXPORT PercentageValueRangeToUse
{
    PercentageValueRangeToUse() = default;
    PercentageValueRangeToUse(double minPercentageValue, double maxPercentageValue)
        : minPercentage(minPercentageValue), maxPercentage(maxPercentageValue)
    {
    }

    // min + trunc(width * minPercentage) ... min + trunc(width * maxPercentage); an upper bound
    // below the new lower one becomes the new lower one.
    void applyTo(int& min, int& max) const;

    double minPercentage = 0.0;
    double maxPercentage = 1.0;
};

// The level judged at a digit position (0 = units): 10 to the power position + 1.
JXV_DRILLFORGE_EXPORT exercise::DecadicOverrunLevel overrunLevelForDigitPos(int digitPosition);

// The levels a number space reaches: none up to 10, then 10, 100 and 1000 as it grows past each.
JXV_DRILLFORGE_EXPORT std::vector<exercise::DecadicOverrunLevel> allowedOverrunLevelsForNumberSpace(int numberSpace);

// The rows of a times-table flag word: bit i stands for row i + 1.
JXV_DRILLFORGE_EXPORT std::vector<int> getTimesTableRowsFromFlag(int rowFlags);

// Every non-empty combination of the rows first ... last as flag words, each once (2^n - 1 of them).
// An empty row range (last < first) gives no combination.
JXV_DRILLFORGE_EXPORT std::vector<int> getAllCombinationsOfTimesTableRowsFlags(int firstRow, int lastRow);

} // namespace JXV::generator::DataStructures

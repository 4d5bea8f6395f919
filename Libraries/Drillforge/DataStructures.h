// Small value types and helpers that the generators share.
#pragma once

// Small value types and helpers that the generators share.

#include <Drillforge/DecadicOverrun.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/ValueRange.h>

#include <Exercise/ArithmeticOperation.h>
#include <Exercise/NumberValueVisPair.h>
#include <Exercise/OpValueVisPair.h>
#include <Exercise/OperandSign.h>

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

// Whether the pair a, b of an addition or subtraction meets the status at the level: a carry when
// the remainders below the level add up to more than the level, a borrow when the minuend's
// remainder is not 0 and below the subtrahend's. Random always holds; other operations hold for
// nothing else, and so does a level of 0 or less.
JXV_DRILLFORGE_EXPORT bool validateExerciseValueAgainstOverrunStatus(int a, int b, exercise::ArithmeticOperation operation,
                                                                     exercise::DecadicOverrunLevel level,
                                                                     exercise::DecadicOverrunStatus status);

// When exactly two of the three are shown (visibility 0), shows the first of left and right that is
// to be found (1), else the operand; true then, even when nothing had to change.
JXV_DRILLFORGE_EXPORT bool SolveNumberBlockVisibility(exercise::DataStructures::NumberValueVisPair& left,
                                                      exercise::DataStructures::NumberValueVisPair& right,
                                                      exercise::DataStructures::OpValueVisPair& operand);

// A flagged operation (bit 0 Addition, 1 Subtraction, 2 Multiplication, 3 Division) not yet in used,
// drawn at random; used is emptied first once it holds as many entries as operations are flagged.
// The caller appends the result to used. Addition when nothing is flagged.
JXV_DRILLFORGE_EXPORT exercise::ArithmeticOperation getRandomArithmeticOperationFromFlags(
    int operationFlags, std::vector<exercise::ArithmeticOperation>& used);

// The operation an operand sign stands for; Addition for undefined and unknown signs.
JXV_DRILLFORGE_EXPORT exercise::ArithmeticOperation arithmeticOperationForOperandSign(exercise::OperandSign sign);

} // namespace JXV::generator::DataStructures

#pragma once

// The rules one written calculation keeps: the value check of each task, and the teacher's formulas
// as the draws read them, which the draws, the searches and the settings check share.

#include <Drillforge/WrittenMethods/WrittenMethodsExerciseConfig.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace JXV::generator::writtenTasks {

using Config = exercise::WrittenMethodsExerciseConfig;

// A formula as its draws read it: nothing when no draw keeps it, the empty text for every value.
using Reading = std::optional<std::string>;

// The input values of one task; an unrepaired stored count never sizes a list beyond a task's.
int inputCount(const Config& config);

// The value check of one task: the result within the bound (and at least the minimum value when no
// formula is set, a division without remainder aside), subtrahends within the minuend, factors and
// divisors above 0, a division's remainder as asked unless the exercise is warned, and no carry or
// borrow where none is allowed.
bool valuesPass(const std::vector<int>& values, const Config& config, bool warned);
// valuesPass with every value at least 1 and a difference of at least 1, as every clean draw
// gives: what a task made here keeps.
bool taskHolds(const std::vector<int>& values, const Config& config, bool warned);
// The least result valuesPass allows: the minimum value when no formula is set (but for a division
// without remainder), else 0.
std::int64_t leastResult(const Config& config);

// The formula of input value index: the first value's or the following values'.
std::string formulaOf(const Config& config, std::size_t index);
// The formula of value index as its draws read it (their lower bound is 1 wherever a wider one
// would widen the formula).
Reading valueReading(const Config& config, std::size_t index);
// The lower bound of a dividend drawn with remainder by divisor: twice the larger of the minimum
// value and the divisor (once while relaxed), or of the divisor alone when the formula is shorter.
std::int64_t remainderDividendLow(const Config& config, int divisor, bool relaxed);
// The upper bound a division's dividend is drawn within: the bound, at most the largest number of
// the dividend formula's width.
int divisionBound(const Config& config);
// The dividend's formula of a division with remainder by divisor as its draw reads it: widened to
// the width of remainderDividendLow where it is shorter.
Reading dividendReading(const Config& config, int divisor, bool relaxed);

// The formula bits (kFirstValueFormula, kFollowingValuesFormula) of the set formulas the values
// break: 0 when every value keeps its formula as its draw reads it.
int formulasBroken(const std::vector<int>& values, const Config& config);

} // namespace JXV::generator::writtenTasks

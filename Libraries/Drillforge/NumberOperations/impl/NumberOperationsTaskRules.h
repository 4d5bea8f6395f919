#pragma once

// The rules the tasks of a number-operations set keep, one task at a time and as series: the value
// check, the generation's walks and the settings check share them.

#include <Drillforge/NumberOperations/NumberOperationsExerciseConfig.h>

#include <Exercise/SingleExerciseResult.h>

#include <vector>

namespace JXV::generator::numberOperations {

using Config = exercise::NumberOperationsExerciseConfig;
using Task = exercise::DataStructures::SingleExerciseResult;

// The smallest number space at which generation counts the hundreds carry rule.
inline constexpr int kHundredsRuleFrom = 111;

// a op b = c holds (a remainder only on a division, below the divisor).
bool isArithmeticRight(const Task& task);
// The rules one task of a set must keep: it is no placeholder, its arithmetic is right, its values
// lie in their term configuration's range, and it keeps the carry rules of the series (the carry a
// series asks for is checked on the set's first task only, first says whether task is that one).
bool taskHolds(const Task& task, const Config& config, bool first);
// Which number of a task is to be found: 1 the result, 2 the left operand, 3 the right operand. A
// factor next to a 0, or a divisor beside a quotient of 0, could be any number: the result is found
// instead.
int answerableTarget(const Task& task, int target);
// The series relations of the set's tasks, in layout order: reverse, exchange and neighbour tasks
// beside their block's first task, the steps of an analogy column.
bool seriesHold(const std::vector<Task>& tasks, const Config& config);

} // namespace JXV::generator::numberOperations

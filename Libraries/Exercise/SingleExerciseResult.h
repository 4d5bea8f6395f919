// SingleExerciseResult, one task a op b = c with the visibility of each part, a remainder and two marks.
#pragma once

#include <Exercise/ExerciseExport.h>
#include <Exercise/ItemVisibility.h>
#include <Exercise/NumberValueVisPair.h>
#include <Exercise/OpValueVisPair.h>
#include <Exercise/ValueResultSet.h>

#include <optional>
#include <string>
#include <vector>

namespace JXV::exercise::DataStructures {

// One task a op b = c (a firstValue, op and b the operand, c the result) with the visibility of each
// part, the remainder of a division and two marks. The transforms return new tasks and report a
// task they cannot form as invalidResult().
//
// A blocking remainder is a present remainder other than 0.
class JXV_EXERCISE_EXPORT SingleExerciseResult
{
public:
    // All numbers 0, sign undefined, visibilities Always, marked invalid.
    static SingleExerciseResult invalidResult();
    // The same, marked hidden (a placeholder).
    static SingleExerciseResult hiddenResult();

    // a, c and the operand of the set's first two values and first operand, all shown; a set too
    // short for that gives invalidResult().
    static SingleExerciseResult fromValueSet(const ValueResultSet& set);

    // The visibility of a, op, c and the remainder.
    void resetVisibility(ItemVisibility visibility);
    // Values [a, c], operands [op b], signs [op]; a blocking remainder gives an empty set.
    ValueResultSet toValueSet() const;

    // c op' b = a with op' the inverse operation (3 + 4 = 7 becomes 7 - 4 = 3).
    SingleExerciseResult reversed() const;
    // The exchange task: 3 + 4 = 7 becomes 4 + 3 = 7, 7 - 4 = 3 becomes 7 - 3 = 4.
    SingleExerciseResult swapped() const;
    // (a + da) op (b + db) with the result computed anew.
    SingleExerciseResult neighbor(int deltaFirst, int deltaOperand) const;
    // A division whose first value grows by remainder (12 : 3 = 4 with 2 becomes 14 : 3 = 4 R 2);
    // other operations are returned unchanged.
    SingleExerciseResult exerciseWithRemainder(int remainder) const;

    // other is one step away in a or in b.
    bool isNeighborTo(const SingleExerciseResult& other) const;
    // a, b and c are equal; signs, visibilities, remainders and marks are not compared.
    bool equalsValues(const SingleExerciseResult& other) const;
    bool operator==(const SingleExerciseResult& other) const;
    // The change of a or of b towards other when exactly one of them changes, else 0.
    int stepSizeTo(const SingleExerciseResult& other) const;

    // a, b and c within [minimum, maximum].
    bool allValuesInRange(int minimum, int maximum) const;
    // a and c within [minimum, maximum].
    bool allNumbersInRange(int minimum, int maximum) const;
    // "a", "op", "b", "=", "c", and "R", "r" when a remainder is present.
    std::vector<std::string> resultValuesAsString() const;

    NumberValueVisPair firstValue;
    OpValueVisPair operand;
    NumberValueVisPair result;
    std::optional<NumberValueVisPair> remainder;
    bool markedAsInvalid = false;
    bool markedAsHidden = false;

private:
    bool hasBlockingRemainder() const;
};

} // namespace JXV::exercise::DataStructures

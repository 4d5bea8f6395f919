// VariantValueList, the values of one term of one operation: first operand, second operand, result.
#pragma once

#include <Exercise/ArithmeticOperation.h>
#include <Exercise/ExerciseExport.h>
#include <Exercise/ValueResultSet.h>
#include <Exercise/VariantValue.h>

#include <vector>

namespace JXV::exercise {

// The values of one term of one operation, by position: first operand, second operand, result.
class JXV_EXERCISE_EXPORT VariantValueList : public std::vector<VariantValue>
{
public:
    using std::vector<VariantValue>::vector;

    // Three Integer entries "0": no term.
    static VariantValueList invalidResult();
    // The term of a result set's first two values and first operand, and the operation its first
    // sign stands for; a set too short for that gives invalidResult() and leaves operation alone.
    static VariantValueList fromValueResultSet(const DataStructures::ValueResultSet& set,
                                               ArithmeticOperation& operation);

    // The term as a result set of two values and one operand, signed by the operation (add for
    // everything but Subtraction, Multiplication and Division). Fewer than three entries throw
    // std::out_of_range.
    DataStructures::ValueResultSet toValueResultSet(ArithmeticOperation operation) const;
    // Some entry reads as a number other than 0.
    bool isValid() const;
};

} // namespace JXV::exercise

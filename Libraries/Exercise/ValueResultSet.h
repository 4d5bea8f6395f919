// ValueResultSet, a chain of numbers joined by operands, the working record of the chain generators.
#pragma once

#include <Exercise/ExerciseExport.h>
#include <Exercise/OperandSign.h>
#include <Exercise/OperandValue.h>

#include <vector>

namespace JXV::exercise::DataStructures {

// A chain of numbers joined by operands, the working record of the chain generators: operands[i]
// leads from values[i] to values[i + 1], and operandSigns keeps each operand's sign beside it.
class JXV_EXERCISE_EXPORT ValueResultSet
{
public:
    ValueResultSet() = default;
    // Sized by CommonInit(count).
    explicit ValueResultSet(int count);

    // count values 0, count - 1 operands NullValue and as many undefined signs; a count of 0 or
    // less leaves the set empty.
    void CommonInit(int count);
    // Every list entry equal, in order.
    bool operator==(const ValueResultSet& other) const;
    // operandSigns[i] := operands[i].sign for each entry both lists have; the sign list keeps its length.
    void autoFillOperandSigns();

    std::vector<int> values;
    std::vector<OperandValue> operands;
    std::vector<OperandSign> operandSigns;
};

} // namespace JXV::exercise::DataStructures

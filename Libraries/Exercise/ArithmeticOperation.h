// ArithmeticOperation, the operation, or mix of operations, a task or an exercise uses.
#pragma once

#include <Exercise/ExerciseExport.h>

#include <Serialization/EnumNameTable.h>

#include <cstdint>

namespace JXV::exercise {

// The operation, or mix of operations, a task or an exercise uses. Stored by name; the wildcard
// stands apart from the numbering and is given its meaning by the generators.
enum class JXV_EXERCISE_EXPORT ArithmeticOperation : std::int32_t
{
    Addition = 0,
    Subtraction = 1,
    AdditionAndSubtraction = 2,
    Multiplication = 3,
    Division = 4,
    MultiplicationAndDivision = 5,
    AddSubMulDiv = 6,
    Wildcard = 999
};

// A value outside the table is written as "Addition"; anything that is no name reads as Addition.
JXV_SERIALIZATION_ENUM(ArithmeticOperation, {{ArithmeticOperation::Addition, "Addition"},
                                             {ArithmeticOperation::Subtraction, "Subtraction"},
                                             {ArithmeticOperation::AdditionAndSubtraction, "AdditionAndSubtraction"},
                                             {ArithmeticOperation::Multiplication, "Multiplication"},
                                             {ArithmeticOperation::Division, "Division"},
                                             {ArithmeticOperation::MultiplicationAndDivision,
                                              "MultiplicationAndDivision"},
                                             {ArithmeticOperation::AddSubMulDiv, "AddSubMulDiv"},
                                             {ArithmeticOperation::Wildcard, "Wildcard"}})

} // namespace JXV::exercise

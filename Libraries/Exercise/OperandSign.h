// OperandSign, the operator in front of one operand of a term.
#pragma once

#include <Exercise/ExerciseExport.h>

#include <Serialization/EnumNameTable.h>

#include <cstdint>

namespace JXV::exercise {

// The operator in front of one operand of a term. Each operator's inverse has the negated value.
enum class JXV_EXERCISE_EXPORT OperandSign : std::int32_t
{
    Undefined = 0,
    Add = 1,
    Subtract = -1,
    Multiply = 2,
    Divide = -2
};

// A value outside the table is written as "undefined"; anything that is no name reads as undefined.
JXV_SERIALIZATION_ENUM(OperandSign, {{OperandSign::Undefined, "undefined"},
                                     {OperandSign::Add, "add"},
                                     {OperandSign::Subtract, "subtract"},
                                     {OperandSign::Multiply, "multiply"},
                                     {OperandSign::Divide, "divide"}})

} // namespace JXV::exercise

// OpValueVisPair, an operand of a task and how it is shown.
#pragma once

#include <Exercise/ExerciseExport.h>
#include <Exercise/ItemVisibility.h>
#include <Exercise/OperandValue.h>

namespace JXV::exercise::DataStructures {

// An operand of a task and how it is shown.
struct JXV_EXERCISE_EXPORT OpValueVisPair
{
    // {OperandValue::NullValue, Always}.
    static const OpValueVisPair DefaultValue;

    // The operand takes the fields of OperandValue::NullValue.
    OpValueVisPair();

    OperandValue value;
    ItemVisibility visibility = ItemVisibility::Always;
};

} // namespace JXV::exercise::DataStructures

// NumberValueVisPair, a number of a task and how it is shown.
#pragma once

#include <Exercise/ExerciseExport.h>
#include <Exercise/ItemVisibility.h>

namespace JXV::exercise::DataStructures {

// A number of a task and how it is shown.
struct JXV_EXERCISE_EXPORT NumberValueVisPair
{
    // {0, Always}.
    static const NumberValueVisPair DefaultValue;

    int value = 0;
    ItemVisibility visibility = ItemVisibility::Always;
};

} // namespace JXV::exercise::DataStructures

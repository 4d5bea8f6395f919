// ExerciseCreationMode, how an exercise is filled: by the teacher, or by its generator.
#pragma once

#include <Serialization/EnumNameTable.h>

#include <cstdint>

namespace JXV::exercise {

// How an exercise is filled: by the teacher, or by its generator.
enum class ExerciseCreationMode : std::int32_t
{
    Manual = 0,
    SemiAutomatic = 1,
    Automatic = 2
};

// Stored by name. A value outside the table is written as "Manual", anything that is no name reads as
// Manual, and a property of this type turns a stored integer into its name ("Manual" when unknown).
JXV_SERIALIZATION_ENUM(ExerciseCreationMode, {{ExerciseCreationMode::Manual, "Manual"},
                                              {ExerciseCreationMode::SemiAutomatic, "SemiAutomatic"},
                                              {ExerciseCreationMode::Automatic, "Automatic"}})

} // namespace JXV::exercise

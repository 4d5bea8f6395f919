// The geoboards of the -exercise job, on a built-in set of bands (-type names the task).
#pragma once

#include <Host/ExerciseJob.h>

namespace JXV::Host {

// Geoboards on a built-in set of bands (-type names the task); prints each band with its role and
// the task's answers.
ExerciseKind geoboardExerciseKind();

} // namespace JXV::Host

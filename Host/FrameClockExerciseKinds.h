// The ten-and-twenty frames and clock times of the -exercise job.
#pragma once

#include <Host/ExerciseJob.h>

namespace JXV::Host {

// Ten-and-twenty frames: the task with "?" for the parts to find, then the frame row by row.
ExerciseKind tenTwentyFrameExerciseKind();
// Clock times: the hands and the labels, "?" for the parts to find.
ExerciseKind clockExerciseKind();

} // namespace JXV::Host

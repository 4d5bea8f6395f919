// The exercise kinds of the host's -exercise job, one line each:
//   kinds.add(plainExerciseKind<NumberRayDrillforge, NumberRayExerciseConfig>("NumberRay", {{"-boxes", "numberOfBoxes"}}));

#include <Host/ExerciseJob.h>

namespace JXV::Host {

const ExerciseKinds& hostExerciseKinds()
{
    static const ExerciseKinds kinds = [] {
        ExerciseKinds result;
        return result;
    }();
    return kinds;
}

} // namespace JXV::Host

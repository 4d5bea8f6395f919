// The exercise kinds of the host's -exercise job, one line each:
//   kinds.add(plainExerciseKind<NumberRayDrillforge, NumberRayExerciseConfig>("NumberRay", {{"-boxes", "numberOfBoxes"}}));

#include <Host/ExerciseJob.h>
#include <Host/GeoboardExerciseKind.h>

namespace JXV::Host {

const ExerciseKinds& hostExerciseKinds()
{
    static const ExerciseKinds kinds = [] {
        ExerciseKinds result;
        result.add(geoboardExerciseKind());
        return result;
    }();
    return kinds;
}

} // namespace JXV::Host

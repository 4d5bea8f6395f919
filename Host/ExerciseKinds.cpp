// The exercise kinds of the host's -exercise job, one line each:
//   kinds.add(plainExerciseKind<NumberRayDrillforge, NumberRayExerciseConfig>("NumberRay", {{"-boxes", "numberOfBoxes"}}));

#include <Host/ExerciseJob.h>

#include <Drillforge/ArrowImage/ArrowImageDrillforge.h>
#include <Drillforge/NumberComparison/NumberComparisonDrillforge.h>

namespace JXV::Host {

const ExerciseKinds& hostExerciseKinds()
{
    static const ExerciseKinds kinds = [] {
        ExerciseKinds result;
        result.add(plainExerciseKind<generator::ArrowImageDrillforge, exercise::ArrowImageExerciseConfig>("ArrowImage", {{"-space", "numberSpace"}}));
        result.add(plainExerciseKind<generator::NumberComparisonDrillforge, exercise::NumberComparisonExerciseConfig>("NumberComparison", {{"-count", "exerciseCount"}}));
        return result;
    }();
    return kinds;
}

} // namespace JXV::Host

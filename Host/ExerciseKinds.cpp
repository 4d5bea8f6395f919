// The exercise kinds of the host's -exercise job, one line each:
//   kinds.add(plainExerciseKind<NumberRayDrillforge, NumberRayExerciseConfig>("NumberRay", {{"-boxes", "numberOfBoxes"}}));

#include <Host/ExerciseJob.h>

#include <Drillforge/OperatorField/OperatorFieldDrillforge.h>
#include <Drillforge/VerifiableNumberTable/VerifiableNumberTableDrillforge.h>

namespace JXV::Host {

const ExerciseKinds& hostExerciseKinds()
{
    static const ExerciseKinds kinds = [] {
        ExerciseKinds result;
        result.add(plainExerciseKind<generator::OperatorFieldDrillforge, exercise::OperatorFieldExerciseConfig>(
            "OperatorField", {{"-space", "numberSpace"}, {"-scheme", "visibilityScheme"}}));
        result.add(plainExerciseKind<generator::VerifiableNumberTableDrillforge,
                                     exercise::VerifiableNumberTableExerciseConfig>(
            "VerifiableNumberTable", {{"-space", "numberSpace"}, {"-scheme", "visibilityScheme"}}));
        return result;
    }();
    return kinds;
}

} // namespace JXV::Host

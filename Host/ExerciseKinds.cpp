// The exercise kinds of the host's -exercise job, one line each:
//   kinds.add(plainExerciseKind<NumberRayDrillforge, NumberRayExerciseConfig>("NumberRay", {{"-boxes", "numberOfBoxes"}}));

#include <Host/ExerciseFigures.h>
#include <Host/ExerciseJob.h>
#include <Host/FrameClockExerciseKinds.h>
#include <Host/GeoboardExerciseKind.h>
#include <Host/WordSearchExerciseKind.h>
#include <Host/NumberOperationsExerciseKind.h>

#include <Drillforge/ArithmeticTable/ArithmeticTableDrillforge.h>
#include <Drillforge/NumberHouse/NumberHouseDrillforge.h>
#include <Drillforge/NumberHouse/NumberHouseExercise.h>
#include <Drillforge/NumberPyramid/NumberPyramidDrillforge.h>
#include <Drillforge/NumberPyramid/NumberPyramidExercise.h>
#include <Drillforge/ArrowImage/ArrowImageDrillforge.h>
#include <Drillforge/NumberComparison/NumberComparisonDrillforge.h>

#include <Drillforge/OperatorField/OperatorFieldDrillforge.h>
#include <Drillforge/NumberRay/NumberRayDrillforge.h>
#include <Drillforge/NumberTriangle/NumberTriangleDrillforge.h>
#include <Drillforge/NumberWheel/NumberWheelDrillforge.h>
#include <Drillforge/VerifiableNumberTable/VerifiableNumberTableDrillforge.h>
#include <Drillforge/WrittenMethods/WrittenMethodsDrillforge.h>
#include <Drillforge/PartialWrittenMethod/PartialWrittenMethodDrillforge.h>
#include <Drillforge/HundredNumber/HundredNumberDrillforge.h>
#include <Drillforge/MagicSquare/MagicSquareDrillforge.h>
#include <Drillforge/Decomposition/DecompositionDrillforge.h>
#include <Drillforge/NumberChain/NumberChainDrillforge.h>
#include <Drillforge/Geoboard/GeoboardEnumerations.h>

namespace JXV::Host {

using namespace JXV::exercise;
using namespace JXV::generator;

// Gives access to the one list of kinds this host offers. The order of the add calls below is the
// order all() returns, so moving a line moves the kind in the listing. In an option pair the first
// text is what the command line takes and the second is the configuration key it sets.
const ExerciseKinds& hostExerciseKinds()
{
    // Built on the first call and shared by later ones: the lambda runs once, even when threads
    // call together, and the result is const from then on, so handing out a reference needs no
    // lock.
    static const ExerciseKinds kinds = [] {
        ExerciseKinds result;
        // Read once and used by the three kinds that have -operation, so they take the same names,
        // the ones the enumeration is stored under.
        const std::vector<std::string> operations = storedNames<exercise::ArithmeticOperation>();
        // The key in the value list must repeat the option's command-line name, "-operation", not
        // its configuration key. -space gets no list, so the kind itself sets no limit on it here.
        result.add(taking(plainExerciseKind<generator::ArithmeticTableDrillforge, exercise::ArithmeticTableExerciseConfig>("ArithmeticTable", {{"-operation", "arithmeticOperation"}, {"-space", "numberSpace"}}), {{"-operation", operations}}));
        // storedNumbers includes both ends: 0 to 5 gives the six texts "0" to "5". ranging wraps
        // taking, but each fills its own field, so either may be the outer one. The upper limit of
        // -levels comes from the configuration class and follows it when it changes.
        result.add(ranging(taking(boundExerciseKind<NumberHouseDrillforge, NumberHouseExercise, NumberHouseExerciseConfig>("NumberHouse", {{"-levels", "numLevels"}, {"-scheme", "visibilityScheme"}}, numberHouseFigure), {{"-scheme", storedNumbers(0, 5)}}), {{"-levels", {1, NumberHouseExerciseConfig::kMaxLevels}}}));
        // Here both ends of the level range come from the configuration class, while the schemes
        // stop at 4.
        result.add(ranging(taking(boundExerciseKind<NumberPyramidDrillforge, NumberPyramidExercise, NumberPyramidExerciseConfig>("NumberPyramid", {{"-levels", "numLevels"}, {"-scheme", "visibilityScheme"}}, numberPyramidFigure), {{"-scheme", storedNumbers(0, 4)}}), {{"-levels", {NumberPyramidExerciseConfig::kMinLevels, NumberPyramidExerciseConfig::kMaxLevels}}}));
        result.add(plainExerciseKind<generator::ArrowImageDrillforge, exercise::ArrowImageExerciseConfig>("ArrowImage", {{"-space", "numberSpace"}}));
        result.add(plainExerciseKind<generator::NumberComparisonDrillforge, exercise::NumberComparisonExerciseConfig>("NumberComparison", {{"-count", "exerciseCount"}}));
        // The kind is made in its own file; taking only fills in the values of -type, from the
        // stored names of the enumeration.
        result.add(taking(geoboardExerciseKind(), {{"-type", storedNames<exercise::geoboard::ExerciseType>()}}));
        result.add(taking(plainExerciseKind<generator::OperatorFieldDrillforge, exercise::OperatorFieldExerciseConfig>(
            "OperatorField", {{"-space", "numberSpace"}, {"-scheme", "visibilityScheme"}}), {{"-scheme", storedNumbers(0, 3)}}));
        result.add(taking(plainExerciseKind<generator::VerifiableNumberTableDrillforge,
                                            exercise::VerifiableNumberTableExerciseConfig>(
            "VerifiableNumberTable", {{"-space", "numberSpace"}, {"-scheme", "visibilityScheme"}}), {{"-scheme", storedNumbers(0, 3)}}));
        // The step sizes are not consecutive, so they are written out instead of coming from
        // storedNumbers: 10 is taken, 5 is refused.
        result.add(taking(plainExerciseKind<NumberRayDrillforge, NumberRayExerciseConfig>("NumberRay", {{"-space", "numberSpace"}, {"-step", "stepSize"}}), {{"-step", {"1", "10", "100", "1000"}}}));
        // Both lists go into one map because taking replaces the kind's values as a whole; a
        // second taking around this one would drop the first list. The schemes start at 1, so 0 is
        // refused.
        result.add(taking(plainExerciseKind<NumberTriangleDrillforge, NumberTriangleExerciseConfig>("NumberTriangle", {{"-operation", "arithmeticOperation"}, {"-space", "numberSpace"}, {"-scheme", "visibilityScheme"}}), {{"-operation", operations}, {"-scheme", storedNumbers(1, 5)}}));
        result.add(taking(plainExerciseKind<NumberWheelDrillforge, NumberWheelExerciseConfig>("NumberWheel", {{"-rings", "numRings"}, {"-space", "numberSpace"}, {"-scheme", "visibilityScheme"}}), {{"-scheme", storedNumbers(1, 3)}}));
        // Only -operation has a fixed set; -max and -count carry neither values nor a range.
        result.add(taking(plainExerciseKind<generator::WrittenMethodsDrillforge, exercise::WrittenMethodsExerciseConfig>("WrittenMethods", {{"-operation", "arithmeticOperation"}, {"-max", "maxValue"}, {"-count", "numExercises"}}), {{"-operation", operations}}));
        result.add(plainExerciseKind<generator::PartialWrittenMethodDrillforge, exercise::PartialWrittenMethodExerciseConfig>("PartialWrittenMethod", {{"-count", "exerciseCount"}}));
        // Added as its function returns it, with no values or ranges put on top here.
        result.add(wordSearchExerciseKind());
        result.add(numberOperationsExerciseKind());
        // Two schemes with sets of their own: -cells takes 0 or 1, -values takes 0 to 5.
        result.add(taking(plainExerciseKind<generator::HundredNumberDrillforge, exercise::HundredNumberExerciseConfig>("HundredNumber", {{"-cells", "cellVisScheme"}, {"-values", "valueVisScheme"}}), {{"-cells", storedNumbers(0, 1)}, {"-values", storedNumbers(0, 5)}}));
        result.add(plainExerciseKind<generator::MagicSquareDrillforge, exercise::MagicSquareExerciseConfig>("MagicSquare", {{"-space", "numberSpace"}}));
        result.add(tenTwentyFrameExerciseKind());
        result.add(clockExerciseKind());
        // Nine schemes, 0 to 8. A scheme added to the kind stays refused by the job until this
        // upper number is raised.
        result.add(taking(plainExerciseKind<generator::DecompositionDrillforge, exercise::DecompositionExerciseConfig>("Decomposition", {{"-scheme", "visibilityScheme"}}), {{"-scheme", storedNumbers(0, 8)}}));
        result.add(taking(plainExerciseKind<generator::NumberChainDrillforge, exercise::NumberChainExerciseConfig>("NumberChain", {{"-space", "numberSpace"}, {"-scheme", "visibilityScheme"}}), {{"-scheme", storedNumbers(0, 5)}}));
        return result;
    }();
    return kinds;
}

} // namespace JXV::Host

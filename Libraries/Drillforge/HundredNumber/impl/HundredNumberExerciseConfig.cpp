/*
 * Routes all copying of a configuration through assignProperties: the copy constructor
 * default-constructs the object first and then assigns, so both ways of copying carry over the
 * same properties.
 */
#include <Drillforge/HundredNumber/HundredNumberExerciseConfig.h>

namespace JXV::exercise {

HundredNumberExerciseConfig::HundredNumberExerciseConfig() = default;

HundredNumberExerciseConfig::HundredNumberExerciseConfig(const HundredNumberExerciseConfig& other) : HundredNumberExerciseConfig()
{
    *this = other;
}

HundredNumberExerciseConfig& HundredNumberExerciseConfig::operator=(const HundredNumberExerciseConfig& other)
{
    return assignProperties(other);
}

HundredNumberExerciseConfig::~HundredNumberExerciseConfig() = default;

} // namespace JXV::exercise

/*
 * Makes the clock settings creatable by the serialization factory and copies them through their
 * serialized properties.
 */
#include <Drillforge/Time/TimeExerciseConfig.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::exercise {

static const serialization::SerializationFactoryRegistrator<TimeExerciseConfig>
    TimeExerciseConfigSerializationFactoryRegistrator("TimeExerciseConfig");

TimeExerciseConfig::TimeExerciseConfig() = default;

// Default construction first ties the properties to this object's own fields; the assignment then
// fills in the values.
TimeExerciseConfig::TimeExerciseConfig(const TimeExerciseConfig& other) : TimeExerciseConfig()
{
    *this = other;
}

TimeExerciseConfig& TimeExerciseConfig::operator=(const TimeExerciseConfig& other)
{
    return assignProperties(other);
}

TimeExerciseConfig::~TimeExerciseConfig() = default;

} // namespace JXV::exercise

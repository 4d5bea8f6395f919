#include <Drillforge/Time/TimeExerciseConfig.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::exercise {

static const serialization::SerializationFactoryRegistrator<TimeExerciseConfig>
    TimeExerciseConfigSerializationFactoryRegistrator("TimeExerciseConfig");

TimeExerciseConfig::TimeExerciseConfig() = default;

TimeExerciseConfig::TimeExerciseConfig(const TimeExerciseConfig& other) : IExerciseConfig(), AbstractExerciseConfig(other)
{
    *this = other;
}

TimeExerciseConfig& TimeExerciseConfig::operator=(const TimeExerciseConfig& other)
{
    if (this == &other)
        return *this;
    AbstractExerciseConfig::operator=(other);
    m_showTwoTimeLabels = other.m_showTwoTimeLabels;
    m_visibilityScheme = other.m_visibilityScheme;
    m_timeValueRestrictions = other.m_timeValueRestrictions;
    return *this;
}

TimeExerciseConfig::~TimeExerciseConfig() = default;

} // namespace JXV::exercise

#include <Drillforge/ArrowImage/ArrowImageExerciseConfig.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::exercise {

static const serialization::SerializationFactoryRegistrator<ArrowImageExerciseConfig>
    ArrowImageExerciseConfigSerializationFactoryRegistrator("ArrowImageExerciseConfig");

ArrowImageExerciseConfig::ArrowImageExerciseConfig() = default;

ArrowImageExerciseConfig::ArrowImageExerciseConfig(const ArrowImageExerciseConfig& other)
    : IExerciseConfig(), AbstractExerciseConfig(other)
{
    *this = other;
}

ArrowImageExerciseConfig& ArrowImageExerciseConfig::operator=(const ArrowImageExerciseConfig& other)
{
    AbstractExerciseConfig::operator=(other);
    m_numberSpace = other.m_numberSpace;
    m_arithmeticOperation = other.m_arithmeticOperation;
    m_visibilityScheme = other.m_visibilityScheme;
    m_bothDirections = other.m_bothDirections;
    m_randomNumValues = other.m_randomNumValues;
    m_numValues = other.m_numValues;
    m_allowedValuesInNS1000 = other.m_allowedValuesInNS1000;
    m_allowedValuesInNS1000000 = other.m_allowedValuesInNS1000000;
    return *this;
}

ArrowImageExerciseConfig::~ArrowImageExerciseConfig() = default;

} // namespace JXV::exercise

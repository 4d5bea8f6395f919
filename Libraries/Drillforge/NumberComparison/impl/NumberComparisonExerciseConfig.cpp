#include <Drillforge/NumberComparison/NumberComparisonExerciseConfig.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::exercise {

static const serialization::SerializationFactoryRegistrator<NumberComparisonExerciseConfig>
    NumberComparisonExerciseConfigSerializationFactoryRegistrator("NumberComparisonExerciseConfig");

NumberComparisonExerciseConfig::NumberComparisonExerciseConfig() = default;

NumberComparisonExerciseConfig::NumberComparisonExerciseConfig(const NumberComparisonExerciseConfig& other)
    : IExerciseConfig(), AbstractExerciseConfig(other)
{
    *this = other;
}

NumberComparisonExerciseConfig& NumberComparisonExerciseConfig::operator=(const NumberComparisonExerciseConfig& other)
{
    if (this == &other)
        return *this;
    AbstractExerciseConfig::operator=(other);
    m_exerciseCount = other.m_exerciseCount;
    m_numberSpace = other.m_numberSpace;
    m_allowZero = other.m_allowZero;
    m_allowEquality = other.m_allowEquality;
    m_limitingFormulaLeft = other.m_limitingFormulaLeft;
    m_limitingFormulaRight = other.m_limitingFormulaRight;
    return *this;
}

NumberComparisonExerciseConfig::~NumberComparisonExerciseConfig() = default;

} // namespace JXV::exercise

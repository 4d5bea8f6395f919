/*
 * Registers the comparison configuration with the serialization factory and routes both ways of
 * copying it through assignProperties.
 */
#include <Drillforge/NumberComparison/NumberComparisonExerciseConfig.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::exercise {

static const serialization::SerializationFactoryRegistrator<NumberComparisonExerciseConfig>
    NumberComparisonExerciseConfigSerializationFactoryRegistrator("NumberComparisonExerciseConfig");

NumberComparisonExerciseConfig::NumberComparisonExerciseConfig() = default;

// Builds a complete default object first and then assigns, so copy construction and assignment
// follow the same path and cannot drift apart.
NumberComparisonExerciseConfig::NumberComparisonExerciseConfig(const NumberComparisonExerciseConfig& other) : NumberComparisonExerciseConfig()
{
    *this = other;
}

NumberComparisonExerciseConfig& NumberComparisonExerciseConfig::operator=(const NumberComparisonExerciseConfig& other)
{
    return assignProperties(other);
}

NumberComparisonExerciseConfig::~NumberComparisonExerciseConfig() = default;

} // namespace JXV::exercise

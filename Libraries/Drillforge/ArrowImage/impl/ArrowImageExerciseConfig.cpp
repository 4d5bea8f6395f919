/*
 * Registers the configuration by name for serialization and copies it through its properties, with
 * the copy constructor built on the assignment.
 */
#include <Drillforge/ArrowImage/ArrowImageExerciseConfig.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::exercise {

static const serialization::SerializationFactoryRegistrator<ArrowImageExerciseConfig>
    ArrowImageExerciseConfigSerializationFactoryRegistrator("ArrowImageExerciseConfig");

ArrowImageExerciseConfig::ArrowImageExerciseConfig() = default;

// Runs the default constructor first, so the object is fully built before the assignment writes to
// it.
ArrowImageExerciseConfig::ArrowImageExerciseConfig(const ArrowImageExerciseConfig& other) : ArrowImageExerciseConfig()
{
    *this = other;
}

ArrowImageExerciseConfig& ArrowImageExerciseConfig::operator=(const ArrowImageExerciseConfig& other)
{
    return assignProperties(other);
}

ArrowImageExerciseConfig::~ArrowImageExerciseConfig() = default;

} // namespace JXV::exercise

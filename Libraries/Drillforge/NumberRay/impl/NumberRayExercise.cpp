/*
 * Gives the number ray's exercise and configuration their copying, their box count and their
 * registration for reading by name. The box count has a single source, the configuration, which
 * the exercise shares with whoever passed it in or may lack altogether.
 */
#include <Drillforge/NumberRay/NumberRayExercise.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::exercise {

namespace {

// Stored documents and logs name these sites; they stay fixed whatever this file looks like.
const NumberIndexSites kSites{"Libraries/Drillforge/NumberRay/impl/NumberRayExercise.cpp", "59", "69", "79", "90"};

} // namespace

NumberRayExerciseConfig::NumberRayExerciseConfig() = default;

// The default constructor first binds the properties to this object's own fields; the assignment
// then brings over the values.
NumberRayExerciseConfig::NumberRayExerciseConfig(const NumberRayExerciseConfig& other) : NumberRayExerciseConfig()
{
    *this = other;
}

NumberRayExerciseConfig& NumberRayExerciseConfig::operator=(const NumberRayExerciseConfig& other)
{
    return assignProperties(other);
}

NumberRayExerciseConfig::~NumberRayExerciseConfig() = default;

NumberRayExercise::NumberRayExercise() = default;

NumberRayExercise::NumberRayExercise(std::shared_ptr<NumberRayExerciseConfig> config) : NumberCellsExercise(std::move(config))
{
}

NumberRayExercise::~NumberRayExercise() = default;

std::int64_t NumberRayExercise::numberCount() const
{
    const auto config = actualConfig();
    return config ? config->numberOfBoxes() : 0;
}

const NumberIndexSites& NumberRayExercise::sites() const
{
    return kSites;
}

// Registration is a side effect of constructing these static objects, so no code has to call it
// before a document names either type.
static const serialization::SerializationFactoryRegistrator<NumberRayExercise>
    NumberRayExerciseSerializationFactoryRegistrator("NumberRayExercise");
static const serialization::SerializationFactoryRegistrator<NumberRayExerciseConfig>
    NumberRayExerciseConfigSerializationFactoryRegistrator("NumberRayExerciseConfig");

} // namespace JXV::exercise

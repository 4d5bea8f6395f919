/*
 * Sizes a number wheel from its configuration, copies configurations through their properties, and
 * registers both classes with the serialization factory under their class names.
 */
#include <Drillforge/NumberWheel/NumberWheelExercise.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::exercise {

namespace {

// Stored documents and logs name these sites; they stay fixed whatever this file looks like.
const NumberIndexSites kSites{"Libraries/Drillforge/NumberWheel/impl/NumberWheelExercise.cpp", "61", "71", "81", "92"};

} // namespace

NumberWheelExerciseConfig::NumberWheelExerciseConfig() = default;

// The default constructor runs first and binds the properties to this object; the assignment then
// copies the values into them.
NumberWheelExerciseConfig::NumberWheelExerciseConfig(const NumberWheelExerciseConfig& other) : NumberWheelExerciseConfig()
{
    *this = other;
}

NumberWheelExerciseConfig& NumberWheelExerciseConfig::operator=(const NumberWheelExerciseConfig& other)
{
    return assignProperties(other);
}

NumberWheelExerciseConfig::~NumberWheelExerciseConfig() = default;

NumberWheelExercise::NumberWheelExercise() = default;

NumberWheelExercise::NumberWheelExercise(std::shared_ptr<NumberWheelExerciseConfig> config)
    : NumberCellsExercise(std::move(config))
{
}

NumberWheelExercise::~NumberWheelExercise() = default;

std::int64_t NumberWheelExercise::numberCount() const
{
    const auto config = actualConfig();
    if (!config)
        return 0;
    // Widening before the product keeps it exact: 6 segments of 3 rings give 19, and even two int
    // limits multiplied fit into 64 bits.
    return static_cast<std::int64_t>(config->numSegments()) * config->numRings() + 1;
}

const NumberIndexSites& NumberWheelExercise::sites() const
{
    return kSites;
}

static const serialization::SerializationFactoryRegistrator<NumberWheelExercise>
    NumberWheelExerciseSerializationFactoryRegistrator("NumberWheelExercise");
static const serialization::SerializationFactoryRegistrator<NumberWheelExerciseConfig>
    NumberWheelExerciseConfigSerializationFactoryRegistrator("NumberWheelExerciseConfig");

} // namespace JXV::exercise

#include <Drillforge/NumberWheel/NumberWheelExercise.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::exercise {

namespace {

// Stored documents and logs name these sites; they stay fixed whatever this file looks like.
const NumberIndexSites kSites{"Libraries/Drillforge/NumberWheel/impl/NumberWheelExercise.cpp", "61", "71", "81", "92"};

} // namespace

NumberWheelExerciseConfig::NumberWheelExerciseConfig() = default;

NumberWheelExerciseConfig::NumberWheelExerciseConfig(const NumberWheelExerciseConfig& other)
    : IExerciseConfig(),
      AbstractExerciseConfig(other),
      m_randomNumSegments(other.m_randomNumSegments),
      m_numRings(other.m_numRings),
      m_numSegments(other.m_numSegments),
      m_arithmeticOperation(other.m_arithmeticOperation),
      m_numberSpace(other.m_numberSpace),
      m_visibilityScheme(other.m_visibilityScheme),
      m_allowedValuesInNS100(other.m_allowedValuesInNS100),
      m_allowedValuesInNS1000(other.m_allowedValuesInNS1000),
      m_allowedValuesInNS10000(other.m_allowedValuesInNS10000)
{
}

NumberWheelExerciseConfig& NumberWheelExerciseConfig::operator=(const NumberWheelExerciseConfig& other)
{
    AbstractExerciseConfig::operator=(other);
    m_randomNumSegments = other.m_randomNumSegments;
    m_numRings = other.m_numRings;
    m_numSegments = other.m_numSegments;
    m_arithmeticOperation = other.m_arithmeticOperation;
    m_numberSpace = other.m_numberSpace;
    m_visibilityScheme = other.m_visibilityScheme;
    m_allowedValuesInNS100 = other.m_allowedValuesInNS100;
    m_allowedValuesInNS1000 = other.m_allowedValuesInNS1000;
    m_allowedValuesInNS10000 = other.m_allowedValuesInNS10000;
    return *this;
}

NumberWheelExerciseConfig::~NumberWheelExerciseConfig() = default;

bool NumberWheelExerciseConfig::operator==(const NumberWheelExerciseConfig& other) const
{
    return AbstractSerializationPropContainer::operator==(static_cast<const serialization::ISerializationObject&>(other));
}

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

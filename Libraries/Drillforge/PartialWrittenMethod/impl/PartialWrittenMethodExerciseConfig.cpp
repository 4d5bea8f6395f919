/*
 * Sets the defaults of the configuration and gives it value semantics, although its nested terms
 * sit behind a shared pointer. Copying, assigning and comparing work on the contents of the nested
 * object, so two configurations made this way do not share one. Each of the three also accepts a
 * missing nested object, which a configuration read from a document can have.
 */
#include <Drillforge/PartialWrittenMethod/PartialWrittenMethodExerciseConfig.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::exercise {

static const serialization::SerializationFactoryRegistrator<PartialWrittenMethodExerciseConfig>
    PartialWrittenMethodExerciseConfigSerializationFactoryRegistrator("PartialWrittenMethodExerciseConfig");

PartialWrittenMethodExerciseConfig::PartialWrittenMethodExerciseConfig()
    : m_graphBasedExerciseConfig(std::make_shared<GraphBasedExerciseConfig>())
{
    // Node 1 is the second term of a task; 11 is the smallest number with two digits other than 0.
    GraphBasedExerciseConfig& terms = *m_graphBasedExerciseConfig;
    terms.setArithmeticOperation(ArithmeticOperation::Addition);
    terms.setSmallestAllowedNumberSpace(50);
    terms.setAvailableNumberSpaceRange(50, 1000000);
    terms.setZeroValuesAllowed(false);
    terms.setNumberSpace(100);
    terms.setMinimumValueOfNode(1, 11);
}

PartialWrittenMethodExerciseConfig::PartialWrittenMethodExerciseConfig(const PartialWrittenMethodExerciseConfig& other)
    : IExerciseConfig(), AbstractExerciseConfig(other), m_exerciseCount(other.m_exerciseCount),
      m_arithmeticOperation(other.m_arithmeticOperation)
{
    if (other.m_graphBasedExerciseConfig)
        m_graphBasedExerciseConfig = std::make_shared<GraphBasedExerciseConfig>(*other.m_graphBasedExerciseConfig);
}

// When both sides have nested terms, a pointer taken earlier from this configuration stays valid
// and shows the new values.
PartialWrittenMethodExerciseConfig&
PartialWrittenMethodExerciseConfig::operator=(const PartialWrittenMethodExerciseConfig& other)
{
    if (this == &other)
        return *this;
    AbstractExerciseConfig::operator=(other);
    m_exerciseCount = other.m_exerciseCount;
    m_arithmeticOperation = other.m_arithmeticOperation;
    // Values into this configuration's own nested object, never the other's object.
    if (!other.m_graphBasedExerciseConfig)
        m_graphBasedExerciseConfig.reset();
    else if (m_graphBasedExerciseConfig)
        *m_graphBasedExerciseConfig = *other.m_graphBasedExerciseConfig;
    else
        m_graphBasedExerciseConfig = std::make_shared<GraphBasedExerciseConfig>(*other.m_graphBasedExerciseConfig);
    return *this;
}

PartialWrittenMethodExerciseConfig::~PartialWrittenMethodExerciseConfig() = default;

bool PartialWrittenMethodExerciseConfig::operator==(const PartialWrittenMethodExerciseConfig& other) const
{
    if (!differingProperties(other, true).empty() || m_exerciseCount != other.m_exerciseCount ||
        m_arithmeticOperation != other.m_arithmeticOperation)
        return false;
    const auto& mine = m_graphBasedExerciseConfig;
    const auto& theirs = other.m_graphBasedExerciseConfig;
    // Two missing objects count as equal, one missing object as a difference; contents are
    // compared only when both exist.
    return mine && theirs ? *mine == *theirs : !mine && !theirs;
}

} // namespace JXV::exercise

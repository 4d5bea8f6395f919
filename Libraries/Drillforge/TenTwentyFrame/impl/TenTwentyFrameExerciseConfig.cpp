#include <Drillforge/TenTwentyFrame/TenTwentyFrameExerciseConfig.h>

namespace JXV::exercise {

TenTwentyFrameExerciseConfig::TenTwentyFrameExerciseConfig() = default;

TenTwentyFrameExerciseConfig::TenTwentyFrameExerciseConfig(const TenTwentyFrameExerciseConfig& other)
    : IExerciseConfig(), AbstractExerciseConfig(other)
{
    *this = other;
}

TenTwentyFrameExerciseConfig& TenTwentyFrameExerciseConfig::operator=(const TenTwentyFrameExerciseConfig& other)
{
    if (this == &other)
        return *this;
    AbstractExerciseConfig::operator=(other);
    m_numberOfPoints = other.m_numberOfPoints;
    m_numberSpace = other.m_numberSpace;
    m_arithmeticOperation = other.m_arithmeticOperation;
    m_decadidOverrunAllowed = other.m_decadidOverrunAllowed;
    m_visibilityScheme = other.m_visibilityScheme;
    m_pointColorStyle = other.m_pointColorStyle;
    m_firstCustomColorName = other.m_firstCustomColorName;
    m_secondCustomColorName = other.m_secondCustomColorName;
    return *this;
}

TenTwentyFrameExerciseConfig::~TenTwentyFrameExerciseConfig() = default;

bool TenTwentyFrameExerciseConfig::operator==(const TenTwentyFrameExerciseConfig& other) const
{
    return AbstractSerializationPropContainer::operator==(other);
}

} // namespace JXV::exercise

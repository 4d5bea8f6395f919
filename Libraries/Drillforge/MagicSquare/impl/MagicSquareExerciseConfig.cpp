#include <Drillforge/MagicSquare/MagicSquareExerciseConfig.h>

namespace JXV::exercise {

MagicSquareExerciseConfig::MagicSquareExerciseConfig() = default;

MagicSquareExerciseConfig::MagicSquareExerciseConfig(const MagicSquareExerciseConfig& other)
    : IExerciseConfig(), AbstractExerciseConfig(other)
{
    *this = other;
}

MagicSquareExerciseConfig& MagicSquareExerciseConfig::operator=(const MagicSquareExerciseConfig& other)
{
    if (this == &other)
        return *this;
    AbstractExerciseConfig::operator=(other);
    m_randomEdgeLength = other.m_randomEdgeLength;
    m_edgeLength = other.m_edgeLength;
    m_numberSpace = other.m_numberSpace;
    m_allowedValuesInNS1000 = other.m_allowedValuesInNS1000;
    return *this;
}

MagicSquareExerciseConfig::~MagicSquareExerciseConfig() = default;

} // namespace JXV::exercise

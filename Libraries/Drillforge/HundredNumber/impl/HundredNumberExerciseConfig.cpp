#include <Drillforge/HundredNumber/HundredNumberExerciseConfig.h>

namespace JXV::exercise {

HundredNumberExerciseConfig::HundredNumberExerciseConfig() = default;

HundredNumberExerciseConfig::HundredNumberExerciseConfig(const HundredNumberExerciseConfig& other)
    : IExerciseConfig(), AbstractExerciseConfig(other)
{
    *this = other;
}

HundredNumberExerciseConfig& HundredNumberExerciseConfig::operator=(const HundredNumberExerciseConfig& other)
{
    if (this == &other)
        return *this;
    AbstractExerciseConfig::operator=(other);
    m_gridHeight = other.m_gridHeight;
    m_gridWidth = other.m_gridWidth;
    m_startValue = other.m_startValue;
    m_numVisibleCells = other.m_numVisibleCells;
    m_numVisibleValues = other.m_numVisibleValues;
    m_cellVisScheme = other.m_cellVisScheme;
    m_valueVisScheme = other.m_valueVisScheme;
    m_nextRowColCounter = other.m_nextRowColCounter;
    m_indexMapper = other.m_indexMapper;
    return *this;
}

HundredNumberExerciseConfig::~HundredNumberExerciseConfig() = default;

} // namespace JXV::exercise

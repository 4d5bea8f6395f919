#include <Drillforge/ArithmeticTable/ArithmeticTableExerciseConfig.h>

#include <Drillforge/DataStructures.h>

namespace JXV::exercise {

ArithmeticTableExerciseConfig::ArithmeticTableExerciseConfig() = default;

ArithmeticTableExerciseConfig::ArithmeticTableExerciseConfig(const ArithmeticTableExerciseConfig& other)
    : IExerciseConfig(), AbstractExerciseConfig(other)
{
    *this = other;
}

ArithmeticTableExerciseConfig& ArithmeticTableExerciseConfig::operator=(const ArithmeticTableExerciseConfig& other)
{
    if (this == &other)
        return *this;
    AbstractExerciseConfig::operator=(other);
    m_numValuesX = other.m_numValuesX;
    m_numValuesY = other.m_numValuesY;
    m_arithmeticOperation = other.m_arithmeticOperation;
    m_numberSpace = other.m_numberSpace;
    m_overrunTen = other.m_overrunTen;
    m_overrunHundred = other.m_overrunHundred;
    m_overrunThousand = other.m_overrunThousand;
    m_limitingFormulaX = other.m_limitingFormulaX;
    m_limitingFormulaY = other.m_limitingFormulaY;
    m_timesTableRowFlags = other.m_timesTableRowFlags;
    m_timesTableRowOrder = other.m_timesTableRowOrder;
    m_firstMultiplicationFactor = other.m_firstMultiplicationFactor;
    m_numHiddenValuesX = other.m_numHiddenValuesX;
    m_numHiddenValuesY = other.m_numHiddenValuesY;
    m_missingResultIndices = other.m_missingResultIndices;
    return *this;
}

ArithmeticTableExerciseConfig::~ArithmeticTableExerciseConfig() = default;

DecadicOverrunStatus ArithmeticTableExerciseConfig::overrunStatusForDigit(int position) const
{
    switch (position) {
    case 0:
        return m_overrunTen;
    case 1:
        return m_overrunHundred;
    case 2:
        return m_overrunThousand;
    default:
        return DecadicOverrunStatus::Random;
    }
}

void ArithmeticTableExerciseConfig::setOverrunStatusForDigit(int position, DecadicOverrunStatus status)
{
    if (position == 0)
        m_overrunTen = status;
    else if (position == 1)
        m_overrunHundred = status;
    else if (position == 2)
        m_overrunThousand = status;
}

std::vector<int> ArithmeticTableExerciseConfig::timesTableRows() const
{
    return generator::DataStructures::getTimesTableRowsFromFlag(m_timesTableRowFlags);
}

} // namespace JXV::exercise

/*
 * Implements copying of the table settings, access to the overrun settings by digit position, and
 * the conversion of the stored row flags into times table rows.
 */
#include <Drillforge/ArithmeticTable/ArithmeticTableExerciseConfig.h>

#include <Drillforge/DataStructures.h>

namespace JXV::exercise {

ArithmeticTableExerciseConfig::ArithmeticTableExerciseConfig() = default;

// Default construction comes first so that assignment works on a complete object; copying then has
// a single path, assignProperties.
ArithmeticTableExerciseConfig::ArithmeticTableExerciseConfig(const ArithmeticTableExerciseConfig& other)
    : ArithmeticTableExerciseConfig()
{
    *this = other;
}

ArithmeticTableExerciseConfig& ArithmeticTableExerciseConfig::operator=(const ArithmeticTableExerciseConfig& other)
{
    return assignProperties(other);
}

ArithmeticTableExerciseConfig::~ArithmeticTableExerciseConfig() = default;

// Position 0 is the ones digit, whose overrun crosses the ten. Positions outside 0 to 2 read as
// Random, meaning no restriction.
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

// Positions outside 0 to 2 are ignored without an error.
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

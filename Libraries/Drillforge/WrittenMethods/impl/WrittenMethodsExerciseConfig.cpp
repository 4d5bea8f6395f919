/*
 * Keeps the settings of a written calculation within the ranges its operation allows and derives
 * values from them. Both setters end in the same range rule for the count of input values, while
 * the lower limit is worked out from the operation and the largest value on each call, not stored.
 */
#include <Drillforge/WrittenMethods/WrittenMethodsExerciseConfig.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <algorithm>
#include <cstdint>

namespace JXV::exercise {

static const serialization::SerializationFactoryRegistrator<WrittenMethodsExerciseConfig>
    WrittenMethodsExerciseConfigSerializationFactoryRegistrator("WrittenMethodsExerciseConfig");

WrittenMethodsExerciseConfig::WrittenMethodsExerciseConfig() = default;

WrittenMethodsExerciseConfig::WrittenMethodsExerciseConfig(const WrittenMethodsExerciseConfig& other)
    : WrittenMethodsExerciseConfig()
{
    *this = other;
}

WrittenMethodsExerciseConfig& WrittenMethodsExerciseConfig::operator=(const WrittenMethodsExerciseConfig& other)
{
    return assignProperties(other);
}

WrittenMethodsExerciseConfig::~WrittenMethodsExerciseConfig() = default;

void WrittenMethodsExerciseConfig::setArithmeticOperation(ArithmeticOperation operation)
{
    m_arithmeticOperation = operation;
    // Applies the new operation's range to the stored count: five summands become 2 on a change to
    // multiplication and stay 2 on a change back.
    setNumInputValues(m_numInputValues);
}

void WrittenMethodsExerciseConfig::setNumInputValues(std::size_t count)
{
    if (m_arithmeticOperation != ArithmeticOperation::Addition &&
        m_arithmeticOperation != ArithmeticOperation::Subtraction) {
        m_numInputValues = 2;
        return;
    }
    // Narrowed to 32 bits first, as the count always was.
    const auto narrowed = static_cast<std::int32_t>(static_cast<std::uint32_t>(count));
    // Being signed, a count of 4294967295 turns into -1 and so gives 2, while 4294967299 wraps to
    // 3.
    m_numInputValues = static_cast<std::uint64_t>(std::clamp<std::int32_t>(narrowed, 2, 6));
}

int WrittenMethodsExerciseConfig::minimumValue() const
{
    const bool additive = m_arithmeticOperation == ArithmeticOperation::Addition ||
                          m_arithmeticOperation == ArithmeticOperation::Subtraction;
    if (m_maxValue <= 10)
        return 1;
    if (m_maxValue <= 100)
        return 10;
    // With a largest value of 1000 a sum starts at 10, a product at 100; up to 100 the operation
    // makes no difference.
    if (m_maxValue <= 1000)
        return additive ? 10 : 100;
    if (m_maxValue <= 100000)
        return additive ? 100 : 1000;
    return additive ? 1000 : 10000;
}

bool WrittenMethodsExerciseConfig::isFormulaSet(int flags) const
{
    // A flag whose formula is empty does not count, so both flags together ask whether either
    // formula is set.
    return ((flags & kFirstValueFormula) != 0 && !m_firstValueFormula.empty()) ||
           ((flags & kFollowingValuesFormula) != 0 && !m_followingValuesFormula.empty());
}

} // namespace JXV::exercise

/*
 * Stores the chain settings and derives from them the bounds that the generator repairs and checks
 * against. The bounds build on one another: the largest step size follows the number space and
 * operation, the largest ring count also the step size, and the largest start value the ring count
 * as well. They are computed on each call, so after changing a setting a caller must ask again for
 * the bounds that depend on it.
 */
#include <Drillforge/NumberChain/NumberChainExerciseConfig.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <algorithm>
#include <limits>

namespace JXV::exercise {

static const serialization::SerializationFactoryRegistrator<NumberChainExerciseConfig>
    NumberChainExerciseConfigSerializationFactoryRegistrator("NumberChainExerciseConfig");

namespace {

using Int64 = std::int64_t;

// Greater than any int number space, so a bound test that saturates counts as not fitting instead
// of wrapping to a small or negative number.
constexpr Int64 kInt64Max = std::numeric_limits<Int64>::max();

// Saturating: a product beyond the int64 range is the limit.
Int64 saturatedProduct(Int64 a, Int64 b)
{
    // Returning the upper limit on overflow is right only for factors that are not negative, which
    // holds for the callers here.
    Int64 product = 0;
    return __builtin_mul_overflow(a, b, &product) ? kInt64Max : product;
}

// base^exponent for base >= 1 and exponent >= 0, saturating at the int64 limit.
Int64 saturatedPower(Int64 base, int exponent)
{
    Int64 result = 1;
    for (int i = 0; i < exponent && result < kInt64Max; ++i)
        result = saturatedProduct(result, base);
    return result;
}

Int64 saturatedSum(Int64 a, Int64 b)
{
    Int64 sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? kInt64Max : sum;
}

int clampedToInt(Int64 value)
{
    return static_cast<int>(
        std::clamp<Int64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

NumberChainExerciseConfig::NumberChainExerciseConfig() = default;

// Delegates to the default constructor so that the property members are built around this object's
// own fields; the assignment then brings in the values.
NumberChainExerciseConfig::NumberChainExerciseConfig(const NumberChainExerciseConfig& other) : NumberChainExerciseConfig()
{
    *this = other;
}

NumberChainExerciseConfig& NumberChainExerciseConfig::operator=(const NumberChainExerciseConfig& other)
{
    return assignProperties(other);
}

NumberChainExerciseConfig::~NumberChainExerciseConfig() = default;

void NumberChainExerciseConfig::setRingCount(int count)
{
    m_ringCount = std::clamp(count, kMinRingCount, kMaxRingCount);
}

void NumberChainExerciseConfig::setNumberSpace(int numberSpace)
{
    m_numberSpace = std::max(numberSpace, kMinNumberSpace);
}

void NumberChainExerciseConfig::setStepSize(int stepSize)
{
    m_stepSize = std::max(stepSize, 1);
}

void NumberChainExerciseConfig::setArithmOperation(ArithmeticOperation operation)
{
    m_arithmOperation =
        operation == ArithmeticOperation::Multiplication ? ArithmeticOperation::Multiplication : ArithmeticOperation::Addition;
}

bool NumberChainExerciseConfig::isTensCase() const
{
    return m_numberSpace >= 1000 && m_allowedValuesInNS1000 == AllowedValueInNS1000::AllDiv10Only;
}

bool NumberChainExerciseConfig::isMultiplicative() const
{
    return m_arithmOperation != ArithmeticOperation::Addition;
}

Int64 NumberChainExerciseConfig::effectiveStepSize() const
{
    return std::max(m_stepSize, 1);
}

Int64 NumberChainExerciseConfig::base() const
{
    return isTensCase() ? 10 : 1;
}

int NumberChainExerciseConfig::getMinStepSize() const
{
    // A factor of 1 would repeat the same number. The tens case needs no larger minimum here,
    // since a multiple of ten stays one under multiplication.
    if (isMultiplicative())
        return 2;
    return isTensCase() ? 10 : 1;
}

int NumberChainExerciseConfig::getStepSizeBaseDivider() const
{
    return m_arithmOperation == ArithmeticOperation::Addition && isTensCase() ? 10 : 1;
}

int NumberChainExerciseConfig::getMaxStepSize() const
{
    if (!isMultiplicative()) {
        const int largest = m_numberSpace / 5;
        if (m_numberSpace <= 999 || m_allowedValuesInNS1000 != AllowedValueInNS1000::AllDiv10Only)
            return largest;
        return largest - largest % 10;
    }
    // The shortest chain has 5 rings, hence the fourth power. In space 100, factor 3 needs 81 + 1
    // and fits, factor 4 needs 256 + 1 and does not, so the result is 3.
    for (Int64 s = 2; s <= 99; ++s)
        if (saturatedProduct(base(), saturatedSum(saturatedPower(s, 4), 1)) > m_numberSpace)
            return static_cast<int>(std::max<Int64>(s - 1, 2));
    return 99;
}

int NumberChainExerciseConfig::getMaxRingCount() const
{
    // The floor of 5 applies even when the step is too large for 5 rings; the step size has to be
    // lowered then.
    if (!isMultiplicative())
        return static_cast<int>(std::clamp<Int64>(m_numberSpace / effectiveStepSize(), kMinRingCount, kMaxRingCount));
    for (int n = 1; n <= kMaxRingCount; ++n)
        if (saturatedProduct(base(), saturatedSum(saturatedPower(effectiveStepSize(), n - 1), 1)) > m_numberSpace)
            return std::max(n - 1, kMinRingCount);
    return kMaxRingCount;
}

int NumberChainExerciseConfig::getMinStartValue() const
{
    return isTensCase() ? 10 : 1;
}

int NumberChainExerciseConfig::getMaxStartValue() const
{
    const Int64 step = effectiveStepSize();
    if (!isMultiplicative())
        return clampedToInt(static_cast<Int64>(m_numberSpace) - (static_cast<Int64>(m_ringCount) - 1) * step);
    Int64 value = m_numberSpace;
    // A step of 1 keeps the value; any other step reaches 0 within 32 divisions.
    if (step == 1)
        return m_numberSpace;
    // Undoes one factor for each ring after the first, rounding down: space 100, 5 rings and
    // factor 3 go 33, 11, 3, 1. Stopping at 0 keeps a huge stored ring count from causing a long
    // loop.
    for (Int64 i = 1; i < m_ringCount && value != 0; ++i)
        value /= step;
    return clampedToInt(value);
}

bool NumberChainExerciseConfig::isMultiplicationAllowed() const
{
    return m_numberSpace >= 100;
}

} // namespace JXV::exercise

/*
 * Holds an optional variant count for exercise configs. The setter stores counts from 2 up and
 * treats 0 and 1 as no count, while effectiveVariantCountForZapt reads a missing count as 1.
 */
#include <Drillforge/AbstractExerciseConfig.h>

namespace JXV::exercise {

AbstractExerciseConfig::AbstractExerciseConfig() = default;

AbstractExerciseConfig::AbstractExerciseConfig(const AbstractExerciseConfig& other)
    : IExerciseConfig(), AbstractSerializationPropContainer(other), m_variantCountForZapt(other.m_variantCountForZapt)
{
}

AbstractExerciseConfig& AbstractExerciseConfig::operator=(const AbstractExerciseConfig& other)
{
    m_variantCountForZapt = other.m_variantCountForZapt;
    return *this;
}

AbstractExerciseConfig::~AbstractExerciseConfig() = default;

bool AbstractExerciseConfig::hasVariantCountForZapt() const
{
    return m_variantCountForZapt.has_value();
}

void AbstractExerciseConfig::resetVariantCountForZapt()
{
    m_variantCountForZapt.reset();
}

std::uint64_t AbstractExerciseConfig::effectiveVariantCountForZapt() const
{
    return m_variantCountForZapt.value_or(1);
}

void AbstractExerciseConfig::setVariantCountForZapt(std::uint64_t count)
{
    // Storing 1 would make hasVariantCountForZapt true for a config that has just one variant, so
    // 0 and 1 clear the value.
    if (count >= 2)
        m_variantCountForZapt = count;
    else
        m_variantCountForZapt.reset();
}

} // namespace JXV::exercise

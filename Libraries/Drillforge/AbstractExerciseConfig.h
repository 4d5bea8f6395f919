// AbstractExerciseConfig, the base of every configuration, its "variantCountForZapt" before the kind's own.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/IExerciseConfig.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/SerializationProperty.h>

#include <cstdint>
#include <optional>
#include <string>

namespace JXV::exercise {

// The base of every configuration: its property "variantCountForZapt" comes before the kind's own.
// Configurations are compared property by property (the container's equality) and have no type of
// their own in JSON. A kind's copy constructor and assignment copy the count through this class's.
class JXV_DRILLFORGE_EXPORT AbstractExerciseConfig : public virtual IExerciseConfig,
                                                     public serialization::AbstractSerializationPropContainer
{
public:
    ~AbstractExerciseConfig() override;

    bool hasVariantCountForZapt() const override;
    void resetVariantCountForZapt() override;
    std::uint64_t effectiveVariantCountForZapt() const override;
    void setVariantCountForZapt(std::uint64_t count) override;

protected:
    AbstractExerciseConfig();
    // The copy has its own property, bound to itself.
    AbstractExerciseConfig(const AbstractExerciseConfig& other);
    AbstractExerciseConfig& operator=(const AbstractExerciseConfig& other);

private:
    using Count = std::optional<std::uint64_t>;

    // Read as stored (0 and 1 included); a missing key removes it.
    Count m_variantCountForZapt;
    serialization::SerializationProperty<Count, serialization::FieldAccess<Count>> m_variantCountForZaptProperty{
        this, "variantCountForZapt", serialization::FieldAccess<Count>(m_variantCountForZapt)};
};

} // namespace JXV::exercise

// VerifiableNumberTableExerciseConfig, the teacher's settings of a verifiable number table.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DrillforgeExport.h>

#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <cstdint>

namespace JXV::exercise {

// The teacher's settings of a verifiable number table: the largest number the table may hold and
// which cells are shown. The setters store what they are given.
class JXV_DRILLFORGE_EXPORT VerifiableNumberTableExerciseConfig
    : public serialization::PropertyCopy<VerifiableNumberTableExerciseConfig, AbstractExerciseConfig>
{
public:
    // Stored as an integer; any other stored value is kept and shows only the corner cell.
    enum class VisibilityScheme : std::int32_t
    {
        CornerOnly = 0,
        FactorsGiven = 1,
        MixedCells = 2,
        TossExercise = 3
    };

    VerifiableNumberTableExerciseConfig();
    // The copy has its own properties, bound to itself.
    VerifiableNumberTableExerciseConfig(const VerifiableNumberTableExerciseConfig& other);
    VerifiableNumberTableExerciseConfig& operator=(const VerifiableNumberTableExerciseConfig& other);
    ~VerifiableNumberTableExerciseConfig() override;

    int numberSpace() const { return m_propYnumberSpace; }
    void setNumberSpace(int numberSpace) { m_propYnumberSpace = numberSpace; }
    VisibilityScheme visibilityScheme() const { return m_propYvisibilityScheme; }
    void setVisibilityScheme(VisibilityScheme scheme) { m_propYvisibilityScheme = scheme; }

private:
    template <class V>
    using Property = serialization::SerializationProperty<V, serialization::FieldAccess<V>>;

    int m_propYnumberSpace = 100;
    Property<int> m_numberSpaceProperty{this, "numberSpace", serialization::FieldAccess<int>(m_propYnumberSpace)};
    VisibilityScheme m_propYvisibilityScheme = VisibilityScheme::FactorsGiven;
    Property<VisibilityScheme> m_visibilitySchemeProperty{
        this, "visibilityScheme", serialization::FieldAccess<VisibilityScheme>(m_propYvisibilityScheme)};
};

} // namespace JXV::exercise

// MagicSquareExerciseConfig, the teacher's settings of a magic square.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DrillforgeExport.h>

#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <cstdint>

namespace JXV::exercise {

// The teacher's settings of a magic square. Setters store what they are given; the generator
// settles the edge length it can build.
class JXV_DRILLFORGE_EXPORT MagicSquareExerciseConfig
    : public virtual IExerciseConfig
    , public serialization::PropertyCopy<MagicSquareExerciseConfig, AbstractExerciseConfig>
{
public:
    // Stored as its integer; any value other than MultiplesOfTen imposes no rule.
    enum class AllowedValueInNS1000 : std::int32_t
    {
        AnyValues = 0,
        // From number space 1000 on, every number of the square is a multiple of 10.
        MultiplesOfTen = 1
    };

    MagicSquareExerciseConfig();
    MagicSquareExerciseConfig(const MagicSquareExerciseConfig& other);
    MagicSquareExerciseConfig& operator=(const MagicSquareExerciseConfig& other);
    ~MagicSquareExerciseConfig() override;

    bool randomEdgeLength() const { return m_randomEdgeLength; }
    void setRandomEdgeLength(bool value) { m_randomEdgeLength = value; }
    int edgeLength() const { return m_edgeLength; }
    void setEdgeLength(int value) { m_edgeLength = value; }
    int numberSpace() const { return m_numberSpace; }
    void setNumberSpace(int value) { m_numberSpace = value; }
    AllowedValueInNS1000 allowedValuesInNS1000() const { return m_allowedValuesInNS1000; }
    void setAllowedValuesInNS1000(AllowedValueInNS1000 value) { m_allowedValuesInNS1000 = value; }

private:
    template <class T>
    using Property = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;
    template <class T>
    static serialization::FieldAccess<T> field(T& member)
    {
        return serialization::FieldAccess<T>(member);
    }

    bool m_randomEdgeLength = true;
    Property<bool> m_propYrandomEdgeLength{this, "randomEdgeLength", field(m_randomEdgeLength)};
    int m_edgeLength = 5;
    Property<int> m_propYedgeLength{this, "edgeLength", field(m_edgeLength)};
    int m_numberSpace = 100;
    Property<int> m_propYnumberSpace{this, "numberSpace", field(m_numberSpace)};
    AllowedValueInNS1000 m_allowedValuesInNS1000 = AllowedValueInNS1000::MultiplesOfTen;
    Property<AllowedValueInNS1000> m_propYallowedValuesInNS1000{this, "allowedValuesInNS1000",
                                                               field(m_allowedValuesInNS1000)};
};

} // namespace JXV::exercise

// ArrowImageExerciseConfig, the teacher's settings of an arrow image.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DrillforgeExport.h>

#include <Exercise/ArithmeticOperation.h>

#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <cstdint>

namespace JXV::exercise {

// The teacher's settings of an arrow image: a row of numbers joined by operand arrows, optionally
// with a second row of arrows back. The setters store what they are given; the generator decides
// what is valid and repairs copies.
class JXV_DRILLFORGE_EXPORT ArrowImageExerciseConfig
    : public serialization::PropertyCopy<ArrowImageExerciseConfig, AbstractExerciseConfig>
{
public:
    // Which cells are given. Stored as integers: a number outside the table is kept as read.
    enum class VisibilityScheme : std::int32_t
    {
        // The explicit numbers are what gets stored, so a new scheme needs an unused number and
        // the present ones must keep theirs.
        StartNumberGiven = 0,
        AllNumbersGiven = 1,
        PairWiseMixed = 2,
        EndNumberGiven = 3,
        Mixed = 4,
        Random = 5
    };

    // Restricts the values while 1000 <= numberSpace <= 999999.
    enum class AllowedValueInNS1000 : std::int32_t
    {
        AnyValues = 0,
        StepsDiv10Only = 1,
        AllDiv10Only = 2
    };

    // Restricts the values from numberSpace 1000000 on.
    enum class AllowedValueInNS1000000 : std::int32_t
    {
        AnyValues = 0,
        AllDiv1000Only = 1
    };

    ArrowImageExerciseConfig();
    // Each property member below is built with this and a field of the same object, so a copy
    // needs properties tied to itself and not to the source.
    ArrowImageExerciseConfig(const ArrowImageExerciseConfig& other);
    ArrowImageExerciseConfig& operator=(const ArrowImageExerciseConfig& other);
    ~ArrowImageExerciseConfig() override;

    int numberSpace() const { return m_numberSpace; }
    void setNumberSpace(int numberSpace) { m_numberSpace = numberSpace; }
    ArithmeticOperation arithmeticOperation() const { return m_arithmeticOperation; }
    void setArithmeticOperation(ArithmeticOperation operation) { m_arithmeticOperation = operation; }
    // May return a number without an enumerator, since a stored one is kept as read; a switch over
    // the result has to allow for that.
    VisibilityScheme visibilityScheme() const { return m_visibilityScheme; }
    void setVisibilityScheme(VisibilityScheme scheme) { m_visibilityScheme = scheme; }
    bool bothDirections() const { return m_bothDirections; }
    void setBothDirections(bool bothDirections) { m_bothDirections = bothDirections; }
    bool randomNumValues() const { return m_randomNumValues; }
    void setRandomNumValues(bool random) { m_randomNumValues = random; }
    int numValues() const { return m_numValues; }
    void setNumValues(int numValues) { m_numValues = numValues; }
    AllowedValueInNS1000 allowedValuesInNS1000() const { return m_allowedValuesInNS1000; }
    void setAllowedValuesInNS1000(AllowedValueInNS1000 allowed) { m_allowedValuesInNS1000 = allowed; }
    AllowedValueInNS1000000 allowedValuesInNS1000000() const { return m_allowedValuesInNS1000000; }
    void setAllowedValuesInNS1000000(AllowedValueInNS1000000 allowed) { m_allowedValuesInNS1000000 = allowed; }

private:
    template <class T>
    using Property = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;

    // Also decides which restriction below applies: none at the default 20, the first from 1000 to
    // 999999, the second from 1000000 on.
    int m_numberSpace = 20;
    ArithmeticOperation m_arithmeticOperation = ArithmeticOperation::Addition;
    VisibilityScheme m_visibilityScheme = VisibilityScheme::Random;
    bool m_bothDirections = false;
    // While true, the generator draws the count itself and acceptsOnceCounted does not judge the
    // number set below.
    bool m_randomNumValues = true;
    // Counts the numbers, not the arrows: 5 numbers have 4 arrows forward and, with both
    // directions, 4 back, which makes 13 cells.
    int m_numValues = 5;
    // Has no effect until the number space reaches 1000, so the strict default does not narrow a
    // small image.
    AllowedValueInNS1000 m_allowedValuesInNS1000 = AllowedValueInNS1000::AllDiv10Only;
    AllowedValueInNS1000000 m_allowedValuesInNS1000000 = AllowedValueInNS1000000::AllDiv1000Only;

    // Members are initialised in the order of declaration, so the properties must stay below the
    // fields they are given; they are also destroyed before those fields.
    Property<int> m_propYnumberSpace{this, "numberSpace", serialization::FieldAccess<int>(m_numberSpace)};
    // The string is the name handed to the serialization and is independent of the member's name,
    // so renaming the field does not require changing it.
    Property<ArithmeticOperation> m_propYarithmeticOperation{
        this, "arithmeticOperation", serialization::FieldAccess<ArithmeticOperation>(m_arithmeticOperation)};
    Property<VisibilityScheme> m_propYvisibilityScheme{
        this, "visibilityScheme", serialization::FieldAccess<VisibilityScheme>(m_visibilityScheme)};
    Property<bool> m_propYbothDirections{this, "bothDirections", serialization::FieldAccess<bool>(m_bothDirections)};
    Property<bool> m_propYrandomNumValues{this, "randomNumValues",
                                          serialization::FieldAccess<bool>(m_randomNumValues)};
    Property<int> m_propYnumValues{this, "numValues", serialization::FieldAccess<int>(m_numValues)};
    Property<AllowedValueInNS1000> m_propYallowedValuesInNS1000{
        this, "allowedValuesInNS1000", serialization::FieldAccess<AllowedValueInNS1000>(m_allowedValuesInNS1000)};
    // A further setting needs a field, its accessors and a property like this one; without the
    // property the serialization has no access to the field.
    Property<AllowedValueInNS1000000> m_propYallowedValuesInNS1000000{
        this, "allowedValuesInNS1000000",
        serialization::FieldAccess<AllowedValueInNS1000000>(m_allowedValuesInNS1000000)};
};

} // namespace JXV::exercise

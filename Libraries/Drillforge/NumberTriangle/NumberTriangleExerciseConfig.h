// NumberTriangleExerciseConfig, the teacher's settings of a number triangle.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/NumberPyramid/AllowedValueInNumberSpace.h>

#include <Exercise/ArithmeticOperation.h>

#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <cstdint>

namespace JXV::exercise {

// A number triangle: the operation joining two inner numbers to an outer one, the number space,
// which cells the pupil is given and which multiples the numbers must be. The setters store what
// they are given; the generator raises and resets what the number space does not admit.
class JXV_DRILLFORGE_EXPORT NumberTriangleExerciseConfig
    : public serialization::PropertyCopy<NumberTriangleExerciseConfig, AbstractExerciseConfig>
{
public:
    // Which cells are given; stored as its number, and any stored number is kept (nothing given).
    enum class VisibilityScheme : std::int32_t
    {
        InnerValues = 1,            // the three inner values
        InnerValuesAndOneOuter = 2, // the three inner values and one outer value
        TwoInnerOneOuter = 3,       // two inner values and an outer value not between them
        OneInnerTwoOuter = 4,       // one inner value and two outer values
        OuterValues = 5             // the three outer values
    };

    NumberTriangleExerciseConfig();
    // The copy has its own properties, bound to itself.
    NumberTriangleExerciseConfig(const NumberTriangleExerciseConfig& other);
    NumberTriangleExerciseConfig& operator=(const NumberTriangleExerciseConfig& other);
    ~NumberTriangleExerciseConfig() override;

    ArithmeticOperation arithmeticOperation() const { return m_arithmeticOperation; }
    void setArithmeticOperation(ArithmeticOperation operation) { m_arithmeticOperation = operation; }
    int numberSpace() const { return m_numberSpace; }
    void setNumberSpace(int numberSpace) { m_numberSpace = numberSpace; }
    VisibilityScheme visibilityScheme() const { return m_visibilityScheme; }
    void setVisibilityScheme(VisibilityScheme scheme) { m_visibilityScheme = scheme; }
    AllowedValueInNumberSpace allowedValues() const { return m_allowedValues; }
    void setAllowedValues(AllowedValueInNumberSpace allowed) { m_allowedValues = allowed; }

private:
    template <class V>
    using Property = serialization::SerializationProperty<V, serialization::FieldAccess<V>>;

    ArithmeticOperation m_arithmeticOperation = ArithmeticOperation::Addition;
    Property<ArithmeticOperation> m_arithmeticOperationProperty{
        this, "arithmeticOperation", serialization::FieldAccess<ArithmeticOperation>(m_arithmeticOperation)};
    int m_numberSpace = 20;
    Property<int> m_numberSpaceProperty{this, "numberSpace", serialization::FieldAccess<int>(m_numberSpace)};
    VisibilityScheme m_visibilityScheme = VisibilityScheme::InnerValues;
    Property<VisibilityScheme> m_visibilitySchemeProperty{
        this, "visibilityScheme", serialization::FieldAccess<VisibilityScheme>(m_visibilityScheme)};
    AllowedValueInNumberSpace m_allowedValues = AllowedValueInNumberSpace::AnyValues;
    Property<AllowedValueInNumberSpace> m_allowedValuesProperty{
        this, "allowedValues", serialization::FieldAccess<AllowedValueInNumberSpace>(m_allowedValues)};
};

} // namespace JXV::exercise

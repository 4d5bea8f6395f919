// NumberWheelExerciseConfig, the teacher's settings of a number wheel.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/NumberPyramid/AllowedValueInNumberSpace.h>

#include <Exercise/ArithmeticOperation.h>

#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <cstdint>

namespace JXV::exercise {

// A number wheel: a centre number, numSegments segments of numRings numbers each, related to the
// centre by the operation within the number space. The setters store what they are given (counts
// included, also negative ones); the generator applies the limits.
class JXV_DRILLFORGE_EXPORT NumberWheelExerciseConfig
    : public serialization::PropertyCopy<NumberWheelExerciseConfig, AbstractExerciseConfig>
{
public:
    // Which numbers are hidden; stored as its number, and any stored number is kept (hiding nothing).
    enum class VisibilityScheme : std::int32_t
    {
        CompleteRing = 1,            // one ring in every segment but one
        RandomRingInAllSegments = 2, // one ring of its own in every segment but one
        RandomChoice = 3             // 1 or 2, drawn anew each time
    };

    NumberWheelExerciseConfig();
    // The copy has its own properties, bound to itself.
    NumberWheelExerciseConfig(const NumberWheelExerciseConfig& other);
    NumberWheelExerciseConfig& operator=(const NumberWheelExerciseConfig& other);
    ~NumberWheelExerciseConfig() override;

    bool randomNumSegments() const { return m_randomNumSegments; }
    void setRandomNumSegments(bool random) { m_randomNumSegments = random; }
    int numRings() const { return m_numRings; }
    void setNumRings(int numRings) { m_numRings = numRings; }
    int numSegments() const { return m_numSegments; }
    void setNumSegments(int numSegments) { m_numSegments = numSegments; }
    ArithmeticOperation arithmeticOperation() const { return m_arithmeticOperation; }
    void setArithmeticOperation(ArithmeticOperation operation) { m_arithmeticOperation = operation; }
    int numberSpace() const { return m_numberSpace; }
    void setNumberSpace(int numberSpace) { m_numberSpace = numberSpace; }
    VisibilityScheme visibilityScheme() const { return m_visibilityScheme; }
    void setVisibilityScheme(VisibilityScheme scheme) { m_visibilityScheme = scheme; }
    AllowedValueInNumberSpace allowedValuesInNS100() const { return m_allowedValuesInNS100; }
    void setAllowedValuesInNS100(AllowedValueInNumberSpace allowed) { m_allowedValuesInNS100 = allowed; }
    AllowedValueInNumberSpace allowedValuesInNS1000() const { return m_allowedValuesInNS1000; }
    void setAllowedValuesInNS1000(AllowedValueInNumberSpace allowed) { m_allowedValuesInNS1000 = allowed; }
    AllowedValueInNumberSpace allowedValuesInNS10000() const { return m_allowedValuesInNS10000; }
    void setAllowedValuesInNS10000(AllowedValueInNumberSpace allowed) { m_allowedValuesInNS10000 = allowed; }

private:
    template <class V>
    using Property = serialization::SerializationProperty<V, serialization::FieldAccess<V>>;
    using Allowed = AllowedValueInNumberSpace;

    bool m_randomNumSegments = true;
    Property<bool> m_randomNumSegmentsProperty{this, "randomNumSegments",
                                               serialization::FieldAccess<bool>(m_randomNumSegments)};
    int m_numRings = 2;
    Property<int> m_numRingsProperty{this, "numRings", serialization::FieldAccess<int>(m_numRings)};
    int m_numSegments = 6;
    Property<int> m_numSegmentsProperty{this, "numSegments", serialization::FieldAccess<int>(m_numSegments)};
    ArithmeticOperation m_arithmeticOperation = ArithmeticOperation::Addition;
    Property<ArithmeticOperation> m_arithmeticOperationProperty{
        this, "arithmeticOperation", serialization::FieldAccess<ArithmeticOperation>(m_arithmeticOperation)};
    int m_numberSpace = 20;
    Property<int> m_numberSpaceProperty{this, "numberSpace", serialization::FieldAccess<int>(m_numberSpace)};
    VisibilityScheme m_visibilityScheme = VisibilityScheme::RandomChoice;
    Property<VisibilityScheme> m_visibilitySchemeProperty{
        this, "visibilityScheme", serialization::FieldAccess<VisibilityScheme>(m_visibilityScheme)};
    Allowed m_allowedValuesInNS100 = Allowed::AnyValues;
    Property<Allowed> m_allowedValuesInNS100Property{this, "allowedValuesInNS100",
                                                     serialization::FieldAccess<Allowed>(m_allowedValuesInNS100)};
    Allowed m_allowedValuesInNS1000 = Allowed::AnyValues;
    Property<Allowed> m_allowedValuesInNS1000Property{this, "allowedValuesInNS1000",
                                                      serialization::FieldAccess<Allowed>(m_allowedValuesInNS1000)};
    Allowed m_allowedValuesInNS10000 = Allowed::AnyValues;
    Property<Allowed> m_allowedValuesInNS10000Property{this, "allowedValuesInNS10000",
                                                       serialization::FieldAccess<Allowed>(m_allowedValuesInNS10000)};
};

} // namespace JXV::exercise

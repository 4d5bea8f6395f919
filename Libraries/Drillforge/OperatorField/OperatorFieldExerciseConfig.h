// OperatorFieldExerciseConfig, the teacher's settings of an operator field.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DrillforgeExport.h>

#include <Exercise/ArithmeticOperation.h>

#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <cstdint>

namespace JXV::exercise {

// The teacher's settings of an operator field: a ring of four numbers joined by four operands, with
// an optional centre operand across both diagonals. The setters store what they are given; the
// generator makes a configuration valid before it uses it.
class JXV_DRILLFORGE_EXPORT OperatorFieldExerciseConfig
    : public serialization::PropertyCopy<OperatorFieldExerciseConfig, AbstractExerciseConfig>
{
public:
    // Which cells are given to the pupil. The three enumerations are stored as integers; any other
    // stored value is kept (and means no restriction for the multiples rules).
    enum class VisibilityScheme : std::int32_t
    {
        OperandsGiven = 0,
        NumbersGiven = 1,
        Mixed = 2,
        RandomScheme = 3
    };

    // The multiples rule for number spaces from 1000 to 999999.
    enum class AllowedValueInNS1000 : std::int32_t
    {
        AnyValues = 0,
        OperandsDiv10Only = 1,
        AllDiv10Only = 2
    };

    // The multiples rule for number spaces of 1000000 and more.
    enum class AllowedValueInNS1000000 : std::int32_t
    {
        AnyValues = 0,
        AllDiv1000Only = 1
    };

    OperatorFieldExerciseConfig();
    // The copy has its own properties, bound to itself.
    OperatorFieldExerciseConfig(const OperatorFieldExerciseConfig& other);
    OperatorFieldExerciseConfig& operator=(const OperatorFieldExerciseConfig& other);
    ~OperatorFieldExerciseConfig() override;

    int numberSpace() const { return m_numberSpace; }
    void setNumberSpace(int numberSpace) { m_numberSpace = numberSpace; }
    ArithmeticOperation arithmeticOperation() const { return m_arithmeticOperation; }
    void setArithmeticOperation(ArithmeticOperation operation) { m_arithmeticOperation = operation; }
    VisibilityScheme visibilityScheme() const { return m_visibilityScheme; }
    void setVisibilityScheme(VisibilityScheme scheme) { m_visibilityScheme = scheme; }
    bool centerOperandEnabled() const { return m_centerOperandEnabled; }
    void setCenterOperandEnabled(bool enabled) { m_centerOperandEnabled = enabled; }
    AllowedValueInNS1000 allowedValuesInNS1000() const { return m_allowedValuesInNS1000; }
    void setAllowedValuesInNS1000(AllowedValueInNS1000 rule) { m_allowedValuesInNS1000 = rule; }
    AllowedValueInNS1000000 allowedValuesInNS1000000() const { return m_allowedValuesInNS1000000; }
    void setAllowedValuesInNS1000000(AllowedValueInNS1000000 rule) { m_allowedValuesInNS1000000 = rule; }

private:
    template <class V>
    using Property = serialization::SerializationProperty<V, serialization::FieldAccess<V>>;

    int m_numberSpace = 20;
    Property<int> m_numberSpaceProperty{this, "numberSpace", serialization::FieldAccess<int>(m_numberSpace)};
    ArithmeticOperation m_arithmeticOperation = ArithmeticOperation::AdditionAndSubtraction;
    Property<ArithmeticOperation> m_arithmeticOperationProperty{
        this, "arithmeticOperation", serialization::FieldAccess<ArithmeticOperation>(m_arithmeticOperation)};
    VisibilityScheme m_visibilityScheme = VisibilityScheme::RandomScheme;
    Property<VisibilityScheme> m_visibilitySchemeProperty{
        this, "visibilityScheme", serialization::FieldAccess<VisibilityScheme>(m_visibilityScheme)};
    bool m_centerOperandEnabled = false;
    Property<bool> m_centerOperandEnabledProperty{this, "centerOperandEnabled",
                                                  serialization::FieldAccess<bool>(m_centerOperandEnabled)};
    AllowedValueInNS1000 m_allowedValuesInNS1000 = AllowedValueInNS1000::AllDiv10Only;
    Property<AllowedValueInNS1000> m_allowedValuesInNS1000Property{
        this, "allowedValuesInNS1000", serialization::FieldAccess<AllowedValueInNS1000>(m_allowedValuesInNS1000)};
    AllowedValueInNS1000000 m_allowedValuesInNS1000000 = AllowedValueInNS1000000::AllDiv1000Only;
    Property<AllowedValueInNS1000000> m_allowedValuesInNS1000000Property{
        this, "allowedValuesInNS1000000",
        serialization::FieldAccess<AllowedValueInNS1000000>(m_allowedValuesInNS1000000)};
};

} // namespace JXV::exercise
